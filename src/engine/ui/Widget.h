#pragma once
// Base of every UI widget: a component on a UI object (one with a RectTransform under a
// Canvas). The object's name is the widget's name.
//
// Pointer routing (EventSystem): a press goes to the top-most raycast target under the
// pointer and from there up the hierarchy to the first widget that accepts presses; drags and
// the release go to the widget that got the press. A press target that does not take drags
// (a button) passes a drag past a small threshold to the first widget up the hierarchy that
// does (a scroll view), which cancels the click.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

class Widget : public Component {
public:
    bool interactable = true;
    bool raycastTarget = true;  // blocks the pointer and can be hit

    const std::string& name() const;
    RectTransform& rectTransform();

    // Interactable, enabled and active in the hierarchy.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }

    // What the widget takes from the pointer.
    virtual bool acceptsPress() const { return false; }
    virtual bool acceptsDrag() const { return false; }
    // Keeps the keyboard focus after a press (text fields).
    virtual bool selectable() const { return false; }

    virtual void onPointerDown(const PointerEvent& e) {}
    virtual void onDrag(const PointerEvent& e) {}
    virtual void onPointerUp(const PointerEvent& e) {}
    // Released over the widget that got the press, with no drag taken by a scroll view.
    virtual void onPointerClick(const PointerEvent& e) {}
    // Mouse wheel over the widget, in notches (positive = up); true when used.
    virtual bool onScroll(const glm::vec2& position, float notches) { return false; }
    virtual void onSelect() {}
    virtual void onDeselect() {}
    // A widget drawn over the others while open (a dropdown's list): whether the point lies
    // on the open part, and closing it.
    virtual bool overlayHit(const glm::vec2& screenPos) { return false; }
    virtual void closeOverlay() {}

    // Pointers currently holding this widget pressed.
    int pressCount() const { return pressCount_; }
    bool pressed() const { return pressCount_ > 0; }

    void onDestroy() override;

private:
    friend class EventSystem;
    RectTransform* rect_ = nullptr;
    int pressCount_ = 0;
};

}  // namespace engine::ui
