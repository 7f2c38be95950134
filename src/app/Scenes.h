#pragma once
// The application's list of scenes: "Main_menu", "Field", "Transmitter", "HeliSettings",
// "Field_change", "Help". The simulator opens on "Main_menu".
#include <string>

namespace app {

inline constexpr const char* firstScene = "Main_menu";

// Registers every scene builder with the engine's SceneManager.
void registerScenes();

} // namespace app
