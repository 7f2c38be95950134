/*
 * Drives the UI widgets through a small canvas scene and checks what they hold, what they show and
 * which listener calls they make. Each scene test builds its widgets in the UiScene callback,
 * looks them up by name and attaches listeners that append to a local vector. Changes then arrive
 * by setter, by a helper such as setToggle() or select() that acts as a user would, or by raw
 * pointer events at canvas coordinates. The listener vector is compared as a whole, so an extra,
 * absent or misordered call fails the test. The text cutting at the end needs no scene.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiOps.h"
#include "support/TestSupport.h"

using namespace engine;
using namespace engine::ui;

// Runs one toggle through a chain of steps, each starting from the state the previous one left, so
// the order of the table matters. Setting the value it already has must stay silent, and so must
// setIsOnWithoutNotify(), which still changes the state: after the silent switch to off, setting
// off from code fires nothing and setting on fires again.
TEST(Toggle, NotifiesOnEveryChangeAndOnlyOnChange)
{
    uitest::UiScene ui([](GameObject& canvas) { addWidget<Toggle>(canvas, "t", {}); });
    Toggle* t = findWidget<Toggle>("t");
    std::vector<bool> heard;
    t->onValueChanged.addListener([&](bool on) { heard.push_back(on); });

    struct Step {
        const char* how;
        bool to;
        bool fires;
    };
    for (Step s :
         {Step{"code", true, true}, Step{"code", true, false}, Step{"click", false, true}, Step{"click", true, true},
          Step{"silent", false, false}, Step{"code", false, false}, Step{"code", true, true}}) {
        size_t before = heard.size();
        std::string how = s.how;
        if (how == "code") {
            t->setIsOn(s.to);
        } else if (how == "click") {
            EXPECT_TRUE(setToggle("t", s.to));
        } else {
            t->setIsOnWithoutNotify(s.to);
        }
        EXPECT_EQ(t->isOn(), s.to) << how;
        // Stops the test on a mismatch, because heard.back() below needs at least one entry.
        ASSERT_EQ(heard.size(), before + (s.fires ? 1 : 0)) << how << " -> " << s.to;
        if (s.fires) {
            EXPECT_EQ(heard.back(), s.to);
        }
    }
}

TEST(ToggleGroup, ChoiceOfOne)
{
    uitest::UiScene ui([](GameObject& canvas) {
        auto* group = canvas.addComponent<ToggleGroup>();
        for (const char* name : {"a", "b", "c"})
            addWidget<Toggle>(canvas, name, {}).setGroup(group);
    });
    Toggle* a = findWidget<Toggle>("a");
    Toggle* b = findWidget<Toggle>("b");
    Toggle* c = findWidget<Toggle>("c");
    std::vector<std::string> heard;
    // The toggle pointer is captured by value, since the loop variable is gone when the listener
    // runs.
    for (Toggle* t : {a, b, c})
        t->onValueChanged.addListener([&heard, t](bool on) { heard.push_back(t->name() + (on ? "+" : "-")); });

    a->setIsOn(true);
    b->setIsOn(true);  // from code, as a choice screen loads a saved choice
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    // The toggle that loses the choice reports before the one that gains it, so a listener never
    // hears of two chosen at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "a-", "b+"}));

    heard.clear();
    EXPECT_TRUE(setToggle("c", true));  // a click
    EXPECT_EQ(heard, (std::vector<std::string>{"b-", "c+"}));

    // A click cannot switch the chosen one off; code can, and then none is on.
    EXPECT_FALSE(setToggle("c", false));
    EXPECT_TRUE(c->isOn());
    c->setIsOn(false);
    EXPECT_FALSE(c->group()->anyTogglesOn());

    // With this flag the same click on the chosen toggle, refused above, is accepted.
    c->group()->allowSwitchOff = true;
    c->setIsOn(true);
    EXPECT_TRUE(setToggle("c", false));
}

TEST(Dropdown, OptionsSelectionAndCaption)
{
    uitest::UiScene ui([](GameObject& canvas) { addWidget<Dropdown>(canvas, "d", {}); });
    Dropdown* d = findWidget<Dropdown>("d");
    std::vector<int> heard;
    d->onValueChanged.addListener([&](int v) { heard.push_back(v); });

    EXPECT_EQ(d->captionText(), "");
    d->addOptions({"Axis_1", "Axis_2"});
    d->addOptions({"VBCthr"});
    EXPECT_EQ(d->options().size(), 3u);
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->captionText(), "Axis_1");
    d->setValue(0);  // unchanged: silent
    EXPECT_TRUE(heard.empty());

    // Selecting by label has to end at index 2, the third option, although the options came in two
    // calls.
    EXPECT_TRUE(select("d", "VBCthr"));
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText(), "VBCthr");
    d->setValue(7);  // clamped to the last option, unchanged
    EXPECT_EQ(d->value(), 2);
    // Index 3 is one past the last option. Unlike setValue(), which clamps, select() refuses it,
    // as it does an unknown label.
    EXPECT_FALSE(select("d", 3));
    EXPECT_FALSE(select("d", "Axis_9"));
    d->setValueWithoutNotify(1);
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST(Dropdown, ListOpensOnClickAndPicksTheOptionUnderThePointer)
{
    // 200x40 at the canvas centre: caption 620..660 in y, rows of 40 below it.
    uitest::UiScene ui([](GameObject& canvas) {
        addWidget<Dropdown>(canvas, "d", {Anchor::Center, {0, 0}, {200, 40}}).addOptions({"a", "b", "c"});
        addWidget<Toggle>(canvas, "under", {Anchor::Center, {0, -60}, {200, 40}});
    });
    Dropdown* d = findWidget<Dropdown>("d");
    auto tap = [](glm::vec2 p) {
        pointerDown(0, p);
        pointerUp(0, p);
    };
    tap({640, 360});
    ASSERT_TRUE(d->expanded());
    // From the caption's centre, 20 down to its lower edge, 40 past the first row and 20 into the
    // second give y = 280, so the value becomes 1.
    tap({640, 360 - 20 - 40 - 20});  // the second row, over the toggle
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(d->value(), 1);
    EXPECT_FALSE(findWidget<Toggle>("under")->isOn());

    // A press beside the open list closes it and goes nowhere else.
    tap({640, 360});
    tap({640, 300});
    EXPECT_FALSE(d->expanded());
    tap({640, 300});
    // One tap that gets through switches the toggle on; had the closing tap reached it as well, it
    // would be off again here.
    EXPECT_TRUE(findWidget<Toggle>("under")->isOn());
}

TEST(InputField, TextListenersAndInteractable)
{
    uitest::UiScene ui([](GameObject& canvas) {
        addWidget<InputField>(canvas, "f", {Anchor::Center, {0, 0}, {200, 40}});
        addWidget<Toggle>(canvas, "elsewhere", {Anchor::Center, {0, 100}, {200, 40}});
    });
    InputField* f = findWidget<InputField>("f");
    std::vector<std::string> changed, ended;
    f->onValueChanged.addListener([&](const std::string& s) { changed.push_back(s); });
    f->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });

    f->setText("0.25");
    f->setText("0.25");
    f->setTextWithoutNotify("1");
    // One entry for three calls: the repeated text is no change and the last call is silent.
    // Neither setter counts as the end of an edit.
    EXPECT_EQ(changed, (std::vector<std::string>{"0.25"}));
    EXPECT_TRUE(ended.empty());

    EXPECT_TRUE(typeText("f", "150"));
    EXPECT_EQ(f->text(), "150");
    EXPECT_EQ(changed.back(), "150");
    EXPECT_EQ(ended, (std::vector<std::string>{"150"}));

    // A tap focuses it, a tap elsewhere ends the edit.
    pointerDown(0, {640, 360});
    pointerUp(0, {640, 360});
    EXPECT_TRUE(f->isFocused());
    pointerDown(0, {640, 460});
    EXPECT_FALSE(f->isFocused());
    // The press alone ends the edit, before the release, and onEndEdit fires although nothing was
    // typed.
    EXPECT_EQ(ended.size(), 2u);
    pointerUp(0, {640, 460});

    f->interactable = false;
    testsupport::LogCapture log;
    EXPECT_FALSE(typeText("f", "7"));
    EXPECT_TRUE(log.containsSubstring("\"f\" is not interactable"));
    pointerDown(0, {640, 360});
    EXPECT_FALSE(f->isFocused());
    pointerUp(0, {640, 360});
    EXPECT_EQ(f->text(), "150");
}

TEST(Slider, ValueFromCodeAndFromThePointer)
{
    uitest::UiScene ui([](GameObject& canvas) {
        auto& s = addWidget<Slider>(canvas, "thr", {Anchor::BottomLeft, {100, 100}, {40, 200}});
        s.direction = SliderDirection::BottomToTop;
        s.minValue = -1;
        s.maxValue = 1;
    });
    Slider* s = findWidget<Slider>("thr");
    std::vector<float> heard;
    s->onValueChanged.addListener([&](float v) { heard.push_back(v); });
    s->setValue(5);
    EXPECT_FLOAT_EQ(s->value(), 1);
    // The slider spans y 100 to 300, so 150 is (150 - 100) / 200 = 0.25 of the way, and -1 + 0.25
    // * 2 = -0.5.
    pointerDown(3, {120, 150});  // a quarter up
    EXPECT_FLOAT_EQ(s->value(), -0.5f);
    // The pointer has left the slider sideways too, yet the drag still belongs to the slider that
    // took the press.
    pointerDrag(3, {500, 900});  // dragged far past the top
    EXPECT_FLOAT_EQ(s->value(), 1);
    pointerUp(3, {500, 900});
    // Listeners get the clamped 1, not the 5 that was passed, and the release adds no call.
    EXPECT_EQ(heard, (std::vector<float>{1, -0.5f, 1}));

    s->interactable = false;
    pointerDown(3, {120, 150});
    pointerUp(3, {120, 150});
    EXPECT_FALSE(setSlider("thr", 0));
    EXPECT_FLOAT_EQ(s->value(), 1);
}

// The dots count towards the limit: "Taranis X9D" cut to 7 keeps 4 characters and adds 3 dots. A
// limit of 3 leaves room for the dots alone, and below that the text is cut without them.
TEST(TextCut, LongTextEndsInDotsWithinItsCharacters)
{
    struct Case {
        const char* text;
        std::size_t glyphs;
        const char* cut;
    };
    const Case cases[] = {
        {"Taranis", 7, "Taranis"},
        {"Taranis X9D", 7, "Tara..."},
        {"Übung Fernsteuerung", 8, "Übung..."},  // counted in characters, not bytes
        {"abc", 2, "ab"},
        {"abcdef", 3, "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ui::Text::cut(c.text, c.glyphs), c.cut) << c.text;
        EXPECT_LE(engine::ui::Text::glyphCount(engine::ui::Text::cut(c.text, c.glyphs)), c.glyphs) << c.text;
    }
}
