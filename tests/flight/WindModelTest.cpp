// The wind model on its own: directions as the pilot names them, the shear profile, the
// intensities and scale lengths of the turbulence levels, and gusts repeated from the conditions.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "flight/WindModel.h"

namespace {

WindSettings windOf(float speed, float fromDeg, Turbulence turbulence = Turbulence::None)
{
    WindSettings w;
    w.speed = speed;
    w.fromDeg = fromDeg;
    w.turbulence = turbulence;
    return w;
}

TEST(WindModel, BlowsFromWhereThePilotSays)
{
    // The pilot stands at z = -10 looking along +z, +x to his right.
    struct Case {
        float fromDeg;
        glm::vec3 airMoves;
    };
    for (const Case& c : {Case{0, {0, 0, -1}}, Case{90, {-1, 0, 0}}, Case{180, {0, 0, 1}}, Case{270, {1, 0, 0}},
                          Case{-90, {1, 0, 0}}, Case{45, {-0.7071f, 0, -0.7071f}}}) {
        SCOPED_TRACE(c.fromDeg);
        const glm::vec3 air = WindModel::meanAt(windOf(5, c.fromDeg), WindModel::referenceHeight);
        EXPECT_NEAR(glm::distance(air, c.airMoves * 5.0f), 0.0f, 1e-4f);
    }
}

TEST(WindModel, MeanWindFollowsTheLogarithmicProfile)
{
    const WindSettings w = windOf(10, 0);
    auto speedAt = [&](float h) { return glm::length(WindModel::meanAt(w, h)); };
    EXPECT_NEAR(speedAt(6.096f), 10.0f, 1e-4f);
    EXPECT_EQ(speedAt(0.0457f), 0.0f);
    EXPECT_EQ(speedAt(-1.0f), 0.0f) << "below the ground";
    // ln(h / z0) / ln(6.096 / z0), z0 = 0.0457 m.
    EXPECT_NEAR(speedAt(0.22f), 10.0f * std::log(0.22f / 0.0457f) / std::log(6.096f / 0.0457f), 1e-3f);
    EXPECT_NEAR(speedAt(30.0f), 13.26f, 0.01f);
}

TEST(WindModel, LevelsHaveTheIntensitiesAndScaleLengthsOfTheStandard)
{
    // sigma_w = 0.1 W20 with W20 = 15, 30, 45 kt; below 10 ft the values of 10 ft.
    struct Case {
        Turbulence level;
        float height;  // m
        float sigmaU, sigmaW, lengthU, lengthW;
    };
    for (const Case& c :
         {Case{Turbulence::Light, 1.0f, 1.516f, 0.7717f, 23.07f, 3.048f},
          Case{Turbulence::Moderate, 3.0f, 3.032f, 1.543f, 23.07f, 3.048f},
          Case{Turbulence::Severe, 30.48f, 3.972f, 2.315f, 153.9f, 30.48f}, Case{Turbulence::None, 3.0f, 0, 0, 0, 0}}) {
        SCOPED_TRACE(turbulenceName(c.level));
        const WindModel::Intensity i = WindModel::intensity(c.level, c.height);
        EXPECT_NEAR(i.sigmaU, c.sigmaU, 0.005f * c.sigmaU + 1e-6f);
        EXPECT_EQ(i.sigmaV, i.sigmaU);
        EXPECT_NEAR(i.sigmaW, c.sigmaW, 0.005f * c.sigmaW + 1e-6f);
        EXPECT_NEAR(i.lengthU, c.lengthU, 0.005f * c.lengthU + 1e-6f);
        EXPECT_NEAR(i.lengthW, c.lengthW, 0.005f * c.lengthW + 1e-6f);
    }
}

std::vector<glm::vec3> gusts(WindModel& model, int steps)
{
    std::vector<glm::vec3> out;
    for (int i = 0; i < steps; ++i) {
        model.step(0.01f, 2.0f, glm::vec3(0.5f, 0.0f, 0.0f));
        out.push_back(model.gust());
    }
    return out;
}

TEST(WindModel, TheConditionsRepeatTheGusts)
{
    const WindConditions conditions{windOf(4, 20, Turbulence::Light), 12345};
    WindModel model;
    model.reset(conditions);
    const std::vector<glm::vec3> first = gusts(model, 500);
    EXPECT_GT(glm::length(first.front()), 0.0f) << "gusting from the first step";
    model.reset(conditions);
    EXPECT_EQ(gusts(model, 500), first);
    model.reset({conditions.settings, 12346});
    EXPECT_NE(gusts(model, 500), first);

    // Steady wind and calm air have no gusts; calm air is idle.
    model.reset({windOf(4, 20), 1});
    EXPECT_EQ(gusts(model, 10).back(), glm::vec3(0.0f));
    EXPECT_TRUE(model.active());
    model.reset({windOf(0, 20), 1});
    EXPECT_FALSE(model.active());
}

}  // namespace
