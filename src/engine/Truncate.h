#pragma once
// Float to integer by truncation toward zero, with the value first limited to [lo, hi]: a
// conversion of a value outside the integer's range is undefined, and NaN gives 0.
#include <cmath>
#include <cstdint>

namespace engine {

inline std::int32_t truncateClamped(float value, float lo, float hi)
{
    if (std::isnan(value))
        return 0;
    if (value < lo)
        value = lo;
    if (value > hi)
        value = hi;
    return static_cast<std::int32_t>(value);
}

// The whole range of a 32-bit integer that a float can hold exactly at both ends.
inline std::int32_t truncateToInt(float value) { return truncateClamped(value, -2147483520.0f, 2147483520.0f); }

}  // namespace engine
