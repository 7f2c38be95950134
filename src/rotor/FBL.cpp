/*
 * Computes the gyro's control outputs by comparing commanded body rates with measured ones. After
 * initialize has loaded the gains, each loop call reads the body's rates, updates its own static
 * error, integral and previous error, and returns a limited sum of proportional, integral and
 * derivative terms. Elevator and aileron share one routine; the tail has its own, with a pitch
 * term and a shortened time step. Since the previous error carries over between calls, each loop
 * expects one call per physics step.
 */
#include "rotor/FBL.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/RigidBody.h"
#include "flight/GyroGainsFile.h"
#include "storage/HeliName.h"

namespace {

constexpr float cyclicIntegralLimit = 0.25f;  // |errSum_elev|, |errSum_ail| bound, rad
constexpr float tailIntegralLimit = 0.05f;    // |errSum_rud| bound
constexpr float integralResetError = 0.01f;   // cyclic |e| below this clears the integral, rad/s
constexpr float tailStepFactor = 0.1f;        // tail loop time step per physics step
constexpr float pitchCompGain = 10.0f;        // compensation per change of |Pitch|
constexpr float storedKpRudScale = 1000.0f;   // kP_rud is stored this much larger

// Within +-bound; not a number gives 0, so no input keeps the loops' state non-finite.
float limit(float v, float bound)
{
    // Must come first: a NaN fails both comparisons below and would be returned unchanged.
    // Infinities need no such test, as they end at the bound.
    if (std::isnan(v))
        return 0.0f;
    if (v > bound)
        return bound;
    if (v < -bound)
        return -bound;
    return v;
}

// One cyclic rate loop, as the elevator and aileron loops share it.
float cyclicLoop(float rotRate, float measured, float deltaTime, float& e, float& last_e, float& errSum, float& dErr,
                 float kP, float kI, float kD)
{
    e = rotRate - measured;
    // A non-finite error would otherwise be kept in last_e and spoil the next derivative too.
    if (!std::isfinite(e))
        e = 0.0f;
    errSum = errSum + e * deltaTime;
    dErr = (e - last_e) / deltaTime;
    // Bounded before use, so a long-held error cannot wind up further. With a kI of 5 the integral
    // term reaches at most 1.25, still enough for full output by itself.
    errSum = limit(errSum, cyclicIntegralLimit);
    // The whole integral goes at once, not gradually: an error of 0.005 clears even a full 0.25.
    if (std::fabs(e) < integralResetError)
        errSum = 0.0f;
    // Example with gains 0.3, 5 and 0.0005, a 0.02 s step and an error jumping from 0 to 0.5: 0.15
    // + 5 * 0.01 + 0.0005 * 25 = 0.2125.
    const float out = limit(kP * e + kI * errSum + kD * dErr, 1.0f);
    last_e = e;
    return out;
}

}  // namespace

void FBL::initialize()
{
    engine::Log::message("FBL init");
    collision = false;

    heliName = readHeliName();

    // Missing file or keys: the built-in gains (kI_cyclic falls back to Logo600's kI_elev).
    const GyroGainsFile gains = GyroGainsFile::load(heliName, GyroGainsFile::gyroFallbacks());
    kI_rud = gains.kI_rud;
    // A stored 80000 becomes a working gain of 80. The derivative gains are not taken from the
    // file and keep their present values.
    kP_rud = gains.kP_rud / storedKpRudScale;
    kI_elev = gains.kI_cyclic;
    kI_ail = kI_elev;
    kP_ail = gains.kP_ail;
    kP_elev = gains.kP_elev;
}

glm::vec3 FBL::bodyRates() const
{
    if (!heliCG_rb)
        return glm::vec3(0.0f);
    // The angular velocity is turned into the body's axes because the loops pick single
    // components: z for elevator, x for aileron, y for tail.
    return heliCG_rb->transform().inverseTransformVector(heliCG_rb->angularVelocity());
}

float FBL::getElevTorq(float rotRate, float deltaTime)
{
    Flip_rate = bodyRates().z;
    output = cyclicLoop(rotRate, Flip_rate, deltaTime, e_elev, last_e_elev, errSum_elev, dErr_elev, kP_elev, kI_elev,
                        kD_elev);
    return output;
}

