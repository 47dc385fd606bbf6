/*
 * Gathers the type registration of the engine and of each game area into one call, engine types
 * first, so that start-up code has a single function to run.
 */
#include "game/GameTypeRegistration.h"

#include "engine/assets/EngineTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/car/CarRegistration.h"
#include "game/data/DataTypes.h"
#include "game/effects/EffectsTypes.h"
#include "game/entity/EntityTypes.h"
#include "game/level/LevelTypes.h"
#include "game/look/LookTypes.h"
#include "game/ui/UiTypes.h"

namespace game {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterEntityTypes();
    RegisterDataTypes();
    RegisterCarTypes();
    RegisterLevelTypes();
    RegisterCameraTypes();
    RegisterEffectsTypes();
    RegisterLookTypes();
    RegisterUiTypes();
}

}  // namespace game
