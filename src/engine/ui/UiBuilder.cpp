/*
 * Builds UI objects in code: a canvas at the root, then children that get a RectTransform and a
 * Placement. addScrollView goes through the same steps twice, for the view and for its content
 * object, and then links the two.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

GameObject& createCanvas(Scene& scene, const std::string& name)
{
    GameObject* o = scene.createObject(name);
    o->addComponent<Canvas>();
    o->addComponent<RectTransform>()->setAnchor(Anchor::Stretch);
    // Called for its effect on the scene, which needs an event system for pointer input; the
    // result is not used.
    EventSystem::of(scene);
    return *o;
}

void place(RectTransform& rect, const Placement& placement)
{
    rect.setAnchor(placement.anchor);
    rect.anchoredPosition = placement.position;
    rect.sizeDelta = placement.size;
}

GameObject& createUiObject(GameObject& parent, const std::string& name, const Placement& placement)
{
    GameObject* o = parent.scene().createObject(name, &parent);
    // The RectTransform is added here, before addWidget adds the widget, so Widget::rectTransform
    // finds this one and has no need to create its own.
    place(*o->addComponent<RectTransform>(), placement);
    return *o;
}

ScrollView& addScrollView(GameObject& parent, const std::string& name, const Placement& placement, ContentLayout layout)
{
    auto& view = addWidget<ScrollView>(parent, name, placement);
    view.layout = layout;
    // On a stretched axis the size is relative to the parent's span, so a width of 0 makes the
    // content as wide as the view.
    GameObject& content = createUiObject(view.gameObject(), "Content", {Anchor::StretchTop, {0, 0}, {0, 0}});
    view.content = content.getComponent<RectTransform>();
    return view;
}

}  // namespace engine::ui
