#pragma once
// The motor, its speed governor and the speed of the main and tail rotors.
//
// The flight scene controller adds a Motor to its object, sets Power_m and rpm_max
// (setMotorPrwRpm), the rotor transforms and the logging switch, and calls Init once. The
// flight step then sets rpm_set, trotor and trotor_center, calls setAutorotation and getRpm
// once per physics step. The component has no per-frame or per-step work of its own.
//
// The rotor speed, governor output, error and integral are process-wide (static): other
// components read and write them without a reference to the motor, and a new flight scene
// goes on with the values the last one left. Arithmetic is single precision throughout.
//
// Each step stores the columns "rpm_r", "pwm", "e", "errSum", "dErr", "rpm" in the table
// "MotorLogger" (log step 0.1 s); rows are written while logging is on, unless a rotor strike
// has been reported and the table's file has been closed.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "logging/Logger.h"

namespace engine {
class Transform;
}

class Motor : public engine::Component {
public:
    // Reads the helicopter name from "Field" and `Ic`, `rpm_max` from its profile in "Helis"
    // (a zero Ic becomes 0.001, a zero rpm_max 1.2 x the present rpm_set; other values are
    // brought into the profile's ranges, Ic from 0.0009, the reader's fallback); starts a fresh,
    // empty "MotorLogger" table.
    void Init();

    // One step: Power_c is the power the rotors draw (load), Power_oversp the power the
    // airflow drives into the rotor, deltaTime the physics step in s. Returns the new rotor
    // speed in rpm. The caller keeps deltaTime, rpm_set and Ic above 0. A speed that runs away
    // is held at 100,000 rpm and one that is not a number becomes 0, so the process-wide state
    // stays finite whatever the inputs.
    float getRpm(float Power_c, float Power_oversp, float deltaTime);
    float getRpm() const { return rpm_r; }

    // 1 = the motor drives the rotor, 0 = motor off (autorotation).
    void setAutorotation(float autor) { autorotation = autor; }
    void setTime(float dt) { deltaTime = dt; }
    void setMotorPrwRpm(float Power, float rpm_max)
    {
        Power_m = Power;
        this->rpm_max = rpm_max;
    }
    void Collision() { collision = true; }
    std::int32_t getPwm() const { return pwm; }
    float getError() const { return e; }
    // Closes the table's file; no further rows after a reported strike.
    void closeLogger();
    void setLogging(bool enableLogs) { this->enableLogs = enableLogs; }
    // Sets every process-wide value that is not a finite number to 0, with one warning naming
    // them; finite values are kept.
    static void resetNonFinite();

    std::string heliName;
    std::unique_ptr<Logger> motorLogger;
    bool enableLogs = false;
    bool closeLogs = false;
    float Power_m = 0.0f;     // motor power figure
    float rpm_set = 0.0f;     // governor set speed, rpm; written by the flight step
    float rpm_max = 2600.0f;  // overspeed limit, rpm
    float Ic = 0.0009f;       // rotor inertia figure
    float angle = 0.0f;       // main rotor model phase, degrees
    float anglet = 0.0f;      // tail rotor model phase, degrees
    bool collision = false;   // a rotor strike has been reported
    // Scene transforms; any of them may be missing, and is then left alone.
    engine::Transform* rotor_collider = nullptr;  // kept aligned with rotor_model
    engine::Transform* rotor_model = nullptr;     // visible main rotor
    engine::Transform* trotor = nullptr;          // visible tail rotor
    engine::Transform* trotor_center = nullptr;   // tail rotor hub (not used here)

    // Process-wide state.
    static inline float e = 0.0f;             // speed error of the last step, rpm
    static inline float last_e = 0.0f;        // speed error of the step before, rpm
    static inline float output = 0.0f;        // governor output 0..1, times autorotation
    static inline float errSum = 0.0f;        // error integral, rpm*s, within +-200
    static inline float dErr = 0.0f;          // error derivative, rpm/s
    static inline float kp = 0.02f;           // proportional gain, 1/rpm
    static inline float ki = 0.01f;           // integral gain, 1/(rpm*s)
    static inline float kd = 0.00005f;        // derivative gain, s/rpm
    static inline float rpm_r = 0.0f;         // rotor speed, rpm
    static inline std::int32_t pwm = 0;       // governor output, percent
    static inline float autorotation = 1.0f;  // 1 motor on, 0 motor off
    static inline float deltaTime = 0.0f;     // last setTime value, s; nothing reads it

private:
    void turnRotors(float rpm, float dt);
    void logStep();
};
