#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "game/core/SystemBase.h"
#include "game/services/advertising/AdLoader.h"
#include "game/services/advertising/AdvertisingService.h"

namespace game {

// The game's one door to interstitial, rewarded and banner advertisements, over an advertising
// service (the local stand-in by default). The three placements load through AdLoaders from the
// start; every show ends by calling its callback exactly once, whether the advertisement was
// shown, skipped, failed, not loaded, replaced by a newer show or cut short by the system's removal,
// so nothing awaiting a show waits forever. Nothing in the game flow creates it yet.
class AdvertisementSystem final : public SystemOf<AdvertisementSystem> {
public:
    // Shows or hides the full-screen input blocker while an advertisement plays. The creator passes
    // UIUtility::EnableFullScreenUIBlock (services sit below the forms and cannot reach them).
    using InputBlock = std::function<void(bool isEnable)>;

    // A null service: the local one.
    explicit AdvertisementSystem(std::unique_ptr<IAdvertisingService> service = nullptr, InputBlock inputBlock = {});
    ~AdvertisementSystem() override;

    bool CanShowInterstitial() const;
    void ShowInterstitial(std::function<void()> onComplete);
    // Finishes when the show has ended, however it ended.
    engine::Task<void> ShowInterstitialAsync();
    bool CanShowReward() const;
    // `onComplete` gets true only for an advertisement watched to the end.
    void ShowReward(std::function<void(bool success)> onComplete);
    engine::Task<bool> ShowRewardAsync();

    void EnableBlock(bool isEnable);
    // Silence while an advertisement plays, on iPhone only (elsewhere the network does it).
    void OnStartPlayAdvertisement();
    // Back to full volume on iPhone, unless the player muted the game.
    void OnStopPlayAdvertisement();

    std::int32_t InterstitialAdPlayedCount() const { return interstitialAdPlayedCount; }
    // Unscaled seconds; negative before the first interstitial.
    double LastInterstitialShownTime() const { return lastInterstitialShownTime; }
    const AdLoader& RewardAdLoader() const { return rewardAdLoader; }
    const AdLoader& InterstitialAdLoader() const { return interstitialAdLoader; }
    const AdLoader& BannerAdLoader() const { return bannerAdLoader; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    AdLoader& LoaderOf(AdPlacement placement);
    std::string KeyOf(AdPlacement placement) const;
    void Load(AdPlacement placement);
    bool BeginShow(AdPlacement placement);
    void EndInterstitial(AdShowResult result);
    void EndReward(AdShowResult result);

    std::unique_ptr<IAdvertisingService> service;
    InputBlock inputBlock;
    AdLoader rewardAdLoader;
    AdLoader interstitialAdLoader;
    AdLoader bannerAdLoader;
    std::function<void()> onInterstitialAdPlayComplete;
    std::function<void(bool)> onRewardAdPlayComplete;
    bool interstitialShowing = false;
    bool rewardShowing = false;
    // Moved on at the end of each show, so a late answer of an ended show is ignored.
    std::uint32_t interstitialShow = 0;
    std::uint32_t rewardShow = 0;
    double lastInterstitialShownTime = -1.0;
    std::int32_t interstitialAdPlayedCount = 0;
};

}  // namespace game
