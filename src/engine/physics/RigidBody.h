#pragma once
// A rigid body on a scene object, simulated by the scene's PhysicsWorld (Bullet, float).
//
// Conventions:
// - Axes are the scene's: left-handed, y up, +x right, +z forward (Transform.h). Bullet does not
//   depend on handedness, so vectors and quaternions pass through unchanged.
// - SI units: m, kg, s, N, N·m, rad. Angular velocities are rad/s about world axes.
// - World-space vectors unless a name says otherwise. "Local" points (centre of mass) are in the
//   object's local coordinates, scale included, like Transform::transformPoint.
// - The body's frame is its object's world rotation placed at the centre of mass; the inertia
//   tensor holds the principal moments about those axes (kg·m²). Both are kept exactly as set
//   (defaults: centre of mass at the object's origin, inertia (1, 1, 1)).
// - velocity() is the velocity of the centre of mass.
// - Gravity is the world's (9.81 m/s² along -y), on or off per body.
// - Forces and torques accumulate until the next physics step, act in that step and are then
//   cleared; velocity() and angularVelocity() change only when the world steps. Over a step dt:
//     Force           Δv = F / m · dt       Δω = I⁻¹ · τ · dt
//     Acceleration    Δv = a · dt           Δω = α · dt          (mass and inertia not applied)
//     Impulse         Δv = J / m            Δω = I⁻¹ · L
//     VelocityChange  Δv = dv               Δω = dω
//   with I the inertia tensor turned into world axes.
// - Drag, as game engines do it: each step v *= max(0, 1 - drag · dt), likewise ω with angularDrag.
// - |angularVelocity()| never exceeds maxAngularVelocity() (default 7 rad/s).
// - Bodies never sleep.
// - Setting the position or rotation of the object (or of a parent) teleports the body at the next
//   step, keeping its velocities. After each step the body's pose is written to the object's
//   world pose; bodies may sit under parents, including other bodies.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct PhysicsBodyRecord;

enum class ForceMode {
    Force,           // N (or N·m), mass (inertia) applied, over the step
    Acceleration,    // m/s² (rad/s²), mass (inertia) not applied, over the step
    Impulse,         // N·s (N·m·s), mass (inertia) applied, at once
    VelocityChange,  // m/s (rad/s), mass (inertia) not applied, at once
};

class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float kg);  // kg, kept above zero
    // Centre of mass in the object's local coordinates.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local) { centerOfMass_ = local; }
    glm::vec3 worldCenterOfMass() const;
    // Principal moments in the body's axes, kg·m² (a zero locks that axis).
    glm::vec3 inertiaTensor() const { return inertia_; }
    void setInertiaTensor(const glm::vec3& inertia);
    float maxAngularVelocity() const { return maxAngularVelocity_; }  // rad/s
    void setMaxAngularVelocity(float radPerSecond) { maxAngularVelocity_ = radPerSecond; }

    glm::vec3 velocity() const;  // m/s
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s, world axes
    void setAngularVelocity(const glm::vec3& w);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    float drag() const { return drag_; }  // 1/s
    void setDrag(float d) { drag_ = d; }
    float angularDrag() const { return angularDrag_; }  // 1/s
    void setAngularDrag(float d) { angularDrag_ = d; }

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Torque about the body's own axes (converted with the object's present rotation).
    void addRelativeTorque(const glm::vec3& bodyTorque, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& worldTorque, ForceMode mode = ForceMode::Force);

    // The object's world pose between the last two physics steps: alpha 0 gives the pose before
    // the last step, 1 the pose after it (the transform's pose until the body has stepped).
    glm::vec3 interpolatedPosition(float alpha) const;
    glm::quat interpolatedRotation(float alpha) const;

    void awake() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    struct Accumulated {
        glm::vec3 force{0.0f};
        glm::vec3 acceleration{0.0f};
        glm::vec3 impulse{0.0f};
        glm::vec3 velocityChange{0.0f};
    };
    static void accumulate(Accumulated& into, const glm::vec3& value, ForceMode mode);
    void leaveWorld();

    float mass_ = 1.0f;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 inertia_{1.0f};
    float maxAngularVelocity_ = 7.0f;
    glm::vec3 velocity_{0.0f};         // while the world holds no body for it
    glm::vec3 angularVelocity_{0.0f};  // likewise
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;

    Accumulated linear_;
    Accumulated angular_;  // world axes

    // The object's world pose before and after the last step.
    bool stepped_ = false;
    glm::vec3 previousPosition_{0.0f};
    glm::vec3 currentPosition_{0.0f};
    glm::quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat currentRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    PhysicsWorld* world_ = nullptr;
    PhysicsBodyRecord* record_ = nullptr;
    btRigidBody* body_ = nullptr;
};

}  // namespace engine
