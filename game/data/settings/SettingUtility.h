#pragma once

#include "engine/tasks/Task.h"

namespace game {

struct GameSetting;
struct QualitySetting;
struct ReportSetting;
struct AdvertisementSetting;
struct RoadSetting;

// The five global settings assets, loaded once at start-up and kept loaded for the run. Each is
// nullptr until loaded, and stays nullptr when its asset is of another type.
class SettingUtility {
public:
    static const game::GameSetting* GameSetting();
    static const game::QualitySetting* QualitySetting();
    static const game::ReportSetting* ReportSetting();
    static const game::AdvertisementSetting* AdvertisementSetting();
    static const game::RoadSetting* RoadSetting();

    // Loads "Setting/GameSetting.asset", "Setting/QualitySetting.asset", "Setting/ReportSetting.asset",
    // "Setting/AdvertisementSetting.asset" and "Setting/RoadSetting.asset" at once (relative paths,
    // through the game variant) and stores them when all five have arrived. An asset that does not
    // load, or is not the settings it should be, faults the task with engine::AssetLoadError naming it.
    static engine::Task<void> LoadSettingsAsync();

    // For tests and tools that build settings by hand; the object must outlive its use.
    static void SetGameSetting(const game::GameSetting* setting);
    static void SetQualitySetting(const game::QualitySetting* setting);
    static void SetReportSetting(const game::ReportSetting* setting);
    static void SetAdvertisementSetting(const game::AdvertisementSetting* setting);
    static void SetRoadSetting(const game::RoadSetting* setting);
};

}  // namespace game
