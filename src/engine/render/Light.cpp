/*
 * Claims the shared sun slot on waking if it is empty, and clears it on destruction only while
 * holding it.
 */
#include "engine/render/Light.h"

#include "engine/Transform.h"
#include "engine/render/RenderSettings.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

void Light::awake()
{
    if (!RenderSettings::sun)
        RenderSettings::sun = this;
}

void Light::onDestroy()
{
    if (RenderSettings::sun == this)
        RenderSettings::sun = nullptr;
}

}  // namespace engine
