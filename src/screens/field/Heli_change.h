#pragma once
// Shows the chosen helicopter in the flight scene: of the children of its scene object (one
// model per entry of Helis, in the same order) it activates the chosen one and deactivates the
// others, and hands the chosen model's first child to onTarget, which the flight scene wires
// to the chase camera's target and the shadow follower's object. When no entry matches the
// stored name, every model is deactivated and onTarget is not called; a chosen model without
// children is shown without a target.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Transform;
}

class Heli_change : public engine::Component {
public:
    // Receives the transform the camera and the shadow are to follow.
    static std::function<void(engine::Transform*)> onTarget;

    float heli_number = -1.0f;  // position of the chosen helicopter in Helis, -1 for none
    std::string heliName;
    std::vector<std::string> Helis{"Logo600", "Goblin380"};

    void start() override;
};
