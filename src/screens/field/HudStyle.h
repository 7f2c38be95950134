#pragma once
// What the flight scene's HUD texts share: the smallest size they are written in and the dark
// backing of those that stand over the view.
#include <glm/glm.hpp>

namespace app {

// Canvas units: the smallest text that stays legible on a phone-sized window (13 px at 800x360).
inline constexpr float hudSmallestTextSize = 26.0f;
// RGBA 0..1: keeps a text legible over the bright sky or the field.
inline constexpr glm::vec4 hudBackingColour{0.05f, 0.07f, 0.09f, 0.6f};

}  // namespace app
