/*
 * Scales one plotted value to a height within the panel.
 */
#include "engine/ui/Plot.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Plot::height01(float v) const
{
    const float span = maxValue - minValue;
    // Non-finite values and an empty or reversed range give mid-height; the negated test also
    // catches a NaN span.
    if (!std::isfinite(v) || !(span > 0.0f))
        return 0.5f;
    return std::clamp((v - minValue) / span, 0.0f, 1.0f);
}

}  // namespace engine::ui
