#pragma once
// A coloured rectangle: backgrounds, panels, stick areas and handles.
#include <glm/glm.hpp>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Image : public Widget {
public:
    glm::vec4 color{0.12f, 0.15f, 0.19f, 0.94f};  // RGBA 0..1, the dark theme's panel
    float cornerRadius = 0.0f;                    // canvas units
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 0.0f};
    float borderWidth = 0.0f;  // canvas units
    bool circle = false;       // drawn as the ellipse inside the rectangle
};

using Panel = Image;

}  // namespace engine::ui
