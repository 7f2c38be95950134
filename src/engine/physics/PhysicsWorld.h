#pragma once
// The scene's rigid-body world, stepped once per fixed physics step.
// (Placeholder until the Bullet layer lands: it steps nothing.)
namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // One fixed step of dt seconds, then the collision-begin callbacks of that step.
    void step(float dt) {}
};

} // namespace engine
