/*
 * Builds a ground box and a three-body helicopter from scene objects and components, and returns
 * plain pointers to them. The two helpers attach a sized collider to an object. The main body is
 * made before the rotors, since both hinges connect to it. A collider joins the nearest body above
 * it, so the boom counts towards the main body while each disc belongs to its rotor's own body.
 */
#include "engine/physics/HeliRig.h"

#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

BoxCollider* addBox(GameObject* o, const glm::vec3& center, const glm::vec3& size)
{
    auto* box = o->addComponent<BoxCollider>();
    box->setCenter(center);
    box->setSize(size);
    return box;
}

CylinderCollider* addDisc(GameObject* o, float radius, float height)
{
    auto* disc = o->addComponent<CylinderCollider>();
    disc->setRadius(radius);
    disc->setHeight(height);
    return disc;
}

} // namespace

float HeliRig::totalMass() const
{
    // Needs a rig filled by buildHeliRig, as a default HeliRig holds null bodies. With the masses
    // set there: 3.8 + 0.3 + 0.05 = 4.15 kg.
    return body->mass() + mainRotorBody->mass() + tailRotorBody->mass();
}

HeliRig buildHeliRig(Scene& scene, const glm::vec3& position)
{
    HeliRig rig;
    rig.ground = scene.createObject("Ground");
    rig.ground->setTag("Ground");
    rig.ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    addBox(rig.ground, glm::vec3(0.0f), {200.0f, 1.0f, 200.0f});

    rig.heli = scene.createObject("Heli");
    rig.heli->transform().setPosition(position);
    rig.body = rig.heli->addComponent<RigidBody>();
    rig.body->setMass(3.8f);
    rig.body->setInertiaTensor({1.0f, 1.0f, 1.0f});
    rig.body->setMaxAngularVelocity(37.0f);
    addBox(rig.heli, {0.1f, 0.05f, 0.0f}, {0.8f, 0.3f, 0.2f});      // fuselage
    // The underside lies 0.25 + 0.03 / 2 = 0.265 m below the origin, which leaves 0.035 m at a
    // height of 0.3.
    addBox(rig.heli, {0.0f, -0.25f, 0.12f}, {0.7f, 0.03f, 0.03f});  // skids
    addBox(rig.heli, {0.0f, -0.25f, -0.12f}, {0.7f, 0.03f, 0.03f});
    addBox(rig.heli, {-0.95f, 0.1f, 0.0f}, {0.12f, 0.2f, 0.01f});   // tail fin
    GameObject* boom = scene.createObject("Boom", rig.heli);
    // With its length of 0.8 the boom spans x from -0.95 to -0.15, ending at the tail fin's
    // centre.
    boom->transform().setLocalPosition({-0.55f, 0.05f, 0.0f});
    boom->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});  // cylinder along x
    addDisc(boom, 0.025f, 0.8f);

    rig.mainRotor = scene.createObject("MainRotor", rig.heli);
    rig.mainRotor->setTag("rotor_collider");
    rig.mainRotor->transform().setLocalPosition({0.0f, 0.3f, 0.0f});
    rig.mainRotorBody = rig.mainRotor->addComponent<RigidBody>();
    rig.mainRotorBody->setMass(0.3f);
    addDisc(rig.mainRotor, 0.67f, 0.02f);
    rig.mainRotorHinge = rig.mainRotor->addComponent<HingeJoint>();
    rig.mainRotorHinge->setConnectedBody(rig.body);
    rig.mainRotorHinge->setAxis({0.0f, 1.0f, 0.0f});

    rig.tailRotor = scene.createObject("TailRotor", rig.heli);
    rig.tailRotor->transform().setLocalPosition({-0.95f, 0.1f, 0.05f});
    rig.tailRotor->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // disc across z
    rig.tailRotorBody = rig.tailRotor->addComponent<RigidBody>();
    rig.tailRotorBody->setMass(0.05f);
    addDisc(rig.tailRotor, 0.13f, 0.01f);
    rig.tailRotorHinge = rig.tailRotor->addComponent<HingeJoint>();
    rig.tailRotorHinge->setConnectedBody(rig.body);
    // The axis is local to the rotor object: its y, turned 90 degrees about x, points along the
    // main body's z.
    rig.tailRotorHinge->setAxis({0.0f, 1.0f, 0.0f});
    return rig;
}

} // namespace engine
