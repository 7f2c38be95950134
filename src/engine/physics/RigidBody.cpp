/*
 * Holds the settings and motion state of one simulated body and passes them to Bullet. awake()
 * registers with the scene's world; until a Bullet body exists, values rest in plain fields, and
 * afterwards the mass, inertia and velocity setters write to both. Forces and torques are only
 * summed here, for the world's step to use. The pose pair kept from the last step feeds the
 * interpolation methods.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bulletmath::toBt;
using bulletmath::toGlm;

namespace {
constexpr float minimumMass = 1e-7f;  // kg; a zero mass would make the body immovable
}

RigidBody::~RigidBody() { leaveWorld(); }

// A set world_ means already registered, so a repeated call adds nothing.
void RigidBody::awake()
{
    if (!world_) {
        world_ = &gameObject().scene().physics();
        world_->addBody(this);
    }
}

void RigidBody::onDestroy() { leaveWorld(); }

// Reached from both onDestroy() and the destructor; clearing world_ makes the second call do
// nothing.
void RigidBody::leaveWorld()
{
    if (world_)
        world_->removeBody(this);
    world_ = nullptr;
}

void RigidBody::setMass(float kg)
{
    mass_ = std::max(kg, minimumMass);
    if (body_) {
        body_->setMassProps(mass_, toBt(inertia_));
        // setMassProps changes only the local inverse inertia; the world-space tensor Bullet
        // solves with is cached and must be refreshed.
        body_->updateInertiaTensor();
    }
}

void RigidBody::setInertiaTensor(const glm::vec3& inertia)
{
    inertia_ = inertia;
    if (body_) {
        body_->setMassProps(mass_, toBt(inertia_));
        body_->updateInertiaTensor();
    }
}

glm::vec3 RigidBody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass_); }

glm::vec3 RigidBody::velocity() const { return body_ ? toGlm(body_->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(const glm::vec3& v)
{
    velocity_ = v;
    if (body_)
        body_->setLinearVelocity(toBt(v));
}

glm::vec3 RigidBody::angularVelocity() const { return body_ ? toGlm(body_->getAngularVelocity()) : angularVelocity_; }

void RigidBody::setAngularVelocity(const glm::vec3& w)
{
    angularVelocity_ = w;
    if (body_)
        body_->setAngularVelocity(toBt(w));
}

// Modes keep separate sums because they differ in how dt and mass apply: forces of 3 and 2 N along
// x become 5 in force, while an impulse stays apart.
void RigidBody::accumulate(Accumulated& into, const glm::vec3& value, ForceMode mode)
{
    switch (mode) {
    case ForceMode::Force:
        into.force += value;
        break;
    case ForceMode::Acceleration:
        into.acceleration += value;
        break;
    case ForceMode::Impulse:
        into.impulse += value;
        break;
    case ForceMode::VelocityChange:
        into.velocityChange += value;
        break;
    }
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) { accumulate(linear_, force, mode); }

void RigidBody::addRelativeTorque(const glm::vec3& bodyTorque, ForceMode mode)
{
    // Converted at call time, so turning the object before the step does not re-aim the torque.
    accumulate(angular_, transform().rotation() * bodyTorque, mode);
}

void RigidBody::addTorque(const glm::vec3& worldTorque, ForceMode mode) { accumulate(angular_, worldTorque, mode); }

glm::vec3 RigidBody::interpolatedPosition(float alpha) const
{
    if (!stepped_)
        return transform().position();
    // Clamping prevents extrapolation: from x = 2 to 4, alpha 0.25 gives 2.5 and alpha 1.3 gives
    // 4.
    return glm::mix(previousPosition_, currentPosition_, std::clamp(alpha, 0.0f, 1.0f));
}

glm::quat RigidBody::interpolatedRotation(float alpha) const
{
    if (!stepped_)
        return transform().rotation();
    return glm::slerp(previousRotation_, currentRotation_, std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace engine
