// The example flights of tests/flights, flown by the headless runner and read from its trace.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "support/Table.h"
#include "support/TestSupport.h"

namespace {

using Row = testsupport::TableRow;

std::vector<Row> fly(const std::string& script, double seconds)
{
    std::string command = std::string("'") + HELISIM_HEADLESS + "' --scene Field --seconds " + std::to_string(seconds) +
                          " --script '" + HELISIM_SOURCE_DIR + "/tests/flights/" + script + "' --trace trace.csv";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in("trace.csv");
    std::stringstream text;
    text << in.rdbuf();
    return testsupport::tableRows(text.str(), ',');
}

double num(const Row& row, const std::string& name) { return std::stod(row.at(name)); }

// The first row at or after flight time t (the trace of the first flight only).
const Row& at(const std::vector<Row>& rows, double t)
{
    for (const Row& r : rows)
        if (num(r, "t") >= t - 1e-4)
            return r;
    return rows.back();
}

class FlightScripts : public testsupport::DataDirTest {};

TEST_F(FlightScripts, HoverLiftsOffAfterTheSpoolUp)
{
    auto rows = fly("hover.txt", 12);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(num(at(rows, 7.9), "y"), 1.0, 0.02) << "on the ground while the rotor spools up";
    EXPECT_NEAR(num(at(rows, 7.9), "rpm"), 2000.0, 30.0);
    EXPECT_GT(num(at(rows, 11.5), "y"), 3.0) << "in the air with enough collective";
    for (const Row& r : rows)
        EXPECT_EQ(r.at("crash"), "0");
}

TEST_F(FlightScripts, ThrottleCutGivesAutorotation)
{
    auto rows = fly("autorotation.txt", 13);
    const Row& cut = at(rows, 12.5);
    EXPECT_EQ(num(cut, "autorotation"), 0.0);
    EXPECT_EQ(num(cut, "thr"), 0.0);
    EXPECT_GT(num(cut, "rpm"), 1000.0) << "the rotor keeps turning";
    EXPECT_LT(num(cut, "rpm"), num(at(rows, 10.9), "rpm"));
}

TEST_F(FlightScripts, RollingOverStrikesTheRotorAndRestarts)
{
    auto rows = fly("rollover.txt", 16);
    size_t strike = 0;
    for (size_t i = 0; i < rows.size() && !strike; ++i)
        if (rows[i].at("crash") == "1")
            strike = i;
    ASSERT_GT(strike, 0u) << "no rotor strike";
    EXPECT_GT(std::abs(num(rows[strike], "roll")), 30.0);
    // After the 2 s of handling the scene is built anew: the flight time starts again.
    bool restarted = false;
    for (size_t i = strike + 1; i < rows.size(); ++i)
        if (num(rows[i], "t") < num(rows[i - 1], "t"))
            restarted = true;
    EXPECT_TRUE(restarted);
}

} // namespace
