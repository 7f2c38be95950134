#pragma once
// The chosen helicopter: key "heliName" of the "Field" settings file, "Logo600" when missing.
// The name becomes a file name in the "Helis" folder, so only letters, digits, '_' and '-' are
// accepted; any other stored name is logged and replaced by "Logo600".
#include <string>

inline constexpr const char* defaultHeliName = "Logo600";

bool isValidHeliName(const std::string& name);
std::string readHeliName();
