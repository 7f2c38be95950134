#pragma once
// Building UI scene content in code:
//   GameObject& canvas = ui::createCanvas(scene);
//   auto& start = ui::addWidget<ui::Button>(canvas, "Star_sim", {ui::Anchor::Center, {0, 40}, {360, 80}});
//   start.label = "Fly";
#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class ScrollView;
enum class ContentLayout;

// Where a UI object sits on its parent: anchor preset (the pivot goes to the same point),
// anchored position and size (for stretching anchors, the size minus the parent's span).
struct Placement {
    Anchor anchor = Anchor::Center;
    glm::vec2 position{0.0f};       // canvas units
    glm::vec2 size{200.0f, 60.0f};  // canvas units
};

// A canvas object (Canvas + RectTransform) at the world origin, and the scene's EventSystem.
GameObject& createCanvas(Scene& scene, const std::string& name = "Canvas");

// A UI object with a RectTransform placed under `parent`.
GameObject& createUiObject(GameObject& parent, const std::string& name, const Placement& placement);

void place(RectTransform& rect, const Placement& placement);

template <class W>
W& addWidget(GameObject& parent, const std::string& name, const Placement& placement)
{
    GameObject& o = createUiObject(parent, name, placement);
    return *o.addComponent<W>();
}

// A scroll view with its "Content" child.
ScrollView& addScrollView(GameObject& parent, const std::string& name, const Placement& placement,
                          ContentLayout layout);

}  // namespace engine::ui
