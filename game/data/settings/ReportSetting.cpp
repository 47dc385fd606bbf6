/*
 * Registers the attribution keys of both platforms as plain text fields, with no range or
 * load-time check on them.
 */
#include "game/data/settings/ReportSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void ReportSetting::RegisterType() {
    engine::TypeRegistry::Register<ReportSetting>("ReportSetting")
        .Field("iosDevKey", &ReportSetting::iosDevKey)
        .Field("androidDevKey", &ReportSetting::androidDevKey)
        .Field("iosAppId", &ReportSetting::iosAppId);
}

}  // namespace game
