#pragma once
// A viewport (the scroll view's own rectangle) onto a taller content area. The content is a
// child UI object anchored to the viewport's top edge across its width; its height follows
// its children: the lowest bottom edge of children anchored to its top, or, with the
// vertical list layout, the children stacked top to bottom at their own heights. It scrolls
// with the mouse wheel or a drag; what lies outside the viewport is clipped for drawing and
// for the pointer.
#include <glm/glm.hpp>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class ContentLayout { None, VerticalList };

class ScrollView : public Widget {
public:
    RectTransform* content = nullptr;  // set by the scene; the first child when left empty
    ContentLayout layout = ContentLayout::None;
    float spacing = 8.0f;                     // canvas units between list children
    float padding = 12.0f;                    // canvas units around list children
    float scrollSensitivity = 60.0f;          // canvas units per wheel notch
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.0f};  // viewport background, RGBA 0..1

    // Distance the content is scrolled up from its top position, canvas units.
    float scrollPosition() const { return scroll_; }
    void setScrollPosition(float y);
    float contentHeight() const { return contentHeight_; }
    float maxScroll();
    // Lays out the content and clamps the scrolling (the UI does this before every use).
    void layoutContent();
    RectTransform* contentRect();

    bool acceptsDrag() const override { return isActiveAndEnabled(); }
    void onDrag(const PointerEvent& e) override;
    bool onScroll(const glm::vec2& position, float notches) override;

private:
    float scroll_ = 0.0f;
    float contentHeight_ = 0.0f;
};

}  // namespace engine::ui
