/*
 * Gives the asset type registry the vehicle types' names and values, once, however many
 * registration functions ask for it.
 */
#include "game/core/CarTypeRegistration.h"

#include <typeinfo>

#include "engine/assets/TypeRegistry.h"
#include "game/core/CarType.h"

namespace game {

void RegisterCarTypeEnum() {
    // The registry itself is the record of earlier calls, so no separate flag has to be kept in
    // step with it.
    if (engine::TypeRegistry::FindEnum(typeid(CarType))) {
        return;
    }
    // This list is separate from the name table behind CarTypeName; a new vehicle type must be
    // added to both with the same spelling.
    engine::TypeRegistry::RegisterEnum<CarType>("CarType",
                                                {{"SportsCar", CarType::SportsCar},
                                                 {"Train", CarType::Train},
                                                 {"SnowBike", CarType::SnowBike},
                                                 {"BigFeetCar", CarType::BigFeetCar},
                                                 {"Hovercraft", CarType::Hovercraft},
                                                 {"Tank", CarType::Tank},
                                                 {"Harvester", CarType::Harvester},
                                                 {"MudCar", CarType::MudCar},
                                                 {"None", CarType::None}},
                                                engine::TypeRegistry::EnumKind::Closed);
}

}  // namespace game
