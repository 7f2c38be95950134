#pragma once
// The rectangle of a UI object, in canvas units (see Canvas), placed on its parent's rectangle:
// - anchorMin/anchorMax: fractions (0..1) of the parent rectangle; equal for a fixed anchor
//   point, apart to stretch with the parent;
// - pivot: the rectangle's own reference point, as a fraction of its size;
// - anchoredPosition: offset of the pivot from the anchor point (the point between anchorMin
//   and anchorMax given by the pivot);
// - sizeDelta: the size minus the anchors' span of the parent (the plain size for fixed anchors).
// The object's Transform mirrors the layout: its world position is the pivot's screen position
// in pixels (origin bottom left). Moving the Transform from code moves the rectangle too; the
// change is taken into anchoredPosition at the next layout query.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;

enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch,        // fills the parent
    StretchTop,     // full width, along the top edge
    StretchBottom,  // full width, along the bottom edge
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Sets the anchors to a preset; with movePivot the pivot goes to the same point
    // (so a TopLeft rectangle at (10, -10) has its corner 10 units in from the corner).
    void setAnchor(Anchor anchor, bool movePivot = true);

    // Size of the rectangle in canvas units; setSize keeps the anchors.
    glm::vec2 size();
    void setSize(const glm::vec2& size);

    // The rectangle in canvas units (origin bottom left of the canvas) and in screen pixels.
    Rect rect();
    Rect screenRect();

    // Brings the Transform and the layout in step: takes in a move of the Transform made since
    // the last query, then writes the pivot's screen position. rect() does this too.
    void syncTransform() { rect(); }
    // The Transform holds the screen position from the start.
    void awake() override { rect(); }

    // The canvas this rectangle lies on (nearest up the hierarchy), or nullptr.
    Canvas* canvas() const;
    // Pixels per canvas unit of that canvas (1 without one).
    float scaleFactor() const;
    // The parent's rectangle, or nullptr when the parent is a canvas or not a UI object.
    RectTransform* parentRect() const;

private:
    Rect parentCanvasRect();
    bool synced_ = false;
    glm::vec3 lastLocal_{0.0f};
};

}  // namespace engine::ui
