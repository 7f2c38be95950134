#pragma once
// Script commands that operate the active scene's UI by widget name, through the same paths
// a user's interaction takes (so the widgets' listeners fire):
//   press NAME            a click on a button (or any widget that takes presses)
//   toggle NAME on|off    clicks a toggle when its state differs
//   slider NAME VALUE     sets a slider's value
//   select NAME OPTION    picks a dropdown option by position (a whole number) or by text
//   type NAME TEXT        focuses a text field, replaces its text and ends the edit
//   touch ID X Y          a pointer goes down at X Y (pixels, origin bottom left);
//   drag ID X Y           ... moves, and
//   release ID X Y        ... comes up; ID is a finger number (0, 1, ...) or "mouse".
// A widget that is missing or takes no input when its command runs is an engine-log error.
#include "headless/Script.h"

namespace headless {

void addUiCommands(CommandTable& table);

} // namespace headless
