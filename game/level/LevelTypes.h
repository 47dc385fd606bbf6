#pragma once

namespace game {

// Registers the level's serialisable types (level content setting, road segments and their
// elements and links, the scene sky box) and the CarType enumeration they name. Idempotent; the
// game's RegisterGameTypes() calls it.
void RegisterLevelTypes();

}  // namespace game
