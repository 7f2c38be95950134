#include "engine/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/Trim.h"

namespace engine {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The C locale's white space, which the number readers skip.
constexpr std::string_view numberBlanks = " \t\n\v\f\r";

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i])
            return false;
    }
    return true;
}

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// With `strictGroups` a group separator stands only after a first group of one to three digits
// and between groups of exactly three ("1.234.567"); otherwise it may follow any digit.
std::optional<float> parseWith(std::string_view input, std::string_view decimal, std::string_view group,
                               bool strictGroups, std::string* error)
{
    std::string_view text = trimmed(input, numberBlanks);
    const std::string notANumber = "input string is not a number";
    if (text.empty()) {
        setError(error, "input string is empty");
        return std::nullopt;
    }

    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }
    std::string_view rest = text.substr(i);
    if (equalsNoCase(rest, "nan"))
        return std::numeric_limits<float>::quiet_NaN();
    if (equalsNoCase(rest, "infinity"))
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();

    std::string intDigits;
    std::string fracDigits;
    std::size_t groupDigits = 0;  // digits since the last group separator (or the start)
    bool grouped = false;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            intDigits += text[i++];
            ++groupDigits;
        } else if (!group.empty() && !intDigits.empty() && text.substr(i, group.size()) == group) {
            if (strictGroups && (grouped ? groupDigits != 3 : groupDigits > 3)) {
                setError(error, notANumber);
                return std::nullopt;
            }
            i += group.size();
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (strictGroups && grouped && groupDigits != 3) {
        setError(error, notANumber);
        return std::nullopt;
    }
    if (!decimal.empty() && text.substr(i, decimal.size()) == decimal) {
        i += decimal.size();
        while (i < text.size() && isDigit(text[i]))
            fracDigits += text[i++];
    }
    if (intDigits.empty() && fracDigits.empty()) {
        setError(error, notANumber);
        return std::nullopt;
    }

    long long exponent = 0;
    std::string expDigits;
    bool expNegative = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        while (i < text.size() && isDigit(text[i])) {
            expDigits += text[i];
            if (exponent < 1000000000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (expDigits.empty()) {
            setError(error, notANumber);
            return std::nullopt;
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (i != text.size()) {
        setError(error, notANumber);
        return std::nullopt;
    }

    std::string normal = intDigits.empty() ? "0" : intDigits;
    if (!fracDigits.empty())
        normal += "." + fracDigits;
    if (!expDigits.empty())
        normal += std::string("e") + (expNegative ? "-" : "") + expDigits;

    float value = 0.0f;
    auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal exponent of the first digit.
        std::string all = intDigits + fracDigits;
        auto first = all.find_first_not_of('0');
        if (first == std::string::npos) {
            value = 0.0f;
        } else {
            long long magnitude = static_cast<long long>(intDigits.size()) - static_cast<long long>(first) - 1 + exponent;
            value = magnitude > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        }
    } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
        setError(error, notANumber);
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

std::string NumberText::decimalSeparator()
{
    const char* dp = std::localeconv()->decimal_point;
    return dp && *dp ? dp : ".";
}

std::string NumberText::groupSeparator()
{
    const char* ts = std::localeconv()->thousands_sep;
    return ts ? ts : "";
}

std::string NumberText::format(float value)
{
    std::string text;
    append(text, value);
    return text;
}

void NumberText::append(std::string& out, float value)
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buffer[32];
    int n = std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    if (n > 0)
        out.append(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

std::string NumberText::formatInvariant(float value)
{
    std::string text = format(value);
    std::string decimal = decimalSeparator();
    if (decimal != ".") {
        auto at = text.find(decimal);
        if (at != std::string::npos)
            text.replace(at, decimal.size(), ".");
    }
    return text;
}

std::optional<float> NumberText::parseFloat(std::string_view text, std::string* error)
{
    return parseWith(text, decimalSeparator(), groupSeparator(), true, error);
}

std::optional<float> NumberText::parseInvariantFloat(std::string_view text, std::string* error)
{
    return parseWith(text, ".", ",", false, error);
}

std::optional<std::int32_t> NumberText::parseInt(std::string_view input, std::string* error)
{
    std::string_view text = trimmed(input, numberBlanks);
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        ++i;
    }
    if (i == text.size()) {
        setError(error, "input string is not a whole number");
        return std::nullopt;
    }
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            setError(error, "input string is not a whole number");
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
        if (value > limit) {
            setError(error, "value is outside the range of a 32-bit integer");
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<bool> NumberText::parseFlag(std::string_view text)
{
    text = trimmed(text, numberBlanks);
    if (equalsNoCase(text, "true"))
        return true;
    if (equalsNoCase(text, "false"))
        return false;
    return std::nullopt;
}

} // namespace engine
