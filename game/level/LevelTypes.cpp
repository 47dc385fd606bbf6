#include "game/level/LevelTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/core/CarType.h"
#include "game/core/CarTypeRegistration.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/RoadEntity.h"
#include "game/level/SkyBox.h"

namespace game {

void RegisterLevelTypes() {
    RegisterCarTypeEnum();
    LevelContentSetting::RegisterType();
    RoadElement::RegisterType();
    RoadEntity::RegisterType();
    StartRoadEntity::RegisterType();
    RoadColliderLink::RegisterType();
    SceneSkyBox::RegisterType();
}

}  // namespace game
