#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/core/CarType.h"
#include "game/core/SystemBase.h"
#include "game/services/analytics/AnalyticsServices.h"
#include "game/services/analytics/EventWriter.h"

namespace game {

// Sends the game's progress events to the attribution and the social analytics services. Each
// report is one event: the five player parameters, then its own in the order listed. "level" is
// the save data's CurrentLevel (Level for upgrades) and "game" its LoadLevelTimes, as the callers
// pass them.
class ReportEventSystem final : public SystemOf<ReportEventSystem> {
public:
    // The stand-in services, writing JSON lines under "<persistent data dir>/analytics".
    ReportEventSystem();
    ReportEventSystem(std::unique_ptr<IAttributionService> attribution, std::unique_ptr<ISocialService> social);
    ~ReportEventSystem() override;

    // Only on the very first launch ("ComputeShaderSupport" "1" or "0").
    void ReportGameLaunch();
    void ReportLevelLoadingTime(int level, int currentPlayTimes, std::int64_t loadMilliSeconds);
    void ReportLevelStart(int level, int currentPlayTimes);
    void ReportGuideStart(int level, int currentPlayTimes, int currentGuideTimes);
    void ReportGuideEnd(int level, int currentPlayTimes, int currentGuideTimes);
    // `rightChange`: the chosen type is the best type of the current road ("right", else "wrong").
    void ReportPlayerChangeCar(int level, int currentPlayTimes, CarType playerChangeCarType, bool rightChange,
                               float playerChangeCarDistance, float playerChangeCarTime, CarType playerChangeRightCar);
    // `playerEndRoadType`: the name of the player's current road object, or "unknow";
    // `levelState`: "Win" or "Lose".
    void ReportGameResult(int level, int currentPlayTimes, int averageFrameInRace, float raceTime, float playerProgress,
                          std::string_view playerEndRoadType, std::string_view levelState);
    void ReportGameFinish(int level, int currentPlayTimes, std::string_view levelState, int levelCoin, int sumCoin);
    void ReportPlayerUpgrade(int level, int currentPlayTimes, std::string_view upgradeCarType, int upgradeCarLevel,
                             int levelCoin, int sumCoin);

    EventWriter& Writer() { return writer; }

protected:
    // Initialises the attribution service with the report setting's Android developer key and the
    // application id, starts it, then initialises the social service. Nothing is sent before.
    void OnEnable() override;

private:
    void StartWithLevel(std::string_view eventName, int level, int currentPlayTimes);

    std::unique_ptr<IAttributionService> attribution;
    std::unique_ptr<ISocialService> social;
    EventWriter writer;
};

}  // namespace game
