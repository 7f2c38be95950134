#pragma once
// A box collider: `size` edge lengths along the object's local axes, m (default 1 x 1 x 1).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box, {1.0f, 1.0f, 1.0f, 0.0f}) {}
    glm::vec3 size() const { return glm::vec3(dimensions_); }
    void setSize(const glm::vec3& size) { dimensions_ = glm::vec4(size, 0.0f); }
};

}  // namespace engine
