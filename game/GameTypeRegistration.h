#pragma once

namespace game {

// Registers every serialisable type of the engine and the game with the asset type registry, so
// settings, templates and scenes can name them. Repeats do nothing harmful; call before any load.
void RegisterGameTypes();

}  // namespace game
