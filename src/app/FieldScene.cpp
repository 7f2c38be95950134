/*
 * Builds the flying field: a ground slab, the helicopter body with its colliders, two rotor bodies
 * hinged to it, and the flight controller with its sounds. Sizes come from the layout chosen by
 * the stored helicopter name, and layout.local() supplies positions in the helicopter's own space.
 * The order matters: the rotors need the helicopter's body for their hinges and its placed
 * transform for the hub position, and the controller is handed pointers to all these parts.
 */
#include "app/FieldScene.h"

#include "app/HeliLayout.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "flight/Heli_physics.h"
#include "presentation/HeliSounds.h"
#include "storage/HeliName.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Scene;

// The position is relative to the parent, and size is the full extent along each axis, not half of
// it.
void addBox(Scene& scene, GameObject* parent, const char* name, const glm::vec3& localPos, const glm::vec3& size)
{
    GameObject* o = scene.createObject(name, parent);
    o->transform().setLocalPosition(localPos);
    o->addComponent<engine::BoxCollider>()->setSize(size);
}

// The object gets no parent, so only the hinge ties it to the helicopter and hubWorld must be a
// world position. The body is returned so that the caller can exclude collisions.
engine::RigidBody* addRotorBody(Scene& scene, const char* name, const char* tag, const HeliLayout& layout,
                                const glm::vec3& hubWorld, engine::RigidBody* heliBody, float radius)
{
    GameObject* o = scene.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(hubWorld);
    auto* body = o->addComponent<engine::RigidBody>();
    body->setMass(layout.rotorMass);
    auto* disc = o->addComponent<engine::CylinderCollider>();
    disc->setRadius(radius);
    disc->setHeight(0.02f);
    auto* hinge = o->addComponent<engine::HingeJoint>();
    hinge->setConnectedBody(heliBody);
    // Y is up, so the hinge leaves the rotor free to spin about its mast.
    hinge->setAxis(glm::vec3(0, 1, 0));
    return body;
}

// The field is a reference to the controller's own pointer, so the new source is stored there
// directly. It loops from the start at zero volume and stays silent until the volume is raised.
void addSound(GameObject* heli, engine::AudioSource*& field, const engine::AudioClipPtr& clip)
{
    field = heli->addComponent<engine::AudioSource>();
    field->clip = clip;
    field->loop = true;
    field->volume = 0.0f;
    field->play();
}

} // namespace

