#pragma once

#include "app/CommandLine.h"
#include "app/race/RaceOptions.h"

namespace app {

// The race of `level` as the options ask for it: autoplay, seed, reaction, folders, log.
race::RaceOptions RaceOptionsFrom(const CommandLine& options, int level);

// Configures the engine from the options, builds the start scene and runs the main loop.
int RunGame(const CommandLine& options);

}  // namespace app
