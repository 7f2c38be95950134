/*
 * Collects values set by hand and copies them into the engine's InputState. The setters change
 * only this object; beginFrame() then publishes everything, while sampleAxes() publishes the axes
 * alone and leaves the wheel out. Each axis caches pointers to its entries in the state's maps,
 * and publishAxes() has bindSlots() look them up again when the state, its generation or a map's
 * size differs from the last call.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput::ScriptedInput(InputSettings settings) : settings_(std::move(settings))
{
    // Reads the settings_ member, not the moved-from parameter. The pointers stored below hold
    // because settings_ isn't changed after this.
    axes_.reserve(settings_.axes().size());
    for (auto& setting : settings_.axes())
        axes_.push_back({setting.name, &setting});
}

void ScriptedInput::setAxis(const std::string& name, float value)
{
    for (auto& axis : axes_)
        if (axis.name == name) {
            if (axis.setting && axis.setting->source == AxisSource::Wheel)
                scroll(value);
            else
                axis.raw = value;
            return;
        }
    axes_.push_back({name, nullptr, value});
    // The new axis has no slots yet; forgetting the state forces a bind before publishAxes()
    // writes through them.
    boundState_ = nullptr;
}

void ScriptedInput::setKey(KeyCode key, bool down)
{
    if (key == KeyCode::None)
        return;
    if (down)
        keys_.insert(key);
    else
        keys_.erase(key);
}

void ScriptedInput::setMousePosition(glm::vec2 position) { mouse_ = position; }
void ScriptedInput::scroll(float notches) { wheel_ += notches; }

// Also serves touchMove(): a known finger keeps its lastFrame, so movement adds up until the next
// frame; a new one starts with no movement.
void ScriptedInput::touchDown(int fingerId, glm::vec2 position)
{
    for (auto& f : fingers_)
        if (f.id == fingerId) {
            f.position = position;
            return;
        }
    fingers_.push_back({fingerId, position, position});
}

void ScriptedInput::touchMove(int fingerId, glm::vec2 position) { touchDown(fingerId, position); }

void ScriptedInput::touchUp(int fingerId)
{
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == fingerId; });
}

void ScriptedInput::bindSlots(InputState& state)
{
    for (auto& axis : axes_) {
        bool wheel = axis.setting && axis.setting->source == AxisSource::Wheel;
        // The wheel's entries appear with the first frame, as a device's would.
        auto raw = state.rawAxes.find(axis.name);
        auto processed = state.axes.find(axis.name);
        // An entry the state lacks is created here, except for a wheel axis, whose slot stays null
        // until publishAxes() runs with the wheel.
        axis.rawSlot = raw != state.rawAxes.end() ? &raw->second : wheel ? nullptr : &state.rawAxes[axis.name];
        axis.processedSlot = processed != state.axes.end() ? &processed->second
                             : wheel                       ? nullptr
                                                           : &state.axes[axis.name];
    }
    boundState_ = &state;
    boundGeneration_ = state.generation;
}

void ScriptedInput::publishAxes(InputState& state, bool withWheel)
{
    // Entries are only erased by a reset, so with the same sizes the bound ones are still there.
    if (boundState_ != &state || boundGeneration_ != state.generation || boundAxisCount_ != state.axes.size() ||
        boundRawCount_ != state.rawAxes.size())
        bindSlots(state);
    for (auto& axis : axes_) {
        if (!axis.setting) {
            *axis.rawSlot = axis.raw;
            *axis.processedSlot = axis.raw;
            continue;
        }
        float raw = axis.raw;
        if (axis.setting->source == AxisSource::Wheel) {
            if (!withWheel)
                continue;  // the wheel belongs to the frame
            raw = wheel_;
            if (!axis.rawSlot)
                axis.rawSlot = &state.rawAxes[axis.name];
            if (!axis.processedSlot)
                axis.processedSlot = &state.axes[axis.name];
        }
        *axis.rawSlot = raw;
        *axis.processedSlot = axis.setting->process(raw);
    }
    boundAxisCount_ = state.axes.size();
    boundRawCount_ = state.rawAxes.size();
}

void ScriptedInput::connectDevice(const InputDevice& device)
{
    // Removing the slot's old device first, then inserting before the first higher slot, keeps the
    // list ascending without duplicates: slot 1 goes between 0 and 2.
    disconnectDevice(device.slot);
    auto at =
        std::find_if(devices_.begin(), devices_.end(), [&](const InputDevice& d) { return d.slot > device.slot; });
    devices_.insert(at, device);
    devicesDirty_ = true;
}

void ScriptedInput::disconnectDevice(int slot)
{
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const InputDevice& d) { return d.slot == slot; });
    if (it == devices_.end())
        return;
    devices_.erase(it);
    devicesDirty_ = true;
}

void ScriptedInput::beginFrame(InputState& state)
{
    // A state with a new generation has to be given the list again, unless there is no device to
    // show.
    if (devicesDirty_ || (devicesGeneration_ != state.generation && !devices_.empty())) {
        state.devices = devices_;
        ++state.devicesChanged;
        devicesDirty_ = false;
        devicesGeneration_ = state.generation;
    }
    state.scrollWheel = wheel_;
    publishAxes(state, true);
    // Cleared only after scrollWheel and the wheel axes have both taken it, so notches count for
    // one frame.
    wheel_ = 0.0f;
    state.keysDown = keys_;
    state.mousePosition = glm::vec3(mouse_, 0.0f);
    state.touches.clear();
    for (auto& f : fingers_) {
        // The change since the last published position: a coordinate shown at 10, then moved to 14
        // and on to 20, gives 10.
        state.touches.push_back({f.id, f.position, f.position - f.lastFrame});
        f.lastFrame = f.position;
    }
}

void ScriptedInput::sampleAxes(InputState& state) { publishAxes(state, false); }

}  // namespace engine
