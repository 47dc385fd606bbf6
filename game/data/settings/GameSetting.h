#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/CarType.h"

namespace engine {
class Prefab;
}

namespace game {

// Settings asset "Setting/GameSetting.asset": the designers' tuning of progression, economy, the
// vehicle change and the novice guide.
struct GameSetting {
    // Effect templates.
    struct CarFxProperty {
        const engine::Prefab* carTransformFx = nullptr;  // played when a car changes type
        const engine::Prefab* carFallWaterFx = nullptr;  // played when a car falls into water

        const engine::Prefab* CarTransformFx() const { return carTransformFx; }
        const engine::Prefab* CarFallWaterFx() const { return carFallWaterFx; }
    };

    // The guide prompt of one newly unlocked vehicle.
    struct GuideCarTypeDetail {
        CarType guideCarType = CarType::SportsCar;
        std::string guideText;
        std::int32_t guideTimes = 0;  // prompts in the level after the unlock; 0 shows none

        CarType GuideCarType() const { return guideCarType; }
        const std::string& GuideText() const { return guideText; }
        std::int32_t GuideTimes() const { return guideTimes; }
    };

    struct NoviceGuideProperty {
        bool shouldOpenGuideSystem = false;
        std::int32_t firstLevelGuideTimes = 4;                   // prompts in the first level
        std::vector<std::string> firstLevelGuideTexts;           // one per prompt, in order
        float unlockFirstCarSuccessPerformanceDistance = 20.0f;  // metres, for the unlock tips
        std::vector<GuideCarTypeDetail> unlockTypeDetails;

        bool ShouldOpenGuideSystem() const { return shouldOpenGuideSystem; }
        std::int32_t FirstLevelGuideTimes() const { return firstLevelGuideTimes; }
        const std::vector<std::string>& FirstLevelGuideTexts() const { return firstLevelGuideTexts; }
        float UnlockFirstCarSuccessPerformanceDistance() const { return unlockFirstCarSuccessPerformanceDistance; }
        const std::vector<GuideCarTypeDetail>& UnlockTypeDetails() const { return unlockTypeDetails; }
    };

    // The marker floating over the player's car.
    struct CarIndicatorProperty {
        std::string carIndicator;         // entity "CarIndicator/" + carIndicator
        float fromCarTopDistance = 0.0f;  // metres; not read by the game
        float rotateSpeed = 0.0f;         // degrees per second about world up
        float floatAmplitude = 0.0f;      // metres above and below the anchor
        float floatCycle = 0.0f;          // seconds for a full up-and-down cycle

        const std::string& CarIndicator() const { return carIndicator; }
        float FromCarTopDistance() const { return fromCarTopDistance; }
        float RotateSpeed() const { return rotateSpeed; }
        float FloatAmplitude() const { return floatAmplitude; }
        float FloatCycle() const { return floatCycle; }
    };

    std::int32_t maxLevel = 0;         // last designed level; later levels repeat
    std::int32_t cycleStartLevel = 0;  // level id play resumes at after maxLevel
    CarFxProperty fxProperty;
    NoviceGuideProperty guideProperty;
    CarIndicatorProperty indicatorProperty;
    float carFinishStopTime = 1.0f;                 // seconds a car takes to stop after the finish line; > 0
    float carFinishSpeedLimit = 0.0f;               // metres per second: speed cap when crossing the finish line
    std::int32_t levelToShowUpgrade = 3;            // first level with the upgrade screen
    std::int32_t levelToShowChooseCarTypeForm = 3;  // first level with the vehicle-type reveal
    std::int32_t successGainCoin = 0;               // coins paid for a win
    float perfectChangeCarTime = 0.0f;              // seconds after a new terrain for a perfect change
    float perfectChangeCarMaxSpeedUpRate = 0.0f;    // speed bonus per perfect change (0.05 = 5 %)

    std::int32_t MaxLevel() const { return maxLevel; }
    std::int32_t CycleStartLevel() const { return cycleStartLevel; }
    const CarFxProperty& FxProperty() const { return fxProperty; }
    const NoviceGuideProperty& GuideProperty() const { return guideProperty; }
    const CarIndicatorProperty& IndicatorProperty() const { return indicatorProperty; }
    float CarFinishStopTime() const { return carFinishStopTime; }
    float CarFinishSpeedLimit() const { return carFinishSpeedLimit; }
    std::int32_t LevelToShowUpgrade() const { return levelToShowUpgrade; }
    std::int32_t LevelToShowChooseCarTypeForm() const { return levelToShowChooseCarTypeForm; }
    std::int32_t SuccessGainCoin() const { return successGainCoin; }
    float PerfectChangeCarTime() const { return perfectChangeCarTime; }
    float PerfectChangeCarMaxSpeedUpRate() const { return perfectChangeCarMaxSpeedUpRate; }

    static void RegisterType();
};

}  // namespace game
