#pragma once
// A choice from a list of option texts. value() is the selected position (0 = first option);
// setValue clamps to the options and fires the value-changed listeners when the position
// changes. A click opens the option list over the other widgets (placed below the caption,
// or above it when there is more room there, scrolling when it is longer than the canvas);
// a click on an option selects it and closes the list, a press anywhere else closes it.
#include <string>
#include <vector>

#include "engine/ui/Event.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Dropdown : public Widget {
public:
    float fontSize = 28.0f;  // canvas units
    float rowHeight = 0.0f;  // canvas units; 0 = the dropdown's own height
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void addOptions(const std::vector<std::string>& options);
    void addOption(const std::string& option) { addOptions({option}); }
    void clearOptions();

    int value() const { return value_; }
    void setValue(int index) { set(index, true); }
    void setValueWithoutNotify(int index) { set(index, false); }
    // The text of the selected option ("" without options).
    const std::string& captionText() const;
    // Position of the option with this text, or -1.
    int indexOf(const std::string& option) const;

    // The open list.
    bool expanded() const { return expanded_; }
    void show();
    void hide();
    Rect listRect();                           // canvas units
    Rect optionRect(int index);                // canvas units, moved by the list's scrolling
    int optionAt(const glm::vec2& screenPos);  // -1 when outside the list
    float listScroll() const { return listScroll_; }

    bool acceptsPress() const override { return isInteractable(); }
    bool acceptsDrag() const override { return expanded_; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;
    bool onScroll(const glm::vec2& position, float notches) override;
    void onDeselect() override { hide(); }
    bool overlayHit(const glm::vec2& screenPos) override;
    void closeOverlay() override { hide(); }

private:
    void set(int index, bool notify);
    void clampScroll();
    float row();
    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
    float listScroll_ = 0.0f;    // canvas units
    float dragDistance_ = 0.0f;  // pixels since the press
};

}  // namespace engine::ui
