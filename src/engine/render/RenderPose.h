#pragma once
// Where the renderer draws an object. Physics moves bodies in fixed 50 Hz steps; a frame falls
// between two of them. The pose of the nearest rigid body up the parent chain (the object's
// own, or an ancestor's) is taken between its last two steps at `alpha` (0 = previous step,
// 1 = last step), and the object's offset from that body is kept, so models do not stutter
// when the frame rate is not a multiple of the step rate.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Transform;
class RigidBody;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The object pose of a body's scene object at `alpha` between its last two physics steps.
Pose interpolatedBodyPose(const RigidBody& body, float alpha);

glm::mat4 renderWorldMatrix(const Transform& transform, float alpha);
// The same with the interpolation factor of the current frame (Time::interpolationAlpha).
glm::mat4 renderWorldMatrix(const Transform& transform);
glm::vec3 renderPosition(const Transform& transform);

}  // namespace engine
