#include "radio/ChannelShaping.h"

#include <cmath>
#include <cstring>

float GetSign(float numb)
{
    if (numb == 0.0f)
        return 1.0f;
    return numb / std::fabs(numb);
}

float Expo(float tr_signal, std::int32_t expo)
{
    const std::int32_t tens = expo / 10;
    const float k = static_cast<float>(tens) + 0.001f;
    const float sign = GetSign(tr_signal);
    const float a = std::fabs(tr_signal);
    const float numerator = std::exp(a * k) - 1.0f;
    const float denominator = std::exp(k) - 1.0f;
    if (std::isfinite(numerator) && std::isfinite(denominator))
        return sign * numerator / denominator;
    // A stored expo beyond about 880 overflows e^k: the same ratio with both terms times e^-k.
    return sign * std::exp((a - 1.0f) * k) * (1.0f - std::exp(-a * k)) / (1.0f - std::exp(-k));
}

namespace {

// Scale by an end point; a zero end point leaves the reading as it is.
float scaleBy(float r, float endPoint)
{
    const float span = std::fabs(endPoint);
    return span > 0.0f ? r / span : r;
}

}  // namespace

float shapeChannel(float reading, float offset, float positiveEnd, float negativeEnd, std::int32_t expo, float reverse,
                   bool clamp, float* calibratedOut)
{
    const float r = reading + offset;
    if (calibratedOut)
        *calibratedOut = r;
    float s = r >= 0.0f ? scaleBy(r, positiveEnd) : scaleBy(r, negativeEnd);
    if (clamp) {
        if (s > 1.0f)
            s = 1.0f;
        if (s < -1.0f)
            s = -1.0f;
    }
    return Expo(s, expo) * reverse;
}

float ShapedChannel::operator()(float reading, float offset, float positiveEnd, float negativeEnd, std::int32_t expo,
                                float reverse, bool clamp)
{
    const float inputs[] = {reading, offset, positiveEnd, negativeEnd, reverse};
    std::array<std::uint32_t, 7> key{};
    std::memcpy(key.data(), inputs, sizeof inputs);
    key[5] = static_cast<std::uint32_t>(expo);
    key[6] = clamp;
    if (!valid_ || key != key_) {
        value_ = shapeChannel(reading, offset, positiveEnd, negativeEnd, expo, reverse, clamp);
        key_ = key;
        valid_ = true;
    }
    return value_;
}
