#pragma once
// A capsule collider: `radius` m (default 0.5) and total `height` m including both caps
// (default 2), along the local axis `direction` (0 = x, 1 = y, 2 = z; default y).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule, {0.5f, 2.0f, 1.0f, 0.0f}) {}
    float radius() const { return dimensions_.x; }
    void setRadius(float r) { dimensions_.x = r; }
    float height() const { return dimensions_.y; }
    void setHeight(float h) { dimensions_.y = h; }
    int direction() const { return static_cast<int>(dimensions_.z); }
    void setDirection(int axis) { dimensions_.z = static_cast<float>(axis < 0 ? 0 : axis > 2 ? 2 : axis); }
};

}  // namespace engine
