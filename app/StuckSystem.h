#pragma once

#include <optional>
#include <string>

namespace app {

// The error that ends a run (a race or the game's own loop) because a system has failed in every
// frame for a second (game::SystemEntry::StuckFailure); nothing while no system is stuck.
std::optional<std::string> StuckSystemError();

}  // namespace app
