#pragma once

namespace game {

// Registers the entity layer's serialisable components with the type registry, so templates may
// carry them: "GameEntity" (the shell), "GameEntityLogic" (a logic without components of its own,
// and the registered base of every entity logic) and "CustomEntityComponent" (the entity manager).
// Idempotent.
void RegisterEntityTypes();

}  // namespace game
