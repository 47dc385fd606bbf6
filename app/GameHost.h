#pragma once

#include "app/CommandLine.h"

namespace app {

// Configures the engine from the options, builds the start scene and runs the main loop.
int RunGame(const CommandLine& options);

}  // namespace app
