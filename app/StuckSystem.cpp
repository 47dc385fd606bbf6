/*
 * Words the failure reported by SystemEntry as one line with the system's name, its frame count
 * and its message.
 */
#include "app/StuckSystem.h"

#include "game/core/SystemEntry.h"

namespace app {

std::optional<std::string> StuckSystemError() {
    const std::optional<game::SystemFailure> stuck = game::SystemEntry::StuckFailure();
    if (!stuck) {
        return std::nullopt;
    }
    return stuck->system + " failed in every frame for " + std::to_string(stuck->frames) + " frames: " + stuck->message;
}

}  // namespace app
