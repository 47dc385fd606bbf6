#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/race/RaceOptions.h"
#include "engine/core/MainLoop.h"

namespace app {

// The race of `level` as the options ask for it: autoplay, seed, reaction, folders, log.
race::RaceOptions RaceOptionsFrom(const CommandLine& options, int level);

// The platform of the game's own loop: fixed frames kept to real time with --headless (a race
// does not use it: it steps its frames as fast as it can), wall-clock frames otherwise.
std::unique_ptr<engine::PlatformBackend> MakeRunBackend(const CommandLine& options);

// Configures the engine from the options, builds the start scene and runs the main loop.
int RunGame(const CommandLine& options);

}  // namespace app
