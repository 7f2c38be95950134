#pragma once
// The chosen helicopter: key "heliName" of the "Field" settings file, "Logo600" when missing.
// The name becomes a file name in the "Helis" folder, so only letters, digits, '_' and '-' are
// accepted, at most maxHeliNameLength of them (its files and their temporaries, up to 21
// characters longer, stay within a file name's 255 bytes); any other stored name is logged and
// replaced by "Logo600".
#include <cstddef>
#include <string>

inline constexpr const char* defaultHeliName = "Logo600";
inline constexpr std::size_t maxHeliNameLength = 64;  // characters

bool isValidHeliName(const std::string& name);
std::string readHeliName();
