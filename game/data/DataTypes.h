#pragma once

namespace game {

// Registers the settings assets of the game data and services (game, quality, report,
// advertising and road settings, game variants) with the type registry. Idempotent; the game's
// RegisterGameTypes() calls it.
void RegisterDataTypes();

}  // namespace game
