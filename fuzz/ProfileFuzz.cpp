// The helicopter profile and gyro-gains records on arbitrary file bytes, in a decimal point and
// a decimal comma locale: every value read is finite, Ic is never 0, and what the writers write
// back reads back to the same values.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "flight/GyroGainsFile.h"
#include "flight/HeliProfile.h"

namespace {

const std::string heliName = "Logo600";

// Loads, saves under the same name and loads again. The finite check comes first, because
// closeAfterRoundTrip would let a NaN that stays NaN pass.
void checkProfile()
{
    HeliProfile first = HeliProfile::load(heliName);
    for (const HeliProfile::Key& key : HeliProfile::keys())
        fuzz::check(std::isfinite(first.*key.field), std::string("profile value not finite: ") + key.name);
    fuzz::check(first.Ic != 0.0f, "Ic reads as 0");

    first.save(heliName, 25.0f);
    HeliProfile second = HeliProfile::load(heliName);
    for (const HeliProfile::Key& key : HeliProfile::keys())
        fuzz::check(fuzz::closeAfterRoundTrip(first.*key.field, second.*key.field),
                    std::string("profile value changed by a save: ") + key.name);
}

// Both loads get the same fallbacks, so a difference between them can only come from what was
// saved and read back.
void checkGains(const GyroGainsFile& fallbacks)
{
    GyroGainsFile first = GyroGainsFile::load(heliName, fallbacks);
    // Pointers to members let one list of gains serve both the finite check and the comparison; a
    // gain missing from the list goes unchecked.
    const float GyroGainsFile::*fields[] = {&GyroGainsFile::kI_rud, &GyroGainsFile::kP_rud, &GyroGainsFile::kI_cyclic,
                                            &GyroGainsFile::kP_elev, &GyroGainsFile::kP_ail};
    for (auto field : fields)
        fuzz::check(std::isfinite(first.*field), "gain not finite");
    first.save(heliName);
    GyroGainsFile second = GyroGainsFile::load(heliName, fallbacks);
    for (auto field : fields)
        fuzz::check(fuzz::closeAfterRoundTrip(first.*field, second.*field), "gain changed by a save");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DataFolder folder;
    for (const char* locale : fuzz::locales) {
        if (!fuzz::useLocale(locale))
            continue;
        // Written anew for each locale, because the save in checkProfile has gone to the same
        // profile by then.
        fuzz::writeFile("settings/Helis/" + heliName + ".txt", data, size);
        checkProfile();
        fuzz::writeFile("settings/Helis/" + GyroGainsFile::fileName(heliName) + ".txt", data, size);
        checkGains(GyroGainsFile::gyroFallbacks());
        // The first checkGains has saved its own values, so the input bytes are put back before
        // the editor's fallbacks are tried.
        fuzz::writeFile("settings/Helis/" + GyroGainsFile::fileName(heliName) + ".txt", data, size);
        checkGains(GyroGainsFile::editorFallbacks());
    }
    fuzz::useLocale("C");
    return 0;
}
