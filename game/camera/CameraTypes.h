#pragma once

namespace game {

// Registers the camera folder's serialisable types (the player marker). Idempotent; the game's
// RegisterGameTypes() calls it.
void RegisterCameraTypes();

}  // namespace game
