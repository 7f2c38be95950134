#include "flight/HeliProfile.h"

#include <cmath>

#include "engine/Log.h"
#include "storage/LoadPrefs.h"
#include "storage/SavePrefs.h"

namespace {
using D = Settings_of_helis::Logo600;
using P = HeliProfile;
} // namespace

const std::array<HeliProfile::Key, HeliProfile::keyCount>& HeliProfile::keys()
{
    static const std::array<Key, keyCount> table = {{
        {"mblade_length", &P::mblade_length, D::mblade_length},
        {"mblade_width", &P::mblade_width, D::mblade_width},
        {"tblade_length", &P::tblade_length, D::tblade_length},
        {"tblade_width", &P::tblade_width, D::tblade_width},
        {"Ic", &P::Ic, D::Ic},
        {"mass", &P::mass, D::mass},
        {"Power_m", &P::Power_m, D::Power_m},
        {"lift_factor", &P::lift_factor, D::lift_factor},
        {"Flip_rate_deg", &P::Flip_rate_deg, D::Flip_rate_deg},
        {"Roll_rate_deg", &P::Roll_rate_deg, D::Roll_rate_deg},
        {"Piro_rate_deg", &P::Piro_rate_deg, D::Piro_rate_deg},
        {"Power_0_factor", &P::Power_0_factor, D::Power_0_factor},
        {"Power_cyclic_factor", &P::Power_cyclic_factor, D::Power_cyclic_factor},
        {"Power_pitch_factor", &P::Power_pitch_factor, D::Power_pitch_factor},
        {"Power_tail_factor", &P::Power_tail_factor, D::Power_tail_factor},
        {"Power_oversp_factor", &P::Power_oversp_factor, D::Power_oversp_factor},
        {"Coef_drag_front", &P::Coef_drag_front, D::Coef_drag_front},
        {"Coef_drag_side", &P::Coef_drag_side, D::Coef_drag_side},
        {"Coef_drag_bottom", &P::Coef_drag_bottom, D::Coef_drag_bottom},
        {"Coef_onc_stream", &P::Coef_onc_stream, D::Coef_onc_stream},
        {"thr_norm", &P::thr_norm, D::thr_norm},
        {"thr_idle1", &P::thr_idle1, D::thr_idle1},
        {"thr_idle2", &P::thr_idle2, D::thr_idle2},
        {"rpm_max", &P::rpm_max, D::rpm_max},
        {"rpm_norm", &P::rpm_norm, D::rpm_norm},
        {"rpm_idle1", &P::rpm_idle1, D::rpm_idle1},
        {"rpm_idle2", &P::rpm_idle2, D::rpm_idle2},
        {"motor_vol", &P::motor_vol, D::motor_vol},
        {"pitch_vol", &P::pitch_vol, D::pitch_vol},
        {"cyclic_vol", &P::cyclic_vol, D::cyclic_vol},
        {"tail_vol", &P::tail_vol, D::tail_vol},
    }};
    return table;
}

HeliProfile HeliProfile::load(const std::string& heliName)
{
    HeliProfile profile;
    LoadPrefs prefs(heliName, folder);
    engine::Log::message("Loading Heli - " + heliName);
    for (const Key& key : keys()) {
        float value = prefs.loadFloat(key.name, key.defaultValue);
        if (!std::isfinite(value)) {
            engine::Log::warning(std::string(key.name) + " of " + heliName + " is not a finite number; using the default");
            value = key.defaultValue;
        }
        profile.*key.field = value;
    }
    if (profile.Ic == 0.0f)
        profile.Ic = zeroIcReplacement;
    prefs.close();
    return profile;
}

void HeliProfile::save(const std::string& heliName, std::optional<float> cameraZoom) const
{
    SavePrefs prefs(heliName, folder);
    for (const Key& key : keys())
        prefs.save(key.name, this->*key.field);
    if (cameraZoom)
        prefs.save("camera_zoom", *cameraZoom);
    prefs.close();
}
