#pragma once
// Keeps its object turned towards the helicopter, as the chase camera does.
#include "engine/Component.h"

namespace engine {
class Transform;
}

class shadowLookAt : public engine::Component {
public:
    // The same first child of the active helicopter model as Camera_look::target, set by
    // Heli_change. While it is null nothing turns. Cleared when this component's scene ends
    // with the object in it.
    static engine::Transform* obj;

    void update() override;
    void onDestroy() override;
};
