/*
 * Keeps one shared set of pointers to the loaded settings, which the getters hand out and the
 * setters replace one by one. The asynchronous load fills all five together once their assets have
 * arrived. Before that, and after a global reset, a getter returns null unless a setter has
 * supplied a value.
 */
#include "game/data/settings/SettingUtility.h"

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GlobalState.h"
#include "engine/tasks/Tasks.h"
#include "game/core/ResourceUtility.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/QualitySetting.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/RoadSetting.h"

namespace game {
namespace {

// The structs live in settings assets held by the asset database for the run.
struct Settings {
    const game::GameSetting* game = nullptr;
    const game::QualitySetting* quality = nullptr;
    const game::ReportSetting* report = nullptr;
    const game::AdvertisementSetting* advertisement = nullptr;
    const game::RoadSetting* road = nullptr;
};

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
Settings& State() {
    static Settings settings;
    return settings;
}

// Only the pointers are cleared; the assets they refer to are not destroyed here.
engine::GlobalResetRegistrar resetSettings(engine::ResetOrder::Game, [] { State() = Settings{}; });

}  // namespace

const GameSetting* SettingUtility::GameSetting() {
    return State().game;
}
const QualitySetting* SettingUtility::QualitySetting() {
    return State().quality;
}
const ReportSetting* SettingUtility::ReportSetting() {
    return State().report;
}
const AdvertisementSetting* SettingUtility::AdvertisementSetting() {
    return State().advertisement;
}
const RoadSetting* SettingUtility::RoadSetting() {
    return State().road;
}

// The type is written game::GameSetting because inside this class the bare name means the getter.
// Only the pointer is stored, so the object must outlive its use here, and a later load replaces
// it.
void SettingUtility::SetGameSetting(const game::GameSetting* setting) {
    State().game = setting;
}
void SettingUtility::SetQualitySetting(const game::QualitySetting* setting) {
    State().quality = setting;
}
void SettingUtility::SetReportSetting(const game::ReportSetting* setting) {
    State().report = setting;
}
void SettingUtility::SetAdvertisementSetting(const game::AdvertisementSetting* setting) {
    State().advertisement = setting;
}
void SettingUtility::SetRoadSetting(const game::RoadSetting* setting) {
    State().road = setting;
}

engine::Task<void> SettingUtility::LoadSettingsAsync() {
    std::vector<engine::Task<engine::Asset*>> loads;
    for (const char* path : {"Setting/GameSetting.asset", "Setting/QualitySetting.asset", "Setting/ReportSetting.asset",
                             "Setting/AdvertisementSetting.asset", "Setting/RoadSetting.asset"}) {
        loads.push_back(ResourceUtility::LoadRequiredAssetAsync<engine::Asset>(path));
    }
    // Results are picked by position, so the indices below must follow the order of the path list:
    // adding or moving a path means changing them too. Nothing is stored until every load has
    // finished, so a load that throws here leaves the previous pointers in place.
    const std::vector<engine::Asset*> assets = co_await engine::WhenAll(std::move(loads));
    Settings& s = State();
    s.game = engine::AssetAs<game::GameSetting>(assets[0]);
    s.quality = engine::AssetAs<game::QualitySetting>(assets[1]);
    s.report = engine::AssetAs<game::ReportSetting>(assets[2]);
    s.advertisement = engine::AssetAs<game::AdvertisementSetting>(assets[3]);
    s.road = engine::AssetAs<game::RoadSetting>(assets[4]);
}

}  // namespace game
