#include "engine/GameObject.h"

#include "engine/Scene.h"

namespace engine {

const std::string& Collision::tag() const
{
    static const std::string none;
    return other ? other->tag() : none;
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const
{
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const
{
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

} // namespace engine
