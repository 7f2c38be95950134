/*
 * Checks how a TransmitterProfile is stored as key=value lines and read back. The DataDirTest
 * fixture supplies the data directory, dir writes and reads the file there, and loadForFlight or
 * load builds a profile from it, with fallbacks in place of missing keys. sample provides a
 * profile of unusual values for the two save tests, and expectFlightDefaults holds what a flight
 * gets with no file at all.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "radio/TransmitterProfile.h"
#include "support/Table.h"
#include "support/TestSupport.h"

namespace {

using testsupport::DataDirTest;

const char* const prefsFile = "settings/userPrefs.txt";

using testsupport::lines;

// Exact comparison suits these floats, as 0, 1 and -1 are stored without rounding.
void expectFlightDefaults(const TransmitterProfile& p)
{
    EXPECT_EQ(p.Pitch_axis, "Axis_1");
    EXPECT_EQ(p.Rudder_axis, "Axis_2");
    EXPECT_EQ(p.Aileron_axis, "Axis_3");
    EXPECT_EQ(p.Elevator_axis, "Axis_4");
    EXPECT_EQ(p.Throttle_axis, "Axis_5");
    for (float v : {p.p_calib, p.r_calib, p.a_calib, p.e_calib, p.t_calib})
        EXPECT_EQ(v, 0.0f);
    for (float v : {p.rev_p, p.rev_r, p.rev_a, p.rev_e, p.rev_t})
        EXPECT_EQ(v, 1.0f);
    for (int v : {p.exp_p, p.exp_r, p.exp_a, p.exp_e, p.exp_t})
        EXPECT_EQ(v, 10);
    for (float v : {p.pitch_max, p.elev_max, p.ail_max, p.rud_max, p.thr_max})
        EXPECT_EQ(v, 1.0f);
    for (float v : {p.pitch_min, p.elev_min, p.ail_min, p.rud_min, p.thr_min})
        EXPECT_EQ(v, -1.0f);
}

// The values differ from the flight defaults apart from rev_r and rev_e, so a key lost on the way
// would come back as something else. Within a group they differ as well, except the reverse signs,
// which lets a mix-up of two fields show.
TransmitterProfile sample()
{
    TransmitterProfile p;
    p.Pitch_axis = "Axis_7";
    p.Rudder_axis = "Axis_1";
    p.Aileron_axis = "Axis_2";
    p.Elevator_axis = "Axis_10";
    p.Throttle_axis = "VBCthr";
    p.p_calib = -0.02f;
    p.r_calib = 0.125f;
    p.a_calib = -0.5f;
    p.e_calib = 0.03f;
    p.t_calib = 0.75f;
    p.rev_p = -1.0f;
    p.rev_r = 1.0f;
    p.rev_a = -1.0f;
    p.rev_e = 1.0f;
    p.rev_t = -1.0f;
    p.exp_p = -30;
    p.exp_r = 0;
    p.exp_a = 25;
    p.exp_e = 99;
    p.exp_t = -99;
    p.pitch_max = 0.8f;
    p.elev_max = 0.95f;
    p.ail_max = 1.2f;
    p.rud_max = 0.6f;
    p.thr_max = 0.99f;
    p.pitch_min = -0.7f;
    p.elev_min = -0.85f;
    p.ail_min = -1.1f;
    p.rud_min = -0.65f;
    p.thr_min = -0.98f;
    return p;
}

TEST_F(DataDirTest, FlightProfileWithoutFileTakesFlightDefaults)
{
    expectFlightDefaults(TransmitterProfile::loadForFlight());
}

TEST_F(DataDirTest, FlightProfileFillsMissingKeysFromDefaults)
{
    // Four of the thirty keys, in another order than save writes them, so the lookup must go by
    // name and not by place.
    dir.write(prefsFile, "exp_p=30\npitch_min=-0.6\nThrottle_axis=VBCthr\nr_calib=0.25\n");
    TransmitterProfile p = TransmitterProfile::loadForFlight();
    EXPECT_EQ(p.exp_p, 30);
    EXPECT_FLOAT_EQ(p.pitch_min, -0.6f);
    EXPECT_EQ(p.Throttle_axis, "VBCthr");
    EXPECT_FLOAT_EQ(p.r_calib, 0.25f);
    EXPECT_EQ(p.exp_t, 10);
    EXPECT_EQ(p.Pitch_axis, "Axis_1");
    EXPECT_EQ(p.pitch_max, 1.0f);
    EXPECT_EQ(p.rev_r, 1.0f);
}

TEST_F(DataDirTest, SaveWritesThirtyKeysInRecordOrder)
{
    sample().save();
    // The order is part of the file format: five axis names, then five values each of offset,
    // reverse, expo, upper end and lower end. The two groups of ends run pitch, elevator, aileron,
    // rudder, throttle, while the groups before them go pitch, rudder, aileron, elevator,
    // throttle.
    const std::vector<std::string> expectedKeys = {
        "Pitch_axis", "Rudder_axis", "Aileron_axis", "Elevator_axis", "Throttle_axis", "p_calib",  "r_calib", "a_calib",
        "e_calib",    "t_calib",     "rev_p",        "rev_r",         "rev_a",         "rev_e",    "rev_t",   "exp_p",
        "exp_r",      "exp_a",       "exp_e",        "exp_t",         "pitch_max",     "elev_max", "ail_max", "rud_max",
        "thr_max",    "pitch_min",   "elev_min",     "ail_min",       "rud_min",       "thr_min"};
    const std::vector<std::string> written = lines(dir.read(prefsFile));
    ASSERT_EQ(written.size(), expectedKeys.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i].substr(0, written[i].find('=')), expectedKeys[i]) << "line " << i + 1;
    EXPECT_EQ(written[0], "Pitch_axis=Axis_7");
    EXPECT_EQ(written[4], "Throttle_axis=VBCthr");
    EXPECT_EQ(written[15], "exp_p=-30");
    EXPECT_EQ(written[17], "exp_a=25");
    // The number is written short: 0.8f is about 0.800000012, yet 0.8 is enough to read back the
    // same float.
    EXPECT_EQ(written[20], "pitch_max=0.8");
    EXPECT_EQ(written[23], "rud_max=0.6");
}

// Floats are compared with ==, so the written text must carry enough digits to give the same value
// again, even for -0.02f, which has no exact binary form.
TEST_F(DataDirTest, SavedProfileReadsBackTheSame)
{
    const TransmitterProfile saved = sample();
    saved.save();
    const TransmitterProfile p = TransmitterProfile::loadForFlight();
    EXPECT_EQ(p.Pitch_axis, saved.Pitch_axis);
    EXPECT_EQ(p.Rudder_axis, saved.Rudder_axis);
    EXPECT_EQ(p.Aileron_axis, saved.Aileron_axis);
    EXPECT_EQ(p.Elevator_axis, saved.Elevator_axis);
    EXPECT_EQ(p.Throttle_axis, saved.Throttle_axis);
    EXPECT_EQ(p.p_calib, saved.p_calib);
    EXPECT_EQ(p.r_calib, saved.r_calib);
    EXPECT_EQ(p.a_calib, saved.a_calib);
    EXPECT_EQ(p.e_calib, saved.e_calib);
    EXPECT_EQ(p.t_calib, saved.t_calib);
    EXPECT_EQ(p.rev_p, saved.rev_p);
    EXPECT_EQ(p.rev_r, saved.rev_r);
    EXPECT_EQ(p.rev_a, saved.rev_a);
    EXPECT_EQ(p.rev_e, saved.rev_e);
    EXPECT_EQ(p.rev_t, saved.rev_t);
    EXPECT_EQ(p.exp_p, saved.exp_p);
    EXPECT_EQ(p.exp_r, saved.exp_r);
    EXPECT_EQ(p.exp_a, saved.exp_a);
    EXPECT_EQ(p.exp_e, saved.exp_e);
    EXPECT_EQ(p.exp_t, saved.exp_t);
    EXPECT_EQ(p.pitch_max, saved.pitch_max);
    EXPECT_EQ(p.elev_max, saved.elev_max);
    EXPECT_EQ(p.ail_max, saved.ail_max);
    EXPECT_EQ(p.rud_max, saved.rud_max);
    EXPECT_EQ(p.thr_max, saved.thr_max);
    EXPECT_EQ(p.pitch_min, saved.pitch_min);
    EXPECT_EQ(p.elev_min, saved.elev_min);
    EXPECT_EQ(p.ail_min, saved.ail_min);
    EXPECT_EQ(p.rud_min, saved.rud_min);
    EXPECT_EQ(p.thr_min, saved.thr_min);
}

TEST_F(DataDirTest, LoadTakesCallerFallbacksButOffsetsFallBackToZero)
{
    // Starts from a default-built profile, whose exp_r of 10 comes through below. The changed
    // expos and axis name are used, but p_calib is 0 in the result despite the 0.5 given here.
    TransmitterProfile fallbacks;
    fallbacks.exp_p = 0;
    fallbacks.exp_t = 0;
    fallbacks.p_calib = 0.5f;
    fallbacks.Rudder_axis = "Axis_9";
    const TransmitterProfile p = TransmitterProfile::load(fallbacks);
    EXPECT_EQ(p.exp_p, 0);
    EXPECT_EQ(p.exp_t, 0);
    EXPECT_EQ(p.exp_r, 10);
    EXPECT_EQ(p.Rudder_axis, "Axis_9");
    EXPECT_EQ(p.p_calib, 0.0f);
}

}  // namespace
