#pragma once
// Main-rotor strike: a collision beginning on the controller's object with something tagged
// "Ground" weakens the rotor's hinges so the rotor breaks away, then every physics step holds
// the rotor speed at 0 and raises the controller's restart flag; after more than 2 s of that
// the flight scene is loaded again.
#include "engine/Component.h"

class Motor;
namespace engine {
class HingeJoint;
class GameObject;
}  // namespace engine

class CollisionDetector : public engine::Component {
public:
    CollisionDetector();

    engine::HingeJoint* main_rotor_model_hinge = nullptr;     // scene data
    engine::HingeJoint* main_rotor_collider_hinge = nullptr;  // looked up at a strike
    static bool collision;                                    // a strike is being handled
    engine::GameObject* rotor_model_object = nullptr;
    engine::GameObject* rotor_collider_object = nullptr;
    Motor* motor = nullptr;
    float timer = 0;               // s of handling
    static bool crash_main_rotor;  // a strike is pending

    void onCollisionEnter(const engine::Collision& collision) override;
    // The rotor hits the ground: logs "Collision main", weakens the hinges so the rotor breaks
    // away and raises crash_main_rotor. A "Ground" contact calls it; so does a hard landing.
    void strike();
    void checkCollision();
    bool isCollision() const { return collision; }
    void setMotor(Motor* m) { motor = m; }
};
