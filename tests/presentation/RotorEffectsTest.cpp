// Rotor blades and discs fade with the rotor speed; the readouts show speed, output and throttle.
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "flight/Heli_physics.h"
#include "presentation/Rotor_effects.h"
#include "rotor/CollisionDetector.h"
#include "rotor/Motor.h"

namespace {

// Builds a small scene with one Rotor_effects wired to its own renderers, materials and texts. The
// scene owns the objects, so the raw pointers are good for as long as the scene member lives.
// Speed, pwm, throttle and the strike flag are statics of other classes, so a test sets them
// directly and they outlast the fixture.
class RotorEffects : public ::testing::Test {
protected:
    RotorEffects()
    {
        // The flag is process-wide, and a strike left set by an earlier test would keep the main
        // disc at alpha 0 here.
        CollisionDetector::crash_main_rotor = false;
        auto* blades = scene.createObject("blades");
        bladeRenderer = blades->addComponent<engine::MeshRenderer>();
        bladeRenderer->material = engine::Material::create({0.9f, 0.9f, 0.8f, 1.0f}, true);
        tailRenderer = scene.createObject("tail")->addComponent<engine::MeshRenderer>();
        tailRenderer->material = engine::Material::create({0.9f, 0.9f, 0.8f, 1.0f}, true);
        fx = scene.createObject("fx")->addComponent<Rotor_effects>();
        fx->main_rotor = blades;
        fx->trotor_rend = tailRenderer;
        fx->mrotor_mat1 = engine::Material::create({0, 0, 0, 1}, true);
        fx->mrotor_disc_mat = engine::Material::create({0.2f, 0.3f, 0.4f, 0.0f}, true);
        fx->trotor_disc_mat = engine::Material::create({1, 1, 1, 0}, true);
        fx->text = scene.createObject("text")->addComponent<engine::ui::Text>();
        fx->fps_text = scene.createObject("fps")->addComponent<engine::ui::Text>();
        // Comes last, so that whatever starts here finds the renderers, materials and texts
        // already assigned.
        scene.startPending();
    }
    ~RotorEffects() override
    {
        Motor::rpm_r = 0;
        Motor::pwm = 0;
        CollisionDetector::crash_main_rotor = false;
    }
    // Sets the shared speed first, since update takes it from there, and then runs a single update
    // by hand without the scene's frame loop.
    void frameAt(float rpm)
    {
        Motor::rpm_r = rpm;
        fx->update();
    }

    engine::Scene scene{"s"};
    engine::MeshRenderer* bladeRenderer = nullptr;
    engine::MeshRenderer* tailRenderer = nullptr;
    Rotor_effects* fx = nullptr;
};

TEST_F(RotorEffects, AlphaFollowsTheRotorSpeed)
{
    // The main rotor's numbers fit 1.2 - rpm/474 for the blade and 0.2 * rpm/474 for the disc: at
    // 118.5 the ratio is 0.25, giving 0.95 and 0.05. From 474 on both stay at 0.2. A stopped blade
    // has 1.2, so the alpha is not limited to 1.
    struct Case {
        float rpm;
        float blade, disc, tailBlade, tailDisc;
    } cases[] = {
        {0.0f, 1.2f, 0.0f, 1.2f, 0.0f},             // stopped
        {118.5f, 1.2f - 0.25f, 0.05f, 0.2f, 0.2f},  // tail already at its fixed look
        {474.0f, 0.2f, 0.2f, 0.2f, 0.2f},           // both branches meet
        {2000.0f, 0.2f, 0.2f, 0.2f, 0.2f},
    };
    for (const Case& c : cases) {
        frameAt(c.rpm);
        EXPECT_NEAR(bladeRenderer->material->color.a, c.blade, 1e-5) << c.rpm;
        EXPECT_NEAR(fx->mrotor_mat1->color.a, c.blade, 1e-5) << c.rpm;
        EXPECT_NEAR(fx->mrotor_disc_mat->color.a, c.disc, 1e-5) << c.rpm;
        EXPECT_NEAR(tailRenderer->material->color.a, c.tailBlade, 1e-5) << c.rpm;
        EXPECT_NEAR(fx->trotor_disc_mat->color.a, c.tailDisc, 1e-5) << c.rpm;
    }
    // The colours themselves are kept; the black part stays black.
    EXPECT_FLOAT_EQ(fx->mrotor_disc_mat->color.r, 0.2f);
    EXPECT_FLOAT_EQ(fx->mrotor_mat1->color.r, 0.0f);
    EXPECT_FLOAT_EQ(tailRenderer->material->color.g, 0.9f);
}

TEST_F(RotorEffects, StrikeHidesOnlyTheMainDisc)
{
    CollisionDetector::crash_main_rotor = true;
    // At this speed both discs would show 0.2, so the 0 of the main disc can come from the strike
    // flag alone.
    frameAt(2000.0f);
    EXPECT_FLOAT_EQ(fx->mrotor_disc_mat->color.a, 0.0f);
    EXPECT_FLOAT_EQ(fx->trotor_disc_mat->color.a, 0.2f);
}

TEST_F(RotorEffects, Readouts)
{
    Motor::pwm = 57;
    Heli_physics::thr = 80;
    // The speed is cut, not rounded: 1700.4 here and 1700.9 below both read 1700.
    frameAt(1700.4f);
    EXPECT_EQ(fx->text->text, "rpm=1700 / pwm=57/ THR=80");
    // rfind with position 0 matches at the very start or not at all, which makes it a prefix test;
    // the number after it is left open.
    EXPECT_EQ(fx->fps_text->text.rfind("FPS=", 0), 0u);

    // Unchanged values keep the text; a text changed elsewhere, or a new value, is written again.
    frameAt(1700.9f);
    EXPECT_EQ(fx->text->text, "rpm=1700 / pwm=57/ THR=80");
    // The inputs still give the same readout, so comparing them with the last ones would not
    // notice this change; the shown text itself must count.
    fx->text->text = "other";
    fx->fps_text->text.clear();
    frameAt(1700.0f);
    EXPECT_EQ(fx->text->text, "rpm=1700 / pwm=57/ THR=80");
    EXPECT_EQ(fx->fps_text->text.rfind("FPS=", 0), 0u);
    Heli_physics::thr = 81;
    frameAt(1700.0f);
    EXPECT_EQ(fx->text->text, "rpm=1700 / pwm=57/ THR=81");
    Motor::pwm = 58;
    frameAt(1701.0f);
    EXPECT_EQ(fx->text->text, "rpm=1701 / pwm=58/ THR=81");
}

// An int cannot hold these speeds, and converting such a float is undefined behaviour. The limit
// is 2^31 - 128 = 2147483520, the largest float below 2^31, because floats just below it lie 128
// apart and 2147483647 would round up to 2^31. NaN reads as 0.
TEST_F(RotorEffects, ReadoutOfASpeedNoWholeNumberHoldsIsLimited)
{
    Motor::pwm = 0;
    Heli_physics::thr = 0;
    for (auto [speed, shown] : {std::pair{std::nanf(""), "rpm=0"}, std::pair{1e30f, "rpm=2147483520"},
                                std::pair{-1e30f, "rpm=-2147483520"}}) {
        frameAt(speed);
        EXPECT_EQ(fx->text->text.substr(0, fx->text->text.find(' ')), shown);
    }
}

}  // namespace
