#include "screens/field/FlightHud.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "flight/Heli_physics.h"
#include "presentation/AttitudeInset.h"
#include "radio/SquareJoystick.h"
#include "screens/field/DeviceStatusLine.h"
#include "screens/field/HudLines.h"
#include "screens/field/HudStyle.h"
#include "screens/field/JoyStick_trigger.h"

namespace app {
namespace ui = engine::ui;

namespace {

// Makes a square touch area with a round knob as its child. Both images are kept out of pointer
// hit tests, as they are only the look of the stick.
SquareJoystick* addStick(engine::GameObject& parent, const char* name, ui::Anchor anchor, glm::vec2 position)
{
    const float size = 240.0f;
    auto& stick = ui::addWidget<SquareJoystick>(parent, name, {anchor, position, {size, size}});
    // The stick reads its centre from its pivot: move the pivot to the square's middle and
    // leave the square where the anchor put it.
    ui::RectTransform& areaRect = stick.rectTransform();
    // The shift must be worked out before the pivot changes, or the difference would be zero. With
    // a pivot of (0, 0) and a 240-unit square it is (120, 120), so a position of (190, 170)
    // becomes (310, 290) while the square stays in place.
    areaRect.anchoredPosition += (glm::vec2(0.5f) - areaRect.pivot) * areaRect.sizeDelta;
    areaRect.pivot = glm::vec2(0.5f);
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

}  // namespace

FlightHud buildFlightHud(engine::Scene& scene)
{
    FlightHud hud;
    engine::GameObject& canvas = ui::createCanvas(scene, "Flight_canvas");

    // Sticks and throttle live under one object that the toggle shows and hides.
    engine::GameObject& sticks = ui::createUiObject(canvas, "Joysticks", {ui::Anchor::Stretch, {0, 0}, {0, 0}});
    hud.joyStick_left = addStick(sticks, "joyStick_left", ui::Anchor::BottomLeft, {190, 170});
    hud.joyStick_left->holdVertical = true;  // the collective stays where it is left
    hud.joyStick_right = addStick(sticks, "joyStick_right", ui::Anchor::BottomRight, {-190, 170});
    auto& throttle = ui::addWidget<ui::Slider>(sticks, "thrSlider", {ui::Anchor::Left, {30, -40}, {56, 300}});
    throttle.direction = ui::SliderDirection::BottomToTop;
    throttle.minValue = -1.0f;
    throttle.maxValue = 1.0f;
    throttle.setValueWithoutNotify(-1.0f);
    hud.thrSlider = &throttle;
    auto& throttleLabel = ui::addWidget<ui::Text>(sticks, "thrSlider_label", {ui::Anchor::Left, {22, 130}, {150, 32}});
    throttleLabel.text = "Throttle";
    throttleLabel.fontSize = hudSmallestTextSize;

    auto& toggle = ui::addWidget<ui::Toggle>(canvas, "enableJoyStick", {ui::Anchor::TopLeft, {16, -14}, {300, 52}});
    toggle.label = "On-screen sticks";
    toggle.fontSize = hudSmallestTextSize;
    hud.enableJoyStick = &toggle;

    auto& menu = ui::addWidget<ui::Button>(canvas, "Back", {ui::Anchor::TopRight, {-16, -14}, {150, 52}});
    menu.label = "Menu";
    menu.fontSize = hudSmallestTextSize;
    hud.menuButton = &menu;
    auto& camera = ui::addWidget<ui::Button>(canvas, "Camera", {ui::Anchor::TopRight, {-16, -72}, {160, 52}});
    camera.label = "Pilot cam";
    camera.fontSize = hudSmallestTextSize;
    hud.cameraButton = &camera;

    // The rotor readout and the status line below it, on a backing that keeps them legible on
    // a light sky.
    auto& readoutBacking = ui::addWidget<ui::Image>(canvas, "readout_backing", {ui::Anchor::Top, {0, -6}, {576, 72}});
    readoutBacking.color = hudBackingColour;
    readoutBacking.cornerRadius = 8.0f;
    readoutBacking.raycastTarget = false;
    auto& readout = ui::addWidget<ui::Text>(readoutBacking.gameObject(), "text", {ui::Anchor::Top, {0, -2}, {560, 34}});
    readout.fontSize = 28.0f;
    readout.alignment = ui::HAlign::Center;
    hud.text = &readout;
    auto& statusLine =
        ui::addWidget<ui::Text>(readoutBacking.gameObject(), "flight_status", {ui::Anchor::Top, {0, -36}, {560, 34}});
    statusLine.fontSize = hudSmallestTextSize;
    statusLine.alignment = ui::HAlign::Center;
    hud.status_text = &statusLine;

    // What a crash did and when the flight restarts, while it is handled: left of the middle, clear
    // of the open trainer panel.
    auto& crash = ui::addWidget<ui::Image>(canvas, "crash_panel", {ui::Anchor::TopLeft, {200, -160}, {560, 120}});
    crash.color = {0.35f, 0.05f, 0.04f, 0.8f};
    crash.cornerRadius = 12.0f;
    crash.raycastTarget = false;
    auto& crashText = ui::addWidget<ui::Text>(crash.gameObject(), "crash_text", {ui::Anchor::Top, {0, -10}, {540, 56}});
    crashText.fontSize = 44.0f;
    crashText.bold = true;
    crashText.alignment = ui::HAlign::Center;
    auto& restartText =
        ui::addWidget<ui::Text>(crash.gameObject(), "restart_text", {ui::Anchor::Bottom, {0, 10}, {540, 40}});
    restartText.fontSize = 30.0f;
    restartText.alignment = ui::HAlign::Center;
    crash.gameObject().setActive(false);

    // A frame and a name over the attitude inset, laid over its part of the screen.
    const glm::vec4 insetViewport = AttitudeInsetSettings{}.viewport;
    auto& inset = ui::addWidget<ui::Image>(canvas, "attitude_frame", {ui::Anchor::Stretch, {0, 0}, {0, 0}});
    ui::RectTransform& insetRect = inset.rectTransform();
    insetRect.anchorMin = glm::vec2(insetViewport.x, insetViewport.y);
    insetRect.anchorMax = glm::vec2(insetViewport.x + insetViewport.z, insetViewport.y + insetViewport.w);
    insetRect.sizeDelta = glm::vec2(0.0f);
    insetRect.anchoredPosition = glm::vec2(0.0f);
    inset.color = {0.0f, 0.0f, 0.0f, 0.0f};
    inset.borderColor = {0.85f, 0.9f, 0.95f, 0.8f};
    inset.borderWidth = 2.0f;
    inset.raycastTarget = false;
    auto& insetName =
        ui::addWidget<ui::Text>(inset.gameObject(), "attitude_text", {ui::Anchor::StretchTop, {0, 0}, {0, 32}});
    insetName.text = "Attitude from behind";
    insetName.fontSize = hudSmallestTextSize;
    insetName.alignment = ui::HAlign::Center;
    inset.gameObject().setActive(false);
    hud.attitude_frame = &inset.gameObject();
    hud.crash_panel = &crash.gameObject();
    hud.crash_text = &crashText;
    hud.restart_text = &restartText;
    hud.wind_text = &hudLines(canvas).add(canvas, "wind_backing", "wind_text", {ui::Anchor::Top, {0, -116}, {900, 34}});
    auto& fps = ui::addWidget<ui::Text>(canvas, "fps_text", {ui::Anchor::TopLeft, {16, -72}, {200, 34}});
    fps.fontSize = hudSmallestTextSize;
    hud.fps_text = &fps;

    // The connected devices, or the keys when there are none, at the foot between the sticks.
    auto& backing = ui::addWidget<ui::Image>(canvas, "devices_backing", {ui::Anchor::Bottom, {0, 4}, {600, 38}});
    backing.color = hudBackingColour;
    backing.cornerRadius = 8.0f;
    backing.raycastTarget = false;
    auto& devices =
        ui::addWidget<ui::Text>(backing.gameObject(), "devices_text", {ui::Anchor::Stretch, {0, 0}, {0, 0}});
    devices.fontSize = hudSmallestTextSize;
    devices.alignment = ui::HAlign::Center;
    auto* status = canvas.addComponent<DeviceStatusLine>();
    status->text = &devices;
    status->backing = &backing;
    hud.devices_text = &devices;

    auto* trigger = canvas.addComponent<JoyStick_trigger>();
    trigger->tr = &sticks.transform();
    trigger->toggle = &toggle;
    toggle.onValueChanged.addListener([trigger](bool) { trigger->ShowHideJoy(); });
    return hud;
}

}  // namespace app
