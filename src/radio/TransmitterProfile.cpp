#include "radio/TransmitterProfile.h"

#include <optional>

#include "storage/LoadPrefs.h"
#include "storage/SavePrefs.h"

namespace {
const char* const fileName = "userPrefs";
}

TransmitterProfile TransmitterProfile::load(const TransmitterProfile& fallbacks, bool* axisNamesStored)
{
    TransmitterProfile p;
    LoadPrefs prefs(fileName);

    bool stored = false;
    auto axisName = [&](const char* key, const std::string& fallback) {
        std::optional<std::string> name = prefs.loadString(key);
        stored = stored || name.has_value();
        return name.value_or(fallback);
    };
    p.Pitch_axis = axisName("Pitch_axis", fallbacks.Pitch_axis);
    p.Rudder_axis = axisName("Rudder_axis", fallbacks.Rudder_axis);
    p.Aileron_axis = axisName("Aileron_axis", fallbacks.Aileron_axis);
    p.Elevator_axis = axisName("Elevator_axis", fallbacks.Elevator_axis);
    p.Throttle_axis = axisName("Throttle_axis", fallbacks.Throttle_axis);
    if (axisNamesStored)
        *axisNamesStored = stored;

    p.p_calib = prefs.loadFloat("p_calib");
    p.r_calib = prefs.loadFloat("r_calib");
    p.a_calib = prefs.loadFloat("a_calib");
    p.e_calib = prefs.loadFloat("e_calib");
    p.t_calib = prefs.loadFloat("t_calib");

    p.rev_p = prefs.loadFloat("rev_p", fallbacks.rev_p);
    p.rev_r = prefs.loadFloat("rev_r", fallbacks.rev_r);
    p.rev_a = prefs.loadFloat("rev_a", fallbacks.rev_a);
    p.rev_e = prefs.loadFloat("rev_e", fallbacks.rev_e);
    p.rev_t = prefs.loadFloat("rev_t", fallbacks.rev_t);

    p.exp_p = prefs.loadInt("exp_p", fallbacks.exp_p);
    p.exp_r = prefs.loadInt("exp_r", fallbacks.exp_r);
    p.exp_a = prefs.loadInt("exp_a", fallbacks.exp_a);
    p.exp_e = prefs.loadInt("exp_e", fallbacks.exp_e);
    p.exp_t = prefs.loadInt("exp_t", fallbacks.exp_t);

    p.pitch_max = prefs.loadFloat("pitch_max", fallbacks.pitch_max);
    p.elev_max = prefs.loadFloat("elev_max", fallbacks.elev_max);
    p.ail_max = prefs.loadFloat("ail_max", fallbacks.ail_max);
    p.rud_max = prefs.loadFloat("rud_max", fallbacks.rud_max);
    p.thr_max = prefs.loadFloat("thr_max", fallbacks.thr_max);

    p.pitch_min = prefs.loadFloat("pitch_min", fallbacks.pitch_min);
    p.elev_min = prefs.loadFloat("elev_min", fallbacks.elev_min);
    p.ail_min = prefs.loadFloat("ail_min", fallbacks.ail_min);
    p.rud_min = prefs.loadFloat("rud_min", fallbacks.rud_min);
    p.thr_min = prefs.loadFloat("thr_min", fallbacks.thr_min);

    prefs.close();
    return p;
}

TransmitterProfile TransmitterProfile::loadForFlight() { return load(TransmitterProfile{}); }

namespace {
// Game-controller axes as the input settings number them: left x, left y, right x, right y.
const char* const gamepadAxes[] = {"Axis_1", "Axis_2", "Axis_3", "Axis_4"};
}  // namespace

void TransmitterProfile::applyGamepadLayout()
{
    Pitch_axis = gamepadAxes[1];
    Rudder_axis = gamepadAxes[0];
    Aileron_axis = gamepadAxes[2];
    Elevator_axis = gamepadAxes[3];
    Throttle_axis = gamepadAxes[1];
    rev_p = 1.0f;
    rev_r = 1.0f;
    rev_a = 1.0f;
    rev_e = 1.0f;
    rev_t = 1.0f;
}

bool TransmitterProfile::hasGamepadLayout() const
{
    TransmitterProfile g;
    g.applyGamepadLayout();
    return Pitch_axis == g.Pitch_axis && Rudder_axis == g.Rudder_axis && Aileron_axis == g.Aileron_axis &&
           Elevator_axis == g.Elevator_axis && Throttle_axis == g.Throttle_axis && rev_p == g.rev_p &&
           rev_r == g.rev_r && rev_a == g.rev_a && rev_e == g.rev_e && rev_t == g.rev_t;
}

void TransmitterProfile::applyDeviceLayout(bool gameController, const TransmitterProfile& plain)
{
    if (gameController) {
        applyGamepadLayout();
        return;
    }
    Pitch_axis = plain.Pitch_axis;
    Rudder_axis = plain.Rudder_axis;
    Aileron_axis = plain.Aileron_axis;
    Elevator_axis = plain.Elevator_axis;
    Throttle_axis = plain.Throttle_axis;
    rev_p = plain.rev_p;
    rev_r = plain.rev_r;
    rev_a = plain.rev_a;
    rev_e = plain.rev_e;
    rev_t = plain.rev_t;
}

void TransmitterProfile::save() const
{
    SavePrefs prefs(fileName);

    prefs.save("Pitch_axis", Pitch_axis);
    prefs.save("Rudder_axis", Rudder_axis);
    prefs.save("Aileron_axis", Aileron_axis);
    prefs.save("Elevator_axis", Elevator_axis);
    prefs.save("Throttle_axis", Throttle_axis);

    prefs.save("p_calib", p_calib);
    prefs.save("r_calib", r_calib);
    prefs.save("a_calib", a_calib);
    prefs.save("e_calib", e_calib);
    prefs.save("t_calib", t_calib);

    prefs.save("rev_p", rev_p);
    prefs.save("rev_r", rev_r);
    prefs.save("rev_a", rev_a);
    prefs.save("rev_e", rev_e);
    prefs.save("rev_t", rev_t);

    prefs.save("exp_p", static_cast<float>(exp_p));
    prefs.save("exp_r", static_cast<float>(exp_r));
    prefs.save("exp_a", static_cast<float>(exp_a));
    prefs.save("exp_e", static_cast<float>(exp_e));
    prefs.save("exp_t", static_cast<float>(exp_t));

    prefs.save("pitch_max", pitch_max);
    prefs.save("elev_max", elev_max);
    prefs.save("ail_max", ail_max);
    prefs.save("rud_max", rud_max);
    prefs.save("thr_max", thr_max);

    prefs.save("pitch_min", pitch_min);
    prefs.save("elev_min", elev_min);
    prefs.save("ail_min", ail_min);
    prefs.save("rud_min", rud_min);
    prefs.save("thr_min", thr_min);

    prefs.close();
}
