/*
 * Loops over its transform's child list in start(), switching each object on before writing its
 * log line.
 */
#include "screens/Scene_Activator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

void Scene_Activator::start()
{
    engine::Log::message("Scene activator start");
    for (engine::Transform* child : transform().children()) {
        child->gameObject().setActive(true);
        engine::Log::message(child->gameObject().name() + " - activated");
    }
}