float FBL::getAilTorq(float rotRate, float deltaTime)
{
    Roll_rate = bodyRates().x;
    output = cyclicLoop(rotRate, Roll_rate, deltaTime, e_ail, last_e_ail, errSum_ail, dErr_ail, kP_ail, kI_ail, kD_ail);
    return output;
}

float FBL::getRud(float rotRate, float Pitch, float Cyclic_ail, float Cyclic_elev, float deltaTime)
{
    // Compares magnitudes, so moving from 0.2 to 0.25 or from -0.2 to -0.25 both give +0.5, and
    // moving back towards zero gives a negative value. The change is per call, not per second.
    const float c = (std::fabs(Pitch) - std::fabs(Pitch_last)) * pitchCompGain;
    outp_comp = limit(c, p_comp);

    Piro_rate = bodyRates().y;
    // The compensation joins the error itself, so it passes through all three tail terms and also
    // enters the integral.
    e_rud = rotRate - Piro_rate + outp_comp;
    if (!std::isfinite(e_rud))
        e_rud = 0.0f;

    // A 0.02 s step counts as 0.002 s here, so the integral builds ten times slower and the
    // derivative comes out ten times larger than with the full step.
    const float h = deltaTime * tailStepFactor;
    errSum_rud = errSum_rud + h * e_rud;
    dErr_rud = (e_rud - last_e_rud) / h;
    errSum_rud = limit(errSum_rud, tailIntegralLimit);

    // The three terms are stored unlimited for the getters; only their sum is limited. With a
    // kP_rud of 80, an error of 0.0125 rad/s already gives full output.
    outP_rud = kP_rud * e_rud;
    outI_rud = kI_rud * errSum_rud;
    outD_rud = kD_rud * dErr_rud;
    output_rud = limit(outP_rud + outI_rud + outD_rud, 1.0f);

    // Both are saved last, since the derivative and the pitch compensation above need the previous
    // call's values.
    last_e_rud = e_rud;
    Pitch_last = Pitch;
    return output_rud;
}

void FBL::resetNonFinite()
{
    std::string reset;
    // The list holds pointers, so the loop writes to the static values themselves. Per-object
    // fields such as Pitch_last are not covered. A gain set to 0 switches its term off until it is
    // assigned again.
    for (auto [name, value] : std::initializer_list<std::pair<const char*, float*>>{{"e_elev", &e_elev},
                                                                                    {"last_e_elev", &last_e_elev},
                                                                                    {"errSum_elev", &errSum_elev},
                                                                                    {"dErr_elev", &dErr_elev},
                                                                                    {"kP_elev", &kP_elev},
                                                                                    {"kI_elev", &kI_elev},
                                                                                    {"kD_elev", &kD_elev},
                                                                                    {"e_ail", &e_ail},
                                                                                    {"last_e_ail", &last_e_ail},
                                                                                    {"errSum_ail", &errSum_ail},
                                                                                    {"dErr_ail", &dErr_ail},
                                                                                    {"kP_ail", &kP_ail},
                                                                                    {"kI_ail", &kI_ail},
                                                                                    {"kD_ail", &kD_ail},
                                                                                    {"autorotation", &autorotation},
                                                                                    {"deltaTime", &deltaTime},
                                                                                    {"output", &output},
                                                                                    {"e_rud", &e_rud},
                                                                                    {"last_e_rud", &last_e_rud},
                                                                                    {"errSum_rud", &errSum_rud},
                                                                                    {"dErr_rud", &dErr_rud},
                                                                                    {"kP_rud", &kP_rud},
                                                                                    {"kI_rud", &kI_rud},
                                                                                    {"kD_rud", &kD_rud},
                                                                                    {"outP_rud", &outP_rud},
                                                                                    {"outI_rud", &outI_rud},
                                                                                    {"outD_rud", &outD_rud},
                                                                                    {"output_rud", &output_rud}}) {
        if (std::isfinite(*value))
            continue;
        *value = 0.0f;
        reset += reset.empty() ? name : std::string(", ") + name;
    }
    if (!reset.empty())
        engine::Log::warning("FBL - " + reset + " not a number, reset to 0");
}
