#pragma once
// The headless runner's flight trace: CSV with a header line, one row per physics step, taken
// from app::sampleFlight after the step. Numbers use a decimal point whatever the locale.
// Columns: t (s), scene, x, y, z (m), heading, pitch, roll (deg), vx, vy, vz (m/s), rpm, rpm_set,
// thr (%), autorotation, Pitch, Rudder, Aileron, Elevator, Throttle, crash (1 while a main-rotor
// strike is pending).
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/TraceSample.h"

namespace headless {

struct TraceColumn {
    const char* name;
    std::function<void(std::string& out, const app::TraceSample& s)> write;
};

// The columns in order; add a column here to trace another value.
const std::vector<TraceColumn>& traceColumns();

// "t,scene,...\n"
std::string traceHeader();
// One CSV line for the sample, ending in "\n".
std::string traceRow(const app::TraceSample& sample);

class TraceFile {
public:
    // Creates (or empties) the file and writes the header; false with `error` set on failure.
    bool open(const std::string& path, std::string& error);
    // Writes a row; false once any write has failed (the rows after it are not written).
    bool write(const app::TraceSample& sample);
    bool isOpen() const { return out_.is_open(); }
    // Flushes and closes; false with `error` naming the file if that or any write failed.
    bool close(std::string& error);

private:
    void noteFailure();

    std::ofstream out_;
    std::string path_;
    std::string failure_;  // the first failure's description, "" while all went well
};

}  // namespace headless
