/*
 * Checks how the helicopter profile and the gyro gains get from text files into their structs and
 * back. The tests write a settings file, or leave it out, then load by helicopter name, compare
 * fields, save and read the file's lines again. Values that are absent or unusable are filled from
 * defaults, and saving writes the complete set, so a partial file becomes a full one. The
 * profile's key table ties file order, names, defaults and fields together, which is why it is
 * checked first.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "flight/GyroGainsFile.h"
#include "flight/HeliProfile.h"
#include "support/LocaleGuard.h"
#include "support/TestSupport.h"

namespace {

class HeliProfileTest : public testsupport::DataDirTest {
protected:
    std::vector<std::string> lines(const std::string& relative) const
    {
        std::istringstream in(dir.read(relative));
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // Goes through the key table with its member pointers, so a key added there is compared
    // without a change here. The comparison is exact, so a default must survive being written as
    // text and read back.
    static void expectDefaults(const HeliProfile& p)
    {
        const HeliProfile d;
        for (const auto& key : HeliProfile::keys())
            EXPECT_EQ(p.*key.field, d.*key.field) << key.name;
    }
    // Held for the whole test, so that numbers are written with a decimal point, as the expected
    // lines need.
    testsupport::LocaleGuard c{"C"};
};

// The expected list is matched by position, so it pins the order of the keys as well as their
// names and defaults. The saved file follows the same order, and the tests below pick its lines by
// index.
TEST_F(HeliProfileTest, KeyTableMatchesBuiltInDefaults)
{
    const std::pair<const char*, float> expected[] = {
        {"mblade_length", 600},
        {"mblade_width", 55},
        {"tblade_length", 90},
        {"tblade_width", 20},
        {"Ic", 0.02f},
        {"mass", 3.8f},
        {"Power_m", 2400},
        {"lift_factor", 0.7f},
        {"Flip_rate_deg", 200},
        {"Roll_rate_deg", 200},
        {"Piro_rate_deg", 450},
        {"Power_0_factor", 0.8f},
        {"Power_cyclic_factor", 1.4f},
        {"Power_pitch_factor", 1.2f},
        {"Power_tail_factor", 0.8f},
        {"Power_oversp_factor", 2.2f},
        {"Coef_drag_front", 1.45f},
        {"Coef_drag_side", 1.35f},
        {"Coef_drag_bottom", 0.82f},
        {"Coef_onc_stream", 1.3f},
        {"thr_norm", 20},
        {"thr_idle1", 60},
        {"thr_idle2", 80},
        {"rpm_max", 2600},
        {"rpm_norm", 1700},
        {"rpm_idle1", 2000},
        {"rpm_idle2", 2300},
        {"motor_vol", 0.8f},
        {"pitch_vol", 1},
        {"cyclic_vol", 1},
        {"tail_vol", 0.9f},
    };
    const auto& keys = HeliProfile::keys();
    const HeliProfile defaults = HeliProfile::defaults();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_STREQ(keys[i].name, expected[i].first);
        EXPECT_EQ(keys[i].defaultValue, expected[i].second) << keys[i].name;
        EXPECT_EQ(defaults.*keys[i].field, expected[i].second) << keys[i].name;
        // Two keys on one field could pass the checks above when their defaults agree, as with
        // Flip_rate_deg and Roll_rate_deg at 200, so the fields are compared pair by pair.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(keys[i].field, keys[j].field) << keys[i].name << " shares a field with " << keys[j].name;
    }
}

TEST_F(HeliProfileTest, NoFilesGiveDefaultsAndSaveWritesAllKeys)
{
    HeliProfile p = HeliProfile::load("Goblin380");
    EXPECT_TRUE(log.contains("Loading Heli - Goblin380"));
    expectDefaults(p);
    p.save("Goblin380");
    auto written = lines("settings/Helis/Goblin380.txt");
    ASSERT_EQ(written.size(), 31u);
    EXPECT_EQ(written.front(), "mblade_length=600");
    EXPECT_EQ(written[4], "Ic=0.02");
    EXPECT_EQ(written[17], "Coef_drag_side=1.35");
    EXPECT_EQ(written.back(), "tail_vol=0.9");
    expectDefaults(HeliProfile::load("Goblin380"));
}

// A stored Ic of 0 is replaced by the default 0.02, while an ordinary value such as mass=5 is
// kept. Saving writes the mended Ic back, so the zero does not return at the next load.
TEST_F(HeliProfileTest, StoredValuesAndTheZeroIcRule)
{
    dir.write("settings/Helis/Logo600.txt", "Ic=0\nmass=5\nrpm_max=nan\n");
    HeliProfile p = HeliProfile::load("Logo600");
    EXPECT_EQ(p.mass, 5.0f);
    EXPECT_EQ(p.Ic, 0.02f);
    EXPECT_EQ(p.rpm_max, 2600.0f);  // not finite: the default
    EXPECT_EQ(p.lift_factor, 0.7f);
    p.save("Logo600");
    auto written = lines("settings/Helis/Logo600.txt");
    ASSERT_EQ(written.size(), 31u);
    EXPECT_EQ(written[4], "Ic=0.02");
    EXPECT_EQ(written[5], "mass=5");
}

TEST_F(HeliProfileTest, EditorFileWithCameraZoomReadsCleanly)
{
    HeliProfile edited;
    edited.mass = 4.2f;
    // The second argument adds a 32nd line after the profile's own 31 keys. Loading must pass over
    // it without a complaint, and a save without the argument drops it again.
    edited.save("Logo600", 25.0f);
    auto written = lines("settings/Helis/Logo600.txt");
    ASSERT_EQ(written.size(), 32u);
    EXPECT_EQ(written.back(), "camera_zoom=25");

    // Leaves just the messages of the load that follows for the check on "can't".
    log.clear();
    HeliProfile p = HeliProfile::load("Logo600");
    EXPECT_EQ(p.mass, 4.2f);
    EXPECT_FALSE(log.containsSubstring("can't"));
    p.save("Logo600");
    EXPECT_EQ(lines("settings/Helis/Logo600.txt").size(), 31u);
}

// The gyro and the editor pass different fallbacks for the same file. With only kI_cyclic stored,
// both read 1.5, but kP_elev is 0.3 for one and 0.25 for the other.
TEST_F(HeliProfileTest, GyroGainsFallbacksAndOrder)
{
    GyroGainsFile gyro = GyroGainsFile::load("Logo600", GyroGainsFile::gyroFallbacks());
    EXPECT_EQ(gyro.kI_rud, 60.0f);
    EXPECT_EQ(gyro.kP_rud, 80.0f);
    EXPECT_EQ(gyro.kI_cyclic, 0.25f);
    EXPECT_EQ(gyro.kP_elev, 0.3f);
    EXPECT_EQ(gyro.kP_ail, 0.15f);

    dir.write("settings/Helis/Logo600_FBL.txt", "kI_cyclic=1.5\n");
    gyro = GyroGainsFile::load("Logo600", GyroGainsFile::gyroFallbacks());
    EXPECT_EQ(gyro.kI_cyclic, 1.5f);
    EXPECT_EQ(gyro.kP_elev, 0.3f);
    GyroGainsFile editor = GyroGainsFile::load("Logo600", GyroGainsFile::editorFallbacks());
    EXPECT_EQ(editor.kI_cyclic, 1.5f);
    EXPECT_EQ(editor.kP_elev, 0.25f);
    EXPECT_EQ(editor.kP_ail, 0.13f);

    // Saving turns the fallbacks into stored values: the file held one gain before and holds all
    // five afterwards.
    editor.save("Logo600");
    EXPECT_EQ(dir.read("settings/Helis/Logo600_FBL.txt"),
              "kI_rud=60\nkP_rud=80\nkI_cyclic=1.5\nkP_elev=0.25\nkP_ail=0.13\n");
}

}  // namespace
