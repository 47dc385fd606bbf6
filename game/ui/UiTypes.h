#pragma once

namespace game {

// Registers the ui folder's serialisable types (form logic, widgets, forms). Idempotent; the game's
// RegisterGameTypes() calls it.
void RegisterUiTypes();

}  // namespace game
