#pragma once
// A telemetry table: named float columns written as ";"-terminated text lines to
// <data folder>/Logs/<fileName>.txt. saveLog stores the latest value of a name; writeCycle
// writes the header on its first call and then a row whenever the summed fixed steps exceed
// logTimeStep times the rows written so far. The file is emptied when the logger is made.
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Logger {
public:
    Logger(const std::string& fileName, float setLogTime);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void saveLog(const std::string& valName, float value);
    void writeCycle();
    void close();
    bool hasOpenFile() const;
    const std::string& getAppPath() const { return pathApp; }

private:
    std::string pathApp;
    std::string pathLogs;
    std::unique_ptr<std::ofstream> file;
    std::string header;
    std::string line;
    bool firstLine = true;
    float timer = 0.0f;
    float logTimeStep = 0.0f;
    std::int32_t cycle = 0;
    std::string logFileName;
    std::vector<std::string> names;
    std::map<std::string, float> row;
};
