#include "engine/physics/RigidBody.h"

#include "engine/GameObject.h"

namespace engine {

glm::vec3 RigidBody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass_); }

// Placeholder integration: velocity changes apply at once (the Bullet layer replaces this).
void RigidBody::addForce(const glm::vec3& force, ForceMode mode)
{
    if (mode == ForceMode::VelocityChange)
        velocity_ += force;
    else if (mode == ForceMode::Impulse)
        velocity_ += force / mass_;
}

void RigidBody::addRelativeTorque(const glm::vec3& bodyTorque, ForceMode mode)
{
    addTorque(transform().transformDirection(bodyTorque), mode);
}

void RigidBody::addTorque(const glm::vec3& worldTorque, ForceMode mode)
{
    if (mode == ForceMode::VelocityChange)
        angularVelocity_ += worldTorque;
}

} // namespace engine
