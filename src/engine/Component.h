#pragma once
// A piece of behaviour on a scene object. The main loop calls, for components of active
// objects: awake() once when the component is created (after the scene data has filled its
// fields when the scene is being built), start() once before its first update or physics
// step, fixedUpdate() every physics step, update() every frame, lateUpdate() after every
// update of the frame, and onDestroy() when the component or its object is destroyed.
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;

// A collision that began this physics step; `other` is the object of the other collider.
struct Collision {
    GameObject* other = nullptr;
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the collider of this side
    const std::string& tag() const;    // the other collider's object tag
};

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision& collision) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool endNotified_ = false;  // onDestroy has run
    // The class declares its own fixedUpdate, update, lateUpdate (set by addComponent).
    bool hasFixedUpdate_ = true;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
};

}  // namespace engine
