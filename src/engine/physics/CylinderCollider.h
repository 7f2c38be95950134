#pragma once
// A cylinder collider along the object's local y axis: `radius` m (default 0.5) and `height` m
// (default 2). Turn the object to lay it along another axis.
#include "engine/physics/Collider.h"

namespace engine {

class CylinderCollider : public Collider {
public:
    CylinderCollider() : Collider(ColliderShape::Cylinder, {0.5f, 2.0f, 0.0f, 0.0f}) {}
    float radius() const { return dimensions_.x; }
    void setRadius(float r) { dimensions_.x = r; }
    float height() const { return dimensions_.y; }
    void setHeight(float h) { dimensions_.y = h; }
};

}  // namespace engine
