/*
 * Fetches the stored helicopter name through LoadPrefs and checks it, so callers get either a
 * valid name or the default.
 */
#include "storage/HeliName.h"

#include "engine/Log.h"
#include "storage/LoadPrefs.h"

bool isValidHeliName(const std::string& name)
{
    if (name.empty() || name.size() > maxHeliNameLength)
        return false;
    for (char c : name) {
        // Plain ASCII ranges keep the test independent of the locale and reject path characters
        // such as '/' and '.'.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string readHeliName()
{
    LoadPrefs prefs("Field");
    std::string name = readHeliName(prefs);
    prefs.close();
    return name;
}

std::string readHeliName(LoadPrefs& field)
{
    // A missing key yields the default, which passes the check, so only a bad stored name is
    // warned about.
    std::string name = field.loadString("heliName", defaultHeliName);
    if (!isValidHeliName(name)) {
        engine::Log::warning("heliName - \"" + name +
                             "\" is not a valid helicopter name (letters, digits, '_' and '-' only, at most " +
                             std::to_string(maxHeliNameLength) + "); using " + defaultHeliName);
        return defaultHeliName;
    }
    return name;
}
