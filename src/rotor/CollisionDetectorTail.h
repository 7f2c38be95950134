#pragma once
// Tail-rotor strike: a collision with something tagged "Ground" marks a pending tail strike.
#include "engine/Component.h"

class Motor;

class CollisionDetectorTail : public engine::Component {
public:
    CollisionDetectorTail();

    static bool collisionTail;
    Motor* motor = nullptr;
    static bool crash_tail_rotor;

    void onCollisionEnter(const engine::Collision& collision) override;
    void checkCollision();
    bool isCollision() const { return collisionTail; }
    void setMotor(Motor* m) { motor = m; }
};
