#pragma once
// A telemetry table: named float columns written as ";"-terminated text lines to
// <data folder>/Logs/<fileName>.txt. saveLog stores the latest value of a name; writeCycle
// writes the header on its first call and then a row whenever the summed fixed steps exceed
// logTimeStep times the rows written so far. The file is emptied when the logger is made.
//
// File format: line 1 holds every name stored before the first writeCycle, each followed by ";";
// every further line holds the latest value of every name in the same order (names stored later
// are appended as columns but never reach the header), each followed by ";". Values are the
// current locale's number text (engine/NumberText.h). Lines end with "\n".
// Rows are kept in memory and written whole, one write for many rows: once `flushBytes` are
// waiting, once `flushInterval` of log time has passed since the last write, and when the table
// closes (close, or the end of the logger). So a killed process loses at most the last second
// of rows, and a write never ends inside a row. (Linux may still cut a write that SIGKILL
// interrupts at a 4096-byte page boundary of the file; an unbuffered row can be cut the same way.)
// File failures are reported to the engine log as warnings naming the file's path, and never
// thrown. A header or row write that keeps failing is reported once, when the failures begin;
// after a write of that kind succeeds again, a new failure is reported again. So a table whose
// file is gone or whose disk is full costs two warnings, not two a step.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class FileWriter;

class Logger {
public:
    Logger(const std::string& fileName, float setLogTime);  // setLogTime: least time between rows, s
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void saveLog(std::string_view valName, float value);
    // The whole-number part of a value for a whole-number column: truncated toward zero, and
    // unsigned when that is zero (a value between -1 and 0 is written "0", not "-0").
    static float wholeNumber(float value) { return std::trunc(value) + 0.0f; }
    void writeCycle();
    void flush();  // writes the rows still in memory
    void close();  // flush, then close the file
    bool hasOpenFile() const;
    const std::string& getAppPath() const { return pathApp; }

    static constexpr std::size_t flushBytes = 4096;  // rows waiting that start a write, bytes
    static constexpr float flushInterval = 1.0f;     // most log time between writes of rows, s

private:
    void warn(const std::string& message, const std::string& description) const;
    // Reports a failed write (no file, or `error`) as `what` + the table's name, unless its run
    // of failures is already reported.
    void reportWrite(const char* what, std::error_code error);

    std::string pathApp;
    std::string pathLogs;
    std::unique_ptr<FileWriter> file;
    std::string header;
    std::string line;        // the rows built and not yet written, whole lines
    float flushedAt = 0.0f;  // `timer` at the last write of rows
    bool firstLine = true;
    float timer = 0.0f;
    float logTimeStep = 0.0f;
    std::int32_t cycle = 0;
    std::string logFileName;
    std::vector<std::string> names;
    // The latest value of each name, by column; the column of each name.
    std::vector<float> row;
    std::map<std::string, std::size_t, std::less<>> columns;
    // Producers store their names in the same order every cycle: the column expected next.
    std::size_t nextColumn = 0;
    std::string path;               // the table's file
    std::set<std::string> failing;  // warnings of write kinds failing since their last report
};
