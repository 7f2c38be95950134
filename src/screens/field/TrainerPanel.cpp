#include "screens/field/TrainerPanel.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "screens/field/FlightHud.h"
#include "screens/field/HudLines.h"
#include "screens/field/HudStyle.h"
#include "trainer/Trainer.h"

namespace app {
namespace ui = engine::ui;

namespace {

constexpr float columnWidth = 230.0f;
constexpr float rowHeight = 50.0f;
constexpr float rowStep = 56.0f;
// "Paused" above the model (the camera keeps it in the middle), clear of its rotor.
const ui::Placement pausedPlacement{ui::Anchor::Center, {0, 110}, {260, 88}};
constexpr float pausedUnderCrashPanel = 4.0f;  // canvas units between the two while a crash shows
constexpr float fliesWidth = 840.0f;  // canvas units: the widest the lines stand
constexpr float keysWidth = 640.0f;

const char* speedLabel(float scale) { return scale == 0.5f ? "Speed 1/2" : scale == 0.25f ? "Speed 1/4" : "Speed 1"; }

std::string signedPercent(float channel)
{
    const int v = static_cast<int>(std::lround(channel * 100.0f));
    return (v > 0 ? "+" : "") + std::to_string(v) + " %";
}

std::string percent(float channel)
{
    return std::to_string(static_cast<int>(std::lround(channel * 50.0f + 50.0f))) + " %";
}

}  // namespace

void TrainerPanel::update()
{
    if (!coach)
        return;
    using trainer::Assist;
    body->setActive(coach->panelOpen());
    fold->label = coach->panelOpen() ? "Trainer <" : "Trainer >";
    height->setIsOnWithoutNotify(coach->assistOn(Assist::Height));
    heading->setIsOnWithoutNotify(coach->assistOn(Assist::Heading));
    level->setIsOnWithoutNotify(coach->assistOn(Assist::Level));
    rescue->label = coach->rescueLatched() ? "Rescue: on" : "Rescue";
    pause->label = coach->paused() ? "Resume" : "Pause";
    speed->label = speedLabel(coach->timeScale());
    flies->text = coach->fliesText();
    flies->gameObject().setActive(!flies->text.empty());
    pausedBacking->setActive(coach->paused());
    // While the crash panel shows, "Paused" stands centred under it.
    ui::RectTransform& pausedRect = *pausedBacking->getComponent<ui::RectTransform>();
    if (crashPanel && crashPanel->activeSelf()) {
        const ui::RectTransform& crash = *crashPanel->getComponent<ui::RectTransform>();
        pausedRect.anchorMin = crash.anchorMin;
        pausedRect.anchorMax = crash.anchorMax;
        pausedRect.pivot = {0.5f, 1.0f};
        pausedRect.anchoredPosition =
            crash.anchoredPosition + glm::vec2((0.5f - crash.pivot.x) * crash.sizeDelta.x,
                                               -crash.pivot.y * crash.sizeDelta.y - pausedUnderCrashPanel);
    } else {
        ui::place(pausedRect, pausedPlacement);
    }
    const trainer::GradualKeys& keys = coach->gradualKeys();
    std::string held;
    if (coach->timeScale() != 1.0f)
        held = coach->timeScale() == 0.5f ? "Slow motion 1/2" : "Slow motion 1/4";
    if (keys.collectiveActive() && !coach->assistOn(trainer::Assist::Height))  // else the hold flies it
        held += std::string(held.empty() ? "" : "   ") + "Collective " + signedPercent(keys.collective());
    if (keys.throttleActive())
        held += std::string(held.empty() ? "" : "   ") + "Throttle " + percent(keys.throttle());
    keysText->text = held;
    keysText->gameObject().setActive(!held.empty());
}

void addTrainerPanel(engine::Scene& scene, const FlightHud& hud, trainer::Trainer* coach)
{
    engine::GameObject* canvasObject = scene.find("Flight_canvas");
    if (!canvasObject || !coach)
        return;
    engine::GameObject& canvas = *canvasObject;
    auto* panel = canvas.addComponent<TrainerPanel>();
    panel->coach = coach;

    auto& fold = ui::addWidget<ui::Button>(canvas, "trainer_fold", {ui::Anchor::TopRight, {-176, -14}, {176, 52}});
    fold.fontSize = hudSmallestTextSize;
    fold.onClick.addListener([coach] { coach->setPanelOpen(!coach->panelOpen()); });
    panel->fold = &fold;

    // Two columns under the menu buttons, clear of the wind line and the right stick.
    engine::GameObject& body = ui::createUiObject(
        canvas, "trainer_panel", {ui::Anchor::TopRight, {-16, -150}, {2 * columnWidth + 24, 3 * rowStep + 12}});
    auto* backing = body.addComponent<ui::Image>();
    backing->color = {0.05f, 0.07f, 0.09f, 0.55f};
    backing->cornerRadius = 10.0f;
    backing->raycastTarget = false;
    panel->body = &body;
    auto place = [](int column, int row) {
        return ui::Placement{
            ui::Anchor::TopLeft,
            {8.0f + static_cast<float>(column) * (columnWidth + 8.0f), -6.0f - static_cast<float>(row) * rowStep},
            {columnWidth, rowHeight}};
    };
    auto toggle = [&](const char* name, const char* label, int row, trainer::Assist assist) {
        auto& t = ui::addWidget<ui::Toggle>(body, name, place(0, row));
        t.label = label;
        t.fontSize = hudSmallestTextSize;
        t.onValueChanged.addListener([coach, assist](bool on) { coach->setAssist(assist, on); });
        return &t;
    };
    panel->height = toggle("assist_height", "Height hold", 0, trainer::Assist::Height);
    panel->heading = toggle("assist_heading", "Heading hold", 1, trainer::Assist::Heading);
    panel->level = toggle("assist_level", "Self-level", 2, trainer::Assist::Level);
    auto button = [&](const char* name, int row) {
        auto& b = ui::addWidget<ui::Button>(body, name, place(1, row));
        b.fontSize = hudSmallestTextSize;
        return &b;
    };
    panel->rescue = button("rescue", 0);
    panel->rescue->onClick.addListener([coach] { coach->setRescue(!coach->rescueLatched()); });
    panel->pause = button("pause", 1);
    panel->pause->onClick.addListener([coach] { coach->setPaused(!coach->paused()); });
    panel->speed = button("timescale", 2);
    panel->speed->onClick.addListener(
        [coach] { coach->setTimeScale(trainer::TrainerSettings::nextTimeScale(coach->timeScale())); });

    HudLines& lines = hudLines(canvas);
    auto& flies = lines.add(canvas, "trainer_backing", "trainer_text", {ui::Anchor::Top, {0, -80}, {fliesWidth, 34}});
    flies.color = {1.0f, 0.85f, 0.35f, 1.0f};
    panel->flies = &flies;
    panel->keysText = &lines.add(canvas, "status_backing", "status_text", {ui::Anchor::Bottom, {0, 48}, {keysWidth, 34}});

    // On a backing as the readout has.
    auto& pausedBacking = ui::addWidget<ui::Image>(canvas, "paused_backing", pausedPlacement);
    pausedBacking.color = hudBackingColour;
    pausedBacking.cornerRadius = 8.0f;
    pausedBacking.raycastTarget = false;
    auto& paused =
        ui::addWidget<ui::Text>(pausedBacking.gameObject(), "paused_text", {ui::Anchor::Center, {0, 0}, {240, 80}});
    paused.text = "Paused";
    paused.fontSize = 64.0f;
    paused.bold = true;
    paused.alignment = ui::HAlign::Center;
    pausedBacking.gameObject().setActive(false);
    panel->pausedBacking = &pausedBacking.gameObject();
    panel->pausedText = &paused;
    panel->crashPanel = hud.crash_panel;
    panel->update();
}

}  // namespace app
