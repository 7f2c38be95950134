// The transmitter profile on arbitrary "userPrefs" bytes, in a decimal point and a decimal comma
// locale, read the flight scene's way. With the end points, reverse factors and centre offsets
// the flight scene accepts (finite, end points of the right sign, reverse factors clamped to
// -1..1), every shaped channel is a finite value within the reverse factor, so within -1..1; a profile the setup screen
// could write reads back the same after a save.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "radio/ChannelShaping.h"
#include "radio/TransmitterProfile.h"

namespace {

struct Channel {
    float TransmitterProfile::*offset;
    float TransmitterProfile::*reverse;
    std::int32_t TransmitterProfile::*expo;
    float TransmitterProfile::*positiveEnd;
    float TransmitterProfile::*negativeEnd;
};

const Channel channels[] = {
    {&TransmitterProfile::p_calib, &TransmitterProfile::rev_p, &TransmitterProfile::exp_p,
     &TransmitterProfile::pitch_max, &TransmitterProfile::pitch_min},
    {&TransmitterProfile::r_calib, &TransmitterProfile::rev_r, &TransmitterProfile::exp_r, &TransmitterProfile::rud_max,
     &TransmitterProfile::rud_min},
    {&TransmitterProfile::a_calib, &TransmitterProfile::rev_a, &TransmitterProfile::exp_a, &TransmitterProfile::ail_max,
     &TransmitterProfile::ail_min},
    {&TransmitterProfile::e_calib, &TransmitterProfile::rev_e, &TransmitterProfile::exp_e,
     &TransmitterProfile::elev_max, &TransmitterProfile::elev_min},
    {&TransmitterProfile::t_calib, &TransmitterProfile::rev_t, &TransmitterProfile::exp_t, &TransmitterProfile::thr_max,
     &TransmitterProfile::thr_min},
};

const float readings[] = {-1.5f, -1.0f, -0.999f, -0.5f, -0.001f, 0.0f, 0.001f, 0.5f, 0.999f, 1.0f, 1.5f};

void checkShaping(const TransmitterProfile& profile)
{
    for (const Channel& c : channels) {
        float offset = profile.*c.offset;
        float reverse = profile.*c.reverse;
        float positiveEnd = profile.*c.positiveEnd;
        float negativeEnd = profile.*c.negativeEnd;
        if (!std::isfinite(offset) || !std::isfinite(reverse) || !std::isfinite(positiveEnd) || !(positiveEnd > 0.0f) ||
            !std::isfinite(negativeEnd) || !(negativeEnd < 0.0f))
            continue;                                          // the flight scene flies its defaults instead
        reverse = std::fmax(-1.0f, std::fmin(1.0f, reverse));  // flight clamps the reverse factor
        for (float reading : readings) {
            float value = shapeChannel(reading, offset, positiveEnd, negativeEnd, profile.*c.expo, reverse, true);
            fuzz::check(std::isfinite(value), "channel value not finite, expo " + std::to_string(profile.*c.expo));
            fuzz::check(std::fabs(value) <= std::fabs(reverse) * 1.0001f, "channel value beyond the reverse factor");
        }
    }
}

bool writableBySetupScreen(const TransmitterProfile& p)
{
    for (const Channel& c : channels)
        if (p.*c.expo < -99 || p.*c.expo > 99)
            return false;
    return true;
}

void checkRoundTrip(const TransmitterProfile& first)
{
    first.save();
    TransmitterProfile second = TransmitterProfile::loadForFlight();
    fuzz::check(first.Pitch_axis == second.Pitch_axis && first.Rudder_axis == second.Rudder_axis &&
                    first.Aileron_axis == second.Aileron_axis && first.Elevator_axis == second.Elevator_axis &&
                    first.Throttle_axis == second.Throttle_axis,
                "axis names changed by a save");
    for (const Channel& c : channels) {
        fuzz::check(first.*c.expo == second.*c.expo, "expo changed by a save");
        for (auto field : {c.offset, c.reverse, c.positiveEnd, c.negativeEnd})
            fuzz::check(fuzz::closeAfterRoundTrip(first.*field, second.*field), "value changed by a save");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DataFolder folder;
    for (const char* locale : fuzz::locales) {
        if (!fuzz::useLocale(locale))
            continue;
        fuzz::writeFile("settings/userPrefs.txt", data, size);
        TransmitterProfile profile = TransmitterProfile::loadForFlight();
        checkShaping(profile);
        if (writableBySetupScreen(profile))
            checkRoundTrip(profile);
    }
    fuzz::useLocale("C");
    return 0;
}
