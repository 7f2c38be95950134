#pragma once
// A push button: its click listeners run when a press is released over it. A button is
// named after the operation it carries ("Star_sim", "Back", ...).
#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    std::string label;
    float fontSize = 28.0f;  // canvas units
    Event<> onClick;

    bool acceptsPress() const override { return isInteractable(); }
    void onPointerClick(const PointerEvent& e) override;
};

}  // namespace engine::ui
