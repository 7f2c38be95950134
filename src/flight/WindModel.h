#pragma once
// The moving air around the helicopter: a mean wind that grows with height, and gusts.
//
// Mean wind: the speed set (WindSettings::speed) holds at the reference height of 20 ft
// (6.096 m) and follows the logarithmic profile of MIL-F-8785C,
//   u(h) = speed * ln(h / z0) / ln(6.096 m / z0),  z0 = 0.15 ft (0.0457 m),
// with no wind at or below z0. The air moves horizontally, away from where it blows from.
//
// Gusts: the Dryden model of MIL-F-8785C at low altitude, in the discrete form of
// MIL-STD-1797A (as in JSBSim's turbulence model): three independent first-order processes
// along the mean wind (u), across it (v) and vertical (w), with, for h in feet held to 10..1000,
//   scale lengths   L_w = h,  L_u = L_v = h / (0.177 + 0.000823 h)^1.2
//   intensities     sigma_w = 0.1 W20,  sigma_u = sigma_v = sigma_w / (0.177 + 0.000823 h)^0.4
//   time constants  tau_u = L_u / V,  tau_v = L_u / (2 V),  tau_w = L_w / (2 V)
// where W20 is the level's wind at 20 ft: 15 kt light, 30 kt moderate, 45 kt severe, and V the
// helicopter's speed through the mean wind (at least 1 m/s, so a hover in still air still
// sees the gusts change). Each process runs with unit variance, discretised exactly per step
// (x' = a x + sqrt(1 - a^2) n, a = exp(-dt / tau), n a standard normal number), and is scaled
// by its intensity at the present height; at reset each starts from its steady distribution.
// The numbers come from a 64-bit generator seeded by WindConditions::seed, so the same
// conditions give the same gusts. The model has no rotational gusts: the flight model reads
// no air rates.
//
// World axes: y up; the pilot looks along +z with +x to his right.
#include <cstdint>

#include <glm/glm.hpp>

#include "flight/WindSettings.h"

class WindModel {
public:
    static constexpr float referenceHeight = 6.096f;   // m (20 ft)
    static constexpr float roughnessLength = 0.0457f;  // m (0.15 ft)
    static constexpr float minGustSpeed = 1.0f;        // m/s, least V of the time constants

    struct Intensity {
        float sigmaU = 0, sigmaV = 0, sigmaW = 0;  // m/s
        float lengthU = 0, lengthW = 0;            // m
    };

    // Flight start: the conditions, the generator seeded, the gusts drawn from their steady
    // distribution.
    void reset(const WindConditions& conditions);
    // Other settings during a flight; the gust processes go on from where they are.
    void setSettings(const WindSettings& settings);
    const WindConditions& conditions() const { return conditions_; }
    const WindSettings& settings() const { return conditions_.settings; }
    // False in calm air: then nothing moves and step() need not be called.
    bool active() const { return !conditions_.settings.calm(); }

    // Advances the gusts by dt (s) for a body at `height` (m above the ground) moving with
    // `bodyVelocity` (world, m/s), and returns the air's velocity there (world, m/s).
    glm::vec3 step(float dt, float height, const glm::vec3& bodyVelocity);
    // This step's air velocity at the body, mean and gust (world, m/s).
    glm::vec3 air() const { return mean_ + gust_; }
    glm::vec3 mean() const { return mean_; }
    glm::vec3 gust() const { return gust_; }
    // The mean wind at another height with this step's gust (for windsocks), world m/s.
    glm::vec3 airAt(float height) const { return meanAt(conditions_.settings, height) + gust_; }

    // The mean wind of these settings at a height (world, m/s).
    static glm::vec3 meanAt(const WindSettings& settings, float height);
    // Unit vector along which the air moves (horizontal).
    static glm::vec3 downwind(float fromDeg);
    static Intensity intensity(Turbulence level, float height);

private:
    double normal();
    std::uint64_t next();

    WindConditions conditions_;
    std::uint64_t rng_ = 0;
    double xu_ = 0, xv_ = 0, xw_ = 0;  // unit-variance gust processes
    glm::vec3 mean_{0.0f}, gust_{0.0f};
};
