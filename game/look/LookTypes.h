#pragma once

namespace game {

// Registers the look folder's serialisable types (the palette). Idempotent.
void RegisterLookTypes();

}  // namespace game
