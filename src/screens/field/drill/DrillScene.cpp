#include "screens/field/drill/DrillScene.h"

#include "app/visuals/HeliModels.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "recorder/FlightFolder.h"
#include "recorder/FlightRecorder.h"
#include "rotor/CollisionDetector.h"
#include "screens/field/HeliLayout.h"
#include "screens/field/HudStyle.h"
#include "screens/field/drill/DrillGhost.h"
#include "screens/field/drill/DrillRun.h"
#include "screens/field/drill/DrillTargets.h"
#include "training/Drill.h"
#include "training/Scores.h"

namespace app {
namespace ui = engine::ui;

namespace {

const glm::vec4 ruleColour{1.0f, 0.78f, 0.45f, 1.0f};

// The drill's panel: at the foot between the on-screen sticks, above the lines there.
constexpr float panelWidth = 640.0f;  // canvas units
constexpr float panelBottom = 88.0f;
constexpr float lineHeight = 34.0f;
constexpr float ruleHeight = 2 * lineHeight;  // two lines at most

ui::Text& addLine(engine::GameObject& panel, const std::string& name, float top, float height)
{
    auto& text = ui::addWidget<ui::Text>(panel, name, {ui::Anchor::StretchTop, {0, -top}, {-20, height}});
    text.fontSize = hudSmallestTextSize;
    text.alignment = ui::HAlign::Center;
    return text;
}

DrillGhost* addGhost(engine::Scene& scene, engine::GameObject& owner, const training::Drill& drill,
                     const std::string& heliName, const std::string& recordingPath)
{
    engine::GameObject* root = scene.createObject("Drill_ghost");
    const HeliLayout layout = HeliLayout::forHeli(heliName);
    visuals::HeliModel model = visuals::HeliModel::Logo600;
    for (visuals::HeliModel m : {visuals::HeliModel::Logo600, visuals::HeliModel::Goblin380})
        if (layout.name == visuals::heliModelName(m))
            model = m;
    engine::GameObject* holder = scene.createObject("Drill_ghost_model", root);
    holder->transform().setLocalPosition(layout.local(0.0f, 0.0f, 0.0f));
    engine::GameObject* shape = scene.createObject(std::string(visuals::heliModelName(model)) + "_ghost", holder);
    const visuals::HeliVisual v = visuals::attachHeliModel(scene, shape, model, {false});
    shape->transform().setLocalPosition(glm::vec3(0.0f, v.skidDepth, 0.0f));
    DrillGhost::makeTranslucent(*root);
    auto* ghost = owner.addComponent<DrillGhost>();
    ghost->root = root;
    ghost->recordingPath = recordingPath;
    ghost->drill = &drill;
    return ghost;
}

}  // namespace

DrillRun* addDrill(engine::Scene& scene, const training::Drill& drill, const DrillHooks& hooks)
{
    // A strike still pending from a flight left within its 2 s would end the drill at its first
    // step: each drill attempt starts with the rotor whole.
    CollisionDetector::crash_main_rotor = false;
    if (hooks.recorder)
        hooks.recorder->drill = drill.name;
    buildDrillTargets(scene, drill);

    engine::GameObject& canvas = ui::createCanvas(scene, "Drill_canvas");
    auto& back = ui::addWidget<ui::Image>(
        canvas, "drill_panel", {ui::Anchor::Bottom, {0, panelBottom}, {panelWidth, ruleHeight + 2 * lineHeight + 12}});
    back.color = hudBackingColour;
    back.cornerRadius = 8.0f;
    back.raycastTarget = false;
    engine::GameObject& panelObject = back.gameObject();
    ui::Text& rule = addLine(panelObject, "drill_rule", 4, ruleHeight);
    rule.text = drill.title + ": " + drill.rule;
    rule.color = ruleColour;
    rule.wrap = true;
    engine::GameObject* owner = scene.createObject("Drill");
    auto* run = owner->addComponent<DrillRun>();
    run->drill = &drill;
    run->flight = hooks.flight;
    run->recorder = hooks.recorder;
    run->clockText = &addLine(panelObject, "drill_clock", 4 + ruleHeight, lineHeight);
    run->clockText->bold = true;
    run->noteText = &addLine(panelObject, "drill_note", 4 + ruleHeight + lineHeight, lineHeight);

    run->resultPanel = &back;
    run->resultText = &rule;

    // The best flight as a ghost, switchable; the switch is kept in "Scores".
    const training::Scores scores = training::Scores::load();
    const training::BestScore* best = scores.best(drill.name, hooks.heliName);
    if (best && !best->recording.empty()) {
        DrillGhost* ghost =
            addGhost(scene, *owner, drill, hooks.heliName, recorder::flightsPath() + "/" + best->recording);
        ghost->setShown(scores.ghost);
        run->ghost = ghost;
        auto& toggle = ui::addWidget<ui::Toggle>(canvas, "drill_ghost", {ui::Anchor::TopLeft, {16, -112}, {300, 52}});
        toggle.label = "Ghost of the best";
        toggle.fontSize = hudSmallestTextSize;
        toggle.setIsOnWithoutNotify(scores.ghost);
        toggle.onValueChanged.addListener([ghost](bool on) {
            ghost->setShown(on);
            training::Scores::saveGhost(on);
        });
    }
    return run;
}

}  // namespace app
