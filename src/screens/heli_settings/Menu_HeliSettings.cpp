/*
 * Loads one helicopter's profile and gyro gains, shows them in text boxes and saves the edited
 * values. A table of Box entries ties each input field to its parameter, number format and scale,
 * so showing and reading are loops over that table. start() loads the values and fills the boxes;
 * after that update() reads the boxes back into the parameters, and Save() writes the parameters,
 * not the texts. Code that changes a parameter must therefore refresh its box through
 * changeBoxesValues(), or the next update() brings the old text's value back.
 */
#include "screens/heli_settings/Menu_HeliSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/ui/InputField.h"
#include "flight/GyroGainsFile.h"
#include "screens/ScrollviewLayout.h"
#include "storage/HeliName.h"

// These two gains are static and so outlive the screen object, unlike the other three, which are
// ordinary members.
float Menu_HeliSettings::kP_elev = 0.25f;
float Menu_HeliSettings::kP_ail = 0.13f;

namespace {

using engine::ui::InputField;
using M = Menu_HeliSettings;

enum class BoxKind { Integer, Decimal };

// One parameter box: how it reads, what it shows and which parameter it fills.
struct Box {
    InputField* M::*field;
    BoxKind kind;
    // A function and not a member pointer, because the parameters live in three places: the
    // HeliProfile base, the editor itself and static members.
    float& (*value)(M&);
    float shownScale = 1.0f;                // the box shows the parameter times this
    std::optional<float> zeroBecomes = {};  // a box value of exactly 0 stores this instead
};

// Taking the member as a template argument gives each parameter its own plain function, whose
// address fits Box::value.
template <float HeliProfile::*F>
float& profileValue(M& m)
{
    return m.*F;
}
template <float M::*F>
float& editorValue(M& m)
{
    return m.*F;
}
// The static gains need no object; the unused argument only keeps the signature that Box::value
// expects.
float& kpElevValue(M&) { return M::kP_elev; }
float& kpAilValue(M&) { return M::kP_ail; }

using P = HeliProfile;
constexpr BoxKind I = BoxKind::Integer;
constexpr BoxKind D = BoxKind::Decimal;

const Box mblade_length_box{&M::mblade_length_f, I, &profileValue<&P::mblade_length>};
const Box mblade_width_box{&M::mblade_width_f, I, &profileValue<&P::mblade_width>};
const Box tblade_length_box{&M::tblade_length_f, I, &profileValue<&P::tblade_length>};
const Box tblade_width_box{&M::tblade_width_f, I, &profileValue<&P::tblade_width>};
const Box Ic_box{&M::Ic_f, D, &profileValue<&P::Ic>, 1.0f, HeliProfile::zeroIcReplacement};
// A mass typed as 0 is stored as 4, so the parameter does not become zero, not even while "0.5" is
// being typed.
const Box mass_box{&M::mass_f, D, &profileValue<&P::mass>, 1.0f, 4.0f};
const Box Power_m_box{&M::Power_m_f, I, &profileValue<&P::Power_m>};
const Box lift_factor_box{&M::lift_factor_f, D, &profileValue<&P::lift_factor>};
const Box Flip_rate_deg_box{&M::Flip_rate_deg_f, I, &profileValue<&P::Flip_rate_deg>};
const Box Roll_rate_deg_box{&M::Roll_rate_deg_f, I, &profileValue<&P::Roll_rate_deg>};
const Box Piro_rate_deg_box{&M::Piro_rate_deg_f, I, &profileValue<&P::Piro_rate_deg>};
const Box Power_0_factor_box{&M::Power_0_factor_f, D, &profileValue<&P::Power_0_factor>};
const Box Power_cyclic_factor_box{&M::Power_cyclic_factor_f, D, &profileValue<&P::Power_cyclic_factor>};
const Box Power_pitch_factor_box{&M::Power_pitch_factor_f, D, &profileValue<&P::Power_pitch_factor>};
const Box Power_tail_factor_box{&M::Power_tail_factor_f, D, &profileValue<&P::Power_tail_factor>};
const Box Power_oversp_factor_box{&M::Power_oversp_factor_f, D, &profileValue<&P::Power_oversp_factor>};
const Box Coef_drag_front_box{&M::Coef_drag_front_f, D, &profileValue<&P::Coef_drag_front>};
const Box Coef_drag_side_box{&M::Coef_drag_side_f, D, &profileValue<&P::Coef_drag_side>};
const Box Coef_drag_bottom_box{&M::Coef_drag_bottom_f, D, &profileValue<&P::Coef_drag_bottom>};
const Box Coef_onc_stream_box{&M::Coef_onc_stream_f, D, &profileValue<&P::Coef_onc_stream>};
const Box thr_norm_box{&M::thr_norm_f, D, &profileValue<&P::thr_norm>};
const Box thr_idle1_box{&M::thr_idle1_f, D, &profileValue<&P::thr_idle1>};
const Box thr_idle2_box{&M::thr_idle2_f, D, &profileValue<&P::thr_idle2>};
const Box rpm_max_box{&M::rpm_max_f, D, &profileValue<&P::rpm_max>};
const Box rpm_norm_box{&M::rpm_norm_f, D, &profileValue<&P::rpm_norm>};
const Box rpm_idle1_box{&M::rpm_idle1_f, D, &profileValue<&P::rpm_idle1>};
const Box rpm_idle2_box{&M::rpm_idle2_f, D, &profileValue<&P::rpm_idle2>};
const Box motor_vol_box{&M::motor_vol_f, D, &profileValue<&P::motor_vol>};
const Box pitch_vol_box{&M::pitch_vol_f, D, &profileValue<&P::pitch_vol>};
const Box cyclic_vol_box{&M::cyclic_vol_f, D, &profileValue<&P::cyclic_vol>};
const Box tail_vol_box{&M::tail_vol_f, D, &profileValue<&P::tail_vol>};
// Shown at ten times its value: 0.5 appears as 5, and reading 5 divides by 10 to store 0.5 again.
const Box kI_cyclic_box{&M::kI_cyclic_f, D, &editorValue<&M::kI_cyclic>, 10.0f};
const Box kI_rud_box{&M::kI_rud_f, D, &editorValue<&M::kI_rud>};
const Box kP_rud_box{&M::kP_rud_f, D, &editorValue<&M::kP_rud>};
const Box kP_elev_box{&M::kP_elev_f, D, &kpElevValue};
const Box kP_ail_box{&M::kP_ail_f, D, &kpAilValue};

// The boxes changeBoxesValues() fills. Each entry also has to be in readFirst or readSecond (29 +
// 7 = 36), or its edits are never read. The size must match the entries, since a spare slot would
// hold a null pointer that the loop follows.
const std::array<const Box*, 36> allBoxes{
    &mblade_length_box,
    &mblade_width_box,
    &tblade_length_box,
    &tblade_width_box,
    &Ic_box,
    &mass_box,
    &Power_m_box,
    &lift_factor_box,
    &Flip_rate_deg_box,
    &Roll_rate_deg_box,
    &Piro_rate_deg_box,
    &Power_0_factor_box,
    &Power_cyclic_factor_box,
    &Power_pitch_factor_box,
    &Power_tail_factor_box,
    &Power_oversp_factor_box,
    &Coef_drag_front_box,
    &Coef_drag_side_box,
    &Coef_drag_bottom_box,
    &Coef_onc_stream_box,
    &thr_norm_box,
    &thr_idle1_box,
    &thr_idle2_box,
    &rpm_max_box,
    &rpm_norm_box,
    &rpm_idle1_box,
    &rpm_idle2_box,
    &motor_vol_box,
    &pitch_vol_box,
    &cyclic_vol_box,
    &tail_vol_box,
    &kI_cyclic_box,
    &kI_rud_box,
    &kP_rud_box,
    &kP_elev_box,
    &kP_ail_box,
};

// Per-frame reading: these, then the volume limits, then the second list.
const std::array<const Box*, 29> readFirst{
    &mblade_length_box,
    &tblade_length_box,
    &mblade_width_box,
    &tblade_width_box,
    &Power_m_box,
    &lift_factor_box,
    &Flip_rate_deg_box,
    &Roll_rate_deg_box,
    &Piro_rate_deg_box,
    &Power_0_factor_box,
    &Power_cyclic_factor_box,
    &Power_pitch_factor_box,
    &Power_tail_factor_box,
    &Power_oversp_factor_box,
    &Coef_drag_front_box,
    &Coef_drag_side_box,
    &Coef_drag_bottom_box,
    &Coef_onc_stream_box,
    &thr_norm_box,
    &thr_idle1_box,
    &thr_idle2_box,
    &rpm_max_box,
    &rpm_norm_box,
    &rpm_idle1_box,
    &rpm_idle2_box,
    &motor_vol_box,
    &pitch_vol_box,
    &cyclic_vol_box,
    &tail_vol_box,
};
// Read only after everything in the first list has parsed. The volumes must stay in the first
// list, because their limits are applied between the two.
const std::array<const Box*, 7> readSecond{&kI_rud_box,  &kP_rud_box, &kI_cyclic_box, &kP_ail_box,
                                           &kP_elev_box, &Ic_box,     &mass_box};

constexpr float maxVolume = 2.0f;  // volume factors are limited to 0..2

std::string boxText(const Box& b, float value)
{
    float shown = value * b.shownScale;
    // Decimal boxes and the motor power box never show a decimal comma.
    if (b.kind == BoxKind::Decimal || b.field == &M::Power_m_f)
        return engine::NumberText::formatInvariant(shown);
    return engine::NumberText::format(shown);
}

// Gives no value when the text is not a number of the box's kind, which lets readBoxes() keep the
// parameter as it was.
std::optional<float> readBox(const Box& b, const std::string& text)
{
    if (b.kind == BoxKind::Integer) {
        if (auto v = engine::NumberText::parseInt(text))
            return static_cast<float>(*v);
        return std::nullopt;
    }
    return engine::NumberText::parseInvariantFloat(text);
}

}  // namespace

