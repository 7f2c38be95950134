// The Scale flight model in the real flight scene (app::HeadlessSim), chosen by the "Physics" file.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "app/HeadlessSim.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/RigidBody.h"
#include "flight/Heli_physics.h"
#include "flight/scale/ScaleModel.h"
#include "rotor/CollisionDetector.h"
#include "rotor/FBL.h"
#include "rotor/Motor.h"
#include "support/ProcessWide.h"
#include "support/TestSupport.h"

namespace {

constexpr int stepsPerSecond = 100;

class ScaleFlight : public testsupport::DataDirTest {
protected:
    ScaleFlight()
    {
        testsupport::resetFlightProcessWide();
        dir.write("settings/Physics.txt", "model=scale\n");
    }
    ~ScaleFlight() override { testsupport::resetFlightProcessWide(); }

    const ScaleModel& model(Heli_physics& heli) { return dynamic_cast<const ScaleModel&>(heli.model()); }
};

// Spooling up on the skids with the collective at either end: the skids and the tail hold the
// yaw (no faster than 90 deg/s), and the rotor reaches the governed speed.
TEST_F(ScaleFlight, SpoolUpWithTheCollectiveAtEitherEndHoldsTheYaw)
{
    for (float collective : {-1.0f, 1.0f}) {
        SCOPED_TRACE(collective);
        testsupport::resetFlightProcessWide();
        app::HeadlessSim sim;
        ASSERT_TRUE(sim.startFlight(false));
        Heli_physics& heli = *sim.flight();
        app::Sticks sticks;
        sticks.throttle = 0.5f;  // idle-up 1
        sticks.collective = collective;
        app::HeadlessSim::setSticks(sticks);
        sim.step();
        ASSERT_STREQ(heli.model().name(), "scale");
        float fastestYaw = 0.0f;
        for (int i = 0; i < 12 * stepsPerSecond; ++i) {
            sim.step();
            fastestYaw = std::max(fastestYaw, std::abs(glm::degrees(heli.bodyRates().y)));
        }
        EXPECT_LE(fastestYaw, 90.0f);
        EXPECT_NEAR(heli.rpm, ScaleProfile::defaults("Logo600").rpm_idle1, 60.0f);
        EXPECT_FALSE(CollisionDetector::crash_main_rotor);
    }
}

// A stopped rotor high above the field: the body falls at g (the drag is still small).
TEST_F(ScaleFlight, StoppedRotorFallsAtG)
{
    app::HeadlessSim sim;
    ASSERT_TRUE(sim.startFlight(false));
    Heli_physics& heli = *sim.flight();
    app::HeadlessSim::setSticks(app::Sticks{});  // throttle closed: the rotor stays still
    sim.step();
    // The helicopter and its two hinged rotor bodies, lifted together.
    const glm::vec3 lift(0.0f, 50.0f, 0.0f);
    for (engine::Transform* t : {&heli.transform(), heli.rotor_model, heli.rotor_collider})
        t->setPosition(t->position() + lift);
    sim.step();
    const float v0 = heli.CG_rb->velocity().y;
    for (int i = 0; i < stepsPerSecond / 2; ++i)
        sim.step();
    const float fall = (v0 - heli.CG_rb->velocity().y) / 0.5f;
    EXPECT_EQ(heli.rpm, 0.0f);
    EXPECT_NEAR(fall, 9.81f, 0.05f * 9.81f);
}

// Each helicopter flies its own profile: the 380 governs its own head speed and weighs about a
// quarter of the 600; a profile value out of range is brought in with a warning.
TEST_F(ScaleFlight, EachHelicopterFliesItsOwnProfile)
{
    dir.write("settings/Field.txt", "heliName=Goblin380\n");
    dir.write("settings/Helis/Goblin380_Scale.txt", "skid_friction=7\nmass=oops\n");
    app::HeadlessSim sim;
    ASSERT_TRUE(sim.startFlight(false));
    Heli_physics& heli = *sim.flight();
    sim.step();
    const ScaleProfile& p = model(heli).physics()->profile();
    const ScaleProfile builtIn = ScaleProfile::defaults("Goblin380");
    EXPECT_EQ(p.skid_friction, 2.0f);
    EXPECT_EQ(p.mass, builtIn.mass);
    EXPECT_TRUE(log.containsSubstring("Goblin380_Scale.txt: skid_friction 7 is outside"));
    EXPECT_NEAR(builtIn.mass / ScaleProfile::defaults("Logo600").mass, 0.25f, 0.03f);
    // The flying weight: the body and its two loose rotor bodies.
    float total = heli.CG_rb->mass();
    for (engine::Transform* rotor : {heli.rotor_model, heli.rotor_collider})
        total += rotor->gameObject().getComponent<engine::RigidBody>()->mass();
    EXPECT_FLOAT_EQ(total, builtIn.mass);
    const std::string written = dir.read("settings/Helis/Goblin380_Scale.txt");
    EXPECT_NE(written.find("skid_friction=2\n"), std::string::npos) << written;
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), static_cast<long>(ScaleProfile::keyCount));

    app::Sticks sticks;
    sticks.throttle = 0.5f;
    app::HeadlessSim::setSticks(sticks);
    for (int i = 0; i < 20 * stepsPerSecond; ++i)
        sim.step();
    EXPECT_EQ(heli.rpm_set, builtIn.rpm_idle1);
    EXPECT_NEAR(heli.rpm, builtIn.rpm_idle1, 60.0f);
}

}  // namespace
