/*
 * Turns pointer positions into a slider value and guards that value's range. A press or drag goes
 * through follow, which measures how far along the screen rectangle the pointer lies, and
 * setNormalizedValue scales that to the range. Both notifying and silent changes end in set, where
 * value_ is written.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::normalizedValue() const
{
    if (maxValue == minValue)
        return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::set(float v, bool notify)
{
    // The ends may be given in reverse, as 10..0; std::clamp needs the smaller one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp, differ from value_ and be stored.
    if (std::isnan(v))
        return;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    if (v == value_)
        return;
    // Stored before the listeners run, so one that reads value() sees the new value.
    value_ = v;
    if (notify)
        onValueChanged.invoke(value_);
}

void Slider::follow(const PointerEvent& e)
{
    if (!isInteractable())
        return;
    Rect r = rectTransform().screenRect();
    float t = 0.0f;
    switch (direction) {
    case SliderDirection::LeftToRight:
        // With min.x 100 and width 200, a pointer at 150 gives 0.25; an empty rectangle gives 0
        // instead of a division by zero.
        t = r.width() > 0 ? (e.position.x - r.min.x) / r.width() : 0;
        break;
    case SliderDirection::RightToLeft:
        t = r.width() > 0 ? (r.max.x - e.position.x) / r.width() : 0;
        break;
    case SliderDirection::BottomToTop:
        t = r.height() > 0 ? (e.position.y - r.min.y) / r.height() : 0;
        break;
    case SliderDirection::TopToBottom:
        t = r.height() > 0 ? (r.max.y - e.position.y) / r.height() : 0;
        break;
    }
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

}  // namespace engine::ui
