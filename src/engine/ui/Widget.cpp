/*
 * Ties a widget to its object's name and rectangle, and has the event system forget it on
 * destruction.
 */
#include "engine/ui/Widget.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const std::string& Widget::name() const { return gameObject().name(); }

RectTransform& Widget::rectTransform()
{
    // Looked up once and cached; a missing RectTransform is added, so the reference is valid.
    if (!rect_) {
        rect_ = gameObject().getComponent<RectTransform>();
        if (!rect_)
            rect_ = gameObject().addComponent<RectTransform>();
    }
    return *rect_;
}

void Widget::onDestroy() { EventSystem::forget(this); }

}  // namespace engine::ui
