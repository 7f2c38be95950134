/*
 * Ties a joint's place in its scene's physics world to its life: registered once in awake(),
 * withdrawn by onDestroy() or the destructor.
 */
#include "engine/physics/Joint.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Joint::~Joint() { leaveWorld(); }

void Joint::awake()
{
    if (!world_) {
        world_ = &gameObject().scene().physics();
        world_->addJoint(this);
    }
}

void Joint::onDestroy() { leaveWorld(); }

void Joint::leaveWorld()
{
    if (world_)
        world_->removeJoint(this);
    world_ = nullptr;
}

}  // namespace engine
