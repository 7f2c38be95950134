#pragma once
// The application's list of scenes: "Main_menu", "Field", "Transmitter", "HeliSettings",
// "Field_change", "Help". The simulator opens on "Main_menu".
#include <string>

namespace engine {
class Application;
}

namespace app {

inline constexpr const char* firstScene = "Main_menu";

// The physics step of the simulator, s. The tail gyro's rate loop is only stable up to about
// 15 ms at governor speeds of 2000 rpm and more, so the simulator steps at 100 Hz.
inline constexpr float physicsStep = 0.01f;

// Engine settings every front-end applies once its Application exists: the physics step,
// and the advertising service's clock, which holds the flight while a video advert shows.
void configureEngine(engine::Application& application);

// Registers every scene builder with the engine's SceneManager.
void registerScenes();

}  // namespace app
