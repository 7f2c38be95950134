#pragma once
// Switches the process's C locale for one test and restores the previous one afterwards.
#include <clocale>
#include <string>

namespace testsupport {

class LocaleGuard {
public:
    explicit LocaleGuard(const char* name)
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previous_ = current ? current : "C";
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, previous_.c_str()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

// A decimal-comma locale (made by scripts/setup.sh).
inline constexpr const char* decimalCommaLocale = "de_DE.UTF-8";

}  // namespace testsupport
