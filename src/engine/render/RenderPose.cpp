/*
 * Finds the matrix an object is drawn with by walking up from its transform to the first rigid
 * body. That body's interpolated pose replaces its current one, and the object's offset is applied
 * on top. Without a body the current world matrix is used as it is.
 */
#include "engine/render/RenderPose.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Pose interpolatedBodyPose(const RigidBody& body, float alpha)
{
    return {body.interpolatedPosition(alpha), body.interpolatedRotation(alpha)};
}

glm::mat4 renderWorldMatrix(const Transform& transform, float alpha)
{
    for (const Transform* t = &transform; t; t = t->parent()) {
        const RigidBody* body = t->gameObject().getComponent<RigidBody>();
        if (!body)
            continue;
        Pose pose = interpolatedBodyPose(*body, alpha);
        // The pose holds just position and rotation, so the scale comes from the body's transform.
        glm::mat4 bodyMatrix = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) *
                               glm::scale(glm::mat4(1.0f), t->lossyScale());
        if (t == &transform)
            return bodyMatrix;
        // The object's offset from the body, as it stands now.
        return bodyMatrix * (t->worldToLocalMatrix() * transform.localToWorldMatrix());
    }
    return transform.localToWorldMatrix();
}

glm::mat4 renderWorldMatrix(const Transform& transform)
{
    return renderWorldMatrix(transform, Time::interpolationAlpha());
}

// Column 3 of the matrix holds its translation.
glm::vec3 renderPosition(const Transform& transform) { return glm::vec3(renderWorldMatrix(transform)[3]); }

}  // namespace engine
