/*
 * Runs a fixed list of registrations: the car type enum first, then six settings types, each
 * through its own static RegisterType. A settings type missing from this list is not registered by
 * this call.
 */
#include "game/data/DataTypes.h"

#include "game/core/CarTypeRegistration.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/QualitySetting.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/variant/GameVariantSetting.h"

namespace game {

void RegisterDataTypes() {
    RegisterCarTypeEnum();
    GameSetting::RegisterType();
    QualitySetting::RegisterType();
    ReportSetting::RegisterType();
    AdvertisementSetting::RegisterType();
    RoadSetting::RegisterType();
    GameVariantSetting::RegisterType();
}

}  // namespace game
