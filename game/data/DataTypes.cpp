#include "game/data/DataTypes.h"

#include <typeinfo>

#include "engine/assets/TypeRegistry.h"
#include "game/car/CarType.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/QualitySetting.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/variant/GameVariantSetting.h"

namespace game {
namespace {

// The guide settings name vehicle types; the type is registered here unless its owner did it.
void RegisterCarTypeIfMissing() {
    if (engine::TypeRegistry::FindEnum(typeid(CarType))) {
        return;
    }
    engine::TypeRegistry::RegisterEnum<CarType>("CarType", {{"SportsCar", CarType::SportsCar},
                                                            {"Train", CarType::Train},
                                                            {"SnowBike", CarType::SnowBike},
                                                            {"BigFeetCar", CarType::BigFeetCar},
                                                            {"Hovercraft", CarType::Hovercraft},
                                                            {"Tank", CarType::Tank},
                                                            {"Harvester", CarType::Harvester},
                                                            {"MudCar", CarType::MudCar},
                                                            {"None", CarType::None}});
}

}  // namespace

void RegisterDataTypes() {
    RegisterCarTypeIfMissing();
    GameSetting::RegisterType();
    QualitySetting::RegisterType();
    ReportSetting::RegisterType();
    AdvertisementSetting::RegisterType();
    RoadSetting::RegisterType();
    GameVariantSetting::RegisterType();
}

}  // namespace game
