/*
 * Turns game progress calls into named events with text parameters and sends them through one
 * shared EventWriter to the attribution and social services. Except for the launch event, every
 * report opens with StartWithLevel, adds its own parameters and ends with FlushEvent. Numbers
 * become text here, integers through Int and floats through FormatGeneral. The services are
 * initialised in OnEnable, so reports belong after the system is enabled.
 */
#include "game/services/analytics/ReportEventSystem.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/render/Graphics.h"
#include "game/core/Exceptions.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/services/analytics/JsonLinesAnalytics.h"
#include "game/services/analytics/ReportEventName.h"
#include "game/services/analytics/ReportFormat.h"

namespace game {
namespace {

using Key = ReportParameterName;

bool SupportsComputeShaders() {
    return engine::SystemInfo::supportsComputeShaders();
}

// Takes 64 bits so that the load time in milliseconds is not narrowed; the int counts and levels
// widen to it without loss.
std::string Int(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

// Both services get the same folder but write to different files in it, so their lines do not mix.
ReportEventSystem::ReportEventSystem()
    : ReportEventSystem(std::make_unique<JsonLinesAttributionService>(AnalyticsFolder()),
                        std::make_unique<JsonLinesSocialService>(AnalyticsFolder())) {}

// Neither pointer may be null, since both are dereferenced to build the writer. The writer keeps
// to the members through this->, because the parameters of the same names have been moved from by
// then. It is declared after the services in the class, so it is built after them and destroyed
// before them; keep that order.
ReportEventSystem::ReportEventSystem(std::unique_ptr<IAttributionService> attribution,
                                     std::unique_ptr<ISocialService> social)
    : attribution(std::move(attribution)), social(std::move(social)), writer(*this->attribution, *this->social) {}

ReportEventSystem::~ReportEventSystem() = default;

void ReportEventSystem::OnEnable() {
    SystemBase::OnEnable();
    const ReportSetting* setting = SettingUtility::ReportSetting();
    // The report setting may be missing: the key then falls back to an empty string and the
    // start-up sequence still runs in full.
    attribution->Init(setting ? setting->AndroidDevKey() : std::string(), engine::Application::identifier());
    attribution->Start();
    social->Init();
}

// Leaves the event open: the caller adds what is specific to its event and must then call
// FlushEvent. Level and play count come first in every event opened here, so their order is
// changed in this one place.
void ReportEventSystem::StartWithLevel(std::string_view eventName, int level, int currentPlayTimes) {
    writer.StartWrite(eventName);
    writer.AddParameter(Key::Level, Int(level));
    writer.AddParameter(Key::CurrentPlayTimes, Int(currentPlayTimes));
}

void ReportEventSystem::ReportGameLaunch() {
    const GameDataSystem* data = GameDataSystem::Get();
    if (!data) {
        // Thrown rather than skipped, because without the save data there is no telling whether
        // this is the first launch.
        throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    }
    // Leaves before StartWrite, so a later launch does not open an event that would never be
    // flushed.
    if (!data->IsFirstLaunch()) {
        return;
    }
    writer.StartWrite(ReportEventName::Register);
    writer.AddParameter(Key::ComputeShaderSupport, SupportsComputeShaders() ? "1" : "0");
    writer.FlushEvent();
}

void ReportEventSystem::ReportLevelLoadingTime(int level, int currentPlayTimes, std::int64_t loadMilliSeconds) {
    StartWithLevel(ReportEventName::LevelLoadingTime, level, currentPlayTimes);
    writer.AddParameter(Key::LoadTime, Int(loadMilliSeconds));
    writer.FlushEvent();
}

void ReportEventSystem::ReportLevelStart(int level, int currentPlayTimes) {
    StartWithLevel(ReportEventName::LevelStart, level, currentPlayTimes);
    writer.FlushEvent();
}

// Has the same parameters as ReportGuideEnd, so a start and its end can be matched by level, play
// count and guide count.
void ReportEventSystem::ReportGuideStart(int level, int currentPlayTimes, int currentGuideTimes) {
    StartWithLevel(ReportEventName::GuideStart, level, currentPlayTimes);
    writer.AddParameter(Key::CurrentGuideTimes, Int(currentGuideTimes));
    writer.FlushEvent();
}

void ReportEventSystem::ReportGuideEnd(int level, int currentPlayTimes, int currentGuideTimes) {
    StartWithLevel(ReportEventName::GuideEnd, level, currentPlayTimes);
    writer.AddParameter(Key::CurrentGuideTimes, Int(currentGuideTimes));
    writer.FlushEvent();
}

void ReportEventSystem::ReportPlayerChangeCar(int level, int currentPlayTimes, CarType playerChangeCarType,
                                              bool rightChange, float playerChangeCarDistance,
                                              float playerChangeCarTime, CarType playerChangeRightCar) {
    StartWithLevel(ReportEventName::PlayerChangeCar, level, currentPlayTimes);
    writer.AddParameter(Key::PlayerChangeCarType, std::string(CarTypeName(playerChangeCarType)));
    // The caller's verdict is sent as given; it is not checked against the two car types, so the
    // caller must keep all three consistent.
    writer.AddParameter(Key::PlayerChangeCarResult, rightChange ? "right" : "wrong");
    // The shortest text that reads back as the same float keeps the value tidy: 41.2f gives
    // "41.2", where std::to_string would give "41.200001".
    writer.AddParameter(Key::PlayerChangeCarDistance, FormatGeneral(playerChangeCarDistance));
    writer.AddParameter(Key::PlayerChangeCarTime, FormatGeneral(playerChangeCarTime));
    writer.AddParameter(Key::PlayerChangeRightCar, std::string(CarTypeName(playerChangeRightCar)));
    writer.FlushEvent();
}

// The road type and level state are passed on unchecked, so the callers are responsible for using
// the agreed words. Progress and race time are sent as the raw floats, with no rounding or change
// of unit.
void ReportEventSystem::ReportGameResult(int level, int currentPlayTimes, int averageFrameInRace, float raceTime,
                                         float playerProgress, std::string_view playerEndRoadType,
                                         std::string_view levelState) {
    StartWithLevel(ReportEventName::GameResult, level, currentPlayTimes);
    writer.AddParameter(Key::AverageFrameInRace, Int(averageFrameInRace));
    writer.AddParameter(Key::RaceTime, FormatGeneral(raceTime));
    writer.AddParameter(Key::PlayerProgress, FormatGeneral(playerProgress));
    writer.AddParameter(Key::PlayerEndRoadType, std::string(playerEndRoadType));
    writer.AddParameter(Key::LevelState, std::string(levelState));
    writer.FlushEvent();
}

// Both coin values are sent as passed; nothing here adds the level's coins to the sum, so the
// caller decides whether the sum already includes them.
void ReportEventSystem::ReportGameFinish(int level, int currentPlayTimes, std::string_view levelState, int levelCoin,
                                         int sumCoin) {
    StartWithLevel(ReportEventName::GameFinish, level, currentPlayTimes);
    writer.AddParameter(Key::LevelState, std::string(levelState));
    writer.AddParameter(Key::LevelCoin, Int(levelCoin));
    writer.AddParameter(Key::SumCoin, Int(sumCoin));
    writer.FlushEvent();
}

// The car type arrives as text here, unlike in ReportPlayerChangeCar, so it does not pass through
// CarTypeName and the caller chooses the spelling.
void ReportEventSystem::ReportPlayerUpgrade(int level, int currentPlayTimes, std::string_view upgradeCarType,
                                            int upgradeCarLevel, int levelCoin, int sumCoin) {
    StartWithLevel(ReportEventName::PlayerUpgrade, level, currentPlayTimes);
    writer.AddParameter(Key::UpgradeCarType, std::string(upgradeCarType));
    writer.AddParameter(Key::UpgradeCarLevel, Int(upgradeCarLevel));
    writer.AddParameter(Key::LevelCoin, Int(levelCoin));
    writer.AddParameter(Key::SumCoin, Int(sumCoin));
    writer.FlushEvent();
}

}  // namespace game
