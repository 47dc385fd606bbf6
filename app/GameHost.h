#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/session/GameSession.h"
#include "engine/core/Backends.h"

namespace app {

// The session the command line asks for: folders, seed, who plays, which level and how many races.
session::SessionOptions SessionOptionsFrom(const CommandLine& options);

// The headless loop's frames, 1/60 s each: at the pace of real ones, unless a bot plays (it goes as
// fast as the machine does: nobody waits for it).
std::unique_ptr<engine::HeadlessBackend> MakeHeadlessBackend(const CommandLine& options);

// Runs the game as the options ask: in a window where a display exists (or for a picture), headless
// otherwise; returns the process's exit status.
int RunGame(const CommandLine& options);

}  // namespace app
