#pragma once
// The settings file "Physics": which flight model the flight scene flies.
//   model=classic | scale   (FlightModels.h names the models this program has)
// No file means classic; nothing is read or logged then.
#include <string>

#include "flight/FlightModels.h"

struct PhysicsSettings {
    std::string model = classicModelName;

    // The file's settings (the name in any case, blanks around it dropped); a name this program
    // does not fly is logged and classic is flown.
    static constexpr const char* fileName = "Physics";  // directly in the settings directory

    static PhysicsSettings load();
    void save() const;
};
