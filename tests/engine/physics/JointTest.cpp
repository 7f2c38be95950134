/*
 * Tests joints on a load hanging from a support: holding, breaking by force or torque, swinging,
 * and losing the connected body. The fixture builds the same rig for each test, which then sets
 * limits or pushes the load and steps. A hinge that breaks is removed from its object, so tests
 * look it up again after stepping. An added force or torque acts for one step, so that step
 * decides whether the hinge gives way.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

using namespace engine;
using physicstest::CollisionRecorder;
using physicstest::PhysicsTest;

namespace {

// A 1 kg box hanging from a hinge (axis z) 1 m above it, on a support box held to the world by a
// fixed joint. The two boxes overlap, which jointed bodies ignore.
class HingeTest : public PhysicsTest {
protected:
    RigidBody* support = nullptr;
    RigidBody* load = nullptr;
    HingeJoint* hinge = nullptr;
    CollisionRecorder* recorder = nullptr;

    void SetUp() override
    {
        support = makeBox("support", {0, 2, 0});
        support->setUseGravity(false);
        support->gameObject().addComponent<FixedJoint>();
        load = makeBox("load", {0, 1.2f, 0});
        load->setInertiaTensor({0.2f, 0.2f, 0.2f});
        recorder = load->gameObject().addComponent<CollisionRecorder>();
        hinge = load->gameObject().addComponent<HingeJoint>();
        hinge->setConnectedBody(support);
        // In the load's own space: 1.2 + 0.8 = 2 puts the hinge at the centre of the support. The
        // load reaches up to 1.7 and the support down to 1.5, hence the overlap.
        hinge->setAnchor({0, 0.8f, 0});
        hinge->setAxis({0, 0, 1});
    }

    // Null once the hinge has broken. The hinge member would then point to a destroyed component,
    // so it is only compared or used while this still returns it.
    HingeJoint* hingeNow() const { return load->gameObject().getComponent<HingeJoint>(); }
    float gap() const { return glm::length(support->transform().position() - load->transform().position()); }
};

}  // namespace

TEST_F(HingeTest, HoldsBelowItsBreakForceAndIgnoresTheOverlap)
{
    hinge->setBreakForce(12.0f);  // the load weighs 9.81 N
    step(100);
    ASSERT_EQ(hingeNow(), hinge);
    EXPECT_NEAR(gap(), 0.8f, 0.01f);
    EXPECT_NEAR(hinge->currentForce().y, 9.81f, 0.2f);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(HingeTest, BreaksInTheFirstStepTheForceExceedsTheLimit)
{
    hinge->setBreakForce(12.0f);
    // The weight alone must hold for these steps, so the break below can come only from the extra
    // 5 N.
    step(20);
    ASSERT_EQ(hingeNow(), hinge);
    load->addForce({0, -5, 0});  // 14.8 N in all
    step();
    EXPECT_EQ(hingeNow(), nullptr);
    EXPECT_EQ(scene.findComponent<HingeJoint>(), nullptr);
    step(30);
    // Let go, the load falls about 1.8 m in 30 steps, on top of the 0.8 m it hung below.
    EXPECT_GT(gap(), 1.5f);
}

TEST_F(HingeTest, BreakTorqueCountsOnlyTheLockedAxes)
{
    struct Case {
        glm::vec3 torque;  // N·m on the load, world
        bool breaks;
    };
    // The limit is 1 N·m. About x and y the hinge is locked and has to resist, so 0.5 holds and 2
    // breaks it. About z the load turns freely and the same 2 puts no load on the hinge.
    const Case cases[] = {{{0.5f, 0, 0}, false}, {{2, 0, 0}, true}, {{0, 2, 0}, true}, {{0, 0, 2}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.torque.x + 10 * c.torque.y + 100 * c.torque.z);
        hinge->setBreakTorque(1.0f);
        step(5);
        ASSERT_EQ(hingeNow(), hinge);
        load->addTorque(c.torque);
        step();
        EXPECT_EQ(hingeNow() == nullptr, c.breaks);
        // Fresh rig for the next case.
        scene.destroy(&support->gameObject());
        scene.destroy(&load->gameObject());
        // Done without a step, so the old boxes are gone before SetUp places new ones in the same
        // spot.
        scene.processDestroyed();
        SetUp();
    }
}

TEST_F(HingeTest, BreakLimitsCanBeLoweredWhileRunning)
{
    step(10);
    ASSERT_EQ(hingeNow(), hinge);
    hinge->setBreakForce(0.1f);
    hinge->setBreakTorque(0.1f);
    step();
    EXPECT_EQ(hingeNow(), nullptr);
}

TEST_F(HingeTest, LoadSwingsFreelyAboutTheHingeAxis)
{
    load->setVelocity({1, 0, 0});
    step(10);
    glm::vec3 offset = load->transform().position() - glm::vec3(0, 2, 0);
    EXPECT_NEAR(glm::length(offset), 0.8f, 0.01f);
    EXPECT_GT(offset.x, 0.05f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
    // It turned with the swing, about z only.
    glm::vec3 up = load->transform().up();
    // The reversed offset points from the load to the hinge; it matches the load's up axis only if
    // the box turned along with the swing.
    EXPECT_NEAR(glm::dot(up, -glm::normalize(offset)), 1.0f, 1e-3f);
    EXPECT_NEAR(up.z, 0.0f, 1e-3f);
}

TEST_F(HingeTest, DestroyingTheConnectedBodyLeavesTheLoadHangingFromTheWorld)
{
    step(5);
    scene.destroy(&support->gameObject());
    scene.processDestroyed();
    step(50);
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    // In these 50 steps a load set free would have fallen about 5 m.
    EXPECT_NEAR(load->transform().position().y, 1.2f, 0.01f);
    // Nothing is checked after this: the test passes if removing a load hinged to the world lets
    // the simulation step on.
    scene.destroy(&load->gameObject());
    step(5);
}
