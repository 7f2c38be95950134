/*
 * Checks how canvas units, anchored rectangles and screen pixels relate. The canvas derives one
 * scale from the screen size, rectangles are resolved against their parent in canvas units, and
 * the Transform carries the pivot in pixels. The path also runs backwards: moving the Transform
 * shifts the rectangle and its children. The origin is at the bottom left with y up.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiOps.h"

using namespace engine;
using namespace engine::ui;

TEST(CanvasScale, FitsTheReferenceRectangleIntoTheScreen)
{
    struct Case {
        int w, h;
        float scale;
    };
    // The smaller of the two ratios wins: 800/1280 = 0.625 and 360/720 = 0.5 give 0.5, leaving a
    // canvas of 1600x720 with spare width.
    for (Case c : {Case{1280, 720, 1.0f}, Case{800, 360, 0.5f}, Case{2560, 1440, 2.0f}, Case{1280, 1024, 1.0f}}) {
        uitest::UiScene ui([](GameObject&) {}, c.w, c.h);
        Canvas* canvas = ui.scene().findComponent<Canvas>();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w << "x" << c.h;
        // The 1280x720 reference layout always fits.
        EXPECT_GE(canvas->size().x, 1279.9f);
        EXPECT_GE(canvas->size().y, 719.9f);
    }
}

TEST(RectLayout, AnchorsPivotAndScreenPixels)
{
    uitest::UiScene ui(
        [](GameObject& canvas) {
            GameObject& panel = createUiObject(canvas, "panel", {Anchor::TopLeft, {20, -10}, {300, 200}});
            createUiObject(panel, "child", {Anchor::BottomRight, {0, 0}, {50, 40}});
            // On the stretched axis the size is added to the parent's width: 1600 - 100 = 1500,
            // centred from 50 to 1550.
            createUiObject(canvas, "bar", {Anchor::StretchBottom, {0, 30}, {-100, 60}});
        },
        800, 360);  // scale 0.5, canvas 1600x720 units
    auto* panel = ui.scene().find("panel")->getComponent<RectTransform>();
    auto* child = ui.scene().find("child")->getComponent<RectTransform>();
    auto* bar = ui.scene().find("bar")->getComponent<RectTransform>();

    Rect p = panel->rect();
    EXPECT_EQ(p.min, glm::vec2(20, 720 - 10 - 200));
    EXPECT_EQ(p.max, glm::vec2(320, 710));
    Rect c = child->rect();
    // The child's corner sits on the panel's bottom right (320, 510), so its left edge is 320 - 50
    // = 270.
    EXPECT_EQ(c.min, glm::vec2(270, 510));
    EXPECT_EQ(bar->rect().min, glm::vec2(50, 30));
    EXPECT_EQ(bar->rect().max, glm::vec2(1550, 90));

    // The Transform holds the pivot's screen position in pixels.
    EXPECT_EQ(glm::vec2(panel->transform().position()), glm::vec2(10, 355));
    // The child's pivot is its bottom-right corner, (320, 510) in units; times 0.5 that is (160,
    // 255).
    EXPECT_EQ(glm::vec2(child->transform().position()), glm::vec2(160, 255));
    EXPECT_EQ(panel->screenRect().max, glm::vec2(160, 355));
}

TEST(RectLayout, MovingTheTransformMovesTheRectangleAndItsChildren)
{
    // The default 1280x720 screen gives scale 1, so pixels and units have the same numbers here.
    uitest::UiScene ui([](GameObject& canvas) {
        GameObject& view = createUiObject(canvas, "view", {Anchor::Center, {0, 0}, {400, 300}});
        createUiObject(view, "item", {Anchor::TopLeft, {0, 0}, {10, 10}});
    });
    auto* view = ui.scene().find("view")->getComponent<RectTransform>();
    auto* item = ui.scene().find("item")->getComponent<RectTransform>();
    // The Transform holds the pixel position from the start, before any layout query.
    EXPECT_EQ(glm::vec2(view->transform().position()), glm::vec2(640, 360));
    // As a screen's layout rule does: new height, then the transform to a pixel position.
    view->setSize({view->size().x, 500});
    glm::vec3 at = view->transform().position();
    // Keeps x and z and moves the centre 15 px above mid-screen, to y = 375.
    view->transform().setPosition({at.x, 720 / 2 + 15, at.z});
    EXPECT_EQ(view->rect().center(), glm::vec2(640, 375));
    EXPECT_EQ(view->size(), glm::vec2(400, 500));
    // The view now spans x from 440 and reaches up to 375 + 250 = 625; the item hangs in that
    // top-left corner, 10 wide.
    EXPECT_EQ(item->rect().max, glm::vec2(450, 625));
    // Stable on later queries.
    EXPECT_EQ(view->rect().center(), glm::vec2(640, 375));
    // Repeated reads must neither undo the move nor apply it a second time.
    EXPECT_EQ(item->rect().max, glm::vec2(450, 625));
}
