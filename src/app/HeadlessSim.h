#pragma once
// The simulator's scenes run headless, as tests, benchmarks and the headless runner use them:
// the scene list registered, the engine configured as the front-ends configure it, input read
// from Input::state() (or the backend set after construction), the current working directory
// as data folder. Construction resets the input system and the scene registry; destruction
// unloads the scene and resets the input system again.
//
// HoverPilot flies the flight scene "Field" through the default transmitter axes ("Axis_1"
// collective, "Axis_2" tail, "Axis_3" roll, "Axis_4" pitch, "Axis_5" throttle): throttle at
// idle-up 1 from the start, collective at zero while the rotor spools up on the ground, then a
// climb to a hover that it holds over the start with small stick corrections.
#include <string>

#include <glm/glm.hpp>

#include "engine/Application.h"

class Heli_physics;

namespace engine {
class Scene;
}

namespace app {

// Raw positions of the five default transmitter axes, -1..1.
struct Sticks {
    float collective = 0.0f;  // "Axis_1"
    float rudder = 0.0f;      // "Axis_2"
    float aileron = 0.0f;     // "Axis_3"
    float elevator = 0.0f;    // "Axis_4"
    float throttle = -1.0f;   // "Axis_5"
};

class HeadlessSim {
public:
    HeadlessSim();
    ~HeadlessSim();
    HeadlessSim(const HeadlessSim&) = delete;
    HeadlessSim& operator=(const HeadlessSim&) = delete;

    engine::Application& application() { return app_; }

    // Builds the named scene; false when it is unknown or could not be built.
    bool start(const std::string& scene);
    // The telemetry switch (Heli_physics::enableLogs, handed on to the motor) of every flight
    // scene "Field" built from now on, also those that the flight loads itself (reset key,
    // rotor strike): set to `enableLogs` before the scene's first step.
    void setFlightTelemetry(bool enableLogs);
    // Whether every flight scene built from now on records its flight into the data folder's
    // "Flights" directory, as the simulator's own flight scene does (on unless switched off).
    void setFlightRecording(bool record);
    // setFlightTelemetry(enableLogs), then builds "Field".
    bool startFlight(bool enableLogs);
    // One main-loop frame of frameTime seconds.
    void frame(float frameTime) { app_.frame(frameTime); }
    // One physics step alone (Application::step).
    void step() { app_.step(); }

    static void setSticks(const Sticks& sticks);
    engine::Scene* scene() const;
    // The flight scene's controller, or nullptr outside a flight.
    Heli_physics* flight() const;

private:
    void registerFlight();

    engine::Application app_;
    bool telemetry_ = true;
    bool record_ = true;
};

class HoverPilot {
public:
    struct Settings {
        float spoolUpTime = 8.0f;   // s on the ground with the collective at zero
        float height = 3.0f;        // m, hover height of the helicopter's origin
        float throttle = 0.6f;      // raw throttle axis: idle-up 1
        float hoverCollective = 0.52f;  // raw collective axis that about holds the height
    };

    HoverPilot() = default;
    explicit HoverPilot(const Settings& settings) : settings_(settings) {}

    // Stick positions for the flight's present state (its timer, position and motion).
    Sticks sticks(const Heli_physics& heli) const;
    // Sets the sticks for the active flight, if any; call before each step.
    void fly(const HeadlessSim& sim) const;

    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
};

} // namespace app
