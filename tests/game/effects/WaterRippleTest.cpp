/*
 * Drives a water ripple simulation by hand in fixed time steps and checks its spawning, record
 * ring, sleep, release and drawing. A request enters through AddRipple and waits as pending until
 * Simulate turns at most one per spawn interval into a ring record, which the tests read back. The
 * fixture owns the quality setting that decides whether a simulator initialises, so a test edits
 * the configs and creates the QualitySystem before it builds a simulator. The segment test instead
 * lets road elements create one simulator and share it by reference count.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "game/core/SystemBase.h"
#include "game/core/SystemEntry.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/QualitySetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/effects/EffectsTypes.h"
#include "game/effects/WaterRippleCompute.h"
#include "game/effects/WaterRippleComputeSetting.h"
#include "game/effects/WaterRoadElement.h"
#include "game/services/quality/QualitySystem.h"
#include "support/RaceWorld.h"

namespace game::testing {
namespace {

using test::Json;

// Shorter than the 0.05 s spawn interval and no divisor of it: two steps make 0.04 s and three
// make 0.06 s, hence the 3 expected from StepUntilSpawn. Another value changes the step counts in
// the tests.
constexpr float kStep = 0.02f;
constexpr const char* kSettingPath = "Assets/Test/Ripples.asset";
constexpr const char* kTemplatePath = "Assets/Test/Ripples.prefab";

class WaterRippleTest : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        RegisterEffectsTypes();
        // The setting is handed over by pointer, so a test can still change quality.configs before
        // it creates the QualitySystem.
        SettingUtility::SetQualitySetting(&quality);
        SystemBase::Create<GameDataSystem>();
        WriteContent(kSettingPath, R"({"type": "WaterRippleComputeSetting"})");
        // The template carries the same component JSON that MakeSimulator builds from, so a
        // simulator made by a road element uses the setting written above.
        WriteContent(kTemplatePath, std::string(R"({"name": "Ripples", "components": [)") + Simulator().dump() + "]}");
    }

    void TearDown() override {
        // The fixture owns quality, so the global pointer has to be cleared before the fixture is
        // destroyed.
        SettingUtility::SetQualitySetting(nullptr);
        RaceWorld::TearDown();
    }

    static Json Simulator() {
        return {{"type", "WaterRippleCompute"},
                {"rippleUpdateCS", "Effects/RippleUpdate"},
                {"rippleTextureWriteCS", "Effects/RippleTextureWrite"},
                {"setting", kSettingPath}};
    }

    // The quality system on a level with or without the water effect.
    void StartQuality(bool waterEffect) {
        // Every level gets the same flag, so the outcome does not depend on the level the system
        // starts on. This has to precede the creation of the system.
        for (QualityConfig& config : quality.configs) {
            config.enableWaterInteractEffect = waterEffect;
        }
        SystemBase::Create<QualitySystem>();
    }

    // Init is called by hand and takes effect only if the current quality level has the water
    // effect on, so the result may be uninitialised. The component belongs to its game object, not
    // to the caller.
    WaterRippleCompute* MakeSimulator() {
        engine::GameObject* object = Build(Json{{"name", "Ripples"}, {"components", Json::array({Simulator()})}});
        auto* simulator = object->GetComponent<WaterRippleCompute>();
        simulator->Init();
        return simulator;
    }

    // Steps until the ring's next slot moves on; the number of steps it took.
    static int StepUntilSpawn(WaterRippleCompute& simulator, int maxSteps = 10) {
        // A change of the next-slot index is what marks a spawn, so it is read before the first
        // step. The default limit of 10 steps covers 0.2 s, or four intervals.
        const int slot = simulator.SpawnRippleIndex();
        for (int step = 1; step <= maxSteps; ++step) {
            simulator.Simulate(kStep);
            if (simulator.SpawnRippleIndex() != slot) {
                return step;
            }
        }
        // No spawn within the limit; callers expect a positive count, so this fails their check.
        return -1;
    }

    // Walks the whole ring, unused slots included, so it relies on those having a strength of
    // zero.
    static int LiveRipples(const WaterRippleCompute& simulator) {
        int live = 0;
        for (int i = 0; i < simulator.RippleRecordCount(); ++i) {
            live += simulator.RippleRecords()[i].strength > 0.0f ? 1 : 0;
        }
        return live;
    }

    QualitySetting quality;
};

TEST_F(WaterRippleTest, TwentyRequestsInOneIntervalSpawnOneRippleAtOneOfTheirPositions) {
    StartQuality(true);
    WaterRippleCompute* simulator = MakeSimulator();
    ASSERT_TRUE(simulator->IsInit());
    std::set<std::pair<float, float>> asked;
    for (int i = 0; i < 20; ++i) {
        // Each x belongs to one z (0 with 10, 19 with 29), so a ripple mixing the coordinates of
        // two requests would not be found in the set.
        simulator->AddRipple({static_cast<float>(i), 1.5f, 10.0f + static_cast<float>(i)}, {3.0f, 0.0f, 4.0f});
        asked.insert({static_cast<float>(i), 10.0f + static_cast<float>(i)});
    }
    EXPECT_EQ(StepUntilSpawn(*simulator), 3);  // 0.06 s: the first whole interval
    EXPECT_EQ(LiveRipples(*simulator), 1);
    const RippleData& ripple = simulator->RippleRecords()[0];
    EXPECT_TRUE(asked.contains({ripple.originX, ripple.originZ})) << ripple.originX << ", " << ripple.originZ;
    EXPECT_FLOAT_EQ(ripple.originY, 1.5f);
    // The force (3, 0, 4) is stored as its length, sqrt(9 + 16) = 5, and a unit direction whose x
    // is 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(ripple.forceMagnitude, 5.0f);
    EXPECT_FLOAT_EQ(ripple.forceDirectionX, 0.6f);
    // One spawn uses up the whole batch. If the other 19 requests stayed pending, the 20 steps
    // below (0.4 s) would spawn more ripples.
    EXPECT_EQ(simulator->PendingRippleCount(), 0u);
    for (int i = 0; i < 20; ++i) {
        simulator->Simulate(kStep);
    }
    EXPECT_EQ(LiveRipples(*simulator), 1) << "no requests, no ripples";
}

// Quiet time must not add up to a burst. One second without requests spans 20 intervals; if they
// were saved up, each of the ten later requests could spawn at once, giving 10 ripples instead of
// 4.
TEST_F(WaterRippleTest, RequestsAfterAQuietSpellStillSpawnAtMostOnePerInterval) {
    StartQuality(true);
    WaterRippleCompute* simulator = MakeSimulator();
    simulator->AddRipple({0, 0, 0}, {});
    ASSERT_EQ(StepUntilSpawn(*simulator), 3);
    for (int i = 0; i < 50; ++i) {  // one second awake without requests
        simulator->Simulate(kStep);
    }
    const int before = simulator->SpawnRippleIndex();
    for (int i = 0; i < 10; ++i) {  // 0.2 s of a request every step
        simulator->AddRipple({static_cast<float>(i), 0, 0}, {});
        simulator->Simulate(kStep);
    }
    EXPECT_EQ(simulator->SpawnRippleIndex() - before, 4) << "at once, then one per 0.05 s";
}

// The ring holds 50 records. Requests 0 to 49 put x = 100 to 149 into slots 0 to 49, then request
// 50 overwrites slot 0 with 150 while slot 1 keeps 101 and becomes the next to fill.
TEST_F(WaterRippleTest, TheFiftyFirstRippleReusesSlotZeroAndASpawnUploadsOnlyItsSlot) {
    StartQuality(true);
    WaterRippleCompute* simulator = MakeSimulator();
    ASSERT_EQ(simulator->RippleRecordCount(), 50);
    for (int i = 0; i < 51; ++i) {
        simulator->AddRipple({static_cast<float>(100 + i), 0.0f, 0.0f}, {});
        ASSERT_GT(StepUntilSpawn(*simulator), 0) << i;
    }
    EXPECT_EQ(simulator->SpawnRippleIndex(), 1);
    EXPECT_FLOAT_EQ(simulator->RippleRecords()[0].originX, 150.0f);
    EXPECT_FLOAT_EQ(simulator->RippleRecords()[1].originX, 101.0f);
}

TEST_F(WaterRippleTest, WithoutTheWaterEffectTheSimulatorStaysUninitialisedAndRequestsDoNotWakeIt) {
    StartQuality(false);
    WaterRippleCompute* simulator = MakeSimulator();
    EXPECT_FALSE(simulator->IsInit());
    EXPECT_EQ(simulator->RippleRenderTexture(), nullptr);
    simulator->AddRipple({1, 2, 3}, {1, 0, 0});
    EXPECT_EQ(simulator->PendingRippleCount(), 0u);
    for (int i = 0; i < 10; ++i) {
        simulator->Simulate(kStep);
    }
    EXPECT_EQ(simulator->SimulatedSteps(), 0);
    EXPECT_EQ(simulator->RippleRecordCount(), 0);
}

// Only steps taken while awake count in SimulatedSteps, so that counter shows when the simulation
// sleeps.
TEST_F(WaterRippleTest, TheSimulationStartsAsleepAndSleepsAgainFiveSecondsAfterTheLastRequest) {
    StartQuality(true);
    WaterRippleCompute* simulator = MakeSimulator();
    for (int i = 0; i < 10; ++i) {
        simulator->Simulate(kStep);
    }
    EXPECT_EQ(simulator->SimulatedSteps(), 0);
    simulator->AddRipple({0, 0, 0}, {});
    for (int i = 0; i < 245; ++i) {  // 4.9 s
        simulator->Simulate(kStep);
    }
    EXPECT_EQ(simulator->SimulatedSteps(), 245);
    for (int i = 0; i < 100; ++i) {
        simulator->Simulate(kStep);
    }
    // Five seconds are 250 steps; the bound leaves one more for rounding in the summed step times.
    EXPECT_LE(simulator->SimulatedSteps(), 251);
    const int asleep = simulator->SimulatedSteps();
    simulator->Simulate(kStep);
    EXPECT_EQ(simulator->SimulatedSteps(), asleep);
}

TEST_F(WaterRippleTest, ALevelTurningTheEffectOffReleasesTheSimulation) {
    quality.configs.back().enableWaterInteractEffect = false;
    SystemBase::Create<QualitySystem>();
    WaterRippleCompute* simulator = MakeSimulator();
    // The starting level must have the effect on, or the switch to the last level below would
    // release nothing.
    ASSERT_TRUE(simulator->IsInit());
    const int textures = engine::RenderTexture::liveCount();
    QualitySystem::Get()->ApplyQualityLevel(static_cast<int>(quality.configs.size()) - 1);
    Step();  // the bus delivers on its next update
    EXPECT_FALSE(simulator->IsInit());
    EXPECT_EQ(engine::RenderTexture::liveCount(), textures - 1);
    simulator->AddRipple({0, 0, 0}, {});
    EXPECT_EQ(simulator->PendingRippleCount(), 0u);
}

TEST_F(WaterRippleTest, WaterSegmentsShareOneSimulatorUntilTheLastOneIsHidden) {
    StartQuality(true);
    const Json element = {
        {"name", "Water"},
        {"components", Json::array({{{"type", "WaterRoadElement"}, {"rippleComputeTemplate", kTemplatePath}}})}};
    auto* first = Build(element)->GetComponent<WaterRoadElement>();
    auto* second = Build(element)->GetComponent<WaterRoadElement>();
    first->OnRoadShow();
    WaterRippleCompute* shared = WaterRoadElement::RippleComputeInstance();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->IsInit());
    second->OnRoadShow();
    EXPECT_EQ(WaterRoadElement::RippleComputeInstance(), shared);
    EXPECT_EQ(WaterRoadElement::RippleComputeInstanceRefCount(), 2);
    EXPECT_EQ(IWaterRippleSink::Current(), shared);
    first->OnRoadHide();
    EXPECT_EQ(WaterRoadElement::RippleComputeInstance(), shared);
    EXPECT_EQ(WaterRoadElement::RippleComputeInstanceRefCount(), 1);
    second->OnRoadHide();
    // The shared pointer and its count clear at once with the last hide, while the sink is only
    // checked after the next frame, when the object is gone.
    EXPECT_EQ(WaterRoadElement::RippleComputeInstance(), nullptr);
    EXPECT_EQ(WaterRoadElement::RippleComputeInstanceRefCount(), 0);
    Step();  // the simulator's object goes at the end of the frame
    EXPECT_EQ(IWaterRippleSink::Current(), nullptr);
    first->OnRoadShow();
    EXPECT_NE(WaterRoadElement::RippleComputeInstance(), nullptr) << "a new one for the next shown segment";
    // Pairs the show above, because the instance and its count are static and would carry over
    // into later tests.
    first->OnRoadHide();
}

TEST_F(WaterRippleTest, TheDrawKernelWritesRingsAroundALiveRippleWhileFramesAreDrawn) {
    StartQuality(true);
    // Without this switch the simulation still steps but leaves the texture alone, as the end of
    // the test checks.
    engine::Graphics::SetRenderWithoutDevice(true);
    WaterRippleCompute* simulator = MakeSimulator();
    // Without a player car the texture covers the area around the origin.
    simulator->AddRipple({0.0f, 0.0f, 0.0f}, {});
    ASSERT_EQ(StepUntilSpawn(*simulator), 3);
    for (int i = 0; i < 25; ++i) {  // half a second: a ring about half a metre out
        simulator->Simulate(kStep);
    }
    const auto& texels = simulator->RippleRenderTexture()->randomWriteTexels();
    const int w = simulator->RippleRenderTexture()->width(), h = simulator->RippleRenderTexture()->height();
    // Maps a world position to a texel of an area 20 wide in x and 50 long in z, centred on the
    // origin, and reads the third of its four channels. For x = 0.5 the column is 0.525 of the
    // width; (6, 15) lands at 0.8 of both sides, far from the ring.
    auto foamAt = [&](float x, float z) {
        const int u = static_cast<int>((x / 20.0f + 0.5f) * static_cast<float>(w));
        const int v = static_cast<int>((z / 50.0f + 0.5f) * static_cast<float>(h));
        return texels[(static_cast<std::size_t>(v) * w + u) * 4 + 2];
    };
    EXPECT_GT(foamAt(0.5f, 0.0f), 10);
    EXPECT_EQ(foamAt(6.0f, 15.0f), 0);
    EXPECT_EQ(texels[3], 255);

    // A headless run draws no frames and skips the texture.
    engine::Graphics::SetRenderWithoutDevice(false);
    // The version is taken after the drawn steps, so an unchanged value proves that the step below
    // wrote no texels despite a new request.
    const std::uint64_t version = simulator->RippleRenderTexture()->texelVersion();
    simulator->AddRipple({0.0f, 0.0f, 0.0f}, {});
    simulator->Simulate(kStep);
    EXPECT_EQ(simulator->RippleRenderTexture()->texelVersion(), version);
}

}  // namespace
}  // namespace game::testing
