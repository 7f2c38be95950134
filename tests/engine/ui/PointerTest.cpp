#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiOps.h"
#include "support/TestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Two overlapping buttons and a panel over part of them; a scroll view of ten rows.
void build(GameObject& canvas)
{
    addWidget<Button>(canvas, "Star_sim", {Anchor::BottomLeft, {100, 100}, {200, 100}});  // 100..300 x 100..200
    addWidget<Button>(canvas, "Back", {Anchor::BottomLeft, {250, 150}, {200, 100}});      // 250..450 x 150..250
    addWidget<Image>(canvas, "cover", {Anchor::BottomLeft, {400, 100}, {100, 50}});       // 400..500 x 100..150
    ScrollView& view =
        addScrollView(canvas, "list", {Anchor::BottomLeft, {700, 100}, {300, 200}}, ContentLayout::VerticalList);
    view.padding = 0;
    view.spacing = 0;
    for (int i = 0; i < 10; ++i)
        addWidget<Button>(view.contentRect()->gameObject(), "row" + std::to_string(i),
                          {Anchor::TopLeft, {0, 0}, {0, 50}});
}

struct Clicks {
    std::vector<std::string> names;
    void watch(const std::string& name)
    {
        findWidget<Button>(name)->onClick.addListener([this, name] { names.push_back(name); });
    }
};

void tap(glm::vec2 p, int id = -1)
{
    pointerDown(id, p);
    pointerUp(id, p);
}

}  // namespace

TEST(EventSystem, ButtonClicksAtScreenPositions)
{
    uitest::UiScene ui(build);
    Clicks clicks;
    for (const char* n : {"Star_sim", "Back", "row0", "row1", "row9"})
        clicks.watch(n);

    tap({120, 120});  // Star_sim alone
    tap({280, 180});  // both: the later one lies on top
    tap({420, 120});  // under the panel: blocked
    tap({600, 600});  // nothing
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"Star_sim", "Back"}));

    // Released outside: no click; pressed state while held.
    pointerDown(0, {120, 120});
    EXPECT_TRUE(findWidget<Button>("Star_sim")->pressed());
    pointerDrag(0, {600, 600});
    pointerUp(0, {600, 600});
    EXPECT_FALSE(findWidget<Button>("Star_sim")->pressed());
    EXPECT_EQ(clicks.names.size(), 2u);

    findWidget<Button>("Back")->interactable = false;
    tap({400, 200});  // a disabled button still covers what lies below
    tap({280, 180});
    EXPECT_EQ(clicks.names.size(), 2u);
    EXPECT_FALSE(click("Back"));
    EXPECT_TRUE(click("Star_sim"));
    EXPECT_EQ(clicks.names.back(), "Star_sim");
}

TEST(EventSystem, ScrollViewDragCancelsTheClickAndClipsItsContent)
{
    uitest::UiScene ui(build);
    Clicks clicks;
    for (const char* n : {"row0", "row1", "row4", "row5", "row6"})
        clicks.watch(n);
    auto* view = findWidget<ScrollView>("list");

    tap({800, 280});  // row0 at the top of the viewport (250..300)
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"row0"}));
    EXPECT_EQ(view->contentHeight(), 500);

    // Drag up by 100 px: the content follows, no click.
    pointerDown(0, {800, 280});
    pointerDrag(0, {800, 285});
    pointerDrag(0, {800, 380});
    pointerUp(0, {800, 380});
    EXPECT_FLOAT_EQ(view->scrollPosition(), 100);
    EXPECT_EQ(clicks.names.size(), 1u);
    tap({800, 280});  // now row2 lies there
    tap({800, 80});   // row5 would lie here, below the viewport: clipped
    EXPECT_EQ(clicks.names.size(), 1u);

    EXPECT_TRUE(scrollWheel({800, 200}, -10));  // to the end, clamped
    EXPECT_FLOAT_EQ(view->scrollPosition(), 300);
    tap({800, 280});
    EXPECT_EQ(clicks.names.back(), "row6");
    EXPECT_FALSE(scrollWheel({120, 120}, 1));  // no scroll view there
}

TEST(EventSystem, WidgetDestroyedWhilePressed)
{
    uitest::UiScene ui(build);
    Clicks clicks;
    clicks.watch("Star_sim");
    pointerDown(2, {120, 120});
    Scene& scene = ui.scene();
    scene.destroy(scene.find("Star_sim"));
    scene.processDestroyed();
    pointerDrag(2, {130, 130});
    pointerUp(2, {130, 130});
    EXPECT_TRUE(clicks.names.empty());
    testsupport::LogCapture log;
    EXPECT_FALSE(click("Star_sim"));
    EXPECT_TRUE(log.contains("UI: no active widget named \"Star_sim\""));
}
