/*
 * Builds the helicopter, lets it settle for 150 steps of 0.02 s, which is three seconds, and
 * checks that it stands upright and almost still with both rotors in place. The rotor offsets are
 * taken before the first step, so a sagging joint shows as drift.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/physics/HeliRig.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

TEST(HeliRig, StandsOnItsSkidsWithTheRotorsOnTheirHinges)
{
    Scene scene("rig");
    HeliRig rig = buildHeliRig(scene);
    glm::vec3 mainOffset = rig.mainRotor->transform().position() - rig.heli->transform().position();
    glm::vec3 tailOffset = rig.tailRotor->transform().position() - rig.heli->transform().position();
    for (int i = 0; i < 150; ++i)
        scene.physicsStep(0.02f);
    EXPECT_NEAR(rig.heli->transform().position().y, 0.265f, 0.01f);
    EXPECT_NEAR(rig.heli->transform().up().y, 1.0f, 1e-3f);
    EXPECT_LT(glm::length(rig.body->velocity()), 0.02f);
    // The offsets are in world axes, so a turn of the whole helicopter would count as drift too.
    EXPECT_NEAR(glm::length(rig.mainRotor->transform().position() - rig.heli->transform().position() - mainOffset), 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(rig.tailRotor->transform().position() - rig.heli->transform().position() - tailOffset), 0.0f, 0.01f);
    EXPECT_NE(scene.findWithTag("rotor_collider")->getComponent<HingeJoint>(), nullptr);
}
