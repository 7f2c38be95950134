#pragma once
// A joint between the RigidBody on this object and `connectedBody` (nullptr: the world). It holds
// the two bodies in the pose they have when the joint is made (at the first physics step, and
// again whenever the connected body, anchor or axis changes). Jointed bodies do not collide
// with each other.
// The joint breaks once the force it applies exceeds breakForce (N) or its torque about the
// anchor exceeds breakTorque (N·m), measured over each physics step; the broken joint leaves
// the world at once and its component is destroyed.
#include <limits>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsJointRecord;

class Joint : public Component {
public:
    ~Joint() override;

    RigidBody* connectedBody() const { return connectedBody_; }
    void setConnectedBody(RigidBody* body) { connectedBody_ = body; }
    // Anchor point in the object's local coordinates, m.
    glm::vec3 anchor() const { return anchor_; }
    void setAnchor(const glm::vec3& local) { anchor_ = local; }
    float breakForce() const { return breakForce_; }  // N
    void setBreakForce(float newtons) { breakForce_ = newtons; }
    float breakTorque() const { return breakTorque_; }  // N·m
    void setBreakTorque(float newtonMetres) { breakTorque_ = newtonMetres; }

    // What the joint applied to this object's body in the last step: force (N) and torque about
    // the anchor (N·m), world axes.
    glm::vec3 currentForce() const { return currentForce_; }
    glm::vec3 currentTorque() const { return currentTorque_; }
    bool broken() const { return broken_; }

    void awake() override;
    void onDestroy() override;

protected:
    enum class Kind { Hinge, Fixed };
    explicit Joint(Kind kind) : kind_(kind) {}
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};  // hinge axis, local

private:
    friend class PhysicsWorld;
    void leaveWorld();

    Kind kind_;
    RigidBody* connectedBody_ = nullptr;
    glm::vec3 anchor_{0.0f};
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    glm::vec3 currentForce_{0.0f};
    glm::vec3 currentTorque_{0.0f};
    bool broken_ = false;
    PhysicsWorld* world_ = nullptr;
    PhysicsJointRecord* record_ = nullptr;
};

}  // namespace engine
