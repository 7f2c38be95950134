#include "presentation/Windsock.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/WindModel.h"

float Windsock::droopDeg(int ring, float speed)
{
    const float out = std::clamp(speed / (fullSpeed * static_cast<float>(ring + 1) / ringCount), 0.0f, 1.0f);
    const float slack = 1.0f - out;
    return hangingDeg * slack * slack + 3.0f * out;  // a full sock still sags a little
}

void Windsock::update()
{
    const bool blowing = wind && wind->active() && live;
    for (engine::GameObject* part : still)
        if (part && part->activeSelf() == blowing)
            part->setActive(!blowing);
    if (!live)
        return;
    if (live->activeSelf() != blowing)
        live->setActive(blowing);
    if (!blowing)
        return;

    const glm::vec3 air = wind->airAt(height);
    const float k = 1.0f - std::exp(-engine::Time::deltaTime() / lagSeconds);
    shown_ += (glm::vec3(air.x, 0.0f, air.z) - shown_) * k;
    const float speed = glm::length(shown_);
    if (speed > 0.05f)
        headingDeg_ = glm::degrees(std::atan2(-shown_.z, shown_.x));  // turns the sock's +x downwind
    live->transform().setLocalRotation(glm::angleAxis(glm::radians(headingDeg_), glm::vec3(0, 1, 0)));
    float above = 0.0f;
    for (int i = 0; i < ringCount; ++i) {
        if (!rings[i])
            continue;
        const float droop = droopDeg(i, speed);
        rings[i]->setLocalRotation(glm::angleAxis(glm::radians(above - droop), glm::vec3(0, 0, 1)));
        above = droop;
    }
}
