#pragma once
// An input backend that stands in for every device when running headless: tests and the
// headless runner set axes, keys, the mouse, the wheel and touches by hand. What is set shows
// in Input from the next frame on (axes also from the next physics step).
#include <set>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/input/InputSettings.h"

namespace engine {

class ScriptedInput : public InputBackend {
public:
    explicit ScriptedInput(InputSettings settings = InputSettings::builtIn());
    ScriptedInput(const ScriptedInput&) = delete;  // its axes point into its settings
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    const InputSettings& settings() const { return settings_; }

    // The raw value is `value`; the processed value goes through the axis's dead zone,
    // sensitivity and invert flag, as a device axis would (a name the settings do not define
    // reads `value` both ways). On a wheel axis this is scroll(value).
    void setAxis(const std::string& name, float value);
    void setKey(KeyCode key, bool down);
    // Screen pixels, origin bottom left.
    void setMousePosition(glm::vec2 position);
    // Wheel notches for the next frame only (positive = wheel up); calls within one frame add up.
    void scroll(float notches);

    // Touches in screen pixels, origin bottom left. A touch's movement since the last frame is
    // its deltaPosition; a touch that is lifted disappears from the next frame.
    void touchDown(int fingerId, glm::vec2 position);
    void touchMove(int fingerId, glm::vec2 position);
    void touchUp(int fingerId);

    // Devices as a backend lists them (Input::devices()), from the next frame on. Connecting
    // a device to a slot in use replaces it. Axes stay set by name.
    void connectDevice(const InputDevice& device);
    void disconnectDevice(int slot);

    void beginFrame(InputState& state) override;
    void sampleAxes(InputState& state) override;

private:
    struct Finger {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 lastFrame{0.0f};  // position shown in the previous frame
    };
    // One named axis: those of the settings first, then names set that the settings lack.
    struct Axis {
        std::string name;
        const AxisSetting* setting = nullptr;  // nullptr: raw and processed are the value
        float raw = 0.0f;
        float* processedSlot = nullptr;  // its entries in the state last published to
        float* rawSlot = nullptr;
    };
    void publishAxes(InputState& state, bool withWheel);
    // Finds the state's entries of every axis again when the state may have other ones.
    void bindSlots(InputState& state);

    InputSettings settings_;
    std::vector<Axis> axes_;
    const InputState* boundState_ = nullptr;
    unsigned long boundGeneration_ = 0;
    std::size_t boundAxisCount_ = 0;  // sizes of the state's maps when bound
    std::size_t boundRawCount_ = 0;
    std::set<KeyCode> keys_;
    glm::vec2 mouse_{0.0f};
    float wheel_ = 0.0f;
    std::vector<Finger> fingers_;
    std::vector<InputDevice> devices_;
    bool devicesDirty_ = false;
    unsigned long devicesGeneration_ = 0;
};

}  // namespace engine
