/*
 * Gathers the registration of the car types into one call, working from parts to wholes: the
 * enumeration first, then the settings, the wheel types, the common car class and finally the
 * vehicles. A new vehicle class has to be added here as well as to CarEntity::FindCarType().
 */
#include "game/car/CarRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "game/car/AmphibiousCarEntity.h"
#include "game/car/BigFeetCarEntity.h"
#include "game/car/CarCommonSetting.h"
#include "game/car/CarEntity.h"
#include "game/car/CarModelSetting.h"
#include "game/car/HarvesterEntity.h"
#include "game/car/HovercraftEntity.h"
#include "game/car/MudCarEntity.h"
#include "game/car/SnowBikeEntity.h"
#include "game/car/SportsCarEntity.h"
#include "game/car/TankEntity.h"
#include "game/car/TrainEntity.h"
#include "game/car/water/CarFloatingOnWaterSetting.h"
#include "game/car/wheels/Suspension.h"
#include "game/car/wheels/Wheel.h"
#include "game/car/wheels/WheelController.h"
#include "game/car/wheels/WheelSuspensionSetting.h"
#include "game/core/CarTypeRegistration.h"
#include "game/data/settings/CarSetting.h"

namespace game {

void RegisterCarTypes() {
    // Comes first because later types, such as CarProperty, have fields of this enumeration.
    RegisterCarTypeEnum();
    CarSpeedProperty::RegisterType();
    CarSetting::RegisterType();
    CarAngularParameter::RegisterType();
    CarCommonSetting::RegisterType();
    CarProperty::RegisterType();
    CarModelSetting::RegisterType();
    CarFloatingOnWaterSetting::RegisterType();
    Wheel::RegisterType();
    WheelSuspensionSetting::RegisterType();
    Suspension::RegisterType();
    WheelController::RegisterType();
    // Placed ahead of the vehicle classes, which name CarEntity as their base when they register.
    CarEntity::RegisterType();
    SportsCarEntity::RegisterType();
    TrainEntity::RegisterType();
    SnowBikeEntity::RegisterType();
    BigFeetCarEntity::RegisterType();
    HovercraftEntity::RegisterType();
    TankEntity::RegisterType();
    HarvesterEntity::RegisterType();
    MudCarEntity::RegisterType();
    // Registration does not depend on the vehicle table: CarType() throws for this class, so the
    // assembly functions cannot equip it.
    AmphibiousCarEntity::RegisterType();
}

}  // namespace game
