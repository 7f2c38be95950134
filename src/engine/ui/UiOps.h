#pragma once
// Headless use of the UI of the active scene, for tests and the headless runner: find a
// widget by name and operate it through the same paths a user's interaction takes, so the
// widgets' listeners fire. Each operation returns false, with an engine-log error naming the
// widget, when there is no such active widget or it takes no input.
#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine::ui {

class Widget;

// The first widget of type W on an object with this name that is active in the hierarchy.
template <class W>
W* findWidget(const std::string& name, Scene* scene = SceneManager::activeScene())
{
    if (!scene)
        return nullptr;
    for (auto& o : scene->objects())
        if (!o->destroyed() && o->name() == name && o->activeInHierarchy())
            if (W* w = o->getComponent<W>())
                return w;
    return nullptr;
}

bool click(const std::string& name);               // a Button (or any widget taking presses)
bool setToggle(const std::string& name, bool on);  // clicks it when its state differs
bool setSlider(const std::string& name, float value);
bool select(const std::string& name, int index);                  // a Dropdown option by position
bool select(const std::string& name, const std::string& option);  // ... by text
bool typeText(const std::string& name, const std::string& text);  // focus, replace the text, end the edit

// Pointers at screen positions (pixels, origin bottom left); id -1 is the mouse.
void pointerDown(int pointerId, const glm::vec2& position);
void pointerDrag(int pointerId, const glm::vec2& position);
void pointerUp(int pointerId, const glm::vec2& position);
bool scrollWheel(const glm::vec2& position, float notches);

}  // namespace engine::ui
