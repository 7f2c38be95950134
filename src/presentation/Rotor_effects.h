#pragma once
// Fades the rotor blades out and the rotor discs in as the rotors speed up (fixed look from
// 7.9 revolutions per second on; the tail turns four times as fast), hides the main disc while
// a main-rotor strike is pending, and shows the rotor and frame-rate readouts.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
namespace ui {
class Text;
}
}  // namespace engine

class Rotor_effects : public engine::Component {
public:
    static constexpr float fadeThreshold = 7.9f;  // revolutions per second

    engine::ui::Text* fps_text = nullptr;
    engine::ui::Text* text = nullptr;
    engine::GameObject* main_rotor = nullptr;
    float deltaTime = 0;  // s, smoothed frame time
    glm::vec4 rotor_color{1.0f};
    engine::MeshRenderer* rotor_rend = nullptr;
    engine::MeshRenderer* trotor_rend = nullptr;
    glm::vec4 mrotor_disc_color{1.0f};
    std::shared_ptr<engine::Material> mrotor_mat1;
    std::shared_ptr<engine::Material> mrotor_disc_mat;
    std::shared_ptr<engine::Material> trotor_disc_mat;
    float rpm = 0;
    float rpm_tail = 0;
    std::int32_t pwm = 0;

    void start() override;
    void update() override;

private:
    // The values in the rotor readout.
    struct Readout {
        std::int32_t rpm = 0, pwm = 0, thr = 0;
        bool operator==(const Readout&) const = default;
    };
    // What the readouts were last set to, on which text objects.
    Readout shown_;
    std::int64_t shownFps_ = 0;
    const engine::ui::Text* shownText_ = nullptr;
    const engine::ui::Text* shownFpsText_ = nullptr;
    std::string shownLine_, shownFpsLine_;
};
