#pragma once
// A hinge: the bodies keep their anchor together and turn freely about `axis` (the object's
// local axis, default x) only.
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
public:
    HingeJoint() : Joint(Kind::Hinge) {}
    glm::vec3 axis() const { return axis_; }
    void setAxis(const glm::vec3& local) { axis_ = local; }
};

}  // namespace engine
