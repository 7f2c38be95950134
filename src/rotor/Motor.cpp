#include "rotor/Motor.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Truncate.h"
#include "storage/HeliName.h"
#include "storage/LoadPrefs.h"

namespace {

constexpr float fullTurn = 360.0f;           // degrees
constexpr float tailGearRatio = 4.0f;        // tail rotor turns per main rotor turn
constexpr float integralLimit = 200.0f;      // |errSum| bound, rpm*s
constexpr float integralResetError = 0.01f;  // |e| below this clears the integral, rpm
constexpr float stoppedRpm = 1.0f;           // below this the rotor counts as stopped
constexpr float minimumIc = 0.001f;          // replaces a zero Ic
constexpr float rpmMaxOverSet = 1.2f;        // rpm_max for a profile without one
constexpr float motorLogStep = 0.1f;         // s
constexpr float rpmCeiling = 100000.0f;      // no model rotor turns faster; keeps the state finite
constexpr float smallestIc = 0.0009f;        // the reader's own fallback
constexpr float largestIc = 0.5f;            // the profile's upper Ic bound
constexpr float smallestRpmMax = 200.0f;     // the profile's rpm_max range
constexpr float largestRpmMax = 8000.0f;
constexpr float defaultRpmMax = 2600.0f;  // for a stored rpm_max that is not finite

// Brings an angle above 360 back into (0, 360]; 360 itself stays.
float wrapAngle(float a)
{
    if (!std::isfinite(a))
        return 0.0f;
    if (a > 1.0e6f)  // too large for repeated subtraction to move it
        a = std::fmod(a, fullTurn) + fullTurn;
    while (a > fullTurn)
        a -= fullTurn;
    return a;
}

}  // namespace

void Motor::Init()
{
    collision = false;
    motorLogger = std::make_unique<Logger>("MotorLogger", motorLogStep);

    heliName = readHeliName();

    LoadPrefs profile(heliName, "Helis");
    Ic = profile.loadFloat("Ic", Ic);
    rpm_max = profile.loadFloat("rpm_max", 0.0f);
    if (Ic == 0.0f || !std::isfinite(Ic))
        Ic = minimumIc;
    Ic = std::clamp(Ic, smallestIc, largestIc);
    if (!std::isfinite(rpm_max))
        rpm_max = defaultRpmMax;
    if (rpm_max == 0.0f)
        rpm_max = rpmMaxOverSet * rpm_set;
    else
        rpm_max = std::clamp(rpm_max, smallestRpmMax, largestRpmMax);
    profile.close();
}

// The parameter deltaTime is the step; the process-wide deltaTime is only what setTime stored.
float Motor::getRpm(float Power_c, float Power_oversp, float deltaTime)
{
    if (rpm_r < stoppedRpm)
        errSum = 0.0f;
    if (rpm_r > rpm_max)
        errSum = 0.0f;

    const float friction = rpm_r < stoppedRpm ? 0.0f : 100.0f / rpm_set;
    rpm_r = rpm_r + (4.0f * Power_oversp / rpm_set + Power_m / rpm_set * output -
                     (friction + (rpm_r / rpm_set) * Power_c / rpm_set)) *
                        deltaTime / Ic * 10.0f;
    // An input that runs away (or is not a number) stops the rotor rather than the program.
    if (!std::isfinite(rpm_r))
        rpm_r = 0.0f;
    rpm_r = std::min(rpm_r, rpmCeiling);

    e = rpm_set * autorotation - rpm_r;
    errSum = errSum * autorotation + e * deltaTime;
    dErr = (e - last_e) / deltaTime;
    if (errSum > integralLimit)
        errSum = integralLimit;
    if (errSum < -integralLimit)
        errSum = -integralLimit;
    if (std::fabs(e) < integralResetError)
        errSum = 0.0f;

    if (!std::isfinite(dErr))
        dErr = 0.0f;
    output = kp * e + ki * errSum + kd * dErr;
    if (!std::isfinite(output))
        output = 0.0f;
    if (output > 1.0f)
        output = 1.0f;
    if (output < 0.0f)
        output = 0.0f;
    last_e = e;
    output = output * autorotation;
    pwm = engine::truncateClamped(output * 100.0f, 0.0f, 100.0f);

    if (rpm_r < stoppedRpm)
        rpm_r = 0.0f;

    turnRotors(rpm_r, deltaTime);
    if (enableLogs)
        logStep();  // the rows are only written with the tables on
    return rpm_r;
}

void Motor::turnRotors(float rpm, float dt)
{
    angle += rpm / 60.0f * dt * fullTurn;
    anglet += rpm * tailGearRatio / 60.0f * dt * fullTurn;
    angle = wrapAngle(angle);
    anglet = wrapAngle(anglet);

    const float tailEulerX = trotor ? trotor->eulerAngleX() : 0.0f;

    if (rotor_model) {
        rotor_model->rotate(glm::vec3(0.0f, 1.0f, 0.0f), angle - rotor_model->eulerAngleY(), engine::Space::Self);
        if (rotor_collider)
            rotor_collider->setRotation(rotor_model->rotation());
    }

    // A turn about the tail rotor's own right axis through its own position: the position
    // stays as it is (exactly, with no round trip through the parents' matrices).
    if (trotor) {
        const float turn = rpm < stoppedRpm ? 0.0f : anglet - tailEulerX;
        trotor->rotate(trotor->right(), turn, engine::Space::World);
    }
}

void Motor::logStep()
{
    if (!motorLogger)
        return;
    motorLogger->saveLog("rpm_r", Logger::wholeNumber(rpm_r));
    motorLogger->saveLog("pwm", static_cast<float>(pwm));
    motorLogger->saveLog("e", e);
    motorLogger->saveLog("errSum", errSum);
    motorLogger->saveLog("dErr", dErr);
    motorLogger->saveLog("rpm", Logger::wholeNumber(rpm_set));
    if (enableLogs && !(collision && closeLogs))
        motorLogger->writeCycle();
}

void Motor::closeLogger()
{
    closeLogs = true;
    if (motorLogger && motorLogger->hasOpenFile())
        motorLogger->close();
}

void Motor::resetNonFinite()
{
    std::string reset;
    for (auto [name, value] : std::initializer_list<std::pair<const char*, float*>>{{"e", &e},
                                                                                    {"last_e", &last_e},
                                                                                    {"output", &output},
                                                                                    {"errSum", &errSum},
                                                                                    {"dErr", &dErr},
                                                                                    {"kp", &kp},
                                                                                    {"ki", &ki},
                                                                                    {"kd", &kd},
                                                                                    {"rpm_r", &rpm_r},
                                                                                    {"autorotation", &autorotation},
                                                                                    {"deltaTime", &deltaTime}}) {
        if (std::isfinite(*value))
            continue;
        *value = 0.0f;
        reset += reset.empty() ? name : std::string(", ") + name;
    }
    if (!reset.empty())
        engine::Log::warning("Motor - " + reset + " not a number, reset to 0");
}
