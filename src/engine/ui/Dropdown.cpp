/*
 * Keeps the selected option and runs the pop-up list. Opening registers the dropdown as the
 * scene's overlay, and hiding withdraws it. Drawing positions and hit tests share listRect(),
 * row() and the scroll offset, so they agree on where each option lies. Sizes are in canvas units,
 * while pointer positions arrive in pixels and are divided by the scale factor.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
constexpr float dragSelectLimit = 10.0f;  // pixels a press may move and still pick an option
constexpr float wheelRows = 1.0f;         // rows per wheel notch
}  // namespace

void Dropdown::addOptions(const std::vector<std::string>& options)
{
    options_.insert(options_.end(), options.begin(), options.end());
}

// Selects position 0 again without calling the listeners.
void Dropdown::clearOptions()
{
    options_.clear();
    value_ = 0;
}

const std::string& Dropdown::captionText() const
{
    static const std::string none;
    return value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[static_cast<size_t>(value_)] : none;
}

int Dropdown::indexOf(const std::string& option) const
{
    auto it = std::find(options_.begin(), options_.end(), option);
    return it == options_.end() ? -1 : static_cast<int>(it - options_.begin());
}

void Dropdown::set(int index, bool notify)
{
    // With 3 options, index 7 becomes 2; with none, the result is 0.
    index = std::clamp(index, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (index == value_)
        return;
    // Stored before the listeners run, so value() already gives them the new position.
    value_ = index;
    if (notify)
        onValueChanged.invoke(value_);
}

float Dropdown::row() { return rowHeight > 0.0f ? rowHeight : std::max(1.0f, rectTransform().size().y); }

void Dropdown::show()
{
    if (expanded_ || !isInteractable())
        return;
    expanded_ = true;
    // Start with the selected option in view.
    listScroll_ = static_cast<float>(value_) * row();
    clampScroll();
    EventSystem::of(gameObject().scene()).setOverlay(this);
}

void Dropdown::hide()
{
    if (!expanded_)
        return;
    // Cleared before the overlay is withdrawn, so a nested hide() returns at once.
    expanded_ = false;
    if (EventSystem* es = EventSystem::find(gameObject().scene()))
        es->clearOverlay(this);
}

Rect Dropdown::listRect()
{
    Rect own = rectTransform().rect();
    Canvas* c = rectTransform().canvas();
    // Without a canvas the area is practically unbounded, so the list opens below at full height.
    Rect area = c ? c->rect() : Rect{glm::vec2(-1e6f), glm::vec2(1e6f)};
    float full = row() * static_cast<float>(options_.size());
    float below = own.min.y - area.min.y;
    float above = area.max.y - own.max.y;
    // A 400-unit list with 150 below and 100 above opens below, cut to 150 and scrolled; with 300
    // above it opens upwards.
    if (full <= below || below >= above) {
        // At least one row stays visible, even where the space is smaller.
        float h = std::min(full, std::max(below, row()));
        return {{own.min.x, own.min.y - h}, {own.max.x, own.min.y}};
    }
    float h = std::min(full, std::max(above, row()));
    return {{own.min.x, own.max.y}, {own.max.x, own.max.y + h}};
}

Rect Dropdown::optionRect(int index)
{
    Rect list = listRect();
    // Scrolling moves options up: list top 100, scroll 45 and rows of 30 put option 1 between 85
    // and 115.
    float top = list.max.y + listScroll_ - row() * static_cast<float>(index);
    return {{list.min.x, top - row()}, {list.max.x, top}};
}

int Dropdown::optionAt(const glm::vec2& screenPos)
{
    float scale = rectTransform().scaleFactor();
    glm::vec2 p = screenPos / scale;
    Rect list = listRect();
    if (!list.contains(p))
        return -1;
    // Inverse of optionRect(): in that example, y = 90 gives 55 / 30, rounded down to option 1.
    int i = static_cast<int>(std::floor((list.max.y + listScroll_ - p.y) / row()));
    return i >= 0 && i < static_cast<int>(options_.size()) ? i : -1;
}

bool Dropdown::overlayHit(const glm::vec2& screenPos)
{
    return expanded_ && listRect().contains(screenPos / rectTransform().scaleFactor());
}

void Dropdown::clampScroll()
{
    float maxScroll = std::max(0.0f, row() * static_cast<float>(options_.size()) - listRect().height());
    listScroll_ = std::clamp(listScroll_, 0.0f, maxScroll);
}

void Dropdown::onPointerDown(const PointerEvent& e) { dragDistance_ = 0.0f; }

void Dropdown::onDrag(const PointerEvent& e)
{
    if (!expanded_)
        return;
    // Adds up the path, not the net shift, so 6 pixels up and 6 back count as 12 and no longer
    // pick an option.
    dragDistance_ += std::abs(e.delta.y);
    listScroll_ += e.delta.y / rectTransform().scaleFactor();
    clampScroll();
}

void Dropdown::onPointerClick(const PointerEvent& e)
{
    if (!isInteractable())
        return;
    if (!expanded_) {
        show();
        return;
    }
    int i = dragDistance_ <= dragSelectLimit ? optionAt(e.position) : -1;
    if (i < 0 && dragDistance_ > dragSelectLimit && listRect().contains(e.position / rectTransform().scaleFactor()))
        return;  // a scroll of the list, not a choice
    // Closed before the value changes, so listeners find the list already hidden.
    hide();
    if (i >= 0)
        setValue(i);
}

bool Dropdown::onScroll(const glm::vec2& position, float notches)
{
    if (!expanded_)
        return false;
    // A positive notch scrolls back towards the first option.
    listScroll_ -= notches * wheelRows * row();
    clampScroll();
    return true;
}

}  // namespace engine::ui
