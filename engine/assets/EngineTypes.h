#pragma once

namespace engine {

// Registers the engine's own serialisable components (colliders, rigid body, camera, particle
// system, UI rectangles...) with the TypeRegistry. Idempotent; call once at start-up (and in tests
// that load content) before any asset is read. The game's game::RegisterGameTypes() calls it first.
void RegisterEngineTypes();

}  // namespace engine
