/*
 * Checks when contacts are reported, to which objects, and how the world carries on when objects
 * vanish. Each test builds a small world with the PhysicsTest helpers, puts recorders on the
 * objects of interest and steps until things have settled. A recorder notes only the beginning of
 * a contact, so its size tells how many separate contacts started. Destruction asked for by a
 * callback or a test takes effect after the physics step, when the fixture processes it.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

using namespace engine;
using physicstest::CollisionRecorder;
using physicstest::PhysicsTest;

TEST_F(PhysicsTest, CollisionBeginsOncePerNewContact)
{
    GameObject* ground = makeGround();
    auto* groundRecorder = ground->addComponent<CollisionRecorder>();
    RigidBody* ball = makeSphere("ball", {0, 1, 0});
    ball->gameObject().setTag("Ball");
    auto* recorder = ball->gameObject().addComponent<CollisionRecorder>();

    // Two seconds: the ball has 0.5 m to fall, which takes about 0.32 s, and rests for the
    // remainder.
    step(100);
    ASSERT_EQ(recorder->events.size(), 1u);
    // Each side records the tag of the other one, so the ball notes the ground here and the ground
    // notes the ball below.
    EXPECT_EQ(recorder->tags[0], "Ground");
    EXPECT_EQ(recorder->events[0].other, ground);
    EXPECT_EQ(recorder->events[0].collider, ground->getComponent<Collider>());
    EXPECT_EQ(recorder->events[0].thisCollider, ball->gameObject().getComponent<Collider>());
    ASSERT_EQ(groundRecorder->events.size(), 1u);
    EXPECT_EQ(groundRecorder->tags[0], "Ball");

    step(200);  // resting: the contact goes on
    EXPECT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(scene.physics().touchingPairCount(), 1);

    ball->transform().setPosition({0, 3, 0});
    // In 0.2 s the ball drops only about 0.2 m from its new height, so the pair must have ended.
    // Landing again then counts as a new contact for both sides.
    step(10);
    EXPECT_EQ(scene.physics().touchingPairCount(), 0);
    step(100);
    EXPECT_EQ(recorder->events.size(), 2u);
    EXPECT_EQ(groundRecorder->events.size(), 2u);
}

TEST_F(PhysicsTest, ChildCollidersReportTheirOwnContacts)
{
    makeGround();
    RigidBody* body = makeBody("body", {0, 2, 0});
    // A zero inertia tensor keeps the body from turning, so the order of the lowest points below
    // stays as laid out.
    body->setInertiaTensor({0, 0, 0});  // falls flat
    auto* rootRecorder = body->gameObject().addComponent<CollisionRecorder>();
    body->gameObject().addComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    struct Child {
        glm::vec3 position;
        CollisionRecorder* recorder = nullptr;
        Collider* collider = nullptr;
    };
    // Lowest points relative to the body, for spheres of radius 0.5: the two low spheres reach
    // -0.5 - 0.5 = -1, the 2 m capsule -0.5 - 1 = -1.5, and the upper sphere stays at 0.5. A
    // capsule of 1 m ends at -1, level with the low spheres.
    Child children[] = {{{-1, -0.5f, 0}}, {{1, -0.5f, 0}}, {{0, -0.5f, 1}}, {{0, 1, 0}}};
    for (size_t i = 0; i < std::size(children); ++i) {
        GameObject* o = scene.createObject("child" + std::to_string(i), &body->gameObject());
        o->transform().setLocalPosition(children[i].position);
        // The recorder sits on the child, not on the body: an event belongs to the object whose
        // collider touches, which is why the root's recorder stays empty.
        children[i].recorder = o->addComponent<CollisionRecorder>();
        if (i == 2)
            children[i].collider = o->addComponent<CapsuleCollider>();  // 2 m tall, upright
        else
            children[i].collider = o->addComponent<SphereCollider>();
    }
    step(100);
    // The capsule reaches lowest: only it touches.
    EXPECT_TRUE(rootRecorder->events.empty());
    for (size_t i = 0; i < std::size(children); ++i)
        EXPECT_EQ(children[i].recorder->events.size(), i == 2 ? 1u : 0u) << i;
    EXPECT_EQ(children[2].recorder->events[0].thisCollider, children[2].collider);
    EXPECT_EQ(children[2].recorder->tags[0], "Ground");

    // Shortened, the capsule lets both spheres down as well; each reports its own contact.
    static_cast<CapsuleCollider*>(children[2].collider)->setHeight(1.0f);
    step(100);
    EXPECT_TRUE(rootRecorder->events.empty());
    ASSERT_EQ(children[0].recorder->events.size(), 1u);
    ASSERT_EQ(children[1].recorder->events.size(), 1u);
    EXPECT_EQ(children[0].recorder->events[0].thisCollider, children[0].collider);
    EXPECT_EQ(children[1].recorder->events[0].thisCollider, children[1].collider);
    EXPECT_TRUE(children[3].recorder->events.empty());
}

TEST_F(PhysicsTest, BodiesReportEachOther)
{
    makeGround();
    // Its underside starts at y = 0, on the ground, while the upper box has 0.5 m to fall. That
    // fixes the order of the two events checked below.
    RigidBody* lower = makeBox("lower", {0, 0.5f, 0}, {2, 1, 2});
    RigidBody* upper = makeBox("upper", {0, 2, 0});
    upper->gameObject().setTag("Upper");
    auto* lowerRecorder = lower->gameObject().addComponent<CollisionRecorder>();
    auto* upperRecorder = upper->gameObject().addComponent<CollisionRecorder>();
    step(100);
    ASSERT_EQ(upperRecorder->events.size(), 1u);
    EXPECT_EQ(upperRecorder->events[0].other, &lower->gameObject());
    ASSERT_EQ(lowerRecorder->tags.size(), 2u);  // the ground, then the upper box
    EXPECT_EQ(lowerRecorder->tags[0], "Ground");
    EXPECT_EQ(lowerRecorder->tags[1], "Upper");
}

namespace {

// Destroys its own object when it hits anything, as a crash handler may.
struct SelfDestruct : Component {
    int hits = 0;
    void onCollisionEnter(const Collision&) override
    {
        ++hits;
        // Destruction is deferred, so the object still exists while this callback runs and goes
        // when the fixture calls processDestroyed.
        gameObject().scene().destroy(&gameObject());
    }
};

}  // namespace

TEST_F(PhysicsTest, DestroyingBodiesAndCollidersMidFlightIsSafe)
{
    GameObject* ground = makeGround();
    RigidBody* bomb = makeSphere("bomb", {0, 1, 0});
    GameObject* bombChild = scene.createObject("bombChild", &bomb->gameObject());
    // A second collider of the same body on a child object, which has to disappear together with
    // its parent.
    bombChild->addComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
    bomb->gameObject().addComponent<SelfDestruct>();
    RigidBody* box = makeBox("box", {3, 0.5f, 0});
    auto* boxRecorder = box->gameObject().addComponent<CollisionRecorder>();
    step(60);
    EXPECT_EQ(scene.findAnyWithName("bomb"), nullptr);
    EXPECT_EQ(scene.findAnyWithName("bombChild"), nullptr);
    // Still the one contact with the ground: removing a neighbour must not make it begin again.
    EXPECT_EQ(boxRecorder->events.size(), 1u);

    // The ground goes: the box falls.
    scene.destroy(ground->getComponent<Collider>());
    // 30 steps of free fall cover about 1.8 m, taking the box from 0.5 to about -1.3.
    step(30);
    EXPECT_LT(box->transform().position().y, -1.0f);

    // The body goes: its collider stays as static scenery.
    GameObject* boxObject = &box->gameObject();
    // Only the component is destroyed. The object's address was taken first because box can't be
    // used once the next step has processed the destruction.
    scene.destroy(box);
    step(5);
    Collider* left = boxObject->getComponent<Collider>();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->attachedRigidbody(), nullptr);
    // The box was falling fast when its body went; an unchanged height five steps later shows that
    // nothing moves the object any more.
    float y = boxObject->transform().position().y;
    step(5);
    EXPECT_FLOAT_EQ(boxObject->transform().position().y, y);
}
