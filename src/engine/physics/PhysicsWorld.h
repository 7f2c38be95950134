#pragma once
// The scene's rigid-body world (Bullet), stepped once per fixed physics step by the main loop.
// One step of dt seconds:
//   1. bodies are built or rebuilt from their colliders (added in any order, at any time);
//      bodies whose object was moved since the last step are teleported; joints are made;
//   2. the forces and torques gathered since the last step act (RigidBody.h has the modes);
//   3. Bullet steps once by exactly dt;
//   4. poses go back to the transforms (parents before children); joints over their break
//      force or torque break;
//   5. onCollisionEnter runs for collider pairs that began touching in this step.
// Components register themselves when they wake and leave when destroyed.
#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsSettings.h"

namespace engine {

class RigidBody;
class Collider;
class Joint;

class PhysicsWorld {
public:
    static constexpr float defaultGravity = 9.81f;  // m/s², along -y
    // Colliders closer than this begin touching, m; a touch lasts until Bullet drops the contact.
    static constexpr float contactOffset = 0.01f;

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of dt seconds, then the collision-begin callbacks of that step.
    void step(float dt);

    // The two bodies' colliders never touch each other (joined or not), until one is destroyed.
    void ignoreCollision(RigidBody* a, RigidBody* b);

    glm::vec3 gravity() const;  // m/s²
    void setGravity(const glm::vec3& g);
    long stepCount() const;
    const PhysicsSettings& settings() const;
    // Collider pairs touching after the last step.
    int touchingPairCount() const;

private:
    friend class RigidBody;
    friend class Collider;
    friend class Joint;
    void addBody(RigidBody* body);
    void removeBody(RigidBody* body);
    void addCollider(Collider* collider);
    void removeCollider(Collider* collider);
    void addJoint(Joint* joint);
    void removeJoint(Joint* joint);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
