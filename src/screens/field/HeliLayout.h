#pragma once
// Physical layout of a helicopter in the flight scene, in the body's axes (x towards the tail,
// the nose along -x; y up the rotor shaft; z to the right), metres from the body's origin.
// The body's origin sits `originHeight` above the skids' contact, so the start position of the
// flight scene, (0, 1, 0), puts the helicopter on the ground without a drop.
#include <string>

#include <glm/glm.hpp>

namespace app {

struct HeliLayout {
    std::string name;
    float originHeight = 1.0f;                    // m, body origin above the skid contact
    float cgHeight = 0.22f;                       // m, centre of mass above the skid contact
    float rotorHubHeight = 0.52f;                 // m, main rotor hub above the skid contact
    float rotorRadius = 0.675f;                   // m
    glm::vec3 fuselageSize{0.95f, 0.28f, 0.24f};  // m
    float fuselageCenterX = -0.05f;               // m along x
    float fuselageCenterHeight = 0.30f;           // m above the skid contact
    float skidLength = 0.80f;                     // m
    float skidHalfTrack = 0.13f;                  // m, skid distance from the centre line
    float boomLength = 0.75f;                     // m, from the fuselage's back end
    glm::vec3 tailRotorHub{1.05f, 0.40f, 0.10f};  // m: x along, height above skids, z offset
    float rotorMass = 0.08f;                      // kg of each loose rotor body

    // Local position (in the body's frame) of a point given as height above the skid contact.
    glm::vec3 local(float x, float heightAboveSkids, float z) const { return {x, heightAboveSkids - originHeight, z}; }

    static HeliLayout forHeli(const std::string& heliName);
};

}  // namespace app
