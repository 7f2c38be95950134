#pragma once
// Blanks off both ends of a piece of text, for the readers of settings, numbers and scripts.
#include <string_view>

namespace engine {

// The blanks of a line of a settings file or script.
inline constexpr std::string_view lineBlanks = " \t\r\n";

// `text` without the characters of `blanks` at its start and end.
inline std::string_view trimmed(std::string_view text, std::string_view blanks = lineBlanks)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace engine