Menu_HeliSettings::Menu_HeliSettings()
{
    // The screen's own starting values; start() loads every one of them.
    Ic = 0.01f;
    mass = 4.0f;
    lift_factor = 1.0f;
    Power_0_factor = 1.0f;
    Power_cyclic_factor = 1.0f;
    Power_pitch_factor = 1.0f;
    Power_tail_factor = 1.0f;
    Power_oversp_factor = 1.52f;
    Coef_drag_front = 1.35f;
    Coef_drag_side = 1.23f;
    Coef_drag_bottom = 0.71f;
    Coef_onc_stream = 1.35f;
    rpm_norm = 1600.0f;
    rpm_idle2 = 2200.0f;
    motor_vol = 1.0f;
    tail_vol = 1.0f;
}

void Menu_HeliSettings::start()
{
    screen_hight = static_cast<float>(engine::Platform::screenHeight());
    resizeScrollviews();

    heliName = readHeliName();
    // Assigns only the HeliProfile part of this object, so the box pointers, the name and the gyro
    // gains are untouched.
    static_cast<HeliProfile&>(*this) = HeliProfile::load(heliName);

    // The initialisers follow the field order of GyroGainsFile; all are floats, so a swapped pair
    // would compile unnoticed.
    GyroGainsFile current{kI_rud, kP_rud, kI_cyclic, kP_elev, kP_ail};
    GyroGainsFile gains = GyroGainsFile::load(heliName, current);
    kI_rud = gains.kI_rud;
    kP_rud = gains.kP_rud;
    kI_cyclic = gains.kI_cyclic;
    kP_elev = gains.kP_elev;
    kP_ail = gains.kP_ail;

    // Has to come before the first update(), which would otherwise read the boxes' previous texts
    // over the loaded values.
    changeBoxesValues();
}

