// The runner's --telemetry switch holds for every flight scene it builds, reloads included.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

int runHeadless(const std::string& args, std::string& output)
{
    testsupport::CommandResult r = testsupport::runCommand(std::string("'") + HELISIM_HEADLESS + "' " + args + " 2>&1");
    output += r.output;
    return r.code;
}

class TelemetrySwitch : public testsupport::DataDirTest {};

TEST_F(TelemetrySwitch, OffLeavesTheTablesEmptyAcrossAReloadOnWritesThem)
{
    // The R key reloads the flight scene halfway.
    dir.write("reset.txt", "0.5 key r down\n0.6 key r up\n");
    for (const char* state : {"off", "on"}) {
        std::string output;
        ASSERT_EQ(
            runHeadless(std::string("--scene Field --seconds 1.5 --script reset.txt --telemetry ") + state, output), 0)
            << output;
        const bool on = std::string(state) == "on";
        for (const char* table : {"Logs/heliLogger.txt", "Logs/powerLogger.txt", "Logs/MotorLogger.txt"}) {
            ASSERT_TRUE(dir.exists(table)) << table;  // made at scene start either way
            EXPECT_EQ(dir.read(table).empty(), !on) << state << " " << table;
        }
    }
}

TEST_F(TelemetrySwitch, AnythingButOnOrOffIsRefused)
{
    std::string output;
    EXPECT_EQ(runHeadless("--scene Field --telemetry maybe", output), 2);
    EXPECT_NE(output.find("bad telemetry switch \"maybe\""), std::string::npos) << output;
}

}  // namespace
