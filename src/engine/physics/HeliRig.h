#pragma once
// A physics world the size of the flight scene, for benchmarks and tests: a static ground box
// (200 x 1 x 200 m, top face at y = 0, tagged "Ground") and a helicopter of three bodies in the
// body axes of the flight model (x longitudinal, y up the shaft, z lateral):
// - "Heli": the main body, 3.8 kg, inertia (1, 1, 1), at most 37 rad/s; colliders: fuselage box,
//   two skid boxes, tail fin box, and a tail boom cylinder on the child "Boom";
// - "MainRotor" (tagged "rotor_collider"), 0.3 kg, a 1.34 m disc hinged to the main body about y;
// - "TailRotor", 0.05 kg, a 0.26 m disc hinged to the main body about the lateral axis.
// The rotor objects are children of "Heli". Placed with the skids 0.035 m above the ground
// when position.y is 0.3.
#include <glm/glm.hpp>

namespace engine {

class GameObject;
class HingeJoint;
class RigidBody;
class Scene;

struct HeliRig {
    GameObject* ground = nullptr;
    GameObject* heli = nullptr;
    RigidBody* body = nullptr;
    GameObject* mainRotor = nullptr;
    RigidBody* mainRotorBody = nullptr;
    HingeJoint* mainRotorHinge = nullptr;
    GameObject* tailRotor = nullptr;
    RigidBody* tailRotorBody = nullptr;
    HingeJoint* tailRotorHinge = nullptr;

    float totalMass() const;  // kg
};

HeliRig buildHeliRig(Scene& scene, const glm::vec3& position = glm::vec3(0.0f, 0.3f, 0.0f));

} // namespace engine
