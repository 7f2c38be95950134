#pragma once
// A windsock that shows the wind at its height: it points downwind and fills ring by ring as
// the wind rises, like a standard sock whose five stripes each stand for 3 knots (fully out
// at 15 kt, 7.7 m/s); in still air it hangs. It follows the air (mean and gusts) with a lag of
// a fraction of a second. In calm air the moving sock is hidden and the still parts (the sock
// as the field has always shown it) stay.
#include <array>

#include <glm/glm.hpp>

#include "engine/Component.h"

class WindModel;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Windsock : public engine::Component {
public:
    static constexpr int ringCount = 5;
    static constexpr float fullSpeed = 7.7f;    // m/s, every ring out
    static constexpr float hangingDeg = 80.0f;  // deg below the horizontal in still air
    static constexpr float lagSeconds = 0.4f;   // s

    const WindModel* wind = nullptr;
    float height = 4.7f;                                // m above the ground
    engine::GameObject* live = nullptr;                 // the moving sock, turned about its mouth
    std::array<engine::Transform*, ringCount> rings{};  // each a child of the one before
    std::array<engine::GameObject*, 2> still{};         // shown in calm air

    void update() override;

    // Angle of ring i below the horizontal at a wind speed, deg.
    static float droopDeg(int ring, float speed);

private:
    glm::vec3 shown_{0.0f};  // m/s, the lagging air
    float headingDeg_ = 0.0f;
};
