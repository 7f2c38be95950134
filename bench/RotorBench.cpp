// One motor step and one gyro step (elevator, aileron and tail loops), as the flight step
// calls them every physics step.
#include <benchmark/benchmark.h>

#include "engine/Scene.h"
#include "engine/physics/RigidBody.h"
#include "rotor/FBL.h"
#include "rotor/Motor.h"
#include "support/TestSupport.h"

namespace {

void MotorStep(benchmark::State& state)
{
    testsupport::TempDataDir dir;
    engine::Scene scene("Field");
    engine::GameObject* heli = scene.createObject("heli");
    Motor* motor = heli->addComponent<Motor>();
    engine::Transform& rotor = scene.createObject("rotor", heli)->transform();
    engine::Transform& collider = scene.createObject("rotor_collider", heli)->transform();
    engine::Transform& tail = scene.createObject("tail", heli)->transform();
    motor->rotor_model = &rotor;
    motor->rotor_collider = &collider;
    motor->trotor = &tail;
    motor->setMotorPrwRpm(2400.0f, 2600.0f);
    motor->rpm_set = 2000.0f;
    motor->Init();  // logging off: values are stored, no rows written
    Motor::rpm_r = 1900.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(motor->getRpm(120.0f, 5.0f, 0.02f));
    }
}
BENCHMARK(MotorStep);

void GyroStep(benchmark::State& state)
{
    engine::Scene scene("Field");
    engine::GameObject* heli = scene.createObject("heli");
    auto* body = heli->addComponent<engine::RigidBody>();
    heli->transform().setEulerAngles({10.0f, 30.0f, 5.0f});
    body->setAngularVelocity({0.3f, -1.2f, 0.4f});
    FBL* fbl = heli->addComponent<FBL>();
    fbl->setFBl_CG(body);
    float pitch = 0.0f;
    for (auto _ : state) {
        pitch = pitch > 0.9f ? -0.9f : pitch + 0.01f;
        benchmark::DoNotOptimize(fbl->getElevTorq(1.0f, 0.02f));
        benchmark::DoNotOptimize(fbl->getAilTorq(-0.5f, 0.02f));
        benchmark::DoNotOptimize(fbl->getRud(2.0f, pitch, 0.0f, 0.0f, 0.02f));
    }
}
BENCHMARK(GyroStep);

}  // namespace
