/*
 * Checks the motion of rigid bodies against values worked out by hand: gravity, force and torque
 * modes, limits, drag, moved transforms, interpolation and attached colliders. Many tests switch
 * off gravity, and angular drag where rotation is measured, so that only the effect under test
 * changes the velocity. Forces and torques are gathered by the add calls, used by the next step
 * and then cleared. Loops over cases build a new body each time and destroy it before the next one
 * starts at the same place.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CylinderCollider.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// Compares each component on its own, so a failure names the axis. It is reported at these lines,
// not at the caller's.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(PhysicsTest, FreeFallFollowsGravity)
{
    RigidBody* body = makeSphere("ball", {0.0f, 10.0f, 0.0f});
    const int n = 50;
    step(n);
    // Semi-implicit Euler: v_n = -g n dt, y_n = y0 - g dt² n (n + 1) / 2.
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
    // After 50 steps the sum gives a fall of 9.81 * 0.51 = 5.003 m, where the exact g t² / 2 gives
    // 4.905 m. The tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(body->transform().position().y, 10.0f - 9.81f * dt * dt * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
}

TEST_F(PhysicsTest, BodyComesToRestOnStaticGround)
{
    makeGround();
    RigidBody* box = makeBox("box", {0.0f, 2.0f, 0.0f});
    // Three seconds, while the 1.5 m fall takes about 0.55 s. The 1 m box then rests with its
    // centre at 0.5.
    step(150);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box->velocity()), 0.05f);
}

TEST_F(PhysicsTest, GravityCanBeSwitchedOffPerBody)
{
    RigidBody* floating = makeSphere("floating", {0.0f, 5.0f, 0.0f});
    RigidBody* falling = makeSphere("falling", {3.0f, 5.0f, 0.0f});
    floating->setUseGravity(false);
    step(10);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
    // Ten steps make a fall of about 0.22 m, down to 4.78.
    EXPECT_LT(falling->transform().position().y, 4.9f);
}

TEST_F(PhysicsTest, ZeroMassIsKeptAboveZero)
{
    RigidBody* body = makeSphere("body", {0, 5, 0});
    body->setMass(0.0f);  // a profile may hold 0; 1/m must stay finite
    EXPECT_GT(body->mass(), 0.0f);
    body->addForce({1, 0, 0});
    step();
    EXPECT_TRUE(std::isfinite(body->velocity().x));
    // Gravity acts as an acceleration, so even the tiny mass put in place of 0 gains 9.81 * 0.02
    // in one step.
    EXPECT_NEAR(body->velocity().y, -9.81f * dt, 1e-5f);
}

// Shared by the force and the torque test; expected is a linear velocity in the first and an
// angular one in the second.
struct ModeCase {
    ForceMode mode;
    glm::vec3 eulerDegrees;  // body orientation
    glm::vec3 value;         // world force or torque
    glm::vec3 expected;      // velocity change over one step
};

// mass 2 kg, inertia (2, 4, 8) kg·m², one step of 0.02 s
TEST_F(PhysicsTest, ForceModesGiveTheirVelocityChange)
{
    // Force: 10 / 2 kg * 0.02 s = 0.1. Acceleration leaves out the mass: 10 * 0.02 = 0.2. Impulse
    // leaves out the time: 10 / 2 = 5. VelocityChange leaves out both, and its turned body shows
    // that the value is taken in world axes.
    const ModeCase cases[] = {
        {ForceMode::Force, {0, 0, 0}, {10, 0, 0}, {0.1f, 0, 0}},
        {ForceMode::Acceleration, {0, 0, 0}, {0, 10, 0}, {0, 0.2f, 0}},
        {ForceMode::Impulse, {0, 0, 0}, {0, 0, 10}, {0, 0, 5}},
        {ForceMode::VelocityChange, {30, 60, 10}, {1, -2, 3}, {1, -2, 3}},
    };
    for (const ModeCase& c : cases) {
        RigidBody* body = makeSphere("body", {0, 5, 0});
        body->setUseGravity(false);
        body->setMass(2.0f);
        body->setInertiaTensor({2, 4, 8});
        body->transform().setEulerAngles(c.eulerDegrees);
        body->addForce(c.value, c.mode);
        step();
        expectNear(body->velocity(), c.expected, 1e-5f);
        step();  // forces were cleared
        // The same velocity after a second step also shows that no drag acts on a body by default.
        expectNear(body->velocity(), c.expected, 1e-5f);
        scene.destroy(&body->gameObject());
        scene.processDestroyed();
    }
}

TEST_F(PhysicsTest, TorqueModesUseTheWorldInertia)
{
    // Force divides by the inertia about the world axis: 2 / 4 * 0.02 = 0.01. Acceleration skips
    // the inertia: 2 * 0.02 = 0.04. Impulse skips the time: 4 / 4 = 1. Using the untransformed
    // tensor would divide by 2 or 8 in the turned cases.
    const ModeCase cases[] = {
        {ForceMode::Force, {0, 0, 0}, {0, 2, 0}, {0, 0.01f, 0}},
        // Turned 90 degrees about z the body's y axis lies along world x: I about world x is 4.
        {ForceMode::Force, {0, 0, 90}, {2, 0, 0}, {0.01f, 0, 0}},
        {ForceMode::Acceleration, {0, 0, 90}, {2, 0, 0}, {0.04f, 0, 0}},
        {ForceMode::Impulse, {90, 0, 0}, {0, 0, 4}, {0, 0, 1}},  // body y along world z
        {ForceMode::VelocityChange, {30, 60, 10}, {0, 2, 0}, {0, 2, 0}},
    };
    for (const ModeCase& c : cases) {
        RigidBody* body = makeSphere("body", {0, 5, 0});
        body->setUseGravity(false);
        // Any angular drag would shrink the velocity within the measured step.
        body->setAngularDrag(0.0f);
        body->setMass(2.0f);
        body->setInertiaTensor({2, 4, 8});
        body->transform().setEulerAngles(c.eulerDegrees);
        body->addTorque(c.value, c.mode);
        step();
        expectNear(body->angularVelocity(), c.expected, 1e-5f);
        scene.destroy(&body->gameObject());
        scene.processDestroyed();
    }
}

TEST_F(PhysicsTest, RelativeAccelerationTorqueActsAboutTheBodyAxisInAnyOrientation)
{
    const glm::vec3 orientations[] = {{0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {30, 200, 75}, {-60, 45, 170}};
    for (const glm::vec3& euler : orientations) {
        RigidBody* body = makeSphere("body", {0, 5, 0});
        body->setUseGravity(false);
        body->setAngularDrag(0.0f);
        body->setInertiaTensor({1, 3, 9});  // not applied in acceleration mode
        body->transform().setEulerAngles(euler);
        // Taken before the step, which turns the body. The expected velocity is the body's z axis
        // at that moment times 5 * 0.02 = 0.1.
        glm::quat before = body->transform().rotation();
        body->addRelativeTorque({0, 0, 5}, ForceMode::Acceleration);
        step();
        expectNear(body->angularVelocity(), before * glm::vec3(0, 0, 0.1f), 1e-5f);
        // Holds after the step as well, since turning about an axis leaves that axis where it is.
        expectNear(body->transform().inverseTransformDirection(body->angularVelocity()), {0, 0, 0.1f}, 1e-5f);
        scene.destroy(&body->gameObject());
        scene.processDestroyed();
    }
}

TEST_F(PhysicsTest, AngularVelocityNeverExceedsTheMaximum)
{
    struct Case {
        float maximum;  // rad/s, < 0: the default
        glm::vec3 push;
        float expected;
    };
    // The limit applies to the length of the vector, not to each component: (0, 100, 100) is about
    // 141 long and comes out at 37, while 20 stays below the limit and is kept.
    const Case cases[] = {{-1, {100, 0, 0}, 7}, {37, {0, 100, 100}, 37}, {37, {0, 20, 0}, 20}};
    for (const Case& c : cases) {
        RigidBody* body = makeSphere("body", {0, 5, 0});
        body->setUseGravity(false);
        body->setAngularDrag(0.0f);
        // A negative maximum marks the case that leaves the body's default limit of 7 in place.
        if (c.maximum > 0)
            body->setMaxAngularVelocity(c.maximum);
        body->addTorque(c.push, ForceMode::VelocityChange);
        step();
        EXPECT_NEAR(glm::length(body->angularVelocity()), c.expected, 1e-4f);
        scene.destroy(&body->gameObject());
        scene.processDestroyed();
    }
    // Set directly, and kept under the limit while torques keep pushing.
    RigidBody* body = makeSphere("body", {0, 5, 0});
    body->setMaxAngularVelocity(37);
    // Above the limit of 37 on purpose: a value set directly must be held to it as well.
    body->setAngularVelocity({0, 50, 0});
    for (int i = 0; i < 20; ++i) {
        // Adds 30 * 0.02 = 0.6 rad/s in each step to a body already at its limit, so the limit has
        // to be applied in each step and not only when a velocity is set.
        body->addRelativeTorque({30, 0, 0}, ForceMode::Acceleration);
        step();
        EXPECT_LE(glm::length(body->angularVelocity()), 37.0f + 1e-3f);
    }
}

TEST_F(PhysicsTest, DragDampsLikeAGameEngine)
{
    RigidBody* body = makeSphere("body", {0, 5, 0});
    body->setUseGravity(false);
    body->setDrag(1.0f);
    body->setAngularDrag(2.0f);
    body->setVelocity({10, 0, 0});
    body->setAngularVelocity({0, 5, 0});
    step();
    // Drag takes off a linear share per step: 10 * 0.98 = 9.8 here and 5 * 0.96 = 4.8 below. An
    // exponential decay would give 9.802, outside the tolerance.
    EXPECT_NEAR(body->velocity().x, 10.0f * (1 - 1.0f * dt), 1e-4f);
    EXPECT_NEAR(body->angularVelocity().y, 5.0f * (1 - 2.0f * dt), 1e-4f);
}

TEST_F(PhysicsTest, BodyTurnsAboutItsCentreOfMass)
{
    RigidBody* body = makeBox("body", {2, 5, 0});
    body->setUseGravity(false);
    body->setAngularDrag(0.0f);
    // In the body's own space, so the centre of mass lies at (3, 5, 0) in the world, 1 m beside
    // the origin of the object.
    body->setCenterOfMass({1, 0, 0});
    body->setAngularVelocity({0, 2, 0});
    // 40 steps at 2 rad/s make 1.6 rad, nearly a quarter turn. The centre of mass must stay put
    // while the origin moves about 1.4 m.
    step(40);
    expectNear(body->worldCenterOfMass(), {3, 5, 0}, 1e-3f);
    // The origin circles the centre of mass at 1 m.
    EXPECT_NEAR(glm::length(body->transform().position() - glm::vec3(3, 5, 0)), 1.0f, 1e-3f);
    EXPECT_GT(glm::length(body->transform().position() - glm::vec3(2, 5, 0)), 0.5f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody)
{
    makeGround();
    GameObject* holder = scene.createObject("holder");
    RigidBody* box = makeBody("box", {0, 2, 0}, holder);
    box->gameObject().addComponent<BoxCollider>();
    step(100);
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f);

    box->transform().setPosition({3, 5, 1});
    step();
    // Only one step's fall, 9.81 * 0.0004 = 0.004 m, is added to the new place: the body was at
    // rest before the move and starts falling from there.
    expectNear(box->transform().position(), {3, 5 - 9.81f * dt * dt, 1}, 1e-3f);

    // Moving the parent moves the body along.
    holder->transform().setPosition({-10, 0, 0});
    step();
    // The box stood at x = 3 under a holder at 0, so moving the holder to -10 puts it at -7.
    EXPECT_NEAR(box->transform().position().x, -7.0f, 1e-3f);

    // With gravity off and both velocities cleared, the step has nothing to add and must leave the
    // new rotation as set.
    box->setUseGravity(false);
    box->setVelocity({});
    box->setAngularVelocity({});
    box->transform().setEulerAngles({0, 90, 0});
    step();
    // A quaternion and its negative describe the same rotation, so only the size of the dot
    // product counts.
    EXPECT_NEAR(std::abs(glm::dot(box->transform().rotation(), Transform::quatFromEuler({0, 90, 0}))), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, PosesAreWrittenToChildBodiesInWorldSpace)
{
    GameObject* parent = scene.createObject("parent");
    parent->transform().setPosition({5, 0, 0});
    // With the parent moved and turned, a world pose stored as a local one would end up in a
    // different place.
    parent->transform().setEulerAngles({0, 90, 0});
    RigidBody* outer = makeBody("outer", {5, 10, 0}, parent);
    outer->gameObject().addComponent<BoxCollider>();
    RigidBody* inner = makeBody("inner", {5, 10, 3});
    inner->gameObject().addComponent<SphereCollider>();
    // Parented after being placed, so the world position has to survive the change of parent.
    inner->transform().setParent(&outer->transform());
    outer->setUseGravity(false);
    inner->setUseGravity(false);
    outer->setVelocity({1, 0, 0});
    inner->setVelocity({0, 0, -1});
    step(10);
    expectNear(outer->transform().position(), {5.2f, 10, 0}, 1e-4f);
    // In 0.2 s each body moves 0.2 m by its own velocity. x staying at 5 shows that the inner body
    // is not carried along by the outer one, although it is its child.
    expectNear(inner->transform().position(), {5, 10, 2.8f}, 1e-4f);
}

TEST_F(PhysicsTest, InterpolatesBetweenTheLastTwoSteps)
{
    RigidBody* body = makeSphere("body", {0, 5, 0});
    body->setUseGravity(false);
    body->setVelocity({1, 0, 0});
    body->setAngularDrag(0.0f);
    body->setAngularVelocity({0, 1, 0});
    step(2);
    // The two steps end at x = 0.02 and x = 0.04: a factor of 0 gives the earlier pose, 1 the
    // later one and 0.5 the middle. The angles follow the same pattern, 0.02 and 0.04 rad with
    // 0.03 between them.
    EXPECT_NEAR(body->interpolatedPosition(0.0f).x, 0.02f, 1e-5f);
    EXPECT_NEAR(body->interpolatedPosition(0.5f).x, 0.03f, 1e-5f);
    EXPECT_NEAR(body->interpolatedPosition(1.0f).x, 0.04f, 1e-5f);
    glm::quat half = body->interpolatedRotation(0.5f);
    EXPECT_NEAR(glm::angle(half), 0.03f, 1e-4f);
}

TEST_F(PhysicsTest, TurningABodyInPlaceKeepsItsDrawnPath)
{
    RigidBody* body = makeSphere("rotor", {0, 5, 0});
    body->setUseGravity(false);
    body->setVelocity({1, 0, 0});
    step(2);
    // Spun through its transform, as the motor turns a rotor: only the rotation teleports.
    body->transform().rotate(glm::vec3(0, 1, 0), 30.0f);
    step(1);
    // The third step still runs from 0.04 to 0.06, as if the rotor had not been turned.
    EXPECT_NEAR(body->interpolatedPosition(0.0f).x, 0.04f, 1e-5f);
    EXPECT_NEAR(body->interpolatedPosition(1.0f).x, 0.06f, 1e-5f);
    // A move of the position is a teleport: the drawn path starts again there.
    body->transform().setPosition({3, 5, 0});
    step(1);
    // Starts at 3 and not at 0.06, so nothing is drawn sweeping across the gap.
    EXPECT_NEAR(body->interpolatedPosition(0.0f).x, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, CollidersJoinTheirBodyInAnyOrderAndWhenAddedLater)
{
    makeGround();
    // The child's collider is added while no object above it has a body; by the end of building it
    // must belong to the body the root receives.
    scene.beginBuilding();
    GameObject* root = scene.createObject("root");
    root->transform().setPosition({0, 3, 0});
    GameObject* foot = scene.createObject("foot", root);
    foot->transform().setLocalPosition({0, -1, 0});
    foot->transform().setLocalScale({2, 2, 2});
    auto* footCollider = foot->addComponent<BoxCollider>();  // before its body exists
    footCollider->setSize({0.5f, 0.5f, 0.5f});
    RigidBody* body = root->addComponent<RigidBody>();
    body->setInertiaTensor({0, 0, 0});  // no turning
    scene.finishBuilding();
    step(150);
    // The collider sits on the foot and the body on the root, so the body has to be found through
    // the parent.
    EXPECT_EQ(footCollider->attachedRigidbody(), body);
    // Scaled foot: 1 m tall, its centre 1 m below the root.
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.02f);

    // A body without colliders falls through the ground until one is added.
    RigidBody* late = makeBody("late", {5, 3, 0});
    late->setInertiaTensor({0, 0, 0});
    // In 60 steps it falls about 7 m, far below the ground it would have landed on with a
    // collider.
    step(60);
    ASSERT_LT(late->transform().position().y, -1.0f);
    late->transform().setPosition({5, 3, 0});
    // Setting the position leaves the velocity alone, and by now the body falls at almost 12 m/s.
    late->setVelocity({});
    auto* wheel = late->gameObject().addComponent<CylinderCollider>();
    // Set after the collider has joined its body, and still has to count: the body comes to rest
    // at half of this height.
    wheel->setHeight(1.0f);
    step(150);
    EXPECT_NEAR(late->transform().position().y, 0.5f, 0.02f);
}
