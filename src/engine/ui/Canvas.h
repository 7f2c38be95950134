#pragma once
// The root of a UI: a screen-space canvas drawn over the whole window. Its rectangle is the
// screen in canvas units; scaleFactor() gives pixels per unit so that a layout made for the
// reference resolution fits other window sizes. The canvas object stays at the world origin,
// so the world positions of its UI objects are screen pixels.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

enum class CanvasScaleMode {
    ConstantPixelSize,  // one unit is constantScale pixels
    ScaleWithScreenSize,
};

enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blends the width and height ratios by matchWidthOrHeight
    Expand,              // the smaller ratio: the reference rectangle always fits the screen
    Shrink,              // the larger ratio: the screen always fits the reference rectangle
};

class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // pixels
    ScreenMatchMode matchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    float constantScale = 1.0f;       // pixels per unit in ConstantPixelSize mode
    int sortOrder = 0;                // higher draws on top

    glm::vec2 screenSize() const;  // pixels
    float scaleFactor() const;     // pixels per canvas unit
    glm::vec2 size() const;        // canvas units
    Rect rect() const { return {glm::vec2(0.0f), size()}; }
};

}  // namespace engine::ui
