/*
 * Passes a menu press on as a flag write through a shared pointer.
 */
#include "screens/field/Field_menu.h"

bool* Field_menu::backFlag = nullptr;

void Field_menu::Back()
{
    if (backFlag)
        *backFlag = true;
}
