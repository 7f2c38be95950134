#pragma once
// A scene with a canvas, made active, for the UI tests; the screen is 1280x720 unless set.
#include <functional>

#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"

namespace uitest {

class UiScene {
public:
    explicit UiScene(std::function<void(engine::GameObject& canvas)> build, int width = 1280, int height = 720)
    {
        engine::Platform::setScreenSize(width, height);
        engine::SceneManager::registerScene("ui-test",
                                            [build](engine::Scene& scene) { build(engine::ui::createCanvas(scene)); });
        engine::SceneManager::loadNow("ui-test");
    }
    ~UiScene()
    {
        engine::SceneManager::unload();
        engine::Platform::setScreenSize(1280, 720);
    }
    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
};

}  // namespace uitest
