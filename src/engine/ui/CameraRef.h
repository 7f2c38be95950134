#pragma once
// A reference to the camera that draws a UI, for turning world positions into screen pixels.
// The empty reference, or one whose camera is not a live component of the active scene,
// stands for no camera. Make one with CameraRef::of(camera) for any camera component with
// worldToScreenPoint(glm::vec3) -> glm::vec3 (pixels, origin bottom left).
#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine::ui {

struct CameraRef {
    Component* camera = nullptr;
    std::function<glm::vec3(const glm::vec3&)> worldToScreenPoint;

    template <class C>
    static CameraRef of(C* c)
    {
        if (!c)
            return {};
        return {c, [c](const glm::vec3& p) { return glm::vec3(c->worldToScreenPoint(p)); }};
    }

    // The camera is an enabled component of an active object of the active scene. Found by
    // looking it up there, so a camera of a scene that has gone is never touched.
    bool live() const;
};

}  // namespace engine::ui
