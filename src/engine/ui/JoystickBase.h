#pragma once
// An on-screen joystick: a handle that follows the pointer inside a background area and
// reports an input vector. Readers use Horizontal() and Vertical(): x and y of the input
// vector, each reading 0 while strictly inside plus/minus the dead zone.
//
// The default pointer handling is a round stick: the input is the pointer's offset from the
// background's centre over its half size, shortened to length 1, the handle drawn at
// input x half size x handle limit; release returns both to zero. Subclasses replace the
// three pointer events.
#include <glm/glm.hpp>

#include "engine/ui/Widget.h"

namespace engine::ui {

class RectTransform;

enum class AxisMode { All, Horizontal, Vertical };

class JoystickBase : public Widget {
public:
    float handleLimit = 1.0f;  // handle travel and the input outside the area, 0..1
    float deadZone = 1.0f;     // readings inside +/- deadZone are 0
    AxisMode axisMode = AxisMode::All;
    RectTransform* background = nullptr;  // the stick's area (this object's rectangle when left empty)
    RectTransform* handle = nullptr;      // moved by its anchored position, the offset from the area's centre

    glm::vec2 input() const { return input_; }
    float Horizontal() const;
    float Vertical() const;

    RectTransform& backgroundRect();

    bool acceptsPress() const override { return isInteractable(); }
    bool acceptsDrag() const override { return isInteractable(); }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    // Horizontal-only sets y to 0, vertical-only sets x to 0, all axes changes nothing.
    void applyAxisMode();
    void setHandlePosition(const glm::vec2& anchoredPosition);
    glm::vec2 input_{0.0f};
};

}  // namespace engine::ui
