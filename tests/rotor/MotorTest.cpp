#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "rotor/Motor.h"
#include "support/Table.h"
#include "support/TestSupport.h"

namespace {

using testsupport::lines;

std::vector<float> cells(const std::string& row)
{
    std::vector<float> out;
    for (const std::string& cell : testsupport::cells(row, ';'))
        out.push_back(std::stof(cell));
    return out;
}

// The process-wide fields at process start.
void resetMotorState()
{
    Motor::e = 0.0f;
    Motor::last_e = 0.0f;
    Motor::output = 0.0f;
    Motor::errSum = 0.0f;
    Motor::dErr = 0.0f;
    Motor::kp = 0.02f;
    Motor::ki = 0.01f;
    Motor::kd = 0.00005f;
    Motor::rpm_r = 0.0f;
    Motor::pwm = 0;
    Motor::autorotation = 1.0f;
    Motor::deltaTime = 0.0f;
}

class MotorTest : public testsupport::DataDirTest {
protected:
    MotorTest()
    {
        engine::Time::reset();
        resetMotorState();
        motor = scene.createObject("heli")->addComponent<Motor>();
        motor->Power_m = 2400.0f;
        motor->rpm_set = 2000.0f;
        motor->rpm_max = 2600.0f;
        motor->Ic = 0.02f;  // with a step of 0.02 s the speed changes by 10 x the bracket
    }
    ~MotorTest() override { resetMotorState(); }

    std::string table() const { return dir.read("Logs/MotorLogger.txt"); }

