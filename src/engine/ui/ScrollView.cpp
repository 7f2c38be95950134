/*
 * Each scroll change ends in layoutContent, which places the children, measures the content
 * height, clamps scroll_ against it and moves the content. Callers may therefore set scroll_ out
 * of range first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* ScrollView::contentRect()
{
    if (!content && transform().childCount() > 0)
        content = transform().getChild(0)->gameObject().getComponent<RectTransform>();
    return content;
}

float ScrollView::maxScroll() { return std::max(0.0f, contentHeight_ - rectTransform().size().y); }

void ScrollView::setScrollPosition(float y)
{
    scroll_ = y;
    layoutContent();
}

void ScrollView::layoutContent()
{
    RectTransform* c = contentRect();
    if (!c)
        return;
    // Reapplied on every layout: the top pivot makes anchoredPosition.y equal the distance
    // scrolled up.
    c->setAnchor(Anchor::StretchTop);
    c->sizeDelta.x = 0.0f;

    float height = 0.0f;
    if (layout == ContentLayout::VerticalList) {
        // With padding 12, spacing 8 and two children 40 high, they start 12 and 60 below the top
        // and y ends at 108; dropping the last spacing and adding the padding gives 112.
        float y = padding;
        bool any = false;
        for (Transform* child : c->transform().children()) {
            GameObject& o = child->gameObject();
            RectTransform* r = o.getComponent<RectTransform>();
            if (!r || !o.activeSelf())
                continue;
            float h = r->sizeDelta.y;
            r->anchorMin = {0.0f, 1.0f};
            r->anchorMax = {1.0f, 1.0f};
            r->pivot = {0.5f, 1.0f};
            r->sizeDelta = {-2.0f * padding, h};
            r->anchoredPosition = {0.0f, -y};
            y += h + spacing;
            any = true;
        }
        height = any ? y - spacing + padding : 0.0f;
    } else {
        // Children anchored to the top: their lowest edge below the content's top.
        for (Transform* child : c->transform().children()) {
            GameObject& o = child->gameObject();
            RectTransform* r = o.getComponent<RectTransform>();
            if (!r || !o.activeSelf())
                continue;
            // A child not anchored to the top is left out, as its place depends on the height
            // being measured.
            if (r->anchorMin.y < 1.0f || r->anchorMax.y < 1.0f)
                continue;
            float bottom = r->anchoredPosition.y - r->sizeDelta.y * r->pivot.y;
            height = std::max(height, -bottom);
        }
    }
    contentHeight_ = height;
    c->sizeDelta.y = height;
    // Clamped only once the new height is stored, because maxScroll reads it.
    scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
    c->anchoredPosition = {0.0f, scroll_};
}

void ScrollView::onDrag(const PointerEvent& e)
{
    // Dragging up gives a positive delta and scrolls further down the content; the division turns
    // pixels into canvas units.
    scroll_ += e.delta.y / rectTransform().scaleFactor();
    layoutContent();
}

bool ScrollView::onScroll(const glm::vec2& position, float notches)
{
    // Content that fits declines the wheel so a view further up can take it. Scrollable content
    // accepts it even at the end of its range.
    if (maxScroll() <= 0.0f)
        return false;
    scroll_ -= notches * scrollSensitivity;
    layoutContent();
    return true;
}

}  // namespace engine::ui
