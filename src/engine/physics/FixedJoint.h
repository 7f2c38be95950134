#pragma once
// A fixed joint: the bodies keep their relative pose.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

}  // namespace engine
