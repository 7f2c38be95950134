// "Field_change": two choices of one, the flying field and the helicopter, and a back button
// that stores them.
#include "screens/ScreenScenes.h"
#include "screens/ScreenWidgets.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "screens/field_change/Field_change.h"

namespace app {

using namespace engine::ui;
using namespace app::screens;

namespace {

constexpr float groupWidth = 520, groupHeight = 330, toggleWidth = 440, toggleHeight = 80;

// A panel with a heading whose toggles form one choice.
engine::GameObject& addChoice(engine::GameObject& screen, const char* name, const char* heading, float x)
{
    auto& panel = addWidget<Image>(screen, name, {Anchor::Center, {x, 0}, {groupWidth, groupHeight}});
    panel.color = Style::panel;
    panel.cornerRadius = 12;
    panel.raycastTarget = false;
    panel.gameObject().addComponent<ToggleGroup>();
    addHeading(panel.gameObject(), std::string(name) + "_heading", heading, {Anchor::Top, {0, -20}, {toggleWidth, 50}});
    return panel.gameObject();
}

Toggle& addChoiceToggle(engine::GameObject& group, const char* name, const char* label, float y, bool on)
{
    Toggle& t = addToggle(group, name, label, {Anchor::Top, {0, y}, {toggleWidth, toggleHeight}});
    t.setIsOnWithoutNotify(on);
    t.setGroup(group.getComponent<ToggleGroup>());
    return t;
}

} // namespace

void buildFieldChangeScreen(engine::Scene& scene)
{
    engine::GameObject& screen = createScreen(scene);
    auto* choice = screen.addComponent<Field_change>();

    addTitle(screen, "Field and helicopter", {Anchor::Top, {0, -30}, {900, 70}}).alignment = HAlign::Center;

    engine::GameObject& fields = addChoice(screen, "Fields", "Flying field", -290);
    choice->toggle1 = &addChoiceToggle(fields, "toggle1", "Field 1", -100, true);
    choice->toggle2 = &addChoiceToggle(fields, "toggle2", "Field 2", -200, false);

    engine::GameObject& helis = addChoice(screen, "Helicopters", "Helicopter", 290);
    choice->toggle_Goblin380 = &addChoiceToggle(helis, "toggle_Goblin380", "Goblin 380", -100, true);
    choice->toggle_Logo600 = &addChoiceToggle(helis, "toggle_Logo600", "Logo 600", -200, false);

    addButton(screen, "Back", "Back", {Anchor::Bottom, {0, 40}, {300, 84}}, [choice] { choice->Back(); });
}

} // namespace app
