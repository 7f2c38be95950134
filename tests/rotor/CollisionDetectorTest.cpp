// Strike detectors react to "Ground" only; repeated contacts re-weaken the collider hinge.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "rotor/CollisionDetector.h"
#include "rotor/CollisionDetectorTail.h"
#include "support/TestSupport.h"

namespace {

// The crash flags are static and outlive a test, so they are cleared both before and after each
// one. Both detectors sit on the same "heli" object, and neither is handed the collider or its
// hinge: finding them is part of what is tested.
class Detectors : public ::testing::Test {
protected:
    Detectors()
    {
        CollisionDetector::crash_main_rotor = false;
        CollisionDetectorTail::crash_tail_rotor = false;
        ground = scene.createObject("Ground");
        ground->setTag("Ground");
        tree = scene.createObject("Tree");
        tree->setTag("Untagged");
        collider = scene.createObject("rotor_collider");
        // Name and tag are the same text, so a lookup by either one finds this object.
        collider->setTag("rotor_collider");
        collider->addComponent<engine::RigidBody>();
        colliderHinge = collider->addComponent<engine::HingeJoint>();
        detector = scene.createObject("heli")->addComponent<CollisionDetector>();
        tail = detector->gameObject().addComponent<CollisionDetectorTail>();
    }
    ~Detectors() override
    {
        CollisionDetector::crash_main_rotor = false;
        CollisionDetectorTail::crash_tail_rotor = false;
    }
    // Fills in just the other object. The remaining contact data keeps its defaults, so the tests
    // depend on the tag alone.
    engine::Collision hit(engine::GameObject* other) const
    {
        engine::Collision c;
        c.other = other;
        return c;
    }

    // Declared before the scene and therefore destroyed after it, so the capture covers the
    // scene's whole lifetime.
    testsupport::LogCapture log;
    engine::Scene scene{"Field"};
    engine::GameObject* ground = nullptr;
    engine::GameObject* tree = nullptr;
    engine::GameObject* collider = nullptr;
    engine::HingeJoint* colliderHinge = nullptr;
    CollisionDetector* detector = nullptr;
    CollisionDetectorTail* tail = nullptr;
};

TEST_F(Detectors, OtherTagsChangeNothing)
{
    detector->onCollisionEnter(hit(tree));
    tail->onCollisionEnter(hit(tree));
    EXPECT_FALSE(CollisionDetector::crash_main_rotor);
    EXPECT_FALSE(CollisionDetectorTail::crash_tail_rotor);
    // Not even a message may appear, so an ignored contact leaves no trace in the log either.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(Detectors, GroundContactWeakensTheHingesWithoutAModelHinge)
{
    detector->onCollisionEnter(hit(ground));
    EXPECT_TRUE(CollisionDetector::crash_main_rotor);
    EXPECT_TRUE(log.contains("Collision main"));
    // The fixture never set this pointer, so the contact handler must have looked the hinge up
    // itself.
    EXPECT_EQ(detector->main_rotor_collider_hinge, colliderHinge);
    EXPECT_EQ(detector->rotor_collider_object, collider);
    EXPECT_FLOAT_EQ(colliderHinge->breakForce(), 0.1f);
    EXPECT_FLOAT_EQ(colliderHinge->breakTorque(), 0.1f);
}

TEST_F(Detectors, RepeatedContactsDuringHandlingDoNotRestartTheTimer)
{
    detector->onCollisionEnter(hit(ground));
    // Two passes, so that handling is under way and the timer value taken next is not just that of
    // a fresh contact.
    detector->checkCollision();
    detector->checkCollision();
    const float timer = detector->timer;
    EXPECT_EQ(detector->main_rotor_collider_hinge, nullptr);  // dropped while handling
    // Raised by hand so that the 0.1 expected below can come from the second contact alone, not be
    // left over from the first.
    colliderHinge->setBreakForce(50.0f);
    detector->onCollisionEnter(hit(ground));
    // One message per contact, even though the second arrives during handling.
    EXPECT_EQ(log.count("Collision main"), 2);
    EXPECT_FLOAT_EQ(colliderHinge->breakForce(), 0.1f);  // looked up and weakened again
    EXPECT_FLOAT_EQ(detector->timer, timer);
}

// The tail works in two stages: the contact sets the static flag without a message, and the next
// checkCollision() turns it into the collision state and the log entry.
TEST_F(Detectors, TailStrikeIsRecordedSilently)
{
    tail->onCollisionEnter(hit(ground));
    EXPECT_TRUE(CollisionDetectorTail::crash_tail_rotor);
    EXPECT_TRUE(log.entries().empty());
    tail->checkCollision();
    EXPECT_TRUE(tail->isCollision());
    EXPECT_TRUE(log.contains("tail rotor crushed"));
}

}  // namespace
