#pragma once
// Position, rotation and scale of a scene object, with a parent and children.
//
// Conventions (the whole simulator uses them):
// - The world is left-handed and y-up: +x right, +y up, +z forward. Lengths in metres.
// - A positive rotation about an axis turns clockwise when seen from the axis' positive end
//   looking towards the origin (left-hand rule). The standard quaternion formulas give exactly
//   this: rotating +z about +y by +90 degrees gives +x, so a positive yaw turns the nose right.
// - Euler angles are in degrees and applied in the order z, then x, then y (about the world
//   axes), i.e. rotation = Ry * Rx * Rz. Read back, each angle lies in [0, 360).
// - forward() is the local +z axis, up() +y, right() +x, all in world space.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p)
    {
        localPosition_ = p;
        localChanged();
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q)
    {
        localRotation_ = glm::normalize(q);
        localChanged();
    }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s)
    {
        localScale_ = s;
        localChanged();
    }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    // eulerAngles().x and .y alone (the same values, without computing the others).
    float eulerAngleX() const;
    float eulerAngleY() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    // Directions: rotation only.
    glm::vec3 transformDirection(const glm::vec3& d) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const;
    // Vectors: rotation and scale, no translation.
    glm::vec3 transformVector(const glm::vec3& v) const;
    glm::vec3 inverseTransformVector(const glm::vec3& v) const;

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float angleDegrees, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    // Turns about a world axis through a world point, moving the position too.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float angleDegrees);
    // Points forward() at the target with up() as close to worldUp as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const { return children_.at(static_cast<size_t>(index)); }

    // Forgets parent and children without touching them (the scene frees them together).
    void detachForTeardown()
    {
        parent_ = nullptr;
        children_.clear();
        cached_ = 0;
    }

    // Euler helpers for the convention above (degrees, each in [0, 360)).
    static glm::quat quatFromEuler(const glm::vec3& degrees);
    static glm::vec3 eulerFromQuat(const glm::quat& q);

private:
    // Forgets the world values kept for this transform and its descendants.
    void changed();
    // The local values changed: forgets the local matrix too, then as changed().
    void localChanged()
    {
        localMatrixKept_ = false;
        changed();
    }

    // World values are kept from their first use until this transform or an ancestor changes,
    // computed exactly as they would be each time. A transform keeps some only while its parent
    // keeps some, so forgetting stops at a transform that keeps none.
    enum : unsigned char { MatrixKept = 1, InverseKept = 2, RotationKept = 4, ScaleKept = 8 };
    mutable unsigned char cached_ = 0;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    // The matrix of the local values alone, kept until they change.
    mutable bool localMatrixKept_ = false;
    mutable glm::mat4 localMatrix_{1.0f};

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
