#include "rotor/CollisionDetector.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/physics/HingeJoint.h"
#include "flight/Heli_physics.h"
#include "rotor/Motor.h"

bool CollisionDetector::collision = false;
bool CollisionDetector::crash_main_rotor = false;

CollisionDetector::CollisionDetector() { collision = false; }

namespace {

void weaken(engine::HingeJoint* hinge)
{
    if (!hinge)
        return;
    hinge->setBreakForce(0.1f);
    hinge->setBreakTorque(0.1f);
}

}  // namespace

void CollisionDetector::onCollisionEnter(const engine::Collision& hit)
{
    if (hit.tag() != "Ground")
        return;
    strike();
}

void CollisionDetector::strike()
{
    engine::Log::message("Collision main");
    engine::Scene& scene = gameObject().scene();
    rotor_model_object = scene.findWithTag("rotor_model");
    rotor_collider_object = scene.findWithTag("rotor_collider");
    main_rotor_collider_hinge =
        rotor_collider_object ? rotor_collider_object->getComponent<engine::HingeJoint>() : nullptr;
    weaken(main_rotor_model_hinge);
    weaken(main_rotor_collider_hinge);
    crash_main_rotor = true;
}

void CollisionDetector::checkCollision()
{
    if (!crash_main_rotor)
        return;
    main_rotor_model_hinge = nullptr;
    main_rotor_collider_hinge = nullptr;
    Motor::rpm_r = 0.0f;
    // The motor knows of the strike: with its table closed by the restart it writes no more
    // rows (and warns of no closed file) while the wreck comes to rest.
    if (motor)
        motor->Collision();
    timer += engine::Time::deltaTime();
    collision = true;
    Heli_physics::restart = true;
    if (timer > 2.0f) {
        crash_main_rotor = false;
        engine::Log::message("rotor crushed");
        engine::Scene& scene = gameObject().scene();
        if (engine::GameObject* doomed = scene.findWithTag("Destroy"))
            scene.destroy(doomed);
        engine::SceneManager::loadScene("Field");
    }
}
