/*
 * Picks the advertising placement keys for the platform the game runs on and describes the
 * settings struct to the engine's type registry. The three placement getters share one platform
 * test, made afresh on each call, and return references into the struct itself, so a result lives
 * no longer than the settings object. A key left blank is returned blank.
 */
#include "game/data/settings/AdvertisementSetting.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"

namespace game {
namespace {

bool OnIPhone() {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace

// Both branches are members of the same const type, so the conditional yields the member itself
// and no reference to a temporary string is returned.
const std::string& AdvertisementSetting::InterstitialKey() const {
    return OnIPhone() ? iosInterstitialKey : androidInterstitialKey;
}
const std::string& AdvertisementSetting::RewardKey() const {
    return OnIPhone() ? iosRewardKey : androidRewardKey;
}
const std::string& AdvertisementSetting::BannerKey() const {
    return OnIPhone() ? iosBannerKey : androidBannerKey;
}

void AdvertisementSetting::RegisterType() {
    // Both platforms' keys are registered whatever the device, so one asset serves both and the
    // choice is left to the getters.
    engine::TypeRegistry::Register<AdvertisementSetting>("AdvertisementSetting")
        .Field("key", &AdvertisementSetting::key)
        .Field("androidInterstitialKey", &AdvertisementSetting::androidInterstitialKey)
        .Field("androidRewardKey", &AdvertisementSetting::androidRewardKey)
        .Field("androidBannerKey", &AdvertisementSetting::androidBannerKey)
        .Field("iosInterstitialKey", &AdvertisementSetting::iosInterstitialKey)
        .Field("iosRewardKey", &AdvertisementSetting::iosRewardKey)
        .Field("iosBannerKey", &AdvertisementSetting::iosBannerKey)
        .Field("interstitialAdCanPlayMinLevel", &AdvertisementSetting::interstitialAdCanPlayMinLevel)
        .Field("interstitialAdCoolDownSeconds", &AdvertisementSetting::interstitialAdCoolDownSeconds)
        .Field("successRewardAdResetInterstitialAdCoolDown",
               &AdvertisementSetting::successRewardAdResetInterstitialAdCoolDown);
}

}  // namespace game
