#include "flight/WindSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "storage/LoadPrefs.h"
#include "storage/SavePrefs.h"

namespace {

// The order must match the Turbulence enumerators, because the index is cast to the enum and back.
constexpr const char* levelNames[] = {"none", "light", "moderate", "severe"};

void warn(const std::string& what) { engine::Log::warning("Wind - " + what); }

}  // namespace

// The mask keeps the index inside the four names even for a value outside the enum: 5 would give
// "light".
const char* turbulenceName(Turbulence level) { return levelNames[static_cast<int>(level) & 3]; }

std::optional<Turbulence> turbulenceFromName(std::string_view name)
{
    // The cast matters for non-ASCII bytes: where char is signed they are negative, and isspace is
    // undefined for such values.
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
        name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.remove_suffix(1);
    for (int i = 0; i < 4; ++i) {
        std::string_view candidate = levelNames[i];
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(name[k])) == candidate[k];
        if (same)
            return static_cast<Turbulence>(i);
    }
    return std::nullopt;
}

WindSettings WindSettings::checked() const
{
    WindSettings w = *this;
    // The finite test has to come first, since clamp would hand a NaN back unchanged.
    w.speed = std::isfinite(speed) ? std::clamp(speed, 0.0f, maxSpeed) : 0.0f;
    if (!std::isfinite(fromDeg))
        w.fromDeg = 0.0f;
    else {
        // fmod keeps the sign of its input: 450 becomes 90, while -90 stays -90 and needs the
        // added turn to become 270.
        w.fromDeg = std::fmod(fromDeg, 360.0f);
        if (w.fromDeg < 0.0f)
            w.fromDeg += 360.0f;
        if (w.fromDeg >= 360.0f)  // a tiny negative value wraps to 360 in float
            w.fromDeg = 0.0f;
    }
    if (static_cast<int>(turbulence) > 3)
        w.turbulence = Turbulence::None;
    return w;
}

WindSettings WindSettings::load()
{
    WindSettings w;
    // No file, no reader: calm air leaves the log as it was.
    if (!LoadPrefs::fileExists(fileName))
        return w;
    LoadPrefs prefs(fileName);
    w.speed = prefs.loadFloat("speed", 0.0f);
    w.fromDeg = prefs.loadFloat("fromDeg", 0.0f);
    const std::string level = prefs.loadString("turbulence", "none");
    prefs.close();

    if (auto parsed = turbulenceFromName(level))
        w.turbulence = *parsed;
    else
        warn("turbulence \"" + level + "\" is not none, light, moderate or severe: none is used");
    const WindSettings c = w.checked();
    if (!(c.speed == w.speed))
        warn("speed " + engine::NumberText::format(w.speed) +
             " m/s is outside 0 to 15: " + engine::NumberText::format(c.speed) + " is used");
    if (!(c.fromDeg == w.fromDeg) && !(std::isfinite(w.fromDeg) && w.fromDeg == 360.0f))
        warn("direction " + engine::NumberText::format(w.fromDeg) + " deg is read as " +
             engine::NumberText::format(c.fromDeg));
    return c;
}

void WindSettings::save() const
{
    // Corrected values are written, so the file doesn't carry an out-of-range setting into the
    // next load.
    const WindSettings c = checked();
    SavePrefs prefs(fileName);
    prefs.save("speed", c.speed);
    prefs.save("fromDeg", c.fromDeg);
    prefs.save("turbulence", turbulenceName(c.turbulence));
    prefs.close();
}

std::string windDirectionText(float fromDeg)
{
    static const char* const sides[] = {"ahead",  "ahead right", "right", "behind right",
                                        "behind", "behind left", "left",  "ahead left"};
    const float wrapped = WindSettings{0.0f, fromDeg}.checked().fromDeg;
    // The remainder is needed after rounding as well: 359.6 rounds to 360 and must show as 0.
    const int deg = static_cast<int>(std::lround(wrapped)) % 360;
    // Each side covers 45 degrees centred on its own direction: 22 gives 44 / 45 = 0, ahead, and
    // 23 gives 1, ahead right. From 338 on the quotient is 8, which the remainder brings back to
    // ahead.
    return std::to_string(deg) + "\u00B0 (" + sides[((deg + 22) / 45) % 8] + ")";
}

std::string windSummary(const WindSettings& settings)
{
    const WindSettings w = settings.checked();
    // Speed alone decides this word, so still air with gusts reads "Calm, light turbulence".
    std::string text = w.speed == 0.0f ? std::string("Calm")
                                       : "Wind " + std::to_string(static_cast<int>(std::lround(w.speed))) +
                                             " m/s from " + windDirectionText(w.fromDeg);
    if (w.turbulence != Turbulence::None)
        text += std::string(", ") + turbulenceName(w.turbulence) + " turbulence";
    return text;
}
