/*
 * Turns wind settings into an air velocity, one simulation step at a time. The reset call stores
 * the checked conditions, seeds the generator and draws the three gust processes. Each step then
 * works out the mean wind for the height, moves the processes on and leaves mean_ and gust_ for
 * the accessors to read until the next step. Random numbers are used in call order, so repeating a
 * flight's gusts takes the same seed and the same sequence of steps.
 */
#include "flight/WindModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double feet = 0.3048;     // m
constexpr double knots = 0.514444;  // m/s
constexpr double twoPi = 6.283185307179586;

double levelWind20ft(Turbulence level)  // m/s
{
    switch (level) {
    case Turbulence::Light:
        return 15.0 * knots;
    case Turbulence::Moderate:
        return 30.0 * knots;
    case Turbulence::Severe:
        return 45.0 * knots;
    case Turbulence::None:
        break;
    }
    return 0.0;
}

// One step of a unit-variance first-order process with time constant tau.
double advance(double x, double dt, double tau, double n)
{
    // The squares of the two weights add up to 1, which keeps the variance at one for any step
    // length; dt = 0 gives a = 1 and leaves x unchanged.
    const double a = std::exp(-dt / tau);
    return a * x + std::sqrt(1.0 - a * a) * n;
}

}  // namespace

void WindModel::reset(const WindConditions& conditions)
{
    conditions_ = conditions;
    conditions_.settings = conditions.settings.checked();
    rng_ = conditions_.seed;
    xu_ = normal();
    xv_ = normal();
    xw_ = normal();
    mean_ = gust_ = glm::vec3(0.0f);
}

void WindModel::setSettings(const WindSettings& settings) { conditions_.settings = settings.checked(); }

glm::vec3 WindModel::downwind(float fromDeg)
{
    const float a = glm::radians(fromDeg);
    return glm::vec3(-std::sin(a), 0.0f, -std::cos(a));
}

glm::vec3 WindModel::meanAt(const WindSettings& settings, float height)
{
    // Written as a negation so that a NaN height also ends here instead of reaching the logarithm.
    if (settings.speed == 0.0f || !(height > roughnessLength))
        return glm::vec3(0.0f);
    static const float referenceLog = std::log(referenceHeight / roughnessLength);
    // At 30 m the logarithms are about 6.49 and 4.89, so a set speed of 10 m/s becomes about 13.3
    // m/s.
    const float u = settings.speed * std::log(height / roughnessLength) / referenceLog;
    return downwind(settings.fromDeg) * u;
}

WindModel::Intensity WindModel::intensity(Turbulence level, float height)
{
    Intensity i;
    const double w20 = levelWind20ft(level);
    if (w20 == 0.0)
        return i;
    const double h = std::clamp(static_cast<double>(height) / feet, 10.0, 1000.0);  // ft
    // At 1000 ft the base is 1, so all three intensities and both lengths agree; at 10 ft f04 is
    // about 0.51 and the horizontal gusts are nearly twice as strong as the vertical ones.
    const double f04 = std::pow(0.177 + 0.000823 * h, 0.4);
    i.sigmaW = static_cast<float>(0.1 * w20);
    i.sigmaU = i.sigmaV = static_cast<float>(0.1 * w20 / f04);
    i.lengthW = static_cast<float>(h * feet);
    i.lengthU = static_cast<float>(h / (f04 * f04 * f04) * feet);
    return i;
}

glm::vec3 WindModel::step(float dt, float height, const glm::vec3& bodyVelocity)
{
    const WindSettings& s = conditions_.settings;
    mean_ = meanAt(s, height);
    // Without turbulence no random number is drawn and the processes stay frozen, ready to go on
    // if a level is set later.
    if (s.turbulence == Turbulence::None) {
        gust_ = glm::vec3(0.0f);
        return mean_;
    }
    const Intensity i = intensity(s.turbulence, height);
    const double v = std::max(static_cast<double>(glm::length(bodyVelocity - mean_)), double{minGustSpeed});
    const double tauU = i.lengthU / v;
    const double tauW = i.lengthW / (2.0 * v);
    // Separate statements fix which process gets which random number; inside one expression the
    // order of the calls would be unspecified.
    xu_ = advance(xu_, dt, tauU, normal());
    xv_ = advance(xv_, dt, tauU * 0.5, normal());
    xw_ = advance(xw_, dt, tauW, normal());

    const glm::vec3 along = downwind(s.fromDeg);
    const glm::vec3 across(-along.z, 0.0f, along.x);
    gust_ = along * static_cast<float>(i.sigmaU * xu_) + across * static_cast<float>(i.sigmaV * xv_) +
            glm::vec3(0.0f, static_cast<float>(i.sigmaW * xw_), 0.0f);
    return mean_ + gust_;
}

// splitmix64: a full-period 64-bit generator whose whole state is one number.
std::uint64_t WindModel::next()
{
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Box-Muller, one number a call (the second of each pair is dropped, so the state stays one word).
double WindModel::normal()
{
    // The shift leaves 53 bits, which a double holds exactly. Adding 1 keeps u1 above zero, so the
    // logarithm stays finite and the result within about 8.6 either way.
    const double u1 = (static_cast<double>(next() >> 11) + 1.0) * 0x1.0p-53;  // (0, 1]
    const double u2 = static_cast<double>(next() >> 11) * 0x1.0p-53;          // [0, 1)
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(twoPi * u2);
}
