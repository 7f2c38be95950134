#pragma once
// Small headless worlds for the physics tests: a scene, a static ground and a stepping helper.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

// Records the collisions that begin on its object.
struct CollisionRecorder : engine::Component {
    std::vector<engine::Collision> events;
    std::vector<std::string> tags;
    void onCollisionEnter(const engine::Collision& c) override
    {
        events.push_back(c);
        tags.push_back(c.tag());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float dt = 0.02f;  // s
    engine::Scene scene{"physics"};

    // A static box 40 x 1 x 40 m whose top face is y = 0, tagged "Ground".
    engine::GameObject* makeGround()
    {
        engine::GameObject* g = scene.createObject("Ground");
        g->setTag("Ground");
        g->transform().setPosition({0.0f, -0.5f, 0.0f});
        g->addComponent<engine::BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});
        return g;
    }

    engine::RigidBody* makeBody(const std::string& name, const glm::vec3& position,
                                engine::GameObject* parent = nullptr)
    {
        engine::GameObject* o = scene.createObject(name, parent);
        o->transform().setPosition(position);
        return o->addComponent<engine::RigidBody>();
    }

    engine::RigidBody* makeBox(const std::string& name, const glm::vec3& position,
                               const glm::vec3& size = glm::vec3(1.0f))
    {
        engine::RigidBody* b = makeBody(name, position);
        b->gameObject().addComponent<engine::BoxCollider>()->setSize(size);
        return b;
    }

    engine::RigidBody* makeSphere(const std::string& name, const glm::vec3& position, float radius = 0.5f)
    {
        engine::RigidBody* b = makeBody(name, position);
        b->gameObject().addComponent<engine::SphereCollider>()->setRadius(radius);
        return b;
    }

    // Steps as the main loop does: physics, then deferred destruction.
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            scene.physicsStep(dt);
            scene.processDestroyed();
        }
    }
};

}  // namespace physicstest
