#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "logging/Logger.h"
#include "support/LocaleGuard.h"
#include "support/Table.h"
#include "support/TestSupport.h"

namespace {

class LoggerTest : public testsupport::DataDirTest {
protected:
    LoggerTest() { engine::Time::setFixedDeltaTime(0.02f); }
    ~LoggerTest() override { engine::Time::reset(); }

    std::vector<std::string> lines(const std::string& name) const
    {
        return testsupport::lines(dir.read("Logs/" + name + ".txt"));
    }
    testsupport::LocaleGuard c{"C"};
};

TEST_F(LoggerTest, EmptiesOldTableAndWritesHeaderAndRows)
{
    dir.write("Logs/MotorLogger.txt", "old;rows;\n");
    Logger logger("MotorLogger", 0.01f);
    EXPECT_TRUE(log.contains("MotorLogger logger start"));
    EXPECT_EQ(dir.read("Logs/MotorLogger.txt"), "");

    logger.saveLog("rpm_r", 2034.0f);
    logger.saveLog("e", 0.5f);
    logger.writeCycle();
    logger.saveLog("e", 0.25f);    // replaces the value, keeps the column
    logger.saveLog("late", 7.0f);  // a column in rows only
    logger.writeCycle();
    logger.writeCycle();  // the last values repeat
    logger.flush();
    EXPECT_EQ(dir.read("Logs/MotorLogger.txt"), "rpm_r;e;\n2034;0.5;\n2034;0.25;7;\n2034;0.25;7;\n");
}

TEST_F(LoggerTest, CycleBeforeAnyValueWritesEmptyLines)
{
    Logger logger("TrLogger", 0.01f);
    logger.writeCycle();
    logger.flush();
    EXPECT_EQ(dir.read("Logs/TrLogger.txt"), "\n\n");
}

TEST_F(LoggerTest, RowsPacedByLogStep)
{
    Logger logger("MotorLogger", 0.1f);
    logger.saveLog("rpm", 1.0f);
    std::vector<int> rowCalls;
    for (int call = 1; call <= 100; ++call) {
        std::size_t before = lines("MotorLogger").size();
        logger.writeCycle();
        logger.flush();
        std::size_t after = lines("MotorLogger").size();
        ASSERT_LE(after - before, call == 1 ? 2u : 1u);  // header with the first row, then at most one row
        if (after - before == (call == 1 ? 2u : 1u))
            rowCalls.push_back(call);
    }
    ASSERT_FALSE(rowCalls.empty());
    EXPECT_EQ(rowCalls.front(), 1);
    EXPECT_GE(rowCalls.size(), 19u);
    EXPECT_LE(rowCalls.size(), 21u);
    for (std::size_t i = 1; i < rowCalls.size(); ++i) {
        EXPECT_GE(rowCalls[i] - rowCalls[i - 1], 4);
        EXPECT_LE(rowCalls[i] - rowCalls[i - 1], 6);
    }
}

TEST_F(LoggerTest, StepLongerThanLogStepWritesEveryCall)
{
    Logger logger("heliLogger", 0.01f);
    logger.saveLog("time", 1.0f);
    for (int i = 0; i < 10; ++i)
        logger.writeCycle();
    logger.flush();
    EXPECT_EQ(lines("heliLogger").size(), 11u);
}

TEST_F(LoggerTest, WriteAfterCloseIsReported)
{
    Logger logger("powerLogger", 0.05f);
    logger.saveLog("Power_0", 1.0f);
    logger.writeCycle();
    logger.close();
    EXPECT_FALSE(logger.hasOpenFile());
    log.clear();
    logger.writeCycle();
    logger.writeCycle();
    logger.writeCycle();
    ASSERT_GE(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].condition, "can't write - powerLogger");
    EXPECT_EQ(log.entries()[0].type, engine::LogType::Warning);
    EXPECT_FALSE(log.entries()[1].condition.empty());
    EXPECT_EQ(lines("powerLogger").size(), 2u);
}

