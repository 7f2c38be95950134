/*
 * Drives the elevator, aileron and tail rate loops one call at a time and compares their terms,
 * stored state and outputs with numbers worked out by hand. A loop call takes a target rate,
 * subtracts the rate measured on the rigid body given to setFBl_CG(), updates error, integral and
 * derivative, and returns an output limited to -1..1. Gains and loop state are static and shared
 * by the whole process, so the fixture resets them around each test. The last tests call
 * initialize(), which replaces the proportional and integral gains from settings files or
 * fallbacks.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/physics/RigidBody.h"
#include "rotor/FBL.h"
#include "support/TestSupport.h"

namespace {

// The process-wide fields at process start.
void resetGyroState()
{
    FBL::e_elev = FBL::last_e_elev = FBL::errSum_elev = FBL::dErr_elev = 0.0f;
    FBL::kP_elev = 0.3f;
    // The start gains differ from the fallbacks of initialize(): the cyclic integral gains are 5
    // here and 0.25 there, the tail gains 80 and 70 here, 0.08 and 60 there. Tests that skip
    // initialize() run on the values set here.
    FBL::kI_elev = 5.0f;
    FBL::kD_elev = 0.0005f;
    FBL::e_ail = FBL::last_e_ail = FBL::errSum_ail = FBL::dErr_ail = 0.0f;
    FBL::kP_ail = 0.15f;
    FBL::kI_ail = 5.0f;
    FBL::kD_ail = 0.0005f;
    FBL::autorotation = 1.0f;
    FBL::deltaTime = 0.0f;
    FBL::output = 0.0f;
    FBL::e_rud = FBL::last_e_rud = FBL::errSum_rud = FBL::dErr_rud = 0.0f;
    FBL::kP_rud = 80.0f;
    FBL::kI_rud = 70.0f;
    FBL::kD_rud = 0.0f;
    FBL::outP_rud = FBL::outI_rud = FBL::outD_rud = FBL::output_rud = 0.0f;
}

class FBLTest : public testsupport::DataDirTest {
protected:
    FBLTest()
    {
        resetGyroState();
        engine::GameObject* heli = scene.createObject("heli");
        body = heli->addComponent<engine::RigidBody>();
        fbl = heli->addComponent<FBL>();
        // The loops read their rates from this body; with a null body they read zero.
        fbl->setFBl_CG(body);
    }
    ~FBLTest() override { resetGyroState(); }

    engine::Scene scene{"Field"};
    engine::RigidBody* body = nullptr;
    FBL* fbl = nullptr;
};

TEST_F(FBLTest, ElevatorLoopStep)
{
    FBL::kP_elev = 0.3f;
    FBL::kI_elev = 0.25f;
    FBL::kD_elev = 0.001f;
    // With a target of 1 and a rate of 0.5 the error is 0.5. The integral becomes 0.05 + 0.5 x
    // 0.02 = 0.06 and the derivative (0.5 - 0.1) / 0.02 = 20.
    FBL::last_e_elev = 0.1f;
    FBL::errSum_elev = 0.05f;
    body->setAngularVelocity({0.0f, 0.0f, 0.5f});
    const float out = fbl->getElevTorq(1.0f, 0.02f);
    EXPECT_FLOAT_EQ(fbl->Flip_rate, 0.5f);
    EXPECT_FLOAT_EQ(FBL::e_elev, 0.5f);
    EXPECT_FLOAT_EQ(FBL::errSum_elev, 0.06f);
    EXPECT_FLOAT_EQ(FBL::dErr_elev, 20.0f);
    // 0.3*0.5 + 0.25*0.06 + 0.001*20
    EXPECT_NEAR(out, 0.185f, 1e-6f);
    EXPECT_EQ(FBL::output, out);
    EXPECT_EQ(FBL::last_e_elev, 0.5f);
    EXPECT_EQ(fbl->getErSumElev(), FBL::errSum_elev);
}

TEST_F(FBLTest, AileronLoopUsesItsOwnStateAndGains)
{
    FBL::kP_ail = 0.15f;
    FBL::kI_ail = 0.25f;
    FBL::kD_ail = 0.0f;
    FBL::errSum_elev = 0.2f;
    // Roll is the x component; 3 and 7 on the other axes would show up if the wrong one were read.
    // The error is 0 - (-0.4) = 0.4, and one step integrates it to 0.4 x 0.02 = 0.008.
    body->setAngularVelocity({-0.4f, 3.0f, 7.0f});
    const float out = fbl->getAilTorq(0.0f, 0.02f);
    EXPECT_FLOAT_EQ(fbl->Roll_rate, -0.4f);
    EXPECT_FLOAT_EQ(FBL::e_ail, 0.4f);
    EXPECT_FLOAT_EQ(FBL::errSum_ail, 0.008f);
    EXPECT_NEAR(out, 0.15f * 0.4f + 0.25f * 0.008f, 1e-6f);
    EXPECT_EQ(FBL::errSum_elev, 0.2f);  // elevator state untouched
    EXPECT_EQ(fbl->getErSumAil(), FBL::errSum_ail);
}

TEST_F(FBLTest, RatesAreMeasuredInBodyAxes)
{
    // Yawed 90 degrees: the body's z axis points along world +x.
    body->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    // All of the world x rotation falls on the body's z axis, so it must appear as flip rate and
    // leave the roll rate at zero.
    body->setAngularVelocity({0.7f, 0.0f, 0.0f});
    fbl->getElevTorq(0.0f, 0.02f);
    fbl->getAilTorq(0.0f, 0.02f);
    EXPECT_NEAR(fbl->Flip_rate, 0.7f, 1e-6f);
    EXPECT_NEAR(fbl->Roll_rate, 0.0f, 1e-6f);

    // Rolled 90 degrees about z: the body's y axis points along world -x.
    body->transform().setEulerAngles({0.0f, 0.0f, 90.0f});
    // The body's y axis points the opposite way to world +x, so -2 about world x reads as +2 about
    // the body axis.
    body->setAngularVelocity({-2.0f, 0.0f, 0.0f});
    fbl->getRud(0.0f, 0.0f, 0.0f, 0.0f, 0.02f);
    EXPECT_NEAR(fbl->Piro_rate, 2.0f, 1e-5f);
}

TEST_F(FBLTest, WithoutABodyRatesReadZero)
{
    fbl->setFBl_CG(nullptr);
    // The whole target is error: the integral is 0.5 x 0.02 = 0.01 and the derivative 0.5 / 0.02 =
    // 25, which gives 0.15 + 0.05 + 0.0125 = 0.2125.
    EXPECT_NEAR(fbl->getElevTorq(0.5f, 0.02f), 0.3f * 0.5f + 5.0f * 0.01f + 0.0005f * 25.0f, 1e-6f);
    EXPECT_EQ(fbl->Flip_rate, 0.0f);
}

TEST_F(FBLTest, LargeErrorsSaturateOutputsAndIntegrals)
{
    // The first step already passes the integral limits: 100 x 0.02 = 2 against 0.25 for the
    // cyclic loops, and -100 x 0.002 = -0.2 against -0.05 for the tail. The other steps show that
    // the limits hold.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(fbl->getElevTorq(100.0f, 0.02f), 1.0f);
        EXPECT_EQ(fbl->getAilTorq(-100.0f, 0.02f), -1.0f);
        EXPECT_EQ(fbl->getRud(-100.0f, 0.0f, 0.0f, 0.0f, 0.02f), -1.0f);
    }
    EXPECT_EQ(FBL::errSum_elev, 0.25f);
    EXPECT_EQ(FBL::errSum_ail, -0.25f);
    EXPECT_EQ(FBL::errSum_rud, -0.05f);
    EXPECT_EQ(fbl->getRudOutput(), -1.0f);
}

TEST_F(FBLTest, SmallErrorClearsCyclicIntegralsButNotTheTail)
{
    FBL::errSum_elev = 0.2f;
    FBL::errSum_ail = -0.2f;
    FBL::errSum_rud = 0.04f;
    // Leaves an error of 0.005 on all three axes. That clears both cyclic integrals, while the
    // tail keeps its own and adds 0.002 x 0.005.
    body->setAngularVelocity({0.995f, 0.995f, 0.995f});
    fbl->getElevTorq(1.0f, 0.02f);
    fbl->getAilTorq(1.0f, 0.02f);
    fbl->getRud(1.0f, 0.0f, 0.0f, 0.0f, 0.02f);
    EXPECT_EQ(FBL::errSum_elev, 0.0f);
    EXPECT_EQ(FBL::errSum_ail, 0.0f);
    EXPECT_NEAR(FBL::errSum_rud, 0.04f + 0.002f * 0.005f, 1e-7f);

    // A larger error keeps it.
    FBL::errSum_elev = 0.2f;
    // The error is now 0.02, which is large enough to go on integrating: 0.2 + 0.02 x 0.02 =
    // 0.2004.
    body->setAngularVelocity({0.0f, 0.0f, 0.98f});
    fbl->getElevTorq(1.0f, 0.02f);
    EXPECT_GT(FBL::errSum_elev, 0.2f);
}

TEST_F(FBLTest, TailLoopStepsATenthOfThePhysicsStep)
{
    FBL::kP_rud = 0.08f;
    FBL::kI_rud = 60.0f;
    FBL::kD_rud = 0.001f;
    FBL::last_e_rud = 0.2f;
    FBL::errSum_rud = 0.01f;
    body->setAngularVelocity({0.0f, 0.1f, 0.0f});
    // The error is 0.5 - 0.1 = 0.4; the 0.3 and -0.3 leave no trace in it.
    const float out = fbl->getRud(0.5f, 0.0f, 0.3f, -0.3f, 0.02f);
    EXPECT_FLOAT_EQ(fbl->Piro_rate, 0.1f);
    EXPECT_FLOAT_EQ(FBL::e_rud, 0.4f);
    EXPECT_FLOAT_EQ(FBL::errSum_rud, 0.01f + 0.002f * 0.4f);
    // The shorter step of 0.002 also divides the derivative: 0.2 / 0.002 = 100.
    EXPECT_FLOAT_EQ(FBL::dErr_rud, 10.0f * (0.4f - 0.2f) / 0.02f);
    EXPECT_FLOAT_EQ(fbl->getOutPrud(), 0.08f * 0.4f);
    EXPECT_FLOAT_EQ(fbl->getOutIrud(), 60.0f * 0.0108f);
    EXPECT_FLOAT_EQ(fbl->getOutDrud(), 0.001f * 100.0f);
    // The sum is 0.78, inside the limit of 1, so the three terms can be checked unclipped.
    EXPECT_FLOAT_EQ(out, 0.032f + 0.648f + 0.1f);
    EXPECT_EQ(fbl->getRudOutput(), out);
    EXPECT_EQ(fbl->getErrorRud(), FBL::e_rud);
    EXPECT_EQ(fbl->getErSumRud(), FBL::errSum_rud);
    EXPECT_EQ(FBL::last_e_rud, FBL::e_rud);
}

TEST_F(FBLTest, PitchCompensationFollowsChangesOfMagnitude)
{
    struct Step {
        float pitch, comp;
    };
    // The compensation is ten times the change in pitch magnitude, limited to -1..1. From 0 to 0.5
    // gives 5, cut to 1; from 0.5 to -0.5 the magnitude is unchanged, giving 0; from -0.5 to -0.45
    // gives -0.5. The order matters, because each row starts from the Pitch_last of the row
    // before.
    const Step steps[] = {{0.5f, 1.0f}, {0.5f, 0.0f}, {-0.5f, 0.0f}, {-0.45f, -0.5f}, {0.0f, -1.0f}, {0.02f, 0.2f}};
    FBL::kP_rud = 1.0f;
    FBL::kI_rud = 0.0f;
    for (const Step& s : steps) {
        fbl->getRud(0.0f, s.pitch, 0.0f, 0.0f, 0.02f);
        EXPECT_NEAR(fbl->getPcomp(), s.comp, 1e-5f) << "pitch " << s.pitch;
        // Target and measured rate are both zero, so the compensation is the entire error.
        EXPECT_NEAR(FBL::e_rud, s.comp, 1e-5f) << "pitch " << s.pitch;
        EXPECT_EQ(fbl->Pitch_last, s.pitch);
    }
}

TEST_F(FBLTest, GainsWithoutFilesUseTheGyroFallbacks)
{
    // Unusual values, so that the checks at the end prove initialize() leaves the derivative gains
    // alone.
    FBL::kD_elev = 0.123f;
    FBL::kD_ail = 0.456f;
    FBL::kD_rud = 0.789f;
    fbl->Collision();
    fbl->initialize();
    EXPECT_TRUE(log.contains("FBL init"));
    EXPECT_FALSE(fbl->collision);
    EXPECT_EQ(fbl->heliName, "Logo600");
    EXPECT_FLOAT_EQ(FBL::kI_rud, 60.0f);
    EXPECT_FLOAT_EQ(FBL::kP_rud, 0.08f);
    EXPECT_FLOAT_EQ(FBL::kI_elev, 0.25f);
    EXPECT_FLOAT_EQ(FBL::kI_ail, 0.25f);
    EXPECT_FLOAT_EQ(FBL::kP_ail, 0.15f);
    EXPECT_FLOAT_EQ(FBL::kP_elev, 0.3f);
    EXPECT_EQ(FBL::kD_elev, 0.123f);
    EXPECT_EQ(FBL::kD_ail, 0.456f);
    EXPECT_EQ(FBL::kD_rud, 0.789f);
}

TEST_F(FBLTest, GainsFileOfTheChosenHelicopter)
{
    dir.write("settings/Field.txt", "heliName=Goblin380\n");
    dir.write("settings/Helis/Goblin380_FBL.txt", "kI_rud=50\nkP_rud=120\nkI_cyclic=2.2\nkP_elev=0.25\nkP_ail=0.13\n");
    // A decoy for the default helicopter: a gain of 1 below would mean that the wrong file was
    // read.
    dir.write("settings/Helis/Logo600_FBL.txt", "kI_rud=1\nkP_rud=1\nkI_cyclic=1\nkP_elev=1\nkP_ail=1\n");
    fbl->initialize();
    EXPECT_EQ(fbl->heliName, "Goblin380");
    EXPECT_FLOAT_EQ(FBL::kI_rud, 50.0f);
    // The tail's proportional gain is stored in thousandths, so 120 in the file becomes 0.12. The
    // other gains are taken as written.
    EXPECT_FLOAT_EQ(FBL::kP_rud, 0.12f);
    EXPECT_FLOAT_EQ(FBL::kI_elev, 2.2f);
    EXPECT_FLOAT_EQ(FBL::kI_ail, 2.2f);
    EXPECT_FLOAT_EQ(FBL::kP_elev, 0.25f);
    EXPECT_FLOAT_EQ(FBL::kP_ail, 0.13f);
}

TEST_F(FBLTest, CyclicIntegralKeyAloneSetsBothLoops)
{
    // The per-axis keys with 9 must be ignored, and the gains missing from the file get the same
    // fallbacks as without one.
    dir.write("settings/Helis/Logo600_FBL.txt", "kI_cyclic=1.7\nkI_elev=9\nkI_ail=9\n");
    fbl->initialize();
    EXPECT_FLOAT_EQ(FBL::kI_elev, 1.7f);
    EXPECT_FLOAT_EQ(FBL::kI_ail, 1.7f);
    EXPECT_FLOAT_EQ(FBL::kI_rud, 60.0f);
    EXPECT_FLOAT_EQ(FBL::kP_rud, 0.08f);
    EXPECT_FLOAT_EQ(FBL::kP_ail, 0.15f);
    EXPECT_FLOAT_EQ(FBL::kP_elev, 0.3f);
}

}  // namespace
