#pragma once
// Activates every child of its scene object when the scene starts, logging each by name.
#include "engine/Component.h"

class Scene_Activator : public engine::Component {
public:
    void start() override;
};