// Writes every parameter into its box, skipping boxes the scene did not create.
void Menu_HeliSettings::changeBoxesValues()
{
    for (const Box* b : allBoxes)
        if (InputField* f = this->*b->field)
            f->setText(boxText(*b, b->value(*this)));
    engine::Log::message(heliName);
    if (heliName_f)
        heliName_f->setText(heliName);
}

void Menu_HeliSettings::resizeScrollviews()
{
    engine::Log::message("Resize_Scrollviews");
    screens::fitScrollview(rect1, trRect1, conv);
    screens::fitScrollview(rect2, trRect2, conv);
}

// Copies the boxes into the parameters and stops at the first text that does not parse. Boxes read
// before that point have already been stored; the failing one and those after it keep their
// earlier values.
bool Menu_HeliSettings::readBoxes()
{
    auto read = [this](const Box& b) {
        InputField* f = this->*b.field;
        // A box that does not exist counts as read, so it does not block the rest.
        if (!f)
            return true;
        std::optional<float> v = readBox(b, f->text());
        if (!v)
            return false;
        float value = *v / b.shownScale;
        // Only the parameter is replaced; the box goes on showing the 0 that was typed.
        if (b.zeroBecomes && value == 0.0f)
            value = *b.zeroBecomes;
        b.value(*this) = value;
        return true;
    };
    for (const Box* b : readFirst)
        if (!read(*b))
            return false;
    // The limits apply to the parameters and not to the texts: a volume typed as 3 is used as 2
    // while the box still says 3.
    for (float* vol : {&motor_vol, &pitch_vol, &cyclic_vol, &tail_vol})
        if (*vol > maxVolume)
            *vol = maxVolume;
    for (float* vol : {&motor_vol, &pitch_vol, &cyclic_vol, &tail_vol})
        if (*vol < 0.0f)
            *vol = 0.0f;
    for (const Box* b : readSecond)
        if (!read(*b))
            return false;
    return true;
}

