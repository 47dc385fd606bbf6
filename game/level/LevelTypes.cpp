#include "game/level/LevelTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/car/CarType.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/RoadEntity.h"
#include "game/level/SkyBox.h"

namespace game {

void RegisterLevelTypes() {
    // Level settings and segments name vehicle types; the registration is the same wherever it runs.
    engine::TypeRegistry::RegisterEnum<CarType>("CarType", {{"SportsCar", CarType::SportsCar},
                                                            {"Train", CarType::Train},
                                                            {"SnowBike", CarType::SnowBike},
                                                            {"BigFeetCar", CarType::BigFeetCar},
                                                            {"Hovercraft", CarType::Hovercraft},
                                                            {"Tank", CarType::Tank},
                                                            {"Harvester", CarType::Harvester},
                                                            {"MudCar", CarType::MudCar},
                                                            {"None", CarType::None}});
    LevelContentSetting::RegisterType();
    RoadElement::RegisterType();
    RoadEntity::RegisterType();
    StartRoadEntity::RegisterType();
    RoadColliderLink::RegisterType();
    SceneSkyBox::RegisterType();
}

}  // namespace game
