/*
 * Registers the game's tuning record and its nested groups with the type registry, pairing each
 * field's serialized name with a member and giving the numeric ones a range. Nested types come
 * before the types whose fields hold them, ending with the whole setting. A last hook then checks
 * the one rule that spans two fields, which no single range can express.
 */
#include "game/data/settings/GameSetting.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"

namespace game {

void GameSetting::RegisterType() {
    using engine::TypeRegistry;
    TypeRegistry::Register<CarFxProperty>("GameSetting.CarFxProperty")
        .Field("carTransformFx", &CarFxProperty::carTransformFx)
        .Field("carFallWaterFx", &CarFxProperty::carFallWaterFx);
    // A guideTimes of 0 is within range on purpose: it is the value that shows no prompt for that
    // vehicle.
    TypeRegistry::Register<GuideCarTypeDetail>("GameSetting.GuideCarTypeDetail")
        .Field("guideCarType", &GuideCarTypeDetail::guideCarType)
        .Field("guideText", &GuideCarTypeDetail::guideText)
        .Field("guideTimes", &GuideCarTypeDetail::guideTimes, engine::FieldRange{0, 1000});
    TypeRegistry::Register<NoviceGuideProperty>("GameSetting.NoviceGuideProperty")
        .Field("shouldOpenGuideSystem", &NoviceGuideProperty::shouldOpenGuideSystem)
        .Field("firstLevelGuideTimes", &NoviceGuideProperty::firstLevelGuideTimes, engine::FieldRange{0, 1000})
        .Field("firstLevelGuideTexts", &NoviceGuideProperty::firstLevelGuideTexts)
        .Field("unlockFirstCarSuccessPerformanceDistance",
               &NoviceGuideProperty::unlockFirstCarSuccessPerformanceDistance, engine::FieldRange{0, 1e5})
        .Field("unlockTypeDetails", &NoviceGuideProperty::unlockTypeDetails);
    // The sign of rotateSpeed gives the direction, so its range is symmetric: 3600 degrees per
    // second is ten turns a second either way. floatCycle starts at 0.01 rather than 0 because a
    // full cycle needs a duration.
    TypeRegistry::Register<CarIndicatorProperty>("GameSetting.CarIndicatorProperty")
        .Field("carIndicator", &CarIndicatorProperty::carIndicator)
        .Field("fromCarTopDistance", &CarIndicatorProperty::fromCarTopDistance, engine::FieldRange{0, 100})
        .Field("rotateSpeed", &CarIndicatorProperty::rotateSpeed, engine::FieldRange{-3600, 3600})
        .Field("floatAmplitude", &CarIndicatorProperty::floatAmplitude, engine::FieldRange{0, 100})
        .Field("floatCycle", &CarIndicatorProperty::floatCycle, engine::FieldRange{0.01, 1000});
    TypeRegistry::Register<GameSetting>("GameSetting")
        .Field("maxLevel", &GameSetting::maxLevel, engine::FieldRange{1, 100000})
        .Field("cycleStartLevel", &GameSetting::cycleStartLevel, engine::FieldRange{1, 100000})
        .Field("fxProperty", &GameSetting::fxProperty)
        .Field("guideProperty", &GameSetting::guideProperty)
        .Field("indicatorProperty", &GameSetting::indicatorProperty)
        .Field("carFinishStopTime", &GameSetting::carFinishStopTime, engine::FieldRange{0, 60})
        .Field("carFinishSpeedLimit", &GameSetting::carFinishSpeedLimit, engine::FieldRange{0, 1000})
        .Field("levelToShowUpgrade", &GameSetting::levelToShowUpgrade, engine::FieldRange{1, 100000})
        .Field("levelToShowChooseCarTypeForm", &GameSetting::levelToShowChooseCarTypeForm,
               engine::FieldRange{1, 100000})
        .Field("successGainCoin", &GameSetting::successGainCoin, engine::FieldRange{0, 1e6})
        .Field("perfectChangeCarTime", &GameSetting::perfectChangeCarTime, engine::FieldRange{0, 60})  // s
        .Field("perfectChangeCarMaxSpeedUpRate", &GameSetting::perfectChangeCarMaxSpeedUpRate,
               engine::FieldRange{0, 10})
        .OnLoaded([](const GameSetting& setting) {
            // Play resumes at cycleStartLevel once maxLevel is passed, so the start has to be a
            // designed level. With maxLevel 30, a start of 31 throws, while 30 is accepted and
            // repeats that last level alone.
            if (setting.cycleStartLevel > setting.maxLevel) {
                throw engine::SerializationError("GameSetting.cycleStartLevel " +
                                                 std::to_string(setting.cycleStartLevel) + " is beyond maxLevel " +
                                                 std::to_string(setting.maxLevel));
            }
        });
}

}  // namespace game
