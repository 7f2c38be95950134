#pragma once
// A collision shape on a scene object. A collider joins the compound shape of the nearest
// RigidBody up its parent chain (its own object first); with no body above it, it is static
// scenery (the ground). Sizes are in the object's local coordinates: its scale applies.
// Colliders of inactive objects, and disabled colliders, take no part.
// Collisions that begin are reported to every component on the collider's own object
// (Component::onCollisionEnter), not to the body's object.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsStaticRecord;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder };

class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shape() const { return shape_; }
    // Centre of the shape in the object's local coordinates, m.
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& local) { center_ = local; }
    // The body this collider belonged to in the last physics step; nullptr when static.
    RigidBody* attachedRigidbody() const { return attached_; }

    void awake() override;
    void onDestroy() override;

protected:
    explicit Collider(ColliderShape shape, const glm::vec4& dimensions) : dimensions_(dimensions), shape_(shape) {}
    // Shape dimensions, by shape: box (size x, y, z), sphere (radius), capsule (radius, height,
    // direction), cylinder (radius, height).
    glm::vec4 dimensions_;

private:
    friend class PhysicsWorld;
    void leaveWorld();

    ColliderShape shape_;
    glm::vec3 center_{0.0f};
    RigidBody* attached_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    PhysicsStaticRecord* static_ = nullptr;
};

}  // namespace engine
