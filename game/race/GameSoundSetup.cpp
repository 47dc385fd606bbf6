/*
 * Creates each sound system only when its Get() finds none, the general one before the race's.
 */
#include "game/race/GameSoundSetup.h"

#include "game/race/RaceSoundSystem.h"
#include "game/services/sound/GameSoundSystem.h"

namespace game {

void CreateSoundSystems() {
    if (!GameSoundSystem::Get()) {
        SystemBase::Create<GameSoundSystem>();
    }
    if (!RaceSoundSystem::Get()) {
        SystemBase::Create<RaceSoundSystem>();
    }
}

}  // namespace game