    engine::Scene scene{"Field"};
    Motor* motor = nullptr;
};

TEST_F(MotorTest, OneStepIntegratesSpeedWithPreviousOutputAndRunsTheGovernor)
{
    Motor::rpm_r = 1000.0f;
    Motor::output = 0.5f;
    Motor::last_e = 990.0f;
    // (4*10/2000 + 2400/2000*0.5 - (100/2000 + 1000/2000*100/2000)) * 0.02/0.02*10 = 5.45
    const float rpm = motor->getRpm(100.0f, 10.0f, 0.02f);
    EXPECT_NEAR(rpm, 1005.45f, 1e-3f);
    EXPECT_EQ(rpm, Motor::rpm_r);
    EXPECT_NEAR(Motor::e, 994.55f, 1e-3f);
    EXPECT_NEAR(Motor::errSum, 19.891f, 1e-4f);
    EXPECT_NEAR(Motor::dErr, 227.5f, 0.05f);
    EXPECT_EQ(Motor::last_e, Motor::e);
    EXPECT_EQ(Motor::output, 1.0f);  // limited from about 20
    EXPECT_EQ(motor->getPwm(), 100);
    EXPECT_EQ(motor->getError(), Motor::e);
    EXPECT_EQ(motor->getRpm(), Motor::rpm_r);
}

TEST_F(MotorTest, GovernorOutputBetweenLimitsIsTruncatedToPercent)
{
    Motor::rpm_r = 1990.0f;
    Motor::output = 0.0f;
    Motor::last_e = 10.5f;
    motor->getRpm(0.0f, 25.0f, 0.02f);  // +0.5 from the airflow, -0.5 friction: the speed holds
    EXPECT_NEAR(Motor::rpm_r, 1990.0f, 1e-3f);
    EXPECT_NEAR(Motor::e, 10.0f, 1e-3f);
    // 0.02*10 + 0.01*(10*0.02) + 0.00005*((10-10.5)/0.02) = 0.2 + 0.002 - 0.00125
    EXPECT_NEAR(Motor::output, 0.20075f, 1e-5f);
    EXPECT_EQ(Motor::pwm, 20);
}

// A rotor speed that is not a number (left by an earlier flight) stops the rotor: the next step
// leaves the speed and the governor's state finite and its percentage within 0..100.
TEST_F(MotorTest, ARotorSpeedThatIsNotANumberStopsTheRotorAndLeavesTheGovernorFinite)
{
    Motor::rpm_r = std::nanf("");
    Motor::last_e = std::nanf("");
    motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_EQ(Motor::rpm_r, 0.0f);
    EXPECT_TRUE(std::isfinite(Motor::output));
    EXPECT_TRUE(std::isfinite(Motor::dErr));
    EXPECT_TRUE(std::isfinite(Motor::errSum));
    EXPECT_GE(Motor::pwm, 0);
    EXPECT_LE(Motor::pwm, 100);
    Motor::rpm_r = 0.0f;
    Motor::output = 0.0f;
    Motor::e = Motor::last_e = Motor::errSum = Motor::dErr = 0.0f;
}

TEST_F(MotorTest, GovernorNeverBrakes)
{
    Motor::rpm_r = 2400.0f;  // above the set speed: negative error
    Motor::output = 0.3f;
    motor->getRpm(50.0f, 0.0f, 0.02f);
    EXPECT_LT(Motor::e, 0.0f);
    EXPECT_EQ(Motor::output, 0.0f);
    EXPECT_EQ(Motor::pwm, 0);
}

TEST_F(MotorTest, StoppedRotorHasNoFrictionAndIsClearedToZero)
{
    // Below 1 rpm: no friction term, so the airflow's +0.5 counts in full.
    Motor::rpm_r = 0.9f;
    Motor::errSum = 150.0f;
    motor->getRpm(0.0f, 25.0f, 0.02f);
    EXPECT_NEAR(Motor::rpm_r, 1.4f, 1e-4f);
    // The integral was cleared before the step: only this step's error remains.
    EXPECT_NEAR(Motor::errSum, (2000.0f - 1.4f) * 0.02f, 1e-3f);

    // From 1 rpm on friction applies: the same airflow just holds the speed.
    Motor::rpm_r = 1.0f;
    Motor::output = 0.0f;
    motor->getRpm(0.0f, 25.0f, 0.02f);
    EXPECT_NEAR(Motor::rpm_r, 1.0f, 1e-4f);

    // A speed that ends below 1 rpm is set to exactly 0.
    Motor::rpm_r = 0.5f;
    Motor::output = 0.0f;
    EXPECT_EQ(motor->getRpm(0.0f, 0.0f, 0.02f), 0.0f);
    EXPECT_EQ(Motor::rpm_r, 0.0f);
}

TEST_F(MotorTest, IntegralIsClampedAndReset)
{
    // Large positive error: limited to 200.
    Motor::rpm_r = 100.0f;
    Motor::errSum = 199.0f;
    motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_EQ(Motor::errSum, 200.0f);

    // Large negative error: limited to -200 (speed below rpm_max, so no reset).
    Motor::rpm_r = 2500.0f;
    Motor::errSum = -199.0f;
    motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_EQ(Motor::errSum, -200.0f);

    // Above rpm_max the integral is cleared before the step.
    Motor::rpm_r = 2700.0f;
    Motor::errSum = -150.0f;
    motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_NEAR(Motor::errSum, Motor::e * 0.02f, 1e-4f);

    // An error below 0.01 rpm clears it after the clamp.
    Motor::rpm_r = 2000.005f;
    Motor::output = 0.0f;
    Motor::errSum = 120.0f;
    motor->getRpm(0.0f, 25.0f, 0.02f);  // airflow and friction cancel: the speed holds
    ASSERT_LT(std::fabs(Motor::e), 0.01f);
    EXPECT_EQ(Motor::errSum, 0.0f);
}

TEST_F(MotorTest, MotorOffDropsSetPointAndOutput)
{
    Motor::rpm_r = 1500.0f;
    Motor::output = 0.8f;
    Motor::errSum = 90.0f;
    motor->setAutorotation(0.0f);
    const float before = Motor::rpm_r;
    motor->getRpm(0.0f, 0.0f, 0.02f);
    // This step still uses the output the motor had: the speed rises.
    EXPECT_GT(Motor::rpm_r, before);
    EXPECT_EQ(Motor::e, -Motor::rpm_r);
    EXPECT_NEAR(Motor::errSum, Motor::e * 0.02f, 1e-3f);  // restarted from this step's error
    EXPECT_EQ(Motor::output, 0.0f);
    EXPECT_EQ(Motor::pwm, 0);

    // From now on only airflow, friction and load act: friction alone slows it by 0.5.
    const float held = Motor::rpm_r;
    motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_NEAR(Motor::rpm_r, held - 0.5f, 1e-3f);
    EXPECT_EQ(Motor::output, 0.0f);
}

struct WrapCase {
    float start, expected;
};

class MotorAngleWrap : public MotorTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(MotorAngleWrap, BothPhasesWrapAbove360)
{
    motor->angle = GetParam().start;
    motor->anglet = GetParam().start;
    motor->getRpm(0.0f, 0.0f, 0.02f);  // stopped rotor: the phases do not move
    EXPECT_EQ(motor->angle, GetParam().expected);
    EXPECT_EQ(motor->anglet, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Angles, MotorAngleWrap,
                         ::testing::Values(WrapCase{360.0f, 360.0f}, WrapCase{361.0f, 1.0f}, WrapCase{725.0f, 5.0f},
                                           WrapCase{10.0f, 10.0f}, WrapCase{720.0f, 360.0f}));

TEST_F(MotorTest, HugePhaseIsBroughtBackWithoutHanging)
{
    motor->angle = 1e30f;
    motor->anglet = INFINITY;
    motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_GT(motor->angle, 0.0f);
    EXPECT_LE(motor->angle, 360.0f);
    EXPECT_EQ(motor->anglet, 0.0f);
}

TEST_F(MotorTest, TurnsRotorModelsToTheirPhases)
{
    engine::Transform& model = scene.createObject("rotor")->transform();
    engine::Transform& collider = scene.createObject("rotor_collider")->transform();
    engine::Transform& tail = scene.createObject("tail")->transform();
    tail.setPosition({-1.0f, 0.5f, 0.2f});
    motor->rotor_model = &model;
    motor->rotor_collider = &collider;
    motor->trotor = &tail;

    Motor::rpm_r = 100.0f;
    motor->getRpm(0.0f, 0.0f, 0.02f);  // friction: 99.5 rpm
    ASSERT_NEAR(Motor::rpm_r, 99.5f, 1e-3f);
    EXPECT_NEAR(motor->angle, 99.5f / 60.0f * 0.02f * 360.0f, 1e-3f);
    EXPECT_NEAR(motor->anglet, 4.0f * motor->angle, 1e-3f);

    EXPECT_NEAR(model.eulerAngles().y, motor->angle, 1e-3f);
    const glm::quat m = model.rotation(), c = collider.rotation();
    EXPECT_NEAR(std::fabs(glm::dot(m, c)), 1.0f, 1e-6f);
    EXPECT_NEAR(tail.eulerAngles().x, motor->anglet, 1e-3f);
    EXPECT_NEAR(glm::length(tail.position() - glm::vec3(-1.0f, 0.5f, 0.2f)), 0.0f, 1e-6f);

    // Stopped: the tail rotor is not turned, the main rotor follows its (unchanged) phase.
    const glm::quat tailBefore = tail.rotation();
    Motor::rpm_r = 0.0f;
    Motor::output = 0.0f;
    motor->anglet = 80.0f;
    motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_NEAR(std::fabs(glm::dot(tail.rotation(), tailBefore)), 1.0f, 1e-6f);
}

// Under a moved, turned and scaled parent (the helicopter's model hierarchy) the tail rotor
// turns in place: its position stays exactly where it was, step after step.
TEST_F(MotorTest, TailRotorTurnsInPlaceUnderItsParents)
{
    engine::GameObject* heli = scene.createObject("heli");
    heli->transform().setPosition({3.1f, 1.7f, -2.3f});
    heli->transform().setEulerAngles({12.0f, 97.0f, -8.0f});
    heli->transform().setLocalScale({1.3f, 0.9f, 1.1f});
    engine::Transform& tail = scene.createObject("tail", heli)->transform();
    tail.setLocalPosition({-0.95f, 0.12f, 0.07f});
    tail.setLocalEulerAngles({0.0f, 0.0f, 3.0f});
    motor->trotor = &tail;

    const glm::vec3 start = tail.localPosition();
    const glm::quat before = tail.localRotation();
    Motor::rpm_r = 2000.0f;
    for (int i = 0; i < 200; ++i) {
        motor->getRpm(0.0f, 0.0f, 0.01f);
        ASSERT_EQ(tail.localPosition(), start) << "step " << i;
    }
    EXPECT_LT(std::fabs(glm::dot(tail.localRotation(), before)), 0.9999f);  // it did turn
}

TEST_F(MotorTest, InitWithoutFilesKeepsIcAndDerivesRpmMax)
{
    motor->Ic = 0.0009f;
    motor->rpm_set = 0.0f;
    motor->collision = true;
    motor->Init();
    EXPECT_FALSE(motor->collision);
    EXPECT_EQ(motor->heliName, "Logo600");
    EXPECT_EQ(motor->Ic, 0.0009f);
    EXPECT_EQ(motor->rpm_max, 0.0f);  // 1.2 x a set speed of 0 at flight start

    motor->rpm_set = 2000.0f;
    motor->Init();
    EXPECT_FLOAT_EQ(motor->rpm_max, 2400.0f);
}

TEST_F(MotorTest, InitReadsTheChosenHelicoptersProfile)
{
    dir.write("settings/Field.txt", "heliName=Goblin380\n");
    dir.write("settings/Helis/Goblin380.txt", "Ic=0.05\nrpm_max=3100\n");
    dir.write("settings/Helis/Logo600.txt", "Ic=0.07\nrpm_max=2900\n");
    motor->setMotorPrwRpm(2400.0f, 1234.0f);
    motor->Init();
    EXPECT_EQ(motor->heliName, "Goblin380");
    EXPECT_FLOAT_EQ(motor->Ic, 0.05f);
    EXPECT_FLOAT_EQ(motor->rpm_max, 3100.0f);
    EXPECT_EQ(motor->Power_m, 2400.0f);
}

TEST_F(MotorTest, InitReplacesZeroIc)
{
    dir.write("settings/Helis/Logo600.txt", "Ic=0\n");
    motor->Init();
    EXPECT_FLOAT_EQ(motor->Ic, 0.001f);
    EXPECT_FLOAT_EQ(motor->rpm_max, 1.2f * 2000.0f);
}

TEST_F(MotorTest, TableHasSixColumnsAndTruncatedSpeeds)
{
    motor->setLogging(true);
    motor->Init();
    motor->Ic = 0.02f;
    motor->rpm_set = 2000.7f;
    Motor::rpm_r = 1000.0f;
    Motor::output = 0.5f;
    motor->getRpm(100.0f, 10.0f, 0.02f);
    motor->closeLogger();  // writes the rows still in memory

    const auto rows = lines(table());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "rpm_r;pwm;e;errSum;dErr;rpm;");
    const auto v = cells(rows[1]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], std::trunc(Motor::rpm_r));
    EXPECT_EQ(v[0], 1005.0f);
    EXPECT_EQ(v[1], 100.0f);
    EXPECT_NEAR(v[2], Motor::e, 1e-3f);
    EXPECT_NEAR(v[3], Motor::errSum, 1e-4f);
    EXPECT_NEAR(v[4], Motor::dErr, 1e-2f);
    EXPECT_EQ(v[5], 2000.0f);
}

