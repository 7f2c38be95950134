#pragma once
// The wind the pilot chose: the settings file "Wind" directly in the settings directory, lines
//   speed=<m/s>          mean wind at the reference height (WindModel), 0 to 15; 0 when absent
//   fromDeg=<deg>        where it blows from, seen by the pilot: 0 from straight ahead of him
//                        (blowing towards him), 90 from his right; 0 to 360, 0 when absent
//   turbulence=<level>   none, light, moderate or severe (any letter case); none when absent
// Out-of-range or unreadable values are logged and replaced (speeds clamped, directions wrapped,
// an unknown level read as none). With no file the air is calm and nothing is read or logged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Turbulence : std::uint8_t { None, Light, Moderate, Severe };

// "none", "light", "moderate", "severe".
const char* turbulenceName(Turbulence level);
// The level of a name in any letter case, blanks around it ignored; none for other texts.
std::optional<Turbulence> turbulenceFromName(std::string_view name);

struct WindSettings {
    static constexpr float maxSpeed = 15.0f;  // m/s

    float speed = 0.0f;    // m/s at the reference height
    float fromDeg = 0.0f;  // deg, 0..360: 0 from ahead of the pilot, 90 from his right
    Turbulence turbulence = Turbulence::None;

    bool calm() const { return speed == 0.0f && turbulence == Turbulence::None; }
    // Speed clamped to 0..maxSpeed (0 when not finite), direction wrapped into 0..360.
    WindSettings checked() const;

    static constexpr const char* fileName = "Wind";

    static WindSettings load();
    void save() const;

    bool operator==(const WindSettings&) const = default;
};

// "100° (right)": the direction in whole degrees and the side of the pilot it comes from
// (ahead, ahead right, right, behind right, behind, behind left, left, ahead left).
std::string windDirectionText(float fromDeg);
// One line for the pilot: "Wind 6 m/s from 100° (right), moderate turbulence", "Calm".
std::string windSummary(const WindSettings& settings);

// Everything that decides the air of one flight, fixed at its start: the settings and the seed
// of the turbulence generator. A flight started from the same conditions meets the same gusts
// (WindModel::reset), so a recorder keeps this in its header and restores it for a replay.
struct WindConditions {
    WindSettings settings;
    std::uint64_t seed = 1;

    bool operator==(const WindConditions&) const = default;
};