void Menu_HeliSettings::update()
{
    float height = static_cast<float>(engine::Platform::screenHeight());
    // The views are fitted again only when the window height has changed since the last fit.
    if (height != screen_hight) {
        screen_hight = height;
        resizeScrollviews();
    }
    // Half-typed text is a normal cause of failure here; the message repeats on every call until
    // the text parses.
    if (!readBoxes())
        engine::Log::message("Parse error ");
}

// Works on the values last read by update(), so a box with unreadable text is saved with its last
// good value.
void Menu_HeliSettings::Save()
{
    // Values beyond what a model helicopter can have are saved, and shown, as the nearer end.
    const bool profileClamped = static_cast<HeliProfile&>(*this).clampToRanges(HeliProfile::filePath(heliName));
    GyroGainsFile gains{kI_rud, kP_rud, kI_cyclic, kP_elev, kP_ail};
    const bool gainsClamped = gains.clampToRanges(heliName);
    // The limits were applied to a local copy, so the gains are copied back before the boxes are
    // refreshed from the members.
    kI_rud = gains.kI_rud;
    kP_rud = gains.kP_rud;
    kI_cyclic = gains.kI_cyclic;
    kP_elev = gains.kP_elev;
    kP_ail = gains.kP_ail;
    // Without this refresh the next update() would read the out-of-range text again and undo the
    // limits.
    if (profileClamped || gainsClamped)
        changeBoxesValues();
    static_cast<const HeliProfile&>(*this).save(heliName, fieldOfView);
    gains.save(heliName);
}

void Menu_HeliSettings::Back()
{
    Save();
    engine::SceneManager::loadScene("Main_menu");
}

// Resets the profile only: the gyro gains keep their current values, and no file changes until
// Save() or Back().
void Menu_HeliSettings::setDefault()
{
    static_cast<HeliProfile&>(*this) = HeliProfile::defaults();
    changeBoxesValues();
}
