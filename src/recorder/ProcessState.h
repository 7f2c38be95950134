#pragma once
// The process-wide values a flight starts from (rotor speed, governor and gyro state, strike
// and leaving flags, throttle, advert counter), taken from and put back into the running
// program. A replay puts the recorded ones in place before its first step and the program's
// own ones back afterwards.
#include <cstdint>
#include <map>
#include <string>

namespace recorder {

// The gyro's gains as its gains file holds them (kP_rud 1000 times the gain used).
struct GyroGains {
    float kI_rud = 0, kP_rud = 0, kI_cyclic = 0, kP_elev = 0, kP_ail = 0;
    static GyroGains current();
};

struct ProcessState {
    // Every value by name, as the header stores it; floats, integers and flags alike.
    std::map<std::string, double> values;

    static ProcessState capture();
    void apply() const;
    // The names, for the header's reader: a value the header lacks keeps the program's own.
    static bool known(const std::string& name);
};

}  // namespace recorder
