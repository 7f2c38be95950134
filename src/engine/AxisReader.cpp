/*
 * Reads an input axis by name, keeping a pointer to its map entry so that repeated reads skip the
 * lookup while the name, generation and entry count stay the same.
 */
#include "engine/AxisReader.h"

#include "engine/Input.h"

namespace engine {

float AxisReader::read(const std::string& name)
{
    const InputState& state = Input::state();
    if (slot_ && generation_ == state.generation && entries_ == state.axes.size() && name_ == name)
        return *slot_;
    auto it = state.axes.find(name);
    if (it == state.axes.end()) {
        slot_ = nullptr;
        return Input::getAxis(name);  // reports the missing axis
    }
    name_ = name;
    slot_ = &it->second;
    generation_ = state.generation;
    entries_ = state.axes.size();
    return *slot_;
}

}  // namespace engine
