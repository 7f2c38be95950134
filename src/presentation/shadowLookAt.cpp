#include "presentation/shadowLookAt.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/RenderPose.h"

engine::Transform* shadowLookAt::obj = nullptr;

void shadowLookAt::update()
{
    if (!obj)
        return;
    transform().lookAt(engine::renderPosition(*obj), glm::vec3(0, 1, 0));
}

void shadowLookAt::onDestroy()
{
    if (obj && &obj->gameObject().scene() == &gameObject().scene())
        obj = nullptr;
}
