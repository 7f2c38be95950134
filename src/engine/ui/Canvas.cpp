/*
 * Converts between window pixels and canvas units through one scale factor.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Platform.h"

namespace engine::ui {

glm::vec2 Canvas::screenSize() const
{
    return {static_cast<float>(Platform::screenWidth()), static_cast<float>(Platform::screenHeight())};
}

float Canvas::scaleFactor() const
{
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScale > 0.0f ? constantScale : 1.0f;
    glm::vec2 screen = screenSize();
    // A window or reference without area gives 1, which keeps the divisions here and in size()
    // away from zero.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    float wr = screen.x / referenceResolution.x;
    float hr = screen.y / referenceResolution.y;
    switch (matchMode) {
    case ScreenMatchMode::Expand:
        return std::min(wr, hr);
    case ScreenMatchMode::Shrink:
        return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: at m = 0.5, wr = 2 and hr = 0.5 give 1,
    // where a plain average gives 1.25.
    return std::exp2(std::log2(wr) * (1.0f - m) + std::log2(hr) * m);
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

}  // namespace engine::ui
