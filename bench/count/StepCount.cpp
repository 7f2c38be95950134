// helisim-stepcount: a fixed number of flight steps of the scene "Field" in a steady hover, then
// as many bare world steps of the same bodies (as helisim-bench's FlightStep and BareWorldStep),
// each batch in a function of its own, so that callgrind can count the instructions of each
// (scripts/instructions.sh). Options: --steps N (default 2000), --telemetry on|off (default off).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/HeadlessSim.h"
#include "app/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "flight/Heli_physics.h"
#include "support/HoverPilot.h"
#include "support/TestSupport.h"

namespace {
constexpr int settleSteps = 2500;  // 25 s: spool-up, climb, steady hover (as helisim-bench)

// The pilot's hands move at 20 Hz, as in helisim-bench.
void fly(app::HeadlessSim& sim, const Heli_physics& heli, const testsupport::HoverPilot& pilot, int steps)
{
    for (int i = 1; i <= steps; ++i) {
        if (i % 5 == 0)
            app::HeadlessSim::setSticks(pilot.sticks(heli));
        sim.step();
    }
}
}  // namespace

// Not inlined and not mangled: the names callgrind is told to count.
extern "C" __attribute__((noinline)) void helisim_flight_steps(app::HeadlessSim& sim, const Heli_physics& heli,
                                                               const testsupport::HoverPilot& pilot, int steps)
{
    fly(sim, heli, pilot, steps);
}

extern "C" __attribute__((noinline)) void helisim_bare_steps(engine::Scene& scene, engine::RigidBody& body,
                                                             glm::vec3 carry, int steps)
{
    for (int i = 0; i < steps; ++i) {
        body.addForce(carry);
        scene.physicsStep(app::physicsStep);
    }
}

int main(int argc, char** argv)
{
    int steps = 2000;
    bool telemetry = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--steps") && i + 1 < argc)
            steps = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--telemetry") && i + 1 < argc)
            telemetry = !std::strcmp(argv[++i], "on");
        else {
            std::fprintf(stderr, "usage: helisim-stepcount [--steps N] [--telemetry on|off]\n");
            return 2;
        }
    }
    testsupport::TempDataDir dir;  // the working directory while alive
    app::HeadlessSim sim;
    const testsupport::HoverPilot pilot;
    sim.setFlightRecording(false);  // as helisim-bench's FlightStep
    if (!sim.startFlight(telemetry)) {
        std::fprintf(stderr, "the flight scene could not be built\n");
        return 1;
    }
    const Heli_physics& heli = *sim.flight();
    fly(sim, heli, pilot, settleSteps);
    helisim_flight_steps(sim, heli, pilot, steps);

    engine::Scene& scene = *sim.scene();
    engine::RigidBody* body = sim.flight()->CG_rb;
    float rotorMass = 0.0f;
    for (const char* tag : {"rotor_model", "rotor_collider"})
        if (engine::GameObject* o = scene.findWithTag(tag))
            if (auto* rb = o->getComponent<engine::RigidBody>())
                rotorMass += rb->mass();
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    helisim_bare_steps(scene, *body, glm::vec3(0.0f, rotorMass * engine::PhysicsWorld::defaultGravity, 0.0f), steps);
    return 0;
}
