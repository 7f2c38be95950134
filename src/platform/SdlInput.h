#pragma once
// The input devices through SDL2: joysticks and game controllers (an RC transmitter or its USB
// dongle is a joystick) with hot-plugging, the keyboard, the mouse and its wheel, and touches.
// It is a front-end layer (it sees the window's events) and the input backend (it fills
// InputState). Without a front-end, Options::pollEvents makes it poll SDL's events itself, so
// joysticks work with SDL_VIDEODRIVER=dummy and only SDL_INIT_JOYSTICK|SDL_INIT_GAMECONTROLLER.
//
// Devices take slots in the order they connect: the lowest free slot, kept while connected.
// The named axes of the input settings read their slot's device axis (0 while the slot is
// empty); they are sampled at frame start and right before every physics step. Positions are
// screen pixels with the origin bottom left.
#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Input.h"
#include "engine/input/InputSettings.h"
#include "platform/FrontendLayer.h"

namespace engine {

class SdlInput : public FrontendLayer, public InputBackend {
public:
    struct Options {
        bool pollEvents = false;  // beginFrame polls SDL's event queue (no front-end)
    };

    explicit SdlInput(InputSettings settings = InputSettings::builtIn());
    SdlInput(InputSettings settings, Options options);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's joystick and game-controller subsystems and opens the connected devices.
    bool init() override;
    // Never consumes the event.
    bool processEvent(const SDL_Event& event) override;
    void shutdown() override;

    void beginFrame(InputState& state) override;
    void sampleAxes(InputState& state) override;
    void endFrame(InputState& state) override;

    const InputSettings& settings() const { return settings_; }
    // A device axis in -1..1; 0 when the slot is empty or the device has no such axis. A game
    // controller's sticks read up positive, as a transmitter's do.
    float deviceAxis(int slot, int axis) const;
    int connectedDevices() const;

    static KeyCode keyFromSdl(SDL_Keycode key);

private:
    struct Device {
        SDL_JoystickID id = -1;  // -1: free slot
        SDL_Joystick* joystick = nullptr;
        SDL_GameController* controller = nullptr;
        std::string name;
        int axes = 0;
    };
    struct Finger {
        SDL_FingerID sdlId = 0;
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 lastFrame{0.0f};
    };

    void openDevice(int deviceIndex);
    void closeDevice(SDL_JoystickID id);
    void publishDevices(InputState& state);
    void fingerEvent(const SDL_TouchFingerEvent& finger);
    // SDL window coordinates (or fractions of the window) to pixels, origin bottom left.
    glm::vec2 toPixels(Uint32 windowId, float x, float y, bool normalised) const;

    InputSettings settings_;
    Options options_;
    bool subsystems_ = false;
    std::vector<Device> devices_;
    std::set<KeyCode> held_;
    std::set<KeyCode> tapped_;  // went down since the last frame
    glm::vec2 mouse_{0.0f};
    float wheel_ = 0.0f;  // notches since the last frame
    std::vector<Finger> fingers_;
    int cursorShown_ = -1;      // last SDL_ShowCursor state set, -1 before the first
    bool devicesDirty_ = true;  // the device list changed since it was last published
    unsigned long publishedGeneration_ = 0;
};

}  // namespace engine
