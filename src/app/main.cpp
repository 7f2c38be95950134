// The simulator's entry point: the window front-end with the UI, input and sound layers.
#include <clocale>
#include <memory>

#include "app/Scenes.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/platform/Frontend.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/platform/OpenALAudio.h"
#include "engine/platform/SdlInput.h"

int main()
{
    std::setlocale(LC_ALL, "");
    app::registerScenes();

    engine::Frontend frontend;
    if (!frontend.init())
        return 1;
    // The UI first: it keeps typing into a text field from reaching the keys.
    frontend.addLayer(std::make_shared<engine::ImGuiLayer>(frontend.window(), frontend.glContext()));
    auto input = std::make_shared<engine::SdlInput>(engine::InputSettings::loadDefault());
    if (frontend.addLayer(input))
        engine::Input::setBackend(input);
    frontend.addLayer(std::make_shared<engine::OpenALAudio>());

    engine::Application application;
    app::configureEngine(application);
    int code = 0;
    if (application.start(app::firstScene))
        frontend.run(application);
    else
        code = 1;
    engine::SceneManager::unload();
    engine::Input::setBackend(nullptr);
    frontend.shutdown();
    return code;
}
