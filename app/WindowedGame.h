#pragma once

#include "app/CommandLine.h"

namespace app {

// Whether a window can open here.
bool CanOpenWindow();

// The game in a portrait window: the mouse (or a finger) presses the buttons and keys 1-8 press the
// vehicle buttons in order, or the bot plays with --autoplay. With --screenshot it writes the frame
// at --at seconds after the race start and exits.
int RunWindowedGame(const CommandLine& options);

}  // namespace app
