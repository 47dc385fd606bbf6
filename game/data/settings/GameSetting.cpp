/*
 * Describes the main game settings and their nested groups to the type registry, then adds a check
 * that spans two fields. The nested structs are registered first, ahead of the GameSetting whose
 * fields hold them. Ranges bound single numbers, while the hook at the end compares the two level
 * limits with each other and refuses the asset by throwing.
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
    // This type is an element of the unlockTypeDetails list registered next, one entry per vehicle
    // prompt, and not a direct field of GameSetting.
    TypeRegistry::Register<GuideCarTypeDetail>("GameSetting.GuideCarTypeDetail")
        .Field("guideCarType", &GuideCarTypeDetail::guideCarType)
        .Field("guideText", &GuideCarTypeDetail::guideText)
        .Field("guideTimes", &GuideCarTypeDetail::guideTimes);
    TypeRegistry::Register<NoviceGuideProperty>("GameSetting.NoviceGuideProperty")
        .Field("shouldOpenGuideSystem", &NoviceGuideProperty::shouldOpenGuideSystem)
        .Field("firstLevelGuideTimes", &NoviceGuideProperty::firstLevelGuideTimes)
        .Field("firstLevelGuideTexts", &NoviceGuideProperty::firstLevelGuideTexts)
        .Field("unlockFirstCarSuccessPerformanceDistance",
               &NoviceGuideProperty::unlockFirstCarSuccessPerformanceDistance)
        .Field("unlockTypeDetails", &NoviceGuideProperty::unlockTypeDetails);
    TypeRegistry::Register<CarIndicatorProperty>("GameSetting.CarIndicatorProperty")
        .Field("carIndicator", &CarIndicatorProperty::carIndicator)
        .Field("fromCarTopDistance", &CarIndicatorProperty::fromCarTopDistance)
        .Field("rotateSpeed", &CarIndicatorProperty::rotateSpeed)
        .Field("floatAmplitude", &CarIndicatorProperty::floatAmplitude)
        .Field("floatCycle", &CarIndicatorProperty::floatCycle);
    // The in-class defaults of maxLevel and cycleStartLevel are 0, outside the range of 1 to
    // 100000 given here, so a usable asset has to set both. The upper bound of 10 on
    // perfectChangeCarMaxSpeedUpRate is a fraction too: at 0.05 for 5 %, it stands for 1000 %.
    TypeRegistry::Register<GameSetting>("GameSetting")
        .Field("maxLevel", &GameSetting::maxLevel, engine::FieldRange{1, 100000})
        .Field("cycleStartLevel", &GameSetting::cycleStartLevel, engine::FieldRange{1, 100000})
        .Field("fxProperty", &GameSetting::fxProperty)
        .Field("guideProperty", &GameSetting::guideProperty)
        .Field("indicatorProperty", &GameSetting::indicatorProperty)
        .Field("carFinishStopTime", &GameSetting::carFinishStopTime)
        .Field("carFinishSpeedLimit", &GameSetting::carFinishSpeedLimit)
        .Field("levelToShowUpgrade", &GameSetting::levelToShowUpgrade)
        .Field("levelToShowChooseCarTypeForm", &GameSetting::levelToShowChooseCarTypeForm)
        .Field("successGainCoin", &GameSetting::successGainCoin)
        .Field("perfectChangeCarTime", &GameSetting::perfectChangeCarTime, engine::FieldRange{0, 60})  // s
        .Field("perfectChangeCarMaxSpeedUpRate", &GameSetting::perfectChangeCarMaxSpeedUpRate,
               engine::FieldRange{0, 10})
        .OnLoaded([](const GameSetting& setting) {
            // A range looks at one field alone, so this relation needs both values loaded. With
            // maxLevel 30, a cycleStartLevel of 31 lies within its own range but throws here,
            // since play would resume past the last designed level; 30 passes and repeats that
            // single level.
            if (setting.cycleStartLevel > setting.maxLevel) {
                throw engine::SerializationError("GameSetting.cycleStartLevel " +
                                                 std::to_string(setting.cycleStartLevel) + " is beyond maxLevel " +
                                                 std::to_string(setting.maxLevel));
            }
        });
}

}  // namespace game
