/*
 * Copies the toggle's state onto the controls' object, doing nothing while either pointer is null.
 */
#include "screens/field/JoyStick_trigger.h"

#include "engine/GameObject.h"

void JoyStick_trigger::ShowHideJoy()
{
    if (!tr || !toggle)
        return;
    tr->gameObject().setActive(toggle->isOn());
}
