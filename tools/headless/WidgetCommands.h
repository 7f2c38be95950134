#pragma once
// Script commands that operate the current screen's widgets by name, as a user's taps would:
//   press NAME            a button (or any widget that takes a press)
//   toggle NAME on|off    clicks a toggle when its state differs
//   slider NAME VALUE     moves a slider
//   select NAME INDEX     picks a dropdown option by position, from 0
//   type NAME TEXT        replaces a text field's text and ends the edit; TEXT is the rest of
//                         the line ("" or nothing clears the field)
//   touch X Y, drag X Y, release
//                         one finger at screen pixels (origin bottom left): to the widgets
//                         and to the input system's touches, as the on-screen sticks see it
// A command naming a widget the screen lacks, of another kind or not taking input, or a
// toggle that did not change, ends the run with a CommandError.
#include "headless/Script.h"

namespace headless {

void addWidgetCommands(CommandTable& table);

}  // namespace headless
