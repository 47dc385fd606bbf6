#pragma once

#include <cstdint>
#include <string>

namespace game {

// Settings asset "Setting/AdvertisementSetting.asset": the advertising network's keys and the
// interstitial pacing.
struct AdvertisementSetting {
    std::string key;  // application key of the advertising network
    std::string androidInterstitialKey;
    std::string androidRewardKey;
    std::string androidBannerKey;
    std::string iosInterstitialKey;
    std::string iosRewardKey;
    std::string iosBannerKey;
    std::int32_t interstitialAdCanPlayMinLevel = 3;  // first level at which interstitials may play
    float interstitialAdCoolDownSeconds = 60.0f;     // seconds between two interstitials
    bool successRewardAdResetInterstitialAdCoolDown = true;

    const std::string& Key() const { return key; }
    // The iOS placement on an iPhone, the Android one everywhere else.
    const std::string& InterstitialKey() const;
    const std::string& RewardKey() const;
    const std::string& BannerKey() const;
    std::int32_t InterstitialAdCanPlayMinLevel() const { return interstitialAdCanPlayMinLevel; }
    float InterstitialAdCoolDownSeconds() const { return interstitialAdCoolDownSeconds; }
    bool SuccessRewardAdResetInterstitialAdCoolDown() const { return successRewardAdResetInterstitialAdCoolDown; }

    static void RegisterType();
};

}  // namespace game
