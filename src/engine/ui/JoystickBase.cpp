/*
 * Turns the pointer's place over the background into an input vector and moves the handle to
 * match; a press is treated as a drag, so the stick deflects at once.
 */
#include "engine/ui/JoystickBase.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
// Values outside the zone pass unscaled: with a zone of 0.2, 0.3 reads 0.3.
float deadZoned(float v, float deadZone) { return std::abs(v) < deadZone ? 0.0f : v; }
}  // namespace

float JoystickBase::Horizontal() const { return deadZoned(input_.x, deadZone); }
float JoystickBase::Vertical() const { return deadZoned(input_.y, deadZone); }

RectTransform& JoystickBase::backgroundRect() { return background ? *background : rectTransform(); }

void JoystickBase::applyAxisMode()
{
    if (axisMode == AxisMode::Horizontal)
        input_.y = 0.0f;
    else if (axisMode == AxisMode::Vertical)
        input_.x = 0.0f;
}

void JoystickBase::setHandlePosition(const glm::vec2& anchoredPosition)
{
    if (handle)
        handle->anchoredPosition = anchoredPosition;
}

void JoystickBase::onPointerDown(const PointerEvent& e) { onDrag(e); }

void JoystickBase::onDrag(const PointerEvent& e)
{
    RectTransform& bg = backgroundRect();
    Rect area = bg.screenRect();
    glm::vec2 half = area.size() * 0.5f;
    glm::vec2 centre = area.center();
    // Worked in pixels. With a half size of 100, an offset of (120, 160) gives (1.2, 1.6), length
    // 2, shortened to (0.6, 0.8). A side of zero size gives 0 instead of a division by zero.
    glm::vec2 v{half.x > 0 ? (e.position.x - centre.x) / half.x : 0.0f,
                half.y > 0 ? (e.position.y - centre.y) / half.y : 0.0f};
    float len = glm::length(v);
    if (len > 1.0f)
        v /= len;
    input_ = v;
    // Applied after the shortening, so horizontal-only leaves 0.6 here, not 1.
    applyAxisMode();
    setHandlePosition(input_ * bg.size() * 0.5f * handleLimit);
}

void JoystickBase::onPointerUp(const PointerEvent& e)
{
    input_ = glm::vec2(0.0f);
    setHandlePosition(glm::vec2(0.0f));
}

}  // namespace engine::ui
