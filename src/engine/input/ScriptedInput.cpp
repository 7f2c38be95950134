#include "engine/input/ScriptedInput.h"

namespace engine {

ScriptedInput::ScriptedInput(InputSettings settings) : settings_(std::move(settings)) {}

void ScriptedInput::setAxis(const std::string& name, float value)
{
    const AxisSetting* setting = settings_.find(name);
    if (setting && setting->source == AxisSource::Wheel) {
        scroll(value);
        return;
    }
    raw_[name] = value;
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

void ScriptedInput::publishAxes(InputState& state, bool withWheel) const
{
    for (auto& setting : settings_.axes()) {
        float raw = 0.0f;
        if (setting.source == AxisSource::Wheel) {
            if (!withWheel)
                continue; // the wheel belongs to the frame
            raw = wheel_;
        } else if (auto it = raw_.find(setting.name); it != raw_.end()) {
            raw = it->second;
        }
        state.rawAxes[setting.name] = raw;
        state.axes[setting.name] = setting.process(raw);
    }
    for (auto& [name, value] : raw_)
        if (!settings_.find(name)) {
            state.rawAxes[name] = value;
            state.axes[name] = value;
        }
}

void ScriptedInput::beginFrame(InputState& state)
{
    state.scrollWheel = wheel_;
    publishAxes(state, true);
    wheel_ = 0.0f;
    state.keysDown = keys_;
    state.mousePosition = glm::vec3(mouse_, 0.0f);
    state.touches.clear();
    for (auto& f : fingers_) {
        state.touches.push_back({f.id, f.position, f.position - f.lastFrame});
        f.lastFrame = f.position;
    }
}

void ScriptedInput::sampleAxes(InputState& state) { publishAxes(state, false); }

} // namespace engine
