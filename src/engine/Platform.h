#pragma once
// What the application asks of the device: its data folder, the kind of platform,
// quality and frame settings, the screen size and quitting. The front-end reads the settings.
#include <string>

namespace engine {

struct QualitySettings {
    int targetFrameRate = -1;  // frames per second, -1 = as fast as possible
    int vSyncCount = 1;        // 0 = vertical sync off
    int antiAliasing = 0;      // samples, 0 = off
    int shadowCascades = 1;
    bool neverSleep = false;  // the screen never dims while the application runs
};

class Platform {
public:
    // The application's data folder: the current working directory made absolute
    // (on Android it would be the persistent data folder).
    static std::string dataPath();
    static bool isAndroid() { return false; }

    static QualitySettings& quality();

    // Screen (window) size in pixels; headless runs use the default.
    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);

    static void quit();
    static bool quitRequested();
    static void resetQuit();
};

}  // namespace engine
