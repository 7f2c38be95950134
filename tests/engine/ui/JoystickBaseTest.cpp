/*
 * Drives an on-screen joystick through press, drag and release, and checks its input vector and
 * handle position. Pointer positions are in pixels; at the default screen size they equal canvas
 * units.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/JoystickBase.h"
#include "engine/ui/UiOps.h"

using namespace engine;
using namespace engine::ui;

TEST(JoystickBase, RoundStickByDefault)
{
    uitest::UiScene ui([](GameObject& canvas) {
        auto& stick = addWidget<JoystickBase>(canvas, "stick", {Anchor::BottomLeft, {100, 100}, {200, 200}});
        stick.handle = createUiObject(stick.gameObject(), "handle", {Anchor::Center, {0, 0}, {50, 50}})
                           .getComponent<RectTransform>();
    });
    auto* stick = findWidget<JoystickBase>("stick");  // area 100..300, centre (200, 200)
    EXPECT_EQ(stick->handleLimit, 1.0f);
    EXPECT_EQ(stick->deadZone, 1.0f);
    stick->deadZone = 0.2f;
    stick->handleLimit = 0.5f;

    pointerDown(0, {250, 200});
    EXPECT_EQ(stick->input(), glm::vec2(0.5f, 0));
    // Input 0.5 times the 100-unit radius times the handle limit 0.5 gives 25.
    EXPECT_EQ(stick->handle->anchoredPosition, glm::vec2(25, 0));
    pointerDrag(0, {300, 300});  // the corner: shortened to length 1
    EXPECT_NEAR(glm::length(stick->input()), 1.0f, 1e-6f);
    pointerDrag(0, {210, 500});
    // x is (210 - 200) / 100 = 0.1, below the dead zone of 0.2. y overshoots the area and is held
    // to length 1.
    EXPECT_EQ(stick->Horizontal(), 0.0f);  // x inside the dead zone
    EXPECT_GT(stick->Vertical(), 0.99f);
    stick->axisMode = AxisMode::Horizontal;
    // The new axis mode shows at the next drag, which would otherwise give y = 0.5.
    pointerDrag(0, {250, 250});
    EXPECT_EQ(stick->input().y, 0.0f);
    pointerUp(0, {0, 0});
    EXPECT_EQ(stick->input(), glm::vec2(0));
    EXPECT_EQ(stick->handle->anchoredPosition, glm::vec2(0));
}
