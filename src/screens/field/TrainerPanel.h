#pragma once
// The flight scene's trainer panel: a "Trainer" button beside the menu button folds it open and
// away; open, it switches height hold, heading hold and self-level, rescues, pauses and slows
// the flight. A line under the rotor readout says which axes the simulator flies, a large
// "Paused" stands on a backing in the middle while paused, and a line at the foot shows slow
// motion and the values the gradual keys left the collective and throttle at (both lines on
// their backings, HudLines).
#include "engine/Component.h"

namespace engine {
class Scene;
class GameObject;
namespace ui {
class Button;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace trainer {
class Trainer;
}

namespace app {

struct FlightHud;

// Keeps the panel's widgets in step with the trainer every frame (keys switch it too).
class TrainerPanel : public engine::Component {
public:
    trainer::Trainer* coach = nullptr;
    engine::GameObject* body = nullptr;  // the folding part
    engine::ui::Button* fold = nullptr;
    engine::ui::Toggle* height = nullptr;
    engine::ui::Toggle* heading = nullptr;
    engine::ui::Toggle* level = nullptr;
    engine::ui::Button* rescue = nullptr;
    engine::ui::Button* pause = nullptr;
    engine::ui::Button* speed = nullptr;
    engine::ui::Text* flies = nullptr;
    engine::GameObject* pausedBacking = nullptr;  // shown while paused, with its text
    engine::ui::Text* pausedText = nullptr;
    engine::GameObject* crashPanel = nullptr;  // the HUD's: "Paused" stands under it while shown
    engine::ui::Text* keysText = nullptr;

    void update() override;
};

void addTrainerPanel(engine::Scene& scene, const FlightHud& hud, trainer::Trainer* coach);

}  // namespace app
