#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider.
// setValue clamps (and rounds with wholeNumbers) and fires the value-changed listeners when
// the value changes; setValueWithoutNotify changes it silently.
#include "engine/ui/Event.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Widget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    bool vertical() const
    {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    // Call after changing minValue/maxValue to bring the value into the range.
    void refreshRange() { set(value_, true); }

    bool acceptsPress() const override { return isInteractable(); }
    bool acceptsDrag() const override { return isInteractable(); }
    void onPointerDown(const PointerEvent& e) override { follow(e); }
    void onDrag(const PointerEvent& e) override { follow(e); }

private:
    void follow(const PointerEvent& e);
    void set(float v, bool notify);
    float value_ = 0.0f;
};

}  // namespace engine::ui
