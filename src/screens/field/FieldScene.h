#pragma once
// The flight scene "Field": ground, sun, the pilot's camera, the helicopter with its rotor
// bodies and sounds, and the on-screen flight controls.
//
// The helicopter is one rigid body (the controller's object "Heli") whose nose points along
// its -x axis. Its own collider is a thin disc at the main rotor: contacts of that disc with
// the ground are rotor strikes. The fuselage, boom and skids are colliders on child objects,
// so their contacts (landing) go to those children and are no strike. The visible main rotor
// ("rotor_model") and its collision body ("rotor_collider") are light bodies hinged to the
// helicopter about its shaft; a strike weakens the hinges and they fall away.
struct FlightSetup;
struct FlightControls;

namespace engine {
class Scene;
}

namespace app {

struct FieldSceneOptions {
    bool record = true;  // the flight is recorded into the "Flights" directory
    // A replay: the flight flies these settings and, every step, *controls (see Heli_physics).
    const FlightSetup* replay = nullptr;
    const FlightControls* controls = nullptr;
    // Off: only what the flight model touches (ground, helicopter body, colliders, rotor
    // bodies, the chosen model's rotors), no scenery, camera, controls, sound or adverts.
    bool presentation = true;
};

void buildFieldScene(engine::Scene& scene, const FieldSceneOptions& options = {});

}  // namespace app
