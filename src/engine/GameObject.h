#pragma once
// A scene object: name, tag, active state, transform (parent and children) and components.
// Objects belong to a Scene, which creates and destroys them.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Something that decides whether its components may run (activity, enabled flags, parents)
    // has changed: its scene looks again at the components still to start.
    void activationChanged();
    Scene& scene() const { return *scene_; }
    bool destroyed() const { return destroyed_; }

    // Adds a component; awake() runs at once unless the scene is still being built.
    template <class T, class... Args>
    T* addComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // The main loop calls only the per-step and per-frame work that the class declares.
        using Base = void (Component::*)();
        raw->hasFixedUpdate_ = !std::is_same_v<decltype(&T::fixedUpdate), Base>;
        raw->hasUpdate_ = !std::is_same_v<decltype(&T::update), Base>;
        raw->hasLateUpdate_ = !std::is_same_v<decltype(&T::lateUpdate), Base>;
        attach(std::move(component));
        return raw;
    }

    template <class T>
    T* getComponent() const
    {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponents() const
    {
        std::vector<T*> found;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    found.push_back(t);
        return found;
    }

    // The same into `found` (emptied first), which keeps its room between calls.
    template <class T>
    void getComponents(std::vector<T*>& found) const
    {
        found.clear();
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    found.push_back(t);
    }

    // This object first, then its descendants depth-first; inactive ones too.
    template <class T>
    T* getComponentInChildren() const
    {
        if (T* t = getComponent<T>())
            return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().getComponentInChildren<T>())
                return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
