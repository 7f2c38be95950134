// The simulator's entry point: the window front-end with the UI, input and sound layers.
#include <clocale>
#include <memory>

#include "app/Scenes.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/platform/Frontend.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/platform/OpenALAudio.h"
#include "engine/platform/SdlInput.h"

int main()
{
    std::setlocale(LC_ALL, "");
    app::registerScenes();

    engine::Frontend frontend;
    auto input = std::make_shared<engine::SdlInput>(engine::InputSettings::loadDefault());
    // The UI first: it keeps the typing into a text field from the input layer.
    frontend.addLayer(std::make_shared<engine::ImGuiLayer>());
    frontend.addLayer(input);
    frontend.addLayer(std::make_shared<engine::OpenALAudio>());
    if (!frontend.init())
        return 1;
    engine::Input::setBackend(input);

    engine::Application application;
    app::configureEngine(application);
    int code = 0;
    if (application.start(app::firstScene))
        frontend.run(application);
    else
        code = 1;
    engine::Input::setBackend(nullptr);
    frontend.shutdown();
    return code;
}
