#pragma once
// A rigid body on a scene object, simulated by the scene's PhysicsWorld.
// All vectors are world space unless the name says otherwise; SI units.
// (Placeholder data holder until the Bullet layer lands; the public API stays.)
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

enum class ForceMode {
    Force,           // N (or N·m), mass (inertia) applied, over the step
    Acceleration,    // m/s² (rad/s²), mass (inertia) not applied, over the step
    Impulse,         // N·s, mass applied, at once
    VelocityChange,  // m/s (rad/s), mass not applied, at once
};

class RigidBody : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float kg) { mass_ = kg; }
    // Centre of mass in the object's local coordinates.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local) { centerOfMass_ = local; }
    glm::vec3 worldCenterOfMass() const;
    // Principal moments in the body's axes, kg·m².
    glm::vec3 inertiaTensor() const { return inertia_; }
    void setInertiaTensor(const glm::vec3& inertia) { inertia_ = inertia; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }  // rad/s
    void setMaxAngularVelocity(float radPerSecond) { maxAngularVelocity_ = radPerSecond; }

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v) { velocity_ = v; }
    glm::vec3 angularVelocity() const { return angularVelocity_; }  // rad/s, world axes
    void setAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d; }

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& bodyTorque, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& worldTorque, ForceMode mode = ForceMode::Force);

private:
    float mass_ = 1.0f;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 inertia_{1.0f};
    float maxAngularVelocity_ = 7.0f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
};

} // namespace engine
