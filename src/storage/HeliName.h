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

class LoadPrefs;

bool isValidHeliName(const std::string& name);
// Opens "Field" for the name alone.
std::string readHeliName();
// The name from an open "Field" reader (for readers that take other keys from it too).
std::string readHeliName(LoadPrefs& field);
