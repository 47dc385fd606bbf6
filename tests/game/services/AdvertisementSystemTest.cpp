/*
 * Checks when advertisements are loaded, how a show ends and what happens to sound around it.
 * AdLoader is driven directly with made-up time steps, while AdvertisementSystem runs on a
 * ManualService that stores each callback until the test calls it, which lets answers arrive late,
 * out of order or as failures. Create must come after SetUp has installed the setting, since the
 * system reads its keys from there. One test uses the system's default local service instead and
 * reads the result from the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AudioListener.h"
#include "engine/core/Debug.h"
#include "game/core/SystemBase.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/services/advertising/AdLoader.h"
#include "game/services/advertising/AdvertisementSystem.h"
#include "game/services/advertising/LocalAdvertisingService.h"
#include "support/GameFixture.h"

namespace test {
namespace {

using game::AdLoader;
using game::AdPlacement;
using game::AdShowResult;
using game::AdvertisementSystem;

TEST(AdLoaderTest, TheFirstLoadRunsOnceTwoSecondsHavePassed) {
    std::vector<int> loads;
    AdLoader loader([&](int retries) { loads.push_back(retries); });
    // Time that passes before TryLoad does not count towards the wait: after these 5 seconds the
    // loader still needs the full two.
    loader.Update(5.0f);
    EXPECT_TRUE(loads.empty()) << "nothing asked for";
    loader.TryLoad();
    loader.Update(1.0f);
    EXPECT_TRUE(loads.empty());
    // The two steps add up to the 2 seconds, and the callback receives 0 because nothing has
    // failed yet.
    loader.Update(1.0f);
    EXPECT_EQ(loads, std::vector<int>{0});
    loader.Update(10.0f);
    EXPECT_EQ(loads.size(), 1u) << "one load per TryLoad";
}

TEST(AdLoaderTest, EachFailureDoublesTheWaitUpToAMinuteAndASuccessStartsOver) {
    struct Case {
        int failures;
        float wait;  // seconds
    };
    // The wait is 2 seconds doubled once per failure, with at most five doublings: 3 failures give
    // 2 * 8 = 16, and 5 give 2 * 32 = 64. From then on it stays at 64, whereas doubling 60 times
    // would leave the range of an int.
    const Case cases[] = {
        {0, 2.0f},   {1, 4.0f}, {2, 8.0f}, {3, 16.0f}, {5, 64.0f},  // the last doubling
        {6, 64.0f},                                                 // capped from here on
        {60, 64.0f},                                                // a long outage: no overflow, still once a minute
    };
    for (const Case& c : cases) {
        std::vector<int> loads;
        AdLoader loader([&](int retries) { loads.push_back(retries); });
        for (int i = 0; i < c.failures; ++i) {
            loader.OnLoadFailure();
        }
        loader.TryLoad();
        EXPECT_FLOAT_EQ(loader.NextLoadCountDown(), c.wait) << c.failures << " failures";
        // Stops half a second short, then adds exactly that half. These values are exact in a
        // float, so the sum meets the wait without rounding.
        loader.Update(c.wait - 0.5f);
        EXPECT_TRUE(loads.empty()) << c.failures << " failures";
        loader.Update(0.5f);
        // Only the wait is capped; the callback still gets the full count, 60 in the last case.
        EXPECT_EQ(loads, std::vector<int>{c.failures}) << c.failures << " failures";
    }
    // Two failures alone would make the wait 8 seconds; the success in between clears the count
    // and brings it back to 2.
    AdLoader loader([](int) {});
    loader.OnLoadFailure();
    loader.OnLoadFailure();
    loader.OnLoadSuccess();
    loader.TryLoad();
    EXPECT_FLOAT_EQ(loader.NextLoadCountDown(), 2.0f);
}

// A network the test answers by hand.
class ManualService final : public game::IAdvertisingService {
public:
    // A show that was started, with the callback that ends it. The test calls complete itself, at
    // a time and with a result of its choosing.
    struct Shown {
        AdPlacement placement;
        std::string key;
        ShowCallback complete;
    };

    void Initialize(const std::string& appKey) override { initialisedWith = appKey; }
    // Never answers by itself. The callback is stored at the same index as its placement in loads,
    // so pendingLoads[0] belongs to loads[0].
    void Load(AdPlacement placement, const std::string&, LoadCallback onLoaded) override {
        loads.push_back(placement);
        pendingLoads.push_back(std::move(onLoaded));
    }
    // Every placement other than Interstitial shares the rewardReady flag.
    bool IsReady(AdPlacement placement) const override {
        return placement == AdPlacement::Interstitial ? interstitialReady : rewardReady;
    }
    void Show(AdPlacement placement, const std::string& key, ShowCallback onComplete) override {
        shows.push_back({placement, key, std::move(onComplete)});
    }
    void Update(float) override {}

    std::string initialisedWith;
    bool interstitialReady = true;
    bool rewardReady = true;
    std::vector<AdPlacement> loads;
    std::vector<LoadCallback> pendingLoads;
    std::vector<Shown> shows;
};

class AdvertisementSystemTest : public GameFixture {
protected:
    // The setting is handed over by address and is a fixture member, so it lasts for the whole
    // test. The two reward keys differ, which shows which platform's key was used.
    void SetUp() override {
        GameFixture::SetUp();
        setting.key = "app-key";
        setting.androidRewardKey = "android-reward";
        setting.iosRewardKey = "ios-reward";
        game::SettingUtility::SetAdvertisementSetting(&setting);
        engine::Debug::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
    }

    AdvertisementSystem* Create() {
        auto owned = std::make_unique<ManualService>();
        // Taken before the move, because the system owns the service afterwards. The pointer is
        // good only while that system keeps its service.
        service = owned.get();
        return game::SystemBase::Create<AdvertisementSystem>(std::move(owned),
                                                             [this](bool on) { blocks.push_back(on); });
    }

    game::AdvertisementSetting setting;
    ManualService* service = nullptr;
    // Each switch of the input block, in order: true when it goes on, false when it comes off.
    std::vector<bool> blocks;
    std::vector<std::string> logs;
};

TEST_F(AdvertisementSystemTest, EveryRewardedShowEndsOnceWithItsOutcome) {
    AdvertisementSystem* ads = Create();
    EXPECT_EQ(service->initialisedWith, "app-key");
    struct Case {
        std::optional<AdShowResult> answer;  // none: nothing loaded
        bool success;
    };
    const Case cases[] = {
        {AdShowResult::Shown, true},
        {AdShowResult::Skipped, false},
        {AdShowResult::Failed, false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        // A case without an answer makes the service not ready, so the show has to end inside
        // ShowReward without waiting for a callback.
        service->rewardReady = c.answer.has_value();
        blocks.clear();
        std::vector<bool> ends;
        ads->ShowReward([&](bool success) { ends.push_back(success); });
        if (c.answer) {
            ASSERT_FALSE(service->shows.empty());
            EXPECT_EQ(service->shows.back().key, "android-reward");
            EXPECT_TRUE(ends.empty()) << "still playing";
            EXPECT_EQ(blocks, std::vector<bool>{true});
            service->shows.back().complete(*c.answer);
        }
        // Comparing the whole vector catches a callback that ran twice as well as one that never
        // ran.
        EXPECT_EQ(ends, std::vector<bool>{c.success});
        EXPECT_FALSE(blocks.back()) << "the input block comes off";
    }
}

TEST_F(AdvertisementSystemTest, ANewShowEndsTheOneBeforeAndItsLateAnswerIsIgnored) {
    AdvertisementSystem* ads = Create();
    int firstEnds = 0;
    int secondEnds = 0;
    // The second call ends the first show at once, before the service has answered either of them.
    ads->ShowInterstitial([&] { ++firstEnds; });
    ads->ShowInterstitial([&] { ++secondEnds; });
    EXPECT_EQ(firstEnds, 1) << "replaced, not dropped";
    ASSERT_EQ(service->shows.size(), 2u);
    // The replaced show's callback can still be called by the service. It must neither end the
    // second show nor raise the played count.
    service->shows[0].complete(AdShowResult::Shown);
    EXPECT_EQ(secondEnds, 0) << "the first show's answer is not the second's";
    EXPECT_EQ(ads->InterstitialAdPlayedCount(), 0);
    service->shows[1].complete(AdShowResult::Shown);
    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(ads->InterstitialAdPlayedCount(), 1);
    EXPECT_GE(ads->LastInterstitialShownTime(), 0.0);

    bool removedEnd = false;
    // removedEnd turns true only if the callback runs and reports false, so a callback that is
    // simply dropped fails the test.
    ads->ShowReward([&](bool success) { removedEnd = !success; });
    ads->RemoveSelf();
    EXPECT_TRUE(removedEnd) << "a show cut short by the removal ends as failed";
}

TEST_F(AdvertisementSystemTest, LoadsStartTwoSecondsInAndAFailedOneRetriesLater) {
    Create();
    Step(60);  // one second
    EXPECT_TRUE(service->loads.empty());
    // 121 frames in all, one more than two seconds at 60 frames per second, which leaves room for
    // rounding in the summed frame times.
    Step(61);
    ASSERT_EQ(service->loads.size(), 3u) << "the three placements";
    service->pendingLoads[0](false);  // the rewarded one fails
    // One failure doubles the wait to 4 seconds. 235 frames stay just under it and the next 10
    // pass it, at 245. The other two loads are left unanswered, so the fourth entry can only be
    // the rewarded retry.
    Step(4 * 60 - 5);
    EXPECT_EQ(service->loads.size(), 3u);
    Step(10);
    ASSERT_EQ(service->loads.size(), 4u) << "tried again 4 s later";
    EXPECT_EQ(service->loads.back(), AdPlacement::Reward);
}

TEST_F(AdvertisementSystemTest, TheLocalServiceLogsWhatItWouldShowAndTheAwaitedShowFinishes) {
    // Without arguments the system brings its own local service, so service stays null in this
    // test.
    auto* ads = game::SystemBase::Create<AdvertisementSystem>();
    EXPECT_FALSE(ads->CanShowReward());
    auto early = ads->ShowRewardAsync();
    Step(1);
    EXPECT_TRUE(early.IsCompleted()) << "nothing loaded yet: ends at the next check";
    EXPECT_FALSE(early.GetResult());
    // The limit of 240 frames, 4 seconds, leaves time beyond the two-second wait before the first
    // load.
    ASSERT_TRUE(StepUntil([&] { return ads->CanShowReward(); }, 4 * 60));

    // Cleared so that the search below sees only what this show logs.
    logs.clear();
    auto shown = ads->ShowRewardAsync();
    Step(1);
    EXPECT_FALSE(shown.IsCompleted()) << "a short pause first";
    ASSERT_TRUE(StepUntil([&] { return shown.IsCompleted(); }, 2 * 60));
    EXPECT_TRUE(shown.GetResult());
    bool logged = false;
    for (const std::string& line : logs) {
        logged = logged ||
                 line.find("ADVERTISEMENT: would show a rewarded advertisement (android-reward)") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(AdvertisementSystemTest, OnIPhoneAMutedGameStaysSilentAfterAnAdvertisement) {
    // The platform is set before the systems are created. The fixture's data path is passed along
    // because Configure takes a complete info.
    engine::ApplicationInfo info;
    info.persistentDataPath = dataPath.string();
    info.platform = engine::RuntimePlatform::IPhonePlayer;
    engine::Application::Configure(info);
    auto* data = game::SystemBase::Create<game::GameDataSystem>();
    AdvertisementSystem* ads = Create();
    ads->OnStartPlayAdvertisement();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // Muting while the advertisement runs decides what happens at its end: the volume stays 0
    // instead of going back to 1. Once the mute is lifted, the same call restores it.
    data->SetIsMute(true);
    ads->OnStopPlayAdvertisement();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    data->SetIsMute(false);
    ads->OnStopPlayAdvertisement();
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace test
