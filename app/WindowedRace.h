#pragma once

#include "app/CommandLine.h"

namespace app {

// The race in a window until the full game flow replaces it: the level of --race (default: the
// saved level) with the number keys 1-8 changing into the level's vehicle types in table order, or
// the autopilot with --autoplay; Escape or closing the window quits. With --screenshot FILE --at
// SECONDS it runs in a hidden window at a fixed frame time, writes the PNG of the frame at SECONDS
// of race time and exits. Answers the process exit code.
int RunWindowedRace(const CommandLine& options);

// Whether `racer` without --headless can open a window here.
bool CanOpenWindow();

}  // namespace app
