/*
 * Whether a component may run is worked out on demand from its own flags and the active flags up
 * the parent chain. A real change of a flag goes through the owning object to its scene. attach()
 * sets the owner and stores the component before the scene hears of it.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

namespace engine {

const std::string& Collision::tag() const
{
    static const std::string none;
    return other ? other->tag() : none;
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (owner_)
        owner_->activationChanged();
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    activationChanged();
}

void GameObject::activationChanged()
{
    if (scene_)
        scene_->activationChanged();
}

bool GameObject::activeInHierarchy() const
{
    // The walk starts at this object itself, so one inactive ancestor makes the whole subtree
    // inactive.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_)
            return false;
    return true;
}

void GameObject::attach(std::unique_ptr<Component> component)
{
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    scene_->componentAdded(raw);
}

}  // namespace engine
