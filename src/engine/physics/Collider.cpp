/*
 * Ties a collider's place in its scene's physics world to its life: registered once in awake(),
 * withdrawn by onDestroy() or the destructor, whichever runs first.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() { leaveWorld(); }

void Collider::awake()
{
    if (!world_) {
        world_ = &gameObject().scene().physics();
        world_->addCollider(this);
    }
}

void Collider::onDestroy() { leaveWorld(); }

void Collider::leaveWorld()
{
    if (world_)
        world_->removeCollider(this);
    world_ = nullptr;
}

}  // namespace engine
