#include "screens/field/FlightHud.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "flight/Heli_physics.h"
#include "screens/field/JoyStick_trigger.h"
#include "radio/SquareJoystick.h"

namespace app {
namespace ui = engine::ui;

namespace {

SquareJoystick* addStick(engine::GameObject& parent, const char* name, ui::Anchor anchor, glm::vec2 position)
{
    const float size = 240.0f;
    auto& stick = ui::addWidget<SquareJoystick>(parent, name, {anchor, position, {size, size}});
    auto* area = stick.gameObject().addComponent<ui::Image>();
    area->color = {0.10f, 0.13f, 0.17f, 0.45f};
    area->cornerRadius = 18.0f;
    area->borderColor = {0.85f, 0.9f, 0.95f, 0.55f};
    area->borderWidth = 2.0f;
    area->raycastTarget = false;
    auto& knob = ui::addWidget<ui::Image>(stick.gameObject(), std::string(name) + "_handle",
                                           {ui::Anchor::Center, {0, 0}, {78, 78}});
    knob.color = {0.92f, 0.95f, 0.98f, 0.8f};
    knob.circle = true;
    knob.raycastTarget = false;
    stick.handle = &knob.rectTransform();
    stick.handleLimit = 1.0f;
    stick.deadZone = 0.02f;
    return &stick;
}

} // namespace

FlightHud buildFlightHud(engine::Scene& scene)
{
    FlightHud hud;
    engine::GameObject& canvas = ui::createCanvas(scene, "Flight_canvas");

    // Sticks and throttle live under one object that the toggle shows and hides.
    engine::GameObject& sticks = ui::createUiObject(canvas, "Joysticks", {ui::Anchor::Stretch, {0, 0}, {0, 0}});
    hud.joyStick_left = addStick(sticks, "joyStick_left", ui::Anchor::BottomLeft, {190, 170});
    hud.joyStick_right = addStick(sticks, "joyStick_right", ui::Anchor::BottomRight, {-190, 170});
    auto& throttle = ui::addWidget<ui::Slider>(sticks, "thrSlider", {ui::Anchor::Left, {30, -40}, {56, 300}});
    throttle.direction = ui::SliderDirection::BottomToTop;
    throttle.minValue = -1.0f;
    throttle.maxValue = 1.0f;
    throttle.setValueWithoutNotify(-1.0f);
    hud.thrSlider = &throttle;
    auto& throttleLabel = ui::addWidget<ui::Text>(sticks, "thrSlider_label", {ui::Anchor::Left, {22, 130}, {150, 32}});
    throttleLabel.text = "Throttle";
    throttleLabel.fontSize = 22.0f;

    auto& toggle = ui::addWidget<ui::Toggle>(canvas, "enableJoyStick", {ui::Anchor::TopLeft, {16, -14}, {300, 44}});
    toggle.label = "On-screen sticks";
    toggle.fontSize = 24.0f;
    hud.enableJoyStick = &toggle;

    auto& menu = ui::addWidget<ui::Button>(canvas, "Back", {ui::Anchor::TopRight, {-16, -14}, {150, 52}});
    menu.label = "Menu";
    menu.fontSize = 24.0f;
    hud.menuButton = &menu;

    auto& readout = ui::addWidget<ui::Text>(canvas, "text", {ui::Anchor::Top, {0, -16}, {520, 36}});
    readout.fontSize = 24.0f;
    readout.alignment = ui::HAlign::Center;
    hud.text = &readout;
    auto& fps = ui::addWidget<ui::Text>(canvas, "fps_text", {ui::Anchor::TopLeft, {16, -62}, {200, 30}});
    fps.fontSize = 20.0f;
    hud.fps_text = &fps;

    auto* trigger = canvas.addComponent<JoyStick_trigger>();
    trigger->tr = &sticks.transform();
    trigger->toggle = &toggle;
    toggle.onValueChanged.addListener([trigger](bool) { trigger->ShowHideJoy(); });
    return hud;
}

} // namespace app
