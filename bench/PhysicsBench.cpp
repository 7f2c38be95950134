// The physics step of a world the size of the flight scene: the reference for the whole
// flight step.
#include <benchmark/benchmark.h>

#include "engine/Scene.h"
#include "engine/physics/HeliRig.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr float fixedStep = 0.02f;  // s

// The helicopter standing on its skids.
void PhysicsStepResting(benchmark::State& state)
{
    Scene scene("bench");
    buildHeliRig(scene);
    for (int i = 0; i < 100; ++i)
        scene.physicsStep(fixedStep);
    for (auto _ : state)
        scene.physicsStep(fixedStep);
}
BENCHMARK(PhysicsStepResting);

// Hovering as in flight: a lift force and a damped yaw torque every step, both rotors turned by their
// transforms as the motor turns them (a teleport of each rotor body per step).
void PhysicsStepHovering(benchmark::State& state)
{
    Scene scene("bench");
    HeliRig rig = buildHeliRig(scene, {0.0f, 5.0f, 0.0f});
    const glm::vec3 lift(0.0f, rig.totalMass() * PhysicsWorld::defaultGravity, 0.0f);
    for (auto _ : state) {
        rig.body->addForce(lift);
        glm::vec3 rates = rig.heli->transform().inverseTransformDirection(rig.body->angularVelocity());
        rig.body->addRelativeTorque({-rates.x, 0.1f - rates.y, -rates.z}, ForceMode::Acceleration);
        rig.mainRotor->transform().rotate({0.0f, 1.0f, 0.0f}, 216.0f);  // 1800 rpm
        rig.tailRotor->transform().rotate({0.0f, 1.0f, 0.0f}, 30.0f);
        scene.physicsStep(fixedStep);
    }
}
BENCHMARK(PhysicsStepHovering);

} // namespace