TEST_F(LoggerTest, UnopenableFileIsReportedAndProducerGoesOn)
{
    std::filesystem::create_directories(dir.path() / "Logs" / "heliLogger.txt" / "x");
    Logger logger("heliLogger", 0.01f);
    EXPECT_TRUE(log.contains("can't delete Logs"));
    EXPECT_TRUE(log.contains("can't create Logs"));
    EXPECT_FALSE(logger.hasOpenFile());
    logger.saveLog("a", 1.0f);
    logger.writeCycle();
    EXPECT_TRUE(log.contains("can't write header - heliLogger"));
    EXPECT_TRUE(log.contains("can't write - heliLogger"));
}

TEST_F(LoggerTest, ValuesInCurrentLocale)
{
    testsupport::LocaleGuard de(testsupport::decimalCommaLocale);
    if (!de.ok())
        GTEST_SKIP() << "locale " << testsupport::decimalCommaLocale << " is not installed (run scripts/setup.sh)";
    Logger logger("heliLogger", 0.01f);
    logger.saveLog("Pitch", 0.7f);
    logger.saveLog("tiny", 0.00005f);
    logger.writeCycle();
    logger.close();
    EXPECT_EQ(lines("heliLogger").at(1), "0,7;5E-05;");
}

// Rows wait in memory and reach the file whole, a write at a time: once 4 KiB are waiting or a
// second of log time has passed, and the rest when the logger ends.
TEST_F(LoggerTest, RowsReachTheFileWholeInFewWrites)
{
    struct Case {
        int columns;
        float logStep;  // s; the fixed step is 0.02 s
        int leastRowsPerWrite;
        int mostRowsWaiting;  // rows made and not yet in the file, at any moment
    };
    // 1 column: a second of rows (50, 51 with the float sum's rounding) is far below 4 KiB;
    // 40 columns of about 10 bytes: 4 KiB is 11 rows, long before a second; rows 2.5 s apart
    // go out one by one (the first waits for the second).
    const Case cases[] = {{1, 0.01f, 49, 51}, {40, 0.01f, 10, 10}, {1, 2.5f, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, log step " + std::to_string(c.logStep));
        constexpr int calls = 500;
        std::vector<int> rowsOnDisk(calls + 1);
        std::string beforeEnd;
        int writes = 0;
        {
            Logger logger("MotorLogger", c.logStep);
            for (int i = 0; i < c.columns; ++i)
                logger.saveLog("c" + std::to_string(i), -1234.567f);
            logger.writeCycle();
            std::string written = dir.read("Logs/MotorLogger.txt");
            for (int call = 1; call <= calls; ++call) {
                logger.saveLog("c0", static_cast<float>(call));
                logger.writeCycle();
                const std::string now = dir.read("Logs/MotorLogger.txt");
                ASSERT_EQ(now.back(), '\n') << "a row in part after call " << call;
                writes += now != written;
                written = now;
                rowsOnDisk[call] = static_cast<int>(lines("MotorLogger").size()) - 1;
            }
            beforeEnd = written;
        }
        // The whole table once the logger has ended; the first column tells each row's call.
        const std::vector<std::string> all = lines("MotorLogger");
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(dir.read("Logs/MotorLogger.txt").substr(0, beforeEnd.size()), beforeEnd);
        std::vector<int> rowCalls;
        for (std::size_t i = 1; i < all.size(); ++i)
            rowCalls.push_back(std::max(0, std::stoi(all[i])));
        EXPECT_GE(rowCalls.back(), calls - 1) << "the last rows come when the logger ends";
        for (int call = 1; call <= calls; ++call) {
            const auto made = std::upper_bound(rowCalls.begin(), rowCalls.end(), call) - rowCalls.begin();
            ASSERT_LE(made - rowsOnDisk[call], c.mostRowsWaiting) << "after call " << call;
        }
        EXPECT_LE(writes, (rowsOnDisk[calls] + c.leastRowsPerWrite - 1) / c.leastRowsPerWrite);
    }
}

}  // namespace
