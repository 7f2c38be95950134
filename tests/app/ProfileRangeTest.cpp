// The flight scene flown from profiles and gains at and beyond their ranges: every value the files
// can hold flies finite, and what a bad flight leaves in the motor's process-wide state does not
// carry into the next flight.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessSim.h"
#include "app/TraceSample.h"
#include "engine/NumberText.h"
#include "flight/HeliProfile.h"
#include "rotor/FBL.h"
#include "rotor/Motor.h"
#include "support/LocaleGuard.h"
#include "support/TestSupport.h"

namespace {

constexpr float frameTime = 1.0f / 60.0f;  // s

// Throttle to idle-up 2, then every channel sweeps its travel at its own pace.
app::Sticks sweep(int frame)
{
    const float t = static_cast<float>(frame) * frameTime;
    app::Sticks s;
    s.throttle = frame < 10 ? -1.0f : (frame < 150 ? 0.9f : std::sin(t * 1.3f));
    s.collective = std::sin(t * 2.1f);
    s.rudder = std::sin(t * 3.7f);
    s.aileron = std::sin(t * 5.3f);
    s.elevator = std::cos(t * 4.1f);
    return s;
}

// Flies the flight scene for `frames` frames; the first frame whose trace or motor state is not
// finite (or whose thr leaves 0..100), or -1.
int firstBadFrame(int frames)
{
    app::HeadlessSim sim;
    if (!sim.startFlight(false))
        return 0;
    for (int k = 0; k < frames; ++k) {
        app::HeadlessSim::setSticks(sweep(k));
        sim.frame(frameTime);
        app::TraceSample s;
        if (!app::sampleFlight(s))
            continue;
        const float values[] = {
            s.x,   s.y,       s.z,          s.heading,     s.pitch,       s.roll,          s.vx,           s.vy, s.vz,
            s.rpm, s.rpm_set, Motor::rpm_r, Motor::errSum, Motor::output, FBL::output_rud, FBL::errSum_rud};
        for (float v : values)
            if (!std::isfinite(v))
                return k;
        if (s.thr < 0 || s.thr > 100)
            return k;
    }
    return -1;
}

class ProfileRange : public testsupport::DataDirTest {
protected:
    ProfileRange() { Motor::rpm_r = 0; }
    testsupport::LocaleGuard c{"C"};
};

TEST_F(ProfileRange, DefaultsLieInsideTheRanges)
{
    for (const HeliProfile::Key& key : HeliProfile::keys()) {
        EXPECT_LE(key.minValue, key.defaultValue) << key.name;
        EXPECT_GE(key.maxValue, key.defaultValue) << key.name;
        EXPECT_LT(key.minValue, key.maxValue) << key.name;
    }
}

// Values the settings editor used to accept that flew NaN within a second.
TEST_F(ProfileRange, HostileStoredValuesAreClampedWithOneWarningAndFlyFinite)
{
    const struct {
        const char* line;
        const char* key;
        float flown;
    } cases[] = {
        {"Ic=1E-06", "Ic", 0.002f},
        {"rpm_norm=0.01", "rpm_norm", 200.0f},
        {"mass=1E+06", "mass", 30.0f},
        {"Coef_drag_bottom=100000", "Coef_drag_bottom", 10.0f},
        {"Power_m=1E+07", "Power_m", 20000.0f},
        {"lift_factor=-1E+30", "lift_factor", 0.0f},
        {"mblade_length=-600", "mblade_length", 50.0f},
        {"thr_idle2=150", "thr_idle2", 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        dir.write("settings/Helis/Logo600.txt", std::string(c.line) + "\n");
        log.clear();
        EXPECT_EQ(firstBadFrame(200), -1);
        const std::string warning = std::string("Helis/Logo600.txt: ") + c.key + " ";
        int warnings = 0;
        for (const std::string& m : log.messages())
            warnings += m.rfind(warning, 0) == 0 && m.find("is outside") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        // The flight rewrote the profile with the value it flew: the next load is silent.
        const std::string written = dir.read("settings/Helis/Logo600.txt");
        EXPECT_NE(written.find(std::string(c.key) + "=" + engine::NumberText::format(c.flown) + "\n"),
                  std::string::npos)
            << written;
    }
}

// Each key at either end of its range (the others at their defaults), and all at once.
TEST_F(ProfileRange, EveryValueAtTheEndsOfItsRangeFliesFinite)
{
    for (bool high : {false, true}) {
        std::string all;
        for (const HeliProfile::Key& key : HeliProfile::keys()) {
            const std::string line =
                std::string(key.name) + "=" + engine::NumberText::format(high ? key.maxValue : key.minValue) + "\n";
            all += line;
            dir.write("settings/Helis/Logo600.txt", line);
            EXPECT_EQ(firstBadFrame(240), -1) << line;
        }
        dir.write("settings/Helis/Logo600.txt", all);
        EXPECT_EQ(firstBadFrame(240), -1) << all;
    }
}

TEST_F(ProfileRange, ExtremeGainsAndReverseFactorsFlyFinite)
{
    dir.write("settings/Helis/Logo600_FBL.txt",
              "kI_rud=1E+30\nkP_rud=-1E+30\nkI_cyclic=1E+38\nkP_elev=NaN\nkP_ail=-1\n");
    dir.write("settings/userPrefs.txt", "rev_t=1E+30\nrev_p=-1E+30\nrev_a=1E+30\nrev_e=-7\nrev_r=3\n");
    EXPECT_EQ(firstBadFrame(240), -1);
}

TEST_F(ProfileRange, ARunawayRotorSpeedDoesNotOutliveItsFlight)
{
    Motor::rpm_r = std::nanf("");
    Motor::errSum = std::nanf("");
    Motor::output = std::nanf("");
    FBL::errSum_rud = std::nanf("");
    EXPECT_EQ(firstBadFrame(60), -1);
}

}  // namespace
