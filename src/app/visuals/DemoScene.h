#pragma once
// A scene to look at the visuals while the flight scene is not there: both fields (the sky
// alternates every 20 s), both helicopters (alternating every 40 s), the pilot's camera with
// its zoom, and a scripted flight: spool-up, lift-off, circuits, landing.
// The "Field" settings file picks the first field and helicopter.
namespace app::visuals {

inline constexpr const char* demoSceneName = "Visuals_demo";

// Registers the scene and returns its name.
const char* registerDemoScene();

} // namespace app::visuals
