#pragma once
// One pointer (the mouse or a finger) as the widgets see it.
#include <glm/glm.hpp>

namespace engine::ui {

struct PointerEvent {
    static constexpr int mousePointerId = -1;

    int pointerId = mousePointerId;  // -1 the mouse, 0.. fingers
    glm::vec2 position{0.0f};        // screen pixels, origin bottom left (as Input::mousePosition)
    glm::vec2 pressPosition{0.0f};   // where this pointer went down
    glm::vec2 delta{0.0f};           // movement since the previous event of this pointer, pixels
};

}  // namespace engine::ui
