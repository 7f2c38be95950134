#pragma once
// Turning one input-axis reading into a channel value: centre offset, end-point scaling,
// optional clamp, expo curve and reverse factor. The flight model and the transmitter setup
// screen both shape their channels here.
#include <array>
#include <cstdint>

// 1 for 0, otherwise +1 or -1 with the sign of numb.
float GetSign(float numb);

// The expo curve. Only the tens of `expo` take effect (integer division by 10, truncating
// toward zero): k = expo / 10 + 0.001 and the result is
// GetSign(x) * (e^(|x| * k) - 1) / (e^k - 1), in single precision. Expo(0) = 0 and
// Expo(+-1) = +-1 for every expo; positive expo softens the centre, negative sharpens it;
// |x| > 1 gives results beyond 1. Expo values too large for e^k in a float (a hand-edited
// file) still give the curve's finite values.
float Expo(float tr_signal, std::int32_t expo);

// One channel: r = reading + offset (stored in *calibratedOut when given); s = r / positiveEnd
// for r >= 0, else r / |negativeEnd|; with `clamp` (flight) s is limited to [-1, 1]; the result
// is Expo(s, expo) * reverse. An end point of 0 leaves that half of the travel unscaled, and
// an end point of the wrong sign scales by its magnitude.
float shapeChannel(float reading, float offset, float positiveEnd, float negativeEnd, std::int32_t expo, float reverse,
                   bool clamp, float* calibratedOut = nullptr);

// shapeChannel keeping its last inputs and result: the same inputs, bit for bit, give the kept
// result without the expo curve's exponentials (the flight model shapes five channels a
// physics step, and the sticks move far less often).
class ShapedChannel {
public:
    float operator()(float reading, float offset, float positiveEnd, float negativeEnd, std::int32_t expo,
                     float reverse, bool clamp);

private:
    std::array<std::uint32_t, 7> key_{};  // the inputs' bits
    bool valid_ = false;
    float value_ = 0.0f;
};
