/*
 * Checks a stored camera pointer against the active scene's components.
 */
#include "engine/ui/CameraRef.h"

#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine::ui {

bool CameraRef::live() const
{
    Scene* scene = SceneManager::activeScene();
    if (!camera || !worldToScreenPoint || !scene)
        return false;
    for (auto& o : scene->objects())
        for (auto& c : o->components())
            if (c.get() == camera)
                return !o->destroyed() && c->isActiveAndEnabled();
    return false;
}

}  // namespace engine::ui
