#pragma once
// Runs the application's screens headless in a fresh data folder: frames of 1/60 s, input
// from a scripted backend, the widgets operated by name. "Field" is an empty stand-in.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiOps.h"
#include "screens/ScreenScenes.h"
#include "screens/heli_settings/Menu_HeliSettings.h"
#include "support/TestSupport.h"

namespace screentest {

class ScreenTest : public testsupport::DataDirTest {
protected:
    void SetUp() override
    {
        engine::SceneManager::clearRegistry();
        app::registerScreenScenes();
        engine::SceneManager::registerScene("Field", [](engine::Scene& s) { s.createObject("Flight"); });
        engine::Platform::setScreenSize(1280, 720);
        engine::Platform::resetQuit();
        engine::Input::reset();
        engine::Input::setBackend(input);
        // Process-wide values as at process start.
        Menu_HeliSettings::kP_elev = 0.25f;
        Menu_HeliSettings::kP_ail = 0.13f;
    }
    void TearDown() override
    {
        engine::SceneManager::unload();
        engine::SceneManager::clearRegistry();
        engine::Input::reset();
        engine::Platform::setScreenSize(1280, 720);
        engine::Platform::resetQuit();
    }

    // Builds the screen and runs its first frame (start-up and one update).
    void open(const std::string& name)
    {
        ASSERT_TRUE(app.start(name));
        frame();
    }
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            app.frame(1.0f / 60.0f);
    }
    std::string screen() const { return engine::SceneManager::activeSceneName(); }

    // Presses a button and runs the frame in which the next screen is loaded and the next,
    // in which it starts.
    void press(const std::string& button)
    {
        ASSERT_TRUE(engine::ui::click(button)) << button;
        frame(2);
    }

    template <class C>
    C& component()
    {
        C* c = engine::SceneManager::activeScene()->findComponent<C>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    template <class W>
    W& widget(const std::string& name)
    {
        W* w = engine::ui::findWidget<W>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }

    std::shared_ptr<engine::ScriptedInput> input = std::make_shared<engine::ScriptedInput>();
    engine::Application app;
};

}  // namespace screentest
