/*
 * Passes a click on to the listeners while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::onPointerClick(const PointerEvent& e)
{
    if (isInteractable())
        onClick.invoke();
}

}  // namespace engine::ui
