// Flights in wind through the real flight scene (app::HeadlessSim and its hover pilot).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessSim.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "flight/Heli_physics.h"
#include "flight/WindModel.h"
#include "presentation/Windsock.h"
#include "rotor/CollisionDetector.h"
#include "rotor/FBL.h"
#include "rotor/Motor.h"
#include "support/HoverPilot.h"
#include "support/ProcessWide.h"
#include "support/TestSupport.h"

namespace {

constexpr int stepsPerSecond = 100;

WindSettings windOf(float speed, float fromDeg, Turbulence turbulence = Turbulence::None)
{
    WindSettings w;
    w.speed = speed;
    w.fromDeg = fromDeg;
    w.turbulence = turbulence;
    return w;
}

class WindFlight : public testsupport::DataDirTest {
protected:
    testsupport::HoverPilot pilot;
};

TEST_F(WindFlight, RestsOnTheGroundInFiveMetresASecond)
{
    // On its skids it creeps by about a millimetre a second, as Bullet's friction lets it.
    for (float from : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE("wind from " + std::to_string(from));
        app::HeadlessSim one;
        one.setFlightWind(windOf(5.0f, from));
        ASSERT_TRUE(one.startFlight(false));
        Heli_physics& heli = *one.flight();
        app::HeadlessSim::setSticks(app::Sticks{});  // hands off, throttle closed
        for (int i = 0; i < stepsPerSecond; ++i)
            one.step();
        const glm::vec3 p0 = heli.transform().position();
        const glm::quat q0 = heli.transform().rotation();
        for (int i = 0; i < 20 * stepsPerSecond; ++i)
            one.step();
        EXPECT_LT(glm::length(heli.transform().position() - p0), 0.05f);
        EXPECT_LT(glm::degrees(glm::angle(glm::inverse(q0) * heli.transform().rotation())), 1.0f);
        EXPECT_GT(glm::length(heli.wind.mean()), 1.0f) << "the wind reaches the body on its skids";
    }
}

TEST_F(WindFlight, GustsHaveTheModelsIntensity)
{
    // On the skids the body stays below 10 ft, where the intensities are those of 10 ft.
    const Turbulence level = Turbulence::Moderate;
    app::HeadlessSim sim;
    sim.setFlightWind(windOf(12.0f, 60.0f, level));
    ASSERT_TRUE(sim.startFlight(false));
    Heli_physics& heli = *sim.flight();
    app::HeadlessSim::setSticks(app::Sticks{});
    const glm::vec3 along = WindModel::downwind(60.0f);
    const glm::vec3 across(-along.z, 0.0f, along.x);
    const int steps = 2000 * stepsPerSecond;
    double sum[3] = {}, squares[3] = {};
    for (int i = 0; i < steps; ++i) {
        sim.step();
        const glm::vec3 g = heli.wind.gust();
        const double parts[3] = {glm::dot(g, along), glm::dot(g, across), g.y};
        for (int k = 0; k < 3; ++k) {
            sum[k] += parts[k];
            squares[k] += parts[k] * parts[k];
        }
    }
    ASSERT_LT(heli.CG_rb->worldCenterOfMass().y, 1.0f);
    const WindModel::Intensity expected = WindModel::intensity(level, 0.0f);
    const float sigma[3] = {expected.sigmaU, expected.sigmaV, expected.sigmaW};
    EXPECT_NEAR(sigma[0], 3.03f, 0.01f) << "30 kt at 20 ft: 1.54 m/s vertical, 1.96 times that along";
    for (int k = 0; k < 3; ++k) {
        const double mean = sum[k] / steps;
        const double sd = std::sqrt(squares[k] / steps - mean * mean);
        EXPECT_NEAR(sd, sigma[k], 0.1 * sigma[k]) << "component " << k;
        EXPECT_LT(std::abs(mean), 0.3 * sigma[k]) << "component " << k;
    }
}

TEST_F(WindFlight, TheFlightSceneSaysWhatBlowsAndTheWindsocksFollow)
{
    app::HeadlessSim sim;
    auto line = [&]() -> engine::ui::Text* {
        engine::GameObject* o = sim.scene()->findAnyWithName("wind_text");
        return o ? o->getComponent<engine::ui::Text>() : nullptr;
    };
    ASSERT_TRUE(sim.startFlight(false));
    sim.frame(1.0f / 60.0f);
    ASSERT_NE(line(), nullptr);
    EXPECT_FALSE(line()->gameObject().activeSelf()) << "calm air: no line";

    sim.setFlightWind(windOf(6.0f, 100.0f, Turbulence::Moderate));
    sim.frame(1.0f / 60.0f);
    EXPECT_TRUE(line()->gameObject().activeSelf());
    EXPECT_EQ(line()->text, "Wind 6 m/s from 100\u00B0 (right), moderate turbulence");

    // The field's windsock: from the right in 8 m/s, the moving sock stands out to the left.
    Windsock* sock = nullptr;
    for (Windsock* s : sim.scene()->findComponents<Windsock>())
        if (s->gameObject().activeInHierarchy())
            sock = s;
    ASSERT_NE(sock, nullptr);
    sim.setFlightWind(windOf(8.0f, 90.0f));
    for (int i = 0; i < 120; ++i)
        sim.frame(1.0f / 60.0f);
    EXPECT_TRUE(sock->live->activeSelf());
    EXPECT_FALSE(sock->still[0]->activeSelf());
    const glm::vec3 tip = sock->rings.back()->transformDirection(glm::vec3(1, 0, 0));
    EXPECT_LT(tip.x, -0.95f) << "pointing downwind, nearly level";

    sim.setFlightWind(windOf(0.0f, 100.0f));
    sim.frame(1.0f / 60.0f);
    EXPECT_FALSE(line()->gameObject().activeSelf());
    EXPECT_FALSE(sock->live->activeSelf());
    EXPECT_TRUE(sock->still[0]->activeSelf() && sock->still[1]->activeSelf()) << "the calm look";
}

// Mean horizontal part of the rotor axis over `steps` steps of the hover pilot's hold.
glm::vec3 heldDiscTilt(app::HeadlessSim& sim, const testsupport::HoverPilot& pilot, int steps)
{
    glm::vec3 sum(0.0f);
    for (int i = 0; i < steps; ++i) {
        app::HeadlessSim::setSticks(pilot.sticks(*sim.flight()));
        sim.step();
        const glm::vec3 up = sim.flight()->transform().up();
        sum += glm::vec3(up.x, 0.0f, up.z);
    }
    return sum / static_cast<float>(steps);
}

TEST_F(WindFlight, HoverNeedsCyclicIntoTheWindAndDriftsDownwindWhenReleased)
{
    // The hover pilot settles over the start in calm air; then 5 m/s begin to blow. It tilts
    // at most 8 deg, which holds a wind from ahead or quartering; a crosswind from the right
    // needs more (the side drag of the airframe is four times its front drag).
    for (float from : {0.0f, 180.0f, 315.0f}) {
        SCOPED_TRACE("wind from " + std::to_string(from));
        const glm::vec3 downwind = WindModel::downwind(from);
        float drift[2] = {};
        for (int blowing = 0; blowing < 2; ++blowing) {
            testsupport::resetFlightProcessWide();
            app::HeadlessSim one;
            ASSERT_TRUE(one.startFlight(false));
            const glm::vec3 calmTilt = heldDiscTilt(one, pilot, 20 * stepsPerSecond);
            ASSERT_GT(one.flight()->transform().position().y, 2.0f) << "hovering";
            const glm::vec3 held = one.flight()->transform().position();
            if (blowing)
                one.setFlightWind(windOf(5.0f, from));
            // Released: the pilot keeps the height and the heading, the cyclic stays centred.
            for (int i = 0; i < 5 * stepsPerSecond; ++i) {
                app::Sticks s = pilot.sticks(*one.flight());
                s.elevator = s.aileron = 0.0f;
                app::HeadlessSim::setSticks(s);
                one.step();
            }
            drift[blowing] = glm::dot(one.flight()->transform().position() - held, downwind);
            if (!blowing)
                continue;
            // Held again: the disc leans into the wind by what the front and side drag need.
            for (int i = 0; i < 20 * stepsPerSecond; ++i) {
                app::HeadlessSim::setSticks(pilot.sticks(*one.flight()));
                one.step();
            }
            const glm::vec3 windTilt = heldDiscTilt(one, pilot, 5 * stepsPerSecond);
            const float intoWind = glm::degrees(std::asin(glm::dot(windTilt - calmTilt, -downwind)));
            EXPECT_GT(intoWind, 1.0f);
            EXPECT_LT(glm::length(glm::vec2(one.flight()->transform().position().x - held.x,
                                            one.flight()->transform().position().z - held.z)),
                      8.0f)
                << "held near where it hovered";
        }
        EXPECT_GT(drift[1] - drift[0], 5.0f) << "downwind, metres in 5 s";
    }
}

}  // namespace
