#include "support/HoverPilot.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/Transform.h"
#include "engine/physics/RigidBody.h"
#include "flight/Heli_physics.h"

namespace testsupport {
namespace {

constexpr float climbGain = 0.08f;     // collective per m of height error
constexpr float climbDamping = 0.12f;  // collective per m/s of climb
constexpr float driftGain = 2.0f;      // deg of tilt per m/s of drift
constexpr float positionGain = 1.0f;   // deg of tilt per m off the start
constexpr float maxTilt = 8.0f;        // deg
constexpr float tiltGain = 0.04f;      // stick per deg of tilt error
constexpr float yawDamping = 0.3f;     // stick per rad/s of yaw rate

float limit(float v, float range) { return std::clamp(v, -range, range); }

}  // namespace

Sticks HoverPilot::sticks(const Heli_physics& heli) const
{
    Sticks s;
    s.throttle = settings_.throttle;
    if (heli.timer < settings_.spoolUpTime)
        return s;

    const engine::Transform& body = heli.transform();
    const glm::vec3 p = body.position();
    const glm::vec3 v = heli.CG_rb ? heli.CG_rb->velocity() : glm::vec3(0.0f);
    s.collective =
        std::clamp(settings_.hoverCollective + climbGain * (settings_.height - p.y) - climbDamping * v.y, -1.0f, 1.0f);

    // The nose points along the body's -x axis, the right side along +z. Tilt the disc against
    // the drift and back towards the start (nose up when moving or standing ahead, right side
    // up when moving or standing to the right); the gyro holds the rates the sticks ask for.
    const glm::vec3 nose = body.transformDirection(glm::vec3(-1.0f, 0.0f, 0.0f));
    const glm::vec3 right = body.transformDirection(glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec3 level(nose.x, 0.0f, nose.z);
    const glm::vec3 ahead = glm::length(level) > 1e-6f ? glm::normalize(level) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 toRight(ahead.z, 0.0f, -ahead.x);  // left-handed, y up
    const float wantNoseDown = -limit(driftGain * glm::dot(v, ahead) + positionGain * glm::dot(p, ahead), maxTilt);
    const float wantRightDown = -limit(driftGain * glm::dot(v, toRight) + positionGain * glm::dot(p, toRight), maxTilt);
    const float noseDown = -glm::degrees(std::asin(std::clamp(nose.y, -1.0f, 1.0f)));
    const float rightDown = -glm::degrees(std::asin(std::clamp(right.y, -1.0f, 1.0f)));
    s.elevator = limit(tiltGain * (wantNoseDown - noseDown), 1.0f);
    s.aileron = limit(tiltGain * (wantRightDown - rightDown), 1.0f);
    const float yawRate = heli.bodyRates().y;
    s.rudder = limit(-yawDamping * yawRate, 1.0f);
    return s;
}

void HoverPilot::fly(const HeadlessSim& sim) const
{
    if (const Heli_physics* heli = sim.flight())
        HeadlessSim::setSticks(sticks(*heli));
}

}  // namespace testsupport
