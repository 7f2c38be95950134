#pragma once
// The flybarless gyro's gains of one helicopter: settings file settings/Helis/<heliName>_FBL.txt
// (format in storage/LoadPrefs.h) with the lines kI_rud, kP_rud, kI_cyclic, kP_elev, kP_ail in
// this order. kP_rud is stored 1000 times larger than the gain the gyro uses. Missing files, keys,
// unconvertible and non-finite values take the fallbacks the caller passes: the gyro and the
// settings editor use different ones.
#include <string>

struct GyroGainsFile {
    float kI_rud = 0.0f;     // tail loop integral gain
    float kP_rud = 0.0f;     // tail loop proportional gain x 1000
    float kI_cyclic = 0.0f;  // integral gain of the elevator and aileron loops
    float kP_elev = 0.0f;    // elevator loop proportional gain
    float kP_ail = 0.0f;     // aileron loop proportional gain

    static GyroGainsFile gyroFallbacks();    // 60, 80, 0.25, 0.3, 0.15 (Settings_of_helis::Logo600)
    static GyroGainsFile editorFallbacks();  // 60, 80, 2.2, 0.25, 0.13

    static constexpr const char* folder = "Helis";
    static std::string fileName(const std::string& heliName) { return heliName + "_FBL"; }

    static GyroGainsFile load(const std::string& heliName, const GyroGainsFile& fallbacks);
    // Rewrites the whole file.
    void save(const std::string& heliName) const;
};
