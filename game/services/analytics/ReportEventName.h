/*
 * Supplies the texts ReportEventSystem hands to its EventWriter: one struct holds the event names,
 * another the parameter keys that travel inside those events. Nothing is computed here. Each
 * constant is a view of a string literal, which lives as long as the program, so passing one on by
 * value cannot leave it dangling. The texts are what the services receive, so changing a literal
 * changes the reported data, while renaming a constant changes only the source.
 */
#pragma once

#include <string_view>

namespace game {

// Names of the analytics events, as both services receive them.
struct ReportEventName {
    // ReportGameLaunch sends this when the save data says it is the first launch; on later
    // launches it returns before writing.
    static constexpr std::string_view Register = "qzr_pub_progress_res";
    static constexpr std::string_view StartLoadingTime = "vokt_Progress_StartLoading";  // reserved
    static constexpr std::string_view LevelLoadingTime = "qzr_pub_progress_levelloading";
    static constexpr std::string_view PlayInterstitialAd = "vokt_ad_Inter";        // reserved
    static constexpr std::string_view CloseInterstitialAd = "vokt_Ad_WebAdClose";  // reserved
    static constexpr std::string_view CloseRewardAd = "vokt_ad_reward";            // reserved
    static constexpr std::string_view LevelStart = "qzr_pub_progress_start";
    static constexpr std::string_view GuideStart = "qzr_pub_progress_guidestart";
    static constexpr std::string_view GuideEnd = "qzr_pub_progress_guideend";
    static constexpr std::string_view PlayerChangeCar = "qzr_pri_progress_change";
    static constexpr std::string_view GameResult = "qzr_pub_progress_result";
    static constexpr std::string_view GameFinish = "qzr_pub_progress_finish";
    static constexpr std::string_view PlayerUpgrade = "qzr_pri_progress_upgrade";
};

// Keys of the event parameters.
struct ReportParameterName {
    static constexpr std::string_view GameLaunchTimes = "TotalLoginTimes";
    static constexpr std::string_view TotalGameSeconds = "TotalGameLength";
    static constexpr std::string_view DeviceId = "DeviceID";
    static constexpr std::string_view Version = "Version";
    static constexpr std::string_view ComputeShaderSupport = "ComputeShaderSupport";
    static constexpr std::string_view GameVariantName = "GameVariantName";
    static constexpr std::string_view RewardAdLocate = "RwType";
    // Whole milliseconds: a load of one and a half seconds is sent as "1500".
    static constexpr std::string_view LoadTime = "loadtime";
    // StartWithLevel writes this key and then CurrentPlayTimes, so they come first among the
    // parameters an event adds for itself.
    static constexpr std::string_view Level = "level";
    static constexpr std::string_view CurrentPlayTimes = "game";
    static constexpr std::string_view CurrentGuideTimes = "time";
    static constexpr std::string_view PlayerChangeCarType = "change_car";
    static constexpr std::string_view PlayerChangeCarResult = "change_result";
    static constexpr std::string_view PlayerChangeCarDistance = "change_distance";
    static constexpr std::string_view PlayerChangeCarTime = "change_time";
    static constexpr std::string_view PlayerChangeRightCar = "right_car";
    static constexpr std::string_view AverageFrameInRace = "level_fps";
    static constexpr std::string_view RaceTime = "level_gameLength";
    static constexpr std::string_view PlayerProgress = "player_progress";
    static constexpr std::string_view PlayerEndRoadType = "player_road";
    // Shared by the result and the finish events, so a new text here changes both.
    static constexpr std::string_view LevelState = "level_state";
    // Shared by the finish and the upgrade events, as is SumCoin.
    static constexpr std::string_view LevelCoin = "level_coin";
    static constexpr std::string_view SumCoin = "sum_coin";
    static constexpr std::string_view UpgradeCarType = "car";
    static constexpr std::string_view UpgradeCarLevel = "carlevel";
};

// Holder reserved for the values of the "RwType" parameter; none is defined.
struct RewardAdLocate {};

}  // namespace game
