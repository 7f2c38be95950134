// The flight recording reader on arbitrary file bytes, as they are and with their checksums made
// whole (to reach the header's text and the steps): it refuses with a reason or reads without
// crashing; what it reads writes back to the same meaning (header values and steps bit for bit);
// a recording it accepts replays (its first steps) without crashing or hanging.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "app/FlightReplay.h"
#include "recorder/FlightRecording.h"

namespace {

constexpr std::size_t replayedSteps = 200;  // enough to reach the physics, short enough to fuzz

std::string encode(const recorder::Recording& r)
{
    std::string out = recorder::encodeHeader(r);
    std::array<unsigned char, recorder::recordSize> rec;
    for (const recorder::StepRecord& s : r.steps) {
        recorder::encodeStep(s, rec);
        out.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    }
    return out;
}

void checkRoundTrip(const recorder::Recording& first)
{
    const std::string bytes = encode(first);
    recorder::Recording second;
    std::string reason;
    fuzz::check(recorder::decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), second, reason),
                "a recording written back is refused: " + reason);
    fuzz::check(encode(second) == bytes, "a recording written back reads differently");
    fuzz::check(second.steps.size() == first.steps.size(), "steps lost in a write back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DataFolder folder;
    std::string sealed(reinterpret_cast<const char*>(data), size);
    recorder::reseal(sealed);
    for (const char* locale : fuzz::locales) {
        if (!fuzz::useLocale(locale))
            continue;
        const std::string* const inputs[] = {nullptr, &sealed};  // as they are, sealed
        for (const std::string* bytes : inputs) {
            recorder::Recording r;
            std::string reason;
            const bool ok = bytes ? recorder::decode(reinterpret_cast<const unsigned char*>(bytes->data()),
                                                     bytes->size(), r, reason)
                                  : recorder::decode(data, size, r, reason);
            fuzz::check(ok || !reason.empty(), "refused without a reason");
            if (!ok)
                continue;
            fuzz::check(!r.steps.empty(), "accepted with no step");
            checkRoundTrip(r);
            if (r.steps.size() > replayedSteps)
                r.steps.resize(replayedSteps);
            app::replayFlight(r);
        }
    }
    fuzz::useLocale("C");
    return 0;
}
