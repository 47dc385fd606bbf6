/*
 * Calls the static registration of each level type in turn, so that every class keeps its field
 * names beside its own code and this list only decides what is registered.
 */
#include "game/level/LevelTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/core/CarType.h"
#include "game/core/CarTypeRegistration.h"
#include "game/level/BrickWallRoadElement.h"
#include "game/level/CropsBehaviour.h"
#include "game/level/CropsRoadElement.h"
#include "game/level/DeformableObject.h"
#include "game/level/FinishRoadBanner.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/RoadEntity.h"
#include "game/level/SkyBox.h"

namespace game {

void RegisterLevelTypes() {
    // RoadEntity has a field of this enumeration, which is registered ahead of it.
    RegisterCarTypeEnum();
    LevelContentSetting::RegisterType();
    RoadElement::RegisterType();
    RoadEntity::RegisterType();
    // This registration names RoadEntity as its base, which the line before has registered.
    StartRoadEntity::RegisterType();
    RoadColliderLink::RegisterType();
    SceneSkyBox::RegisterType();
    BrickWallRoadElement::RegisterType();
    BrickWallColliderLink::RegisterType();
    FinishRoadBanner::RegisterType();
    FinishRoadBannerColliderLink::RegisterType();
    CropsBehaviour::RegisterType();
    CropsRoadElement::RegisterType();
    DeformableObject::RegisterType();
}

}  // namespace game
