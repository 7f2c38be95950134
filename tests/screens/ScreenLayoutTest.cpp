// The screens' layouts at a desktop and a phone-like window: everything on screen (or inside
// its scroll view), nothing on top of anything else, every text fits its widget, and every
// control large enough to tap.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"
#include "flight/Heli_physics.h"
#include "rotor/CollisionDetector.h"
#include "screens/ScreenFixture.h"
#include "screens/field/FieldScene.h"
#include "screens/field/drill/DrillRun.h"
#include "training/Drill.h"

using namespace engine::ui;

namespace {

constexpr float glyphWidthEm = 0.52f;      // as Text::estimateHeight
constexpr float minimumTapHeight = 24.0f;  // pixels
constexpr float tolerance = 0.5f;          // pixels
constexpr float smallestText = 26.0f;      // canvas units: 13 pixels at 800x360

// Counts characters and not bytes by skipping UTF-8 continuation bytes, which have the top bits
// 10. The degree sign takes two bytes and counts once.
size_t glyphs(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
// An estimate from an average glyph: ten characters at size 26 give 10 * 0.52 * 26 = 135.2 canvas
// units.
float textWidth(const std::string& s, float fontSize)
{
    return static_cast<float>(glyphs(s)) * glyphWidthEm * fontSize;
}

// checkLayout skips a widget of any other kind, so a new kind of control has to be added here to
// be checked at all.
bool solid(Widget* w)
{
    return dynamic_cast<Button*>(w) || dynamic_cast<Toggle*>(w) || dynamic_cast<Dropdown*>(w) ||
           dynamic_cast<InputField*>(w) || dynamic_cast<Slider*>(w) || dynamic_cast<ScrollView*>(w) ||
           dynamic_cast<Text*>(w);
}
// Sliders and scroll views are left out, as are controls that are switched off; the minimum height
// does not apply to them.
bool tappable(Widget* w)
{
    return w->isInteractable() && (dynamic_cast<Button*>(w) || dynamic_cast<Toggle*>(w) || dynamic_cast<Dropdown*>(w) ||
                                   dynamic_cast<InputField*>(w));
}
// True for a widget and itself or for one inside the other, at any depth. Such pairs are meant to
// overlap, as a scroll view does with its contents.
bool related(Widget* a, Widget* b)
{
    // Climbs from y to the root, starting with y itself.
    auto above = [](Widget* x, Widget* y) {
        for (engine::Transform* t = &y->transform(); t; t = t->parent())
            if (t == &x->transform())
                return true;
        return false;
    };
    return above(a, b) || above(b, a);
}
// The test for empty comes first because two negative sides would multiply to a positive area.
float area(const Rect& r) { return r.empty() ? 0.0f : r.width() * r.height(); }

// The font size of a widget's text, 0 for a widget without text.
float fontSize(Widget* w)
{
    if (auto* t = dynamic_cast<Text*>(w))
        return t->fontSize;
    if (auto* b = dynamic_cast<Button*>(w))
        return b->fontSize;
    if (auto* t = dynamic_cast<Toggle*>(w))
        return t->fontSize;
    if (auto* d = dynamic_cast<Dropdown*>(w))
        return d->fontSize;
    if (auto* f = dynamic_cast<InputField*>(w))
        return f->fontSize;
    // Sliders and scroll views end here, and the 0 exempts them from the smallest text size.
    return 0.0f;
}

// Why the text of a widget does not fit, or "".
std::string textProblem(Widget* w)
{
    // Canvas units, the same as the font sizes, whereas checkLayout places widgets in pixels. The
    // result therefore needs no scale factor.
    Rect r = w->rectTransform().rect();
    if (auto* t = dynamic_cast<Text*>(w)) {
        // Wrapped text takes the width as given and can only grow too tall; a single line is
        // checked both ways.
        if (t->wrap)
            return Text::estimateHeight(t->text, t->fontSize, r.width()) <= r.height() + 0.01f
                       ? ""
                       : "wrapped text too tall";
        if (textWidth(t->text, t->fontSize) > r.width())
            return "text too wide";
        return t->fontSize <= r.height() ? "" : "text too tall";
    }
    // One font size is kept free beside the label: 100 units of text at size 30 need a button 130
    // wide.
    if (auto* b = dynamic_cast<Button*>(w))
        return textWidth(b->label, b->fontSize) + b->fontSize <= r.width() ? "" : "button label too wide";
    if (auto* t = dynamic_cast<Toggle*>(w))  // the box takes a square of the height
        return textWidth(t->label, t->fontSize) + r.height() <= r.width() ? "" : "toggle label too wide";
    if (auto* d = dynamic_cast<Dropdown*>(w)) {
        // Each option is measured, not just the chosen one, since any of them may be shown later.
        // A square of the widget's height is kept free beside it.
        for (const std::string& o : d->options())
            if (textWidth(o, d->fontSize) + r.height() > r.width())
                return "option \"" + o + "\" too wide";
    }
    // Input fields arrive here too: their contents are not measured.
    return "";
}

struct Window {
    int width;
    int height;
};

class ScreenLayout : public screentest::ScreenTest,
                     public ::testing::WithParamInterface<std::tuple<const char*, Window>> {};
class LongForms : public screentest::ScreenTest {};
class FlightHudLayout : public screentest::ScreenTest, public ::testing::WithParamInterface<Window> {};

std::string layoutName(const ::testing::TestParamInfo<std::tuple<const char*, Window>>& info)
{
    const Window& w = std::get<1>(info.param);
    std::string scene = std::get<0>(info.param);
    // Test names may hold only letters, digits and underscores, so "Help+Flying" at 800x360
    // becomes Help_Flying_800x360.
    std::replace(scene.begin(), scene.end(), '+', '_');
    return scene + "_" + std::to_string(w.width) + "x" + std::to_string(w.height);
}

}  // namespace

// "Paused" on a dark backing that holds it whole and stands clear of the open trainer panel, the
// crash panel and every other shown widget. Returns the backing.
// The dark backing a text of the flight HUD stands on: shown with it, under all of its height,
// about it (all of it, or for a line as wide as its words), and over no panel or other widget.
static Image* checkBacking(const char* textName, bool wholeText)
{
    auto* shown = engine::ui::findWidget<Text>(textName);
    EXPECT_TRUE(shown && shown->gameObject().activeInHierarchy()) << textName;
    if (!shown)
        return nullptr;
    Image* backing = shown->transform().parent()->gameObject().getComponent<Image>();
    EXPECT_NE(backing, nullptr) << textName << " has no backing";
    if (!backing)
        return nullptr;
    EXPECT_TRUE(backing->gameObject().activeInHierarchy()) << textName;
    EXPECT_GE(backing->color.a, 0.5f);
    const Rect behind = backing->rectTransform().screenRect();
    const Rect text = shown->rectTransform().screenRect();
    if (wholeText) {
        EXPECT_NEAR(area(behind.intersect(text)), area(text), 1.0f) << textName;
    } else {
        const float scale = shown->rectTransform().scaleFactor();
        EXPECT_GE(behind.height(), shown->fontSize * scale) << textName;
        EXPECT_NEAR(behind.center().x, text.center().x, 1.0f) << textName;
        EXPECT_GE(behind.width(), 0.4f * shown->fontSize * scale * static_cast<float>(glyphs(shown->text))) << textName;
    }
    engine::Scene& scene = *engine::SceneManager::activeScene();
    for (const char* panelName : {"trainer_panel", "crash_panel"})
        if (engine::GameObject* panel = scene.find(panelName); panel && panel->activeInHierarchy()) {
            EXPECT_LE(area(behind.intersect(panel->getComponent<RectTransform>()->screenRect())), 1.0f)
                << "the backing of " << textName << " overlaps " << panelName;
        }
    for (const WidgetItem& item : collectWidgets(scene))
        if (solid(item.widget) && !related(backing, item.widget)) {
            EXPECT_LE(area(behind.intersect(item.widget->rectTransform().screenRect())), 1.0f)
                << "the backing of " << textName << " overlaps " << item.widget->name();
        }
    return backing;
}

static Image* checkPausedBacking() { return checkBacking("paused_text", true); }

// Looks at the active scene as it stands, so the caller sets the window size and runs a frame
// first. One pass checks each widget by itself and gathers the visible parts; a second compares
// these in pairs. The checks do not stop at a failure, so one run reports all the misplaced
// widgets.
static void checkLayout(const Window& window)
{
    std::vector<WidgetItem> items = collectWidgets(*engine::SceneManager::activeScene());
    const Rect screenRect{{0, 0}, {static_cast<float>(window.width), static_cast<float>(window.height)}};

    std::vector<std::pair<Widget*, Rect>> shown;
    for (const WidgetItem& item : items) {
        Widget* w = item.widget;
        if (!solid(w))
            continue;
        Rect r = w->rectTransform().screenRect();
        // A clip area smaller than the window in either direction is taken as the sign of an
        // enclosing scroll view.
        bool scrolled =
            item.clip.width() < screenRect.width() - tolerance || item.clip.height() < screenRect.height() - tolerance;
        // Outside scroll views all of it is on screen; inside, all of its width is in the view.
        if (!scrolled) {
            // The screen-height rule of the long forms may push a view's top edge slightly off
            // screen on small windows; its padding keeps the first line in view.
            float above = tolerance;
            // The padding is in canvas units and the rectangles in pixels: at a scale of 0.5, a
            // padding of 20 allows 10 pixels more.
            if (auto* view = dynamic_cast<ScrollView*>(w))
                above += view->padding * w->rectTransform().scaleFactor();
            EXPECT_TRUE(r.min.x >= -tolerance && r.min.y >= -tolerance && r.max.x <= screenRect.max.x + tolerance &&
                        r.max.y <= screenRect.max.y + above)
                << w->name() << " lies partly off screen";
        } else {
            // The height is left out, since scrolling brings the rest into view.
            EXPECT_TRUE(r.min.x >= item.clip.min.x - tolerance && r.max.x <= item.clip.max.x + tolerance)
                << w->name() << " sticks out of its scroll view";
        }
        EXPECT_EQ(textProblem(w), "") << w->name();
        if (fontSize(w) > 0.0f) {
            EXPECT_GE(fontSize(w), smallestText) << w->name() << " has too small a text";
        }
        if (tappable(w) && !scrolled) {
            EXPECT_GE(r.height(), minimumTapHeight) << w->name() << " is too small to tap";
        }
        // Only what can be seen takes part in the overlap check. A row scrolled out of its view
        // may share its place with a button below the view.
        Rect visible = r.intersect(item.clip).intersect(screenRect);
        if (area(visible) > 0.0f)
            shown.push_back({w, visible});
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (!related(shown[i].first, shown[j].first)) {
                // One square pixel is allowed, so that neighbours whose edges meet with a rounding
                // error do not count as overlapping.
                EXPECT_LE(area(shown[i].second.intersect(shown[j].second)), 1.0f)
                    << shown[i].first->name() << " overlaps " << shown[j].first->name();
            }
}

TEST_P(ScreenLayout, FitsTheWindow)
{
    auto [scene, window] = GetParam();
    engine::Platform::setScreenSize(window.width, window.height);
    // "<scene>+<button>": the screen as that button leaves it (a second page).
    const std::string name = scene;
    const size_t plus = name.find('+');
    // Without a plus sign the position is npos, and substr(0, npos) is the whole name.
    open(name.substr(0, plus));
    if (plus != std::string::npos) {
        ASSERT_TRUE(engine::ui::click(name.substr(plus + 1)));
        frame();
    }
    checkLayout(window);
}

// The real flight scene's on-screen controls and readouts, with the sticks shown.
TEST_P(FlightHudLayout, FitsTheWindow)
{
    const Window window = GetParam();
    // Takes the place of the empty "Field" that SetUp registered, so it has to come before open().
    engine::SceneManager::registerScene("Field", [](engine::Scene& scene) { app::buildFieldScene(scene); });
    dir.write("settings/CamPrefs.txt", "joysticks_on=True\n");
    engine::Platform::setScreenSize(window.width, window.height);
    open("Field");
    checkLayout(window);
}

// The same with the wind line shown, at its longest.
TEST_P(FlightHudLayout, FitsTheWindowWithTheWindLine)
{
    const Window window = GetParam();
    engine::SceneManager::registerScene("Field", [](engine::Scene& scene) { app::buildFieldScene(scene); });
    dir.write("settings/CamPrefs.txt", "joysticks_on=True\n");
    dir.write("settings/Wind.txt", "speed=12\nfromDeg=225\nturbulence=moderate\n");
    engine::Platform::setScreenSize(window.width, window.height);
    open("Field");
    frame();
    auto* line = engine::ui::findWidget<engine::ui::Text>("wind_text");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Wind 12 m/s from 225\u00B0 (behind left), moderate turbulence");
    checkLayout(window);
    checkBacking("wind_text", false);
}

// In a drill: its rule, timer, note and the ghost switch, then its result, at their longest.
TEST_P(FlightHudLayout, FitsTheWindowInADrill)
{
    const Window window = GetParam();
    engine::SceneManager::registerScene("Field", [](engine::Scene& scene) { app::buildFieldScene(scene); });
    dir.write("settings/CamPrefs.txt", "joysticks_on=True\n");
    dir.write("settings/Scores.txt", "count=1\n1.drill=hover-right\n1.heli=Logo600\n1.score=88.8\n"
                                     "1.date=2027-01-01 10:00:00\n1.recording=gone.flight\n");
    training::DrillChoice::choose("hover-right");
    engine::Platform::setScreenSize(window.width, window.height);
    open("Field");
    training::DrillChoice::clear();
    frame();
    auto* run = engine::SceneManager::activeScene()->findComponent<app::DrillRun>();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(engine::ui::findWidget<engine::ui::Toggle>("drill_ghost"), nullptr);
    run->clockText->text = "120.0 / 120 s   Score 100.0 (4 assists)";
    run->noteText->text = "Climb to 15 m, cut the throttle (14.9 m)";
    checkLayout(window);
    // The result in its place at the end.
    run->resultText->text = "Hover right side-in: 100.0, new best (was 100.0), assists: height, heading, level, rescue";
    run->clockText->text = "Throttle back on before the touch-down";
    run->noteText->text = "R: fly it again   Menu: leave";
    checkLayout(window);
}

// The trainer panel open, its line at its longest, paused, the keys' line shown.
TEST_P(FlightHudLayout, FitsTheWindowWithTheTrainerPanel)
{
    const Window window = GetParam();
    engine::SceneManager::registerScene("Field", [](engine::Scene& scene) { app::buildFieldScene(scene); });
    dir.write("settings/CamPrefs.txt", "joysticks_on=True\n");
    dir.write("settings/Wind.txt", "speed=12\nfromDeg=225\nturbulence=moderate\n");
    dir.write("settings/Trainer.txt",
              "height_hold=True\nheading_hold=True\nself_level=True\npanel_open=True\ntime_scale=0.25\n");
    engine::Platform::setScreenSize(window.width, window.height);
    open("Field");
    input->setKey(engine::KeyCode::PageUp, true);
    input->setKey(engine::KeyCode::UpArrow, true);  // height hold flies the collective: not shown
    frame(30);  // 1/8 s of flight time in slow motion: throttle from the slider's 0 % to 3 %
    input->setKey(engine::KeyCode::PageUp, false);
    input->setKey(engine::KeyCode::UpArrow, false);
    input->setKey(engine::KeyCode::P, true);
    frame();
    input->setKey(engine::KeyCode::P, false);
    frame();
    auto* line = engine::ui::findWidget<engine::ui::Text>("trainer_text");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Simulator flies: collective, rudder \u00B7 self-level on the cyclic");
    auto* paused = engine::ui::findWidget<engine::ui::Text>("paused_text");
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(paused->gameObject().activeInHierarchy());
    auto* status = engine::ui::findWidget<engine::ui::Text>("status_text");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, "Slow motion 1/4   Throttle 3 %");
    checkLayout(window);
    checkBacking("trainer_text", false);
    checkBacking("status_text", false);

    Image* backing = checkPausedBacking();
    ASSERT_NE(backing, nullptr);
    input->setKey(engine::KeyCode::P, true);
    frame();
    input->setKey(engine::KeyCode::P, false);
    frame();
    EXPECT_FALSE(backing->gameObject().activeInHierarchy());
}

// Far away (the attitude inset), struck (the crash panel), with the trainer panel open; then
// paused.
TEST_P(FlightHudLayout, FitsTheWindowFarAwayAfterAStrike)
{
    const Window window = GetParam();
    engine::SceneManager::registerScene("Field", [](engine::Scene& scene) { app::buildFieldScene(scene); });
    dir.write("settings/CamPrefs.txt", "joysticks_on=True\n");
    dir.write("settings/Wind.txt", "speed=12\nfromDeg=225\nturbulence=moderate\n");
    dir.write("settings/Trainer.txt", "panel_open=True\n");
    engine::Platform::setScreenSize(window.width, window.height);
    CollisionDetector::crash_main_rotor = false;
    open("Field");
    Heli_physics* heli = engine::SceneManager::activeScene()->findComponent<Heli_physics>();
    ASSERT_NE(heli, nullptr);
    heli->transform().setPosition(glm::vec3(0.0f, 40.0f, 30.0f));
    heli->colDetector->strike();
    frame(2);
    ASSERT_NE(engine::ui::findWidget<engine::ui::Text>("crash_text"), nullptr);
    ASSERT_NE(engine::ui::findWidget<engine::ui::Text>("attitude_text"), nullptr);
    checkLayout(window);
    input->setKey(engine::KeyCode::P, true);
    frame();
    input->setKey(engine::KeyCode::P, false);
    frame();
    checkLayout(window);
    checkPausedBacking();
    CollisionDetector::crash_main_rotor = false;
    CollisionDetector::collision = false;
}

INSTANTIATE_TEST_SUITE_P(Flight, FlightHudLayout,
                         ::testing::Values(Window{1280, 720}, Window{800, 360}, Window{1920, 1080}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Combine(::testing::Values("Main_menu", "Transmitter", "HeliSettings",
                                                              "Field_change", "Help", "Help+Flying", "Training"),
                                            ::testing::Values(Window{1280, 720}, Window{800, 360})),
                         layoutName);

TEST_F(LongForms, ScrollToTheirLastLine)
{
    // The small window makes the forms longer than their views.
    engine::Platform::setScreenSize(800, 360);
    for (const char* scene : {"HeliSettings", "Help"}) {
        SCOPED_TRACE(scene);
        open(scene);
        for (ScrollView* view : engine::SceneManager::activeScene()->findComponents<ScrollView>()) {
            // Lays out the content first, as the scroll range asked for next depends on its
            // height.
            view->layoutContent();
            // A view with nothing to scroll would pass the checks below without showing anything.
            ASSERT_GT(view->maxScroll(), 0.0f) << view->name();
            view->setScrollPosition(view->maxScroll());
            // The last child counts as the last line, which holds as long as a form adds its rows
            // from top to bottom.
            RectTransform* last =
                view->contentRect()->transform().children().back()->gameObject().getComponent<RectTransform>();
            Rect viewport = view->rectTransform().screenRect();
            Rect lastRect = last->screenRect();
            // Both edges are checked, so the line has to be wholly inside the view at the end of
            // the range.
            EXPECT_GE(lastRect.min.y, viewport.min.y - tolerance) << view->name();
            EXPECT_LE(lastRect.max.y, viewport.max.y + tolerance) << view->name();
        }
    }
}