void buildFieldScene(Scene& scene)
{
    const HeliLayout layout = HeliLayout::forHeli(readHeliName());
    const glm::vec3 startPos(0.0f, 1.0f, 0.0f);

    // Ground: a static box whose top is the world's y = 0.
    GameObject* ground = scene.createObject("Ground");
    ground->setTag("Ground");
    auto* groundBox = ground->addComponent<engine::BoxCollider>();
    groundBox->setSize(glm::vec3(800.0f, 2.0f, 800.0f));
    // A height of 2 around a centre at -1 spans y = -2 to 0.
    groundBox->setCenter(glm::vec3(0.0f, -1.0f, 0.0f));

    // The helicopter body, built at the start position so that nothing drops or jumps.
    GameObject* heli = scene.createObject("Heli");
    // The start height cancels out: with an originHeight of 0.25, 1 + (0.25 - 1) puts the origin
    // at y = 0.25.
    heli->transform().setPosition(startPos + glm::vec3(0.0f, layout.originHeight - startPos.y, 0.0f));
    auto* body = heli->addComponent<engine::RigidBody>();
    body->setUseGravity(false); // the flight model brings its own gravity
    body->setCenterOfMass(layout.local(0.0f, layout.cgHeight, 0.0f));
    // This disc belongs to the helicopter's body and has the full rotor radius. It spans 0.015
    // either side of the hub height, while the hinged discs, 0.02 thick and centred 0.03 higher,
    // begin at 0.02 above the hub, so they do not overlap it.
    auto* sensor = heli->addComponent<engine::CylinderCollider>();
    sensor->setRadius(layout.rotorRadius);
    sensor->setHeight(0.03f);
    sensor->setCenter(layout.local(0.0f, layout.rotorHubHeight, 0.0f));

    const glm::vec3 fuselage = layout.fuselageSize;
    addBox(scene, heli, "Fuselage_collider", layout.local(layout.fuselageCenterX, layout.fuselageCenterHeight, 0.0f),
           fuselage);
    const float skidHeight = 0.02f;
    // Each skid is centred at half its height, 0.01, so it spans layout heights 0 to 0.02; the
    // sign of side picks the left or right one.
    for (float side : {-1.0f, 1.0f})
        addBox(scene, heli, side < 0 ? "Skid_left" : "Skid_right",
               layout.local(layout.fuselageCenterX, skidHeight * 0.5f, side * layout.skidHalfTrack),
               glm::vec3(layout.skidLength, skidHeight, 0.02f));
    // The boom begins at the fuselage's end face. With a fuselage 0.4 long centred at 0 and a boom
    // of 0.6, it starts at 0.2, is centred at 0.5 and ends at 0.8.
    const float boomStart = layout.fuselageCenterX + fuselage.x * 0.5f;
    addBox(scene, heli, "Boom_collider",
           layout.local(boomStart + layout.boomLength * 0.5f, layout.tailRotorHub.y, 0.0f),
           glm::vec3(layout.boomLength, 0.04f, 0.04f));

    GameObject* tailHub = scene.createObject("Tail_rotor_hub", heli);
    tailHub->transform().setLocalPosition(
        layout.local(layout.tailRotorHub.x, layout.tailRotorHub.y, layout.tailRotorHub.z));
    // No offset is set under the hub, so the hub alone places the tail rotor, and the controller
    // gets a separate transform for each.
    GameObject* tailRotor = scene.createObject("Tail_rotor", tailHub);

    // The main rotor: visible model and collision body, hinged to the helicopter.
    const glm::vec3 hubWorld = heli->transform().transformPoint(layout.local(0.0f, layout.rotorHubHeight + 0.03f, 0.0f));
    engine::RigidBody* rotorModel =
        addRotorBody(scene, "Main_rotor_model", "rotor_model", layout, hubWorld, body, layout.rotorRadius * 0.97f);
    engine::RigidBody* rotorCollider = addRotorBody(scene, "Main_rotor_collider", "rotor_collider", layout, hubWorld,
                                                    body, layout.rotorRadius * 0.97f);
    auto& world = scene.physics();
    // Both rotor discs occupy the same place, right against the helicopter, so contacts would push
    // the parts against their hinges. These calls cover every pair among the three bodies.
    world.ignoreCollision(rotorModel, rotorCollider);
    world.ignoreCollision(rotorModel, body);
    world.ignoreCollision(rotorCollider, body);

    // Destroyed whenever the controller leaves or restarts the flight.
    scene.createObject("Flight_session")->setTag("Destroy");

    auto* controller = heli->addComponent<Heli_physics>();
    controller->enableLogs = true;
    controller->Heli = heli;
    // Both fields get the same body, so whatever is done through one shows through the other.
    controller->CG_rb = body;
    controller->tusha = body;
    controller->rotor_model = &rotorModel->transform();
    controller->rotor_collider = &rotorCollider->transform();
    controller->trotor = &tailRotor->transform();
    controller->trotor_center = &tailHub->transform();

    const presentation::HeliSounds sounds = presentation::HeliSounds::make();
    // The sources can be added only once the controller exists, because its members receive them.
    addSound(heli, controller->audioS, sounds.motor);
    addSound(heli, controller->audioBlade, sounds.blade);
    addSound(heli, controller->CyclicSound, sounds.cyclic);
    addSound(heli, controller->audioTail, sounds.tail);
}

} // namespace app
