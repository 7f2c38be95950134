#pragma once
// Reads one named axis as Input::getAxis does, keeping the axis's entry between reads: the
// entry is looked up again only when the name changes or the input state may have other
// entries (InputState's rule: entries go only with Input::reset()).
#include <cstddef>
#include <string>

namespace engine {

class AxisReader {
public:
    float read(const std::string& name);

private:
    std::string name_;
    const float* slot_ = nullptr;  // nullptr: nothing kept
    unsigned long generation_ = 0;
    std::size_t entries_ = 0;
};

}  // namespace engine