TEST_F(MotorTest, NoRowsWithLoggingOff)
{
    motor->Init();
    EXPECT_TRUE(dir.exists("Logs/MotorLogger.txt"));
    for (int i = 0; i < 10; ++i)
        motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_EQ(table(), "");
}

TEST_F(MotorTest, RowsArePacedByTheLogStep)
{
    motor->setLogging(true);
    motor->Init();
    // 13 steps of 0.02 s: a row on the first, then one each time 0.1 s more has passed
    // (the 0.1 and 0.2 crossings fall at step 5 or 6 and 10 or 11, the 0.3 one after step 13).
    for (int i = 0; i < 13; ++i)
        motor->getRpm(0.0f, 0.0f, 0.02f);
    motor->closeLogger();
    EXPECT_EQ(lines(table()).size(), 1u + 3u);
}

TEST_F(MotorTest, StrikeWithClosedTableStopsRows)
{
    motor->setLogging(true);
    motor->Init();
    motor->getRpm(0.0f, 0.0f, 0.02f);
    motor->Collision();
    motor->getRpm(0.0f, 0.0f, 0.02f);
    for (int i = 0; i < 5; ++i)  // a strike alone still writes rows
        motor->getRpm(0.0f, 0.0f, 0.02f);

    motor->closeLogger();  // writes the rows still in memory
    EXPECT_TRUE(motor->closeLogs);
    const size_t beforeClose = lines(table()).size();
    EXPECT_EQ(beforeClose, 1u + 2u);
    log.clear();
    for (int i = 0; i < 10; ++i)
        motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_EQ(lines(table()).size(), beforeClose);
    EXPECT_FALSE(log.containsSubstring("can't write - MotorLogger"));  // not even attempted
}

TEST_F(MotorTest, ClosedTableWithoutStrikeStillAttemptsRows)
{
    motor->setLogging(true);
    motor->Init();
    motor->getRpm(0.0f, 0.0f, 0.02f);
    motor->closeLogger();
    log.clear();
    for (int i = 0; i < 6; ++i)
        motor->getRpm(0.0f, 0.0f, 0.02f);
    EXPECT_TRUE(log.containsSubstring("can't write - MotorLogger"));
    EXPECT_EQ(lines(table()).size(), 2u);
}

TEST_F(MotorTest, StepsWithoutInitOrTransforms)
{
    Motor::rpm_r = 1500.0f;
    EXPECT_GT(motor->getRpm(0.0f, 0.0f, 0.02f), 0.0f);
    motor->closeLogger();
}

}  // namespace
