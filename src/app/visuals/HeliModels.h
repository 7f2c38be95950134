#pragma once
// The two helicopter models, built from simple shapes: "Logo600" (about 1.3 m long, main rotor
// 1.35 m across, yellow and black, white blades) and "Goblin380" (about 0.8 m long, rotor
// 0.85 m, red and white, dark blades).
//
// Axes of a model (the flight model's body axes): x longitudinal with the nose along +x (or -x,
// see HeliModelOptions), y up along the main shaft, z lateral. The origin lies on the main
// shaft at about the centre of mass; the skids' bottom is at y = -skidDepth.
//
// Objects made under the given parent, in this order:
//   <name>_body        first child: the airframe, what the chase camera follows
//   <name>_main_rotor  origin at the main hub; spin it about its own y axis
//     <name>_main_blades   blades, own transparent material in the blade colour
//       <name>_blade_roots the black part of the blades (the "mrotor_mat1" material)
//     <name>_rotor_head    hub and grips (opaque, does not fade)
//     <name>_main_disc     thin disc, transparent, alpha 0 at rest
//   <name>_tail_rotor_hub  tail hub on the boom end; its x axis is the tail rotor shaft
//     <name>_tail_rotor    origin at the hub; spin it about its own right (x) axis
//       <name>_tail_disc   thin disc across the tail rotor, alpha 0 at rest
#include <memory>
#include <string>

#include "engine/render/Material.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace app::visuals {

enum class HeliModel { Logo600, Goblin380 };

struct HeliModelOptions {
    // true: nose along the model's +x axis; false: along -x.
    bool noseAlongPlusX = true;
};

struct HeliVisual {
    std::string name;
    engine::GameObject* body = nullptr;        // follow target (first child of the parent)
    engine::GameObject* mainRotor = nullptr;   // rotor_model
    engine::GameObject* mainBlades = nullptr;  // main_rotor of the rotor effects
    engine::MeshRenderer* mainBladesRenderer = nullptr;
    std::shared_ptr<engine::Material> mrotor_mat1;       // black part of the main blades
    std::shared_ptr<engine::Material> mainDiscMaterial;  // mrotor_disc_mat
    engine::GameObject* tailRotor = nullptr;             // trotor
    engine::MeshRenderer* tailRotorRenderer = nullptr;   // trotor_rend
    std::shared_ptr<engine::Material> tailDiscMaterial;  // trotor_disc_mat
    engine::GameObject* tailRotorHub = nullptr;          // trotor_center
    float mainRotorRadius = 0.0f;                        // m
    float tailRotorRadius = 0.0f;                        // m
    float length = 0.0f;                                 // m, nose to the tail rotor's rear edge
    float skidDepth = 0.0f;                              // m, from the origin down to the skids' bottom
};

const char* heliModelName(HeliModel model);

// Builds the model's objects under `parent` (which must exist in `scene`).
HeliVisual attachHeliModel(engine::Scene& scene, engine::GameObject* parent, HeliModel model,
                           const HeliModelOptions& options = {});

}  // namespace app::visuals
