/*
 * Runs the Field_change screen through its widgets and compares the shown state with the text kept
 * in settings/Field.txt and settings/Wind.txt, then runs Heli_change against the same Field.txt. A
 * typical test opens a scene, moves toggles, sliders or a dropdown, leaves by Back and reads the
 * files; some then reopen the screen to see the stored state come back. Tests that start from
 * stored settings write the file before opening the scene, because the screen takes its state from
 * it on opening. Where messages matter, the log is cleared first so that earlier ones don't count.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "screens/ScreenFixture.h"
#include "screens/field/Heli_change.h"
#include "screens/field_change/Field_change.h"
#include "storage/HeliName.h"

using engine::ui::Toggle;

namespace {

class FieldChoice : public screentest::ScreenTest {
protected:
    // Looks the toggle up by name on every call, so it stays usable after a scene change has
    // replaced the widgets.
    bool on(const char* toggle) { return widget<Toggle>(toggle).isOn(); }
};

// The choice component with four independent toggles, so that any combination can be set.
void buildLooseChoice(engine::Scene& scene)
{
    engine::GameObject& canvas = engine::ui::createCanvas(scene);
    auto* choice = canvas.addComponent<Field_change>();
    // The widget names equal those on the real screen, so on() and setToggle() work on either
    // scene.
    choice->toggle1 = &engine::ui::addWidget<Toggle>(canvas, "toggle1", {});
    choice->toggle2 = &engine::ui::addWidget<Toggle>(canvas, "toggle2", {});
    choice->toggle_Goblin380 = &engine::ui::addWidget<Toggle>(canvas, "toggle_Goblin380", {});
    choice->toggle_Logo600 = &engine::ui::addWidget<Toggle>(canvas, "toggle_Logo600", {});
}

}  // namespace

TEST_F(FieldChoice, WithoutFileShowsFieldOneAndTheFlownHelicopterAndBackStoresThem)
{
    open("Field_change");
    EXPECT_TRUE(on("toggle1"));
    EXPECT_FALSE(on("toggle2"));
    // With no file the name falls back to Logo600, and the ticked toggle has to agree with it.
    EXPECT_EQ(readHeliName(), "Logo600");
    EXPECT_FALSE(on("toggle_Goblin380"));
    EXPECT_TRUE(on("toggle_Logo600"));
    press("Back");
    EXPECT_EQ(screen(), "Main_menu");
    EXPECT_EQ(dir.read("settings/Field.txt"),
              "field_1=True\nfield_2=False\nGoblin380=False\nLogo600=True\nheliName=Logo600\n");
    EXPECT_FALSE(dir.exists("settings/Wind.txt")) << "calm air leaves no file";
}

TEST_F(FieldChoice, WindIsSetWithSlidersAndADropdownAndStoredByBack)
{
    open("Field_change");
    EXPECT_EQ(widget<engine::ui::Text>("wind_speed_label").text, "Speed: calm");
    EXPECT_EQ(widget<engine::ui::Text>("wind_from_label").text, "From 0\u00B0 (ahead)");
    // The slider ends on whole metres per second: 6.4 is labelled, stored and later reloaded as 6.
    ASSERT_TRUE(engine::ui::setSlider("wind_speed", 6.4f));
    ASSERT_TRUE(engine::ui::setSlider("wind_from", 100));
    ASSERT_TRUE(engine::ui::select("wind_turbulence", "Moderate"));
    frame();
    EXPECT_EQ(widget<engine::ui::Text>("wind_speed_label").text, "Speed 6 m/s");
    EXPECT_EQ(widget<engine::ui::Text>("wind_from_label").text, "From 100\u00B0 (right)");
    press("Back");
    EXPECT_EQ(dir.read("settings/Wind.txt"), "speed=6\nfromDeg=100\nturbulence=moderate\n");

    press("Field_change");
    EXPECT_EQ(widget<engine::ui::Slider>("wind_speed").value(), 6.0f);
    EXPECT_EQ(widget<engine::ui::Slider>("wind_from").value(), 100.0f);
    // The dropdown's value is the option's index, while the file holds its lower-case word:
    // Moderate is index 2 and "moderate".
    EXPECT_EQ(widget<engine::ui::Dropdown>("wind_turbulence").value(), 2);
    // Back to calm: the file stays, saying so.
    ASSERT_TRUE(engine::ui::setSlider("wind_speed", 0));
    ASSERT_TRUE(engine::ui::select("wind_turbulence", "None"));
    press("Back");
    // The direction survives a return to calm, so 100 is still stored beside speed 0.
    EXPECT_EQ(dir.read("settings/Wind.txt"), "speed=0\nfromDeg=100\nturbulence=none\n");
}

TEST_F(FieldChoice, WindFileOutOfRangeIsShownWithinIt)
{
    struct Case {
        const char* file;
        float speed, from;
        int level;
        const char* warning;  // part of the logged warning, or none
    };
    // Speed is clamped, so 40 becomes 15, while the direction wraps by full turns: -90 + 360 = 270
    // and 725 - 720 = 5. The turbulence word is matched without regard to case or surrounding
    // spaces. Unreadable, unknown or absent values show as 0.
    for (const Case& c :
         {Case{"speed=40\nfromDeg=-90\nturbulence= Severe \n", 15, 270, 3, "speed 40 m/s is outside 0 to 15"},
          Case{"speed=abc\nfromDeg=725\nturbulence=gale\n", 0, 5, 0, "turbulence \"gale\" is not"},
          Case{"turbulence=LIGHT\n", 0, 0, 1, nullptr}}) {
        SCOPED_TRACE(c.file);
        dir.write("settings/Wind.txt", c.file);
        // Without this, a warning from the previous case could satisfy the check below.
        log.clear();
        open("Field_change");
        EXPECT_EQ(widget<engine::ui::Slider>("wind_speed").value(), c.speed);
        EXPECT_EQ(widget<engine::ui::Slider>("wind_from").value(), c.from);
        EXPECT_EQ(widget<engine::ui::Dropdown>("wind_turbulence").value(), c.level);
        if (c.warning) {
            EXPECT_TRUE(log.containsSubstring(c.warning));
        }
    }
}

TEST_F(FieldChoice, AStoredNameWithoutFlagsTicksThatHelicopter)
{
    // Only the name is stored, with no Goblin380= or Logo600= line, so the ticks must be derived
    // from it.
    dir.write("settings/Field.txt", "heliName=Goblin380\n");
    open("Field_change");
    EXPECT_TRUE(on("toggle_Goblin380"));
    EXPECT_FALSE(on("toggle_Logo600"));
}

TEST_F(FieldChoice, EachPairIsAChoiceOfOneAndEveryChangeIsLogged)
{
    open("Field_change");
    // Drops the messages from opening the screen, since the whole list is compared below.
    log.clear();
    ASSERT_TRUE(engine::ui::setToggle("toggle2", true));
    ASSERT_TRUE(engine::ui::setToggle("toggle_Goblin380", true));
    EXPECT_FALSE(on("toggle1"));
    EXPECT_FALSE(on("toggle_Logo600"));
    EXPECT_FALSE(engine::ui::setToggle("toggle_Goblin380", false));  // a tap cannot leave none chosen
    // Switching one toggle on switches its partner off first, so each pair logs the partner's
    // message before its own. The refused tap adds no message.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Toggle 1 - changed", "Toggle 2 - changed",
                                                        "Changed to Logo 600", "Changed to Goblin 380"}));
    press("Back");
    EXPECT_EQ(dir.read("settings/Field.txt"),
              "field_1=False\nfield_2=True\nGoblin380=True\nLogo600=False\nheliName=Goblin380\n");
    EXPECT_EQ(readHeliName(), "Goblin380");

    press("Field_change");
    EXPECT_TRUE(on("toggle2"));
    EXPECT_TRUE(on("toggle_Goblin380"));
    EXPECT_FALSE(on("toggle1"));
    EXPECT_TRUE(log.contains("Toggle 1 - changed"));  // switched off by loading: its listener heard it
}

TEST_F(FieldChoice, BothOrNeitherHelicopterStoredAsTheTogglesStand)
{
    engine::SceneManager::registerScene("loose", buildLooseChoice);
    open("loose");
    ASSERT_TRUE(engine::ui::setToggle("toggle_Goblin380", true));  // Logo600, the flown one, is on by default
    // Called directly because this scene has no Back button to press.
    component<Field_change>().Back();
    frame();  // on to the main menu
    EXPECT_EQ(dir.read("settings/Field.txt"),
              "field_1=True\nfield_2=False\nGoblin380=True\nLogo600=True\nheliName=Goblin380\nheliName=Logo600\n");
    // Each ticked helicopter writes its own heliName line, and the first one is the name read
    // back.
    EXPECT_EQ(readHeliName(), "Goblin380");

    open("loose");
    // Both were stored as on, so both have to be switched off to reach the empty choice.
    ASSERT_TRUE(engine::ui::setToggle("toggle_Logo600", false));
    ASSERT_TRUE(engine::ui::setToggle("toggle_Goblin380", false));
    component<Field_change>().Back();
    frame();
    EXPECT_EQ(dir.read("settings/Field.txt"), "field_1=True\nfield_2=False\nGoblin380=False\nLogo600=False\n");
    // No heliName line was written, so the reader falls back to Logo600 as it does without a file.
    EXPECT_EQ(readHeliName(), "Logo600");

    open("Field_change");  // the real screen shows neither chosen, too
    // Flags stored as False outrank that fallback name, so Logo600 isn't ticked here.
    EXPECT_FALSE(on("toggle_Goblin380"));
    EXPECT_FALSE(on("toggle_Logo600"));
}

TEST_F(FieldChoice, HeliChangeShowsTheChosenModelAndAimsAtIt)
{
    engine::SceneManager::registerScene("models", [](engine::Scene& s) {
        engine::GameObject* helis = s.createObject("Helis");
        // The order matters: heli_number is the model's place among the children, Logo600 being 0
        // and Goblin380 being 1.
        for (const char* model : {"Logo600_model", "Goblin380_model"}) {
            engine::GameObject* m = s.createObject(model, helis);
            s.createObject(std::string(model) + "_body", m);
        }
        helis->addComponent<Heli_change>();
    });
    struct Case {
        const char* field;  // "Field" file content, nullptr for none
        float number;
        const char* shown;  // the active model, nullptr for none
        const char* message;
    };
    // A name matching no child, such as Raptor, gives number -1, leaves both models inactive and
    // reports no target.
    const Case cases[] = {
        {nullptr, 0, "Logo600_model", "Loaded Heli - Logo600, number - 0"},
        {"heliName=Goblin380\n", 1, "Goblin380_model", "Loaded Heli - Goblin380, number - 1"},
        {"heliName=Logo\n", 0, "Logo600_model", "Loaded Heli - Logo, number - 0"},  // a part of the name matches
        {"heliName=Raptor\n", -1, nullptr, "Loaded Heli - Raptor, number - -1"},
        // A name the check rejects: the model of the helicopter flown instead, not the raw text's.
        {"heliName=../Goblin380\n", 0, "Logo600_model", "Loaded Heli - Logo600, number - 0"},
    };
    std::vector<std::string> targets;
    // The callback is static and holds a reference to the local vector, so it must be cleared
    // before this test returns.
    Heli_change::onTarget = [&targets](engine::Transform* t) { targets.push_back(t->gameObject().name()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Removes the previous case's file, so a null field really means that none exists.
        std::filesystem::remove_all(dir.path() / "settings");
        if (c.field)
            dir.write("settings/Field.txt", c.field);
        // Emptied before opening, because the target is reported while the scene opens.
        targets.clear();
        open("models");
        EXPECT_EQ(component<Heli_change>().heli_number, c.number);
        EXPECT_TRUE(log.contains(c.message));
        engine::Scene& scene = *engine::SceneManager::activeScene();
        // Both models are checked, so a wrong one left active fails too; with no expected model,
        // both must be inactive.
        for (const char* model : {"Logo600_model", "Goblin380_model"})
            EXPECT_EQ(scene.findAnyWithName(model)->activeSelf(), c.shown && std::string(c.shown) == model) << model;
        // Exactly one report is expected, and it names the model's child body, not the model
        // itself.
        if (c.shown)
            EXPECT_EQ(targets, std::vector<std::string>{std::string(c.shown) + "_body"});
        else
            EXPECT_TRUE(targets.empty());
    }
    Heli_change::onTarget = nullptr;
}
