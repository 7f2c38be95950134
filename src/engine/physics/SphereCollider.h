#pragma once
// A sphere collider of `radius` m (default 0.5); the largest scale axis scales it.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere, {0.5f, 0.0f, 0.0f, 0.0f}) {}
    float radius() const { return dimensions_.x; }
    void setRadius(float r) { dimensions_.x = r; }
};

}  // namespace engine
