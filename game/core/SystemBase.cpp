/*
 * Hands a system's registration, and its removal by id, to the kernel.
 */
#include "game/core/SystemBase.h"

namespace game {

void SystemBase::RemoveSelf() {
    SystemEntry::RemoveSystem(ID());
}

void SystemBase::Register(std::unique_ptr<SystemBase> system) {
    SystemEntry::AddSystem(std::move(system));
}

}  // namespace game
