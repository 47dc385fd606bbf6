/*
 * Keeps advertisements loaded for three placements and runs interstitial and rewarded shows over
 * the service. OnEnable initialises the service and arms the loaders; OnUpdate then drives both on
 * real elapsed time, which is how load and show answers come back. A show goes through BeginShow
 * to the service and returns through EndInterstitial or EndReward, which lift the input block,
 * restore the sound, ask for the next load and call the caller back. A showing flag and a show
 * number for each kind let that ending run only once per show.
 */
#include "game/services/advertising/AdvertisementSystem.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/tasks/Awaitables.h"
#include "game/core/Log.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/services/advertising/LocalAdvertisingService.h"

namespace game {
namespace {

bool OnIPhone() {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace

// A null service is replaced here, so the other methods use `service` without checking it. The
// loader functions capture `this` and run only from the loaders' Update, well after construction.
AdvertisementSystem::AdvertisementSystem(std::unique_ptr<IAdvertisingService> service, InputBlock inputBlock)
    : service(service ? std::move(service) : std::make_unique<LocalAdvertisingService>()),
      inputBlock(std::move(inputBlock)),
      rewardAdLoader([this](std::int32_t) { Load(AdPlacement::Reward); }),
      interstitialAdLoader([this](std::int32_t) { Load(AdPlacement::Interstitial); }),
      bannerAdLoader([this](std::int32_t) { Load(AdPlacement::Banner); }) {}

AdvertisementSystem::~AdvertisementSystem() = default;

void AdvertisementSystem::OnEnable() {
    SystemBase::OnEnable();
    const AdvertisementSetting* setting = SettingUtility::AdvertisementSetting();
    // Initialised before any loader is armed; without a setting the key is empty.
    service->Initialize(setting ? setting->Key() : std::string());
    rewardAdLoader.TryLoad();
    interstitialAdLoader.TryLoad();
    bannerAdLoader.TryLoad();
}

void AdvertisementSystem::OnDisable() {
    SystemBase::OnDisable();
    // Shows still open end as Failed, so their callers are answered now instead of waiting for a
    // service that is no longer updated from here.
    EndInterstitial(AdShowResult::Failed);
    EndReward(AdShowResult::Failed);
}

void AdvertisementSystem::OnUpdate(float /*elapseSeconds*/, float realElapseSeconds) {
    // The service goes first: a load failure it reports re-arms the loader, whose new wait already
    // loses this frame's time below.
    service->Update(realElapseSeconds);
    rewardAdLoader.Update(realElapseSeconds);
    interstitialAdLoader.Update(realElapseSeconds);
    bannerAdLoader.Update(realElapseSeconds);
}

AdLoader& AdvertisementSystem::LoaderOf(AdPlacement placement) {
    switch (placement) {
        case AdPlacement::Interstitial:
            return interstitialAdLoader;
        case AdPlacement::Reward:
            return rewardAdLoader;
        case AdPlacement::Banner:
            break;
    }
    // Banner leaves the switch to land here, which also gives the function a return value for a
    // number outside the enum.
    return bannerAdLoader;
}

std::string AdvertisementSystem::KeyOf(AdPlacement placement) const {
    const AdvertisementSetting* setting = SettingUtility::AdvertisementSetting();
    if (!setting) {
        return {};
    }
    switch (placement) {
        case AdPlacement::Interstitial:
            return setting->InterstitialKey();
        case AdPlacement::Reward:
            return setting->RewardKey();
        case AdPlacement::Banner:
            break;
    }
    return setting->BannerKey();
}

void AdvertisementSystem::Load(AdPlacement placement) {
    // A failure is counted before TryLoad, because TryLoad takes its wait from the count: the
    // first failure waits 4 s, not 2 s. A success arms nothing; the next load is asked for when
    // the show ends.
    service->Load(placement, KeyOf(placement), [this, placement](bool success) {
        AdLoader& loader = LoaderOf(placement);
        if (success) {
            loader.OnLoadSuccess();
        } else {
            loader.OnLoadFailure();
            loader.TryLoad();
        }
    });
}

bool AdvertisementSystem::CanShowInterstitial() const {
    return service->IsReady(AdPlacement::Interstitial);
}

bool AdvertisementSystem::CanShowReward() const {
    return service->IsReady(AdPlacement::Reward);
}

// Nothing loaded: the caller's block comes off and the show ends at once.
bool AdvertisementSystem::BeginShow(AdPlacement placement) {
    // Checked before the block and the mute go on, so a refused show has no sound to restore and
    // its caller only has to run its callback.
    if (!service->IsReady(placement)) {
        Log::LogAdvertisement(std::string("no ") + AdPlacementName(placement) + " advertisement loaded");
        EnableBlock(false);
        return false;
    }
    EnableBlock(true);
    OnStartPlayAdvertisement();
    return true;
}

void AdvertisementSystem::ShowInterstitial(std::function<void()> onComplete) {
    EndInterstitial(AdShowResult::Failed);  // an earlier show that never answered ends here
    if (!BeginShow(AdPlacement::Interstitial)) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Callback and flag are stored before the service is called, so that EndInterstitial finds
    // them whenever the answer comes.
    onInterstitialAdPlayComplete = std::move(onComplete);
    interstitialShowing = true;
    // The answer carries the number its show started with. If show 0 is replaced, EndInterstitial
    // moves the number to 1, and a late answer for 0 no longer matches and cannot end the new
    // show.
    const std::uint32_t show = interstitialShow;
    service->Show(AdPlacement::Interstitial, KeyOf(AdPlacement::Interstitial), [this, show](AdShowResult result) {
        if (show == interstitialShow) {
            EndInterstitial(result);
        }
    });
}

// Does nothing unless a show is open, so it can be called as a precaution before a new show and on
// disable.
void AdvertisementSystem::EndInterstitial(AdShowResult result) {
    if (!interstitialShowing) {
        return;
    }
    // The flag and number change before anything else runs, so a second call for the same show
    // returns at once.
    interstitialShowing = false;
    ++interstitialShow;
    OnStopPlayAdvertisement();
    EnableBlock(false);
    // Skipped and failed shows leave the time and the count as they were.
    if (result == AdShowResult::Shown) {
        lastInterstitialShownTime = engine::Time::unscaledTime();
        ++interstitialAdPlayedCount;
    }
    if (Available()) {
        interstitialAdLoader.TryLoad();  // the next one
    }
    // The member is emptied before the call and the call comes last: the callback may start
    // another show, whose own callback must not be overwritten or cleared here.
    if (auto onComplete = std::exchange(onInterstitialAdPlayComplete, nullptr)) {
        onComplete();
    }
}

void AdvertisementSystem::ShowReward(std::function<void(bool)> onComplete) {
    // A rewarded show still open is answered with false before its callback slot is reused.
    EndReward(AdShowResult::Failed);
    if (!BeginShow(AdPlacement::Reward)) {
        if (onComplete) {
            onComplete(false);
        }
        return;
    }
    onRewardAdPlayComplete = std::move(onComplete);
    rewardShowing = true;
    const std::uint32_t show = rewardShow;
    service->Show(AdPlacement::Reward, KeyOf(AdPlacement::Reward), [this, show](AdShowResult result) {
        if (show == rewardShow) {
            EndReward(result);
        }
    });
}

// Follows the same order as EndInterstitial: close the show, restore input and sound, ask for the
// next load, then call back.
void AdvertisementSystem::EndReward(AdShowResult result) {
    if (!rewardShowing) {
        return;
    }
    rewardShowing = false;
    ++rewardShow;
    OnStopPlayAdvertisement();
    EnableBlock(false);
    if (Available()) {
        rewardAdLoader.TryLoad();
    }
    if (auto onComplete = std::exchange(onRewardAdPlayComplete, nullptr)) {
        // Skipped and Failed both reach the caller as false.
        onComplete(result == AdShowResult::Shown);
    }
}

engine::Task<void> AdvertisementSystem::ShowInterstitialAsync() {
    // Shared by the coroutine and the callback, so the flag outlives whichever finishes first.
    // With nothing loaded the callback runs inside ShowInterstitial, and the flag is already set
    // when the wait begins.
    auto done = std::make_shared<bool>(false);
    ShowInterstitial([done] { *done = true; });
    // A plain pointer in the predicate (see ResourceUtility::LoadAssetAsync); `done` keeps it alive.
    const bool* flag = done.get();
    co_await engine::WaitUntil([flag] { return *flag; });
}

engine::Task<bool> AdvertisementSystem::ShowRewardAsync() {
    struct Outcome {
        bool done = false;
        bool success = false;
    };
    auto outcome = std::make_shared<Outcome>();
    ShowReward([outcome](bool success) {
        // Success is written before done, since done is what releases the waiting coroutine to
        // read it.
        outcome->success = success;
        outcome->done = true;
    });
    const Outcome* state = outcome.get();
    co_await engine::WaitUntil([state] { return state->done; });
    co_return outcome->success;
}

void AdvertisementSystem::EnableBlock(bool isEnable) {
    if (inputBlock) {
        inputBlock(isEnable);
    }
}

void AdvertisementSystem::OnStartPlayAdvertisement() {
    if (OnIPhone()) {
        engine::AudioListener::SetVolume(0.0f);
    }
}

void AdvertisementSystem::OnStopPlayAdvertisement() {
    if (!OnIPhone()) {
        return;
    }
    const GameDataSystem* data = GameDataSystem::Get();
    // Without a save-data system there is no mute to respect, and the volume goes back to full.
    if (!(data && data->IsMute())) {
        engine::AudioListener::SetVolume(1.0f);
    }
}

}  // namespace game
