/*
 * Checks how axis settings shape a raw value, how they are parsed from text and how they are
 * loaded from disk. The first tests work in memory: one feeds raw values through an AxisSetting,
 * the others hand text to InputSettings::parse and look at the resulting axes or the error string.
 * The file tests use a fixture with a directory to write into and a captured log, so a fallback to
 * the built-in axes can be told from a real load by the warning it leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/InputSettings.h"
#include "support/TestSupport.h"

using namespace engine;

TEST(AxisSetting, DeadZoneSensitivityAndInvertShapeTheProcessedValue)
{
    struct Case {
        float dead, sensitivity;
        bool invert;
        float raw, processed;
    };
    // With a dead zone of 0.1 a raw 0.55 becomes (0.55 - 0.1) / (1 - 0.1) = 0.5, which sensitivity
    // 2 makes 1.0 and invert makes -0.5.
    const Case cases[] = {
        {0.1f, 1.0f, false, 0.05f, 0.0f},   // inside the dead zone
        {0.1f, 1.0f, false, -0.1f, 0.0f},   // on its edge
        {0.1f, 1.0f, false, 0.55f, 0.5f},   // the rest of the travel is rescaled
        {0.1f, 1.0f, false, -1.0f, -1.0f},  // full travel still reaches 1
        {0.1f, 2.0f, false, 0.55f, 1.0f},   // sensitivity after the dead zone, no clamp
        {0.1f, 2.0f, false, -1.0f, -2.0f}, {0.1f, 1.0f, true, 0.55f, -0.5f},
        {0.0f, 1.0f, false, 0.3f, 0.3f},   {0.0f, 0.5f, false, 3.0f, 1.5f},  // wheel notches are not limited to 1
    };
    for (const Case& c : cases) {
        AxisSetting a;
        a.deadZone = c.dead;
        a.sensitivity = c.sensitivity;
        a.invert = c.invert;
        // Compared with a tolerance, as 0.1 and 0.55 have no exact float form.
        EXPECT_NEAR(a.process(c.raw), c.processed, 1e-6f) << "raw " << c.raw << " dead " << c.dead;
    }
}

TEST(InputSettings, FileOverridesBuiltInAxesAndAddsNewOnes)
{
    InputSettings s;
    std::string error;
    // The text mixes a comment, an empty line, a CRLF ending, leading blanks and a name with a
    // space. A carriage return left on the line would turn the last value into "1\r".
    ASSERT_TRUE(InputSettings::parse("# comment\n\n"
                                     "Axis_2 = joystick device=1 axis=5 dead=0.2 sensitivity=1.5 invert=1\r\n"
                                     "  My Axis = none\n",
                                     s, error))
        << error;
    const AxisSetting* a2 = s.find("Axis_2");
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->source, AxisSource::Joystick);
    EXPECT_EQ(a2->device, 1);
    EXPECT_EQ(a2->axis, 5);
    EXPECT_FLOAT_EQ(a2->deadZone, 0.2f);
    EXPECT_FLOAT_EQ(a2->sensitivity, 1.5f);
    EXPECT_TRUE(a2->invert);
    ASSERT_NE(s.find("My Axis"), nullptr);
    EXPECT_EQ(s.find("My Axis")->source, AxisSource::None);
    // Left out of the file: built in.
    ASSERT_NE(s.find("Axis_10"), nullptr);
    // Names count from one and indices from zero, so Axis_10 reads joystick axis 9.
    EXPECT_EQ(s.find("Axis_10")->axis, 9);
    ASSERT_NE(s.find("VBCthr"), nullptr);
    ASSERT_NE(s.find("Mouse ScrollWheel"), nullptr);
    EXPECT_EQ(s.find("Mouse ScrollWheel")->source, AxisSource::Wheel);
}

TEST(InputSettings, BadLinesAreReportedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Axis_1 joystick\n", "line 1: expected"},
        {"\n = joystick\n", "line 2: missing axis name"},
        {"Axis_1 =\n", "line 1: missing source"},
        {"Axis_1 = stick\n", "line 1: unknown source \"stick\""},
        {"Axis_1 = joystick speed=2\n", "line 1: unknown key \"speed\""},
        {"Axis_1 = joystick dead=0,5\n", "line 1: bad value \"0,5\" for dead"},
        {"Axis_1 = joystick dead=1\n", "line 1: bad value \"1\" for dead"},
        {"Axis_1 = joystick axis=-1\n", "line 1: bad value \"-1\" for axis"},
        {"Axis_1 = joystick invert=yes\n", "line 1: bad value \"yes\" for invert"},
        {"Axis_1 = joystick sensitivity\n", "line 1: expected key=value"},
        {"Mouse ScrollWheel = wheel axis=1\n", "line 1: \"axis\" applies to joystick axes only"},
        {"Axis_1 = none\n#\nAxis_1 = none\n", "line 3: axis \"Axis_1\" is defined twice"},
    };
    for (const Case& c : cases) {
        InputSettings s = InputSettings::builtIn();
        std::string error;
        EXPECT_FALSE(InputSettings::parse(c.text, s, error)) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of the message stays free to change.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got \"" << error << "\" for " << c.text;
    }
}

// Adds nothing to the base class, which supplies dir and log; it only gives these tests a suite
// name of their own.
class InputSettingsFile : public testsupport::DataDirTest {};

TEST_F(InputSettingsFile, MissingOrBadFileFallsBackWithOneWarning)
{
    InputSettings missing = InputSettings::load(dir.file("nothing.txt"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].type, LogType::Warning);
    EXPECT_NE(log.entries()[0].condition.find("nothing.txt"), std::string::npos);
    EXPECT_EQ(missing.axes().size(), InputSettings::builtIn().axes().size());

    log.clear();
    // The first line is valid and the second is not. Axis_1 staying at its built-in index 0
    // instead of 3 shows that the good line was dropped too.
    dir.write("bad.txt", "Axis_1 = joystick axis=3\nAxis_2 = joystick axis=x\n");
    InputSettings bad = InputSettings::load(dir.file("bad.txt"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.containsSubstring("line 2"));
    EXPECT_EQ(bad.find("Axis_1")->axis, 0);  // nothing of a bad file is used

    log.clear();
    dir.write("good.txt", "Axis_1 = joystick axis=3\n");
    // The loaded settings are a temporary that lives until the end of this statement, so the
    // result of find is read at once and not kept.
    EXPECT_EQ(InputSettings::load(dir.file("good.txt")).find("Axis_1")->axis, 3);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(InputSettingsFile, ShippedFileLiesNextToTheExecutableAndMatchesTheBuiltInAxes)
{
    std::string path = InputSettings::defaultPath();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    InputSettings shipped = InputSettings::loadDefault();
    // Without this check the comparison below would prove nothing: a failed load falls back to the
    // built-in axes, which match themselves.
    EXPECT_TRUE(log.entries().empty());
    InputSettings builtIn = InputSettings::builtIn();
    // Equal counts, with each built-in name found below, rule out extra axes in the shipped file.
    ASSERT_EQ(shipped.axes().size(), builtIn.axes().size());
    for (auto& b : builtIn.axes()) {
        const AxisSetting* s = shipped.find(b.name);
        ASSERT_NE(s, nullptr) << b.name;
        EXPECT_EQ(s->source, b.source) << b.name;
        EXPECT_EQ(s->device, b.device) << b.name;
        EXPECT_EQ(s->axis, b.axis) << b.name;
        EXPECT_FLOAT_EQ(s->deadZone, b.deadZone) << b.name;
        EXPECT_FLOAT_EQ(s->sensitivity, b.sensitivity) << b.name;
        EXPECT_EQ(s->invert, b.invert) << b.name;
    }
}

// Three states of the disk are tried in turn: neither file, only the shared one, then both.
// pathBeside is asked again after each write, so its answer has to follow the files present at
// that moment.
TEST_F(InputSettingsFile, InstalledProgramReadsTheFileFromItsSharedFolder)
{
    namespace fs = std::filesystem;
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    const std::string beside = (bin / InputSettings::fileName).string();
    const std::string installed = (dir.path() / "share" / "helisim" / InputSettings::fileName).string();

    EXPECT_EQ(InputSettings::pathBeside(bin), beside);  // neither: the warning names the usual place
    dir.write("share/helisim/input-settings.txt", "Axis_1 = joystick axis=3\n");
    EXPECT_EQ(InputSettings::pathBeside(bin), installed);
    dir.write("bin/input-settings.txt", "Axis_1 = joystick axis=4\n");
    EXPECT_EQ(InputSettings::pathBeside(bin), beside);  // a file beside the program comes first
}
