/*
 * Checks how the quality system picks a level, lowers it when frames are slow and applies it to
 * the render pipeline. Tests store a level in the save data, create the system through
 * StartQuality and then feed it frames of a chosen length, reading back the level, the smoothed
 * frame rate or the pipeline's values. Level 0 is the best, and a higher number means lower
 * quality. The pipeline and the render device are shared state, so tests that run several cases
 * set the values they depend on for each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameRendererIndex.h"
#include "game/core/SystemEntry.h"
#include "game/data/DataTypes.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/SettingUtility.h"
#include "game/services/quality/GameMainCamera.h"
#include "game/services/quality/QualitySystem.h"
#include "game/services/quality/UICameraRenderFeature.h"
#include "support/GameFixture.h"

namespace game::testing {
namespace {

class QualitySystemTest : public test::GameFixture {
protected:
    // The setting, the pipeline and the save data all have to be in place before a test creates
    // the QualitySystem, which uses them as it starts.
    void SetUp() override {
        test::GameFixture::SetUp();
        RegisterDataTypes();
        SettingUtility::SetQualitySetting(&setting);
        InstallGameRenderPipeline();
        data = SystemBase::Create<GameDataSystem>();
    }

    // The level is stored first because the system reads it while being created; changing the save
    // data afterwards would come too late for the start.
    QualitySystem* StartQuality(int savedLevel = 0) {
        data->SetQualityLevel(savedLevel);
        return SystemBase::Create<QualitySystem>();
    }

    // n frames of `seconds` each.
    static void Frames(QualitySystem& /*quality*/, int n, double seconds) { Step(n, seconds); }

    QualitySetting setting;
    GameDataSystem* data = nullptr;
};

TEST_F(QualitySystemTest, ASavedLevelOutsideTheListIsClampedIntoItAndSavedBack) {
    for (const auto& [saved, expected] : {std::pair{7, 2}, std::pair{-3, 0}, std::pair{1, 1}}) {
        // The step after the removal lets it finish before a system with the same id is created.
        // On the first pass there is none to remove.
        SystemEntry::RemoveSystem(QualitySystem::UniqueId());
        Step();
        QualitySystem* quality = StartQuality(saved);
        EXPECT_EQ(quality->CurrentQualityLevel(), expected) << saved;
        EXPECT_EQ(data->QualityLevel(), expected) << saved;
        EXPECT_EQ(quality->CurrentConfig(), setting.configs[static_cast<std::size_t>(expected)]);
    }
}

TEST_F(QualitySystemTest, TheShadowMapShrinksWithTheRenderWidth) {
    const struct {
        // The cases enclose the two switches: 1024 texels turn into 512 somewhere between widths
        // 1080 and 720, and 512 into 256 between 540 and 500.
        int resolution, texels;
    } cases[] = {{1080, 1024}, {2000, 1024}, {720, 512}, {640, 512}, {540, 512}, {500, 256}, {1, 256}};
    for (const auto& c : cases) {
        EXPECT_EQ(QualitySystem::ShadowResolutionFor(c.resolution), c.texels) << c.resolution;
    }
    // Level 1 renders 720 wide and so gets 512 texels; level 0 renders 1080 wide and gets 1024.
    QualitySystem* quality = StartQuality(1);
    EXPECT_EQ(engine::GraphicsSettings::currentRenderPipeline()->shadowResolution, 512);
    quality->ApplyQualityLevel(0);
    EXPECT_EQ(engine::GraphicsSettings::currentRenderPipeline()->shadowResolution, 1024);
}

TEST_F(QualitySystemTest, ConfigsAreSortedBestFirst) {
    // Replaced before the system starts, since that is when the list is sorted. Frame rates 1, 45,
    // 35 come out as 45, 35, 1.
    setting.configs = {QualityConfig(1, 640, false, false), QualityConfig(45, 1080, true, true),
                       QualityConfig(35, 720, false, true)};
    QualitySystem* quality = StartQuality();
    ASSERT_EQ(quality->Configs().size(), 3u);
    EXPECT_EQ(quality->Configs()[0].TargetFrameRate(), 45);
    EXPECT_EQ(quality->Configs()[2].TargetFrameRate(), 1);
}

TEST_F(QualitySystemTest, SlowFramesDegradeAfterTheThresholdAndAFastStretchResetsTheCount) {
    QualitySystem* quality = StartQuality();
    // 60 frames of 1/40 second are 1.5 seconds, and the timer has counted all of them.
    Frames(*quality, 60, 1.0f / 40.0f);  // the smoothed rate settles at 40, under level 0's 45
    EXPECT_EQ(quality->FrameRate(), 40);
    EXPECT_NEAR(quality->DegradeTimer(), 1.5f, 1e-3f);
    // Frames that bring the average to 45 or more break the stretch.
    Frames(*quality, 60, 1.0 / 60.0);
    // A fast stretch sets the timer to zero rather than pausing it, so slow time has to build up
    // again from the start.
    EXPECT_EQ(quality->DegradeTimer(), 0.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);

    // 60 + 240 = 300 frames of 1/40 second make 7.5 seconds. The 80 frames that follow add 2 more
    // and pass the threshold of 8.
    Frames(*quality, 60 + 6 * 40, 1.0f / 40.0f);  // 7.5 s slow: not yet the 8 s of the setting
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);
    Frames(*quality, 2 * 40, 1.0f / 40.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
    EXPECT_EQ(data->QualityLevel(), 1);
    // The timer starts over after a drop, so the next level gets its own full stretch.
    EXPECT_LT(quality->DegradeTimer(), 8.0f);
}

TEST_F(QualitySystemTest, PausedTimeNeverDegradesAndTheLastLevelIsKept) {
    QualitySystem* quality = StartQuality(2);
    // 30 seconds of slow frames, far over the threshold, but there is no level below the last one.
    Frames(*quality, 600, 1.0f / 20.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
    SystemEntry::RemoveSystem(QualitySystem::UniqueId());
    Step();
    quality = StartQuality(0);
    engine::Time::SetTimeScale(0.0f);  // paused
    // 50 seconds of slow frames in real time. With the time scale at 0 none of it counts.
    Frames(*quality, 1000, 1.0 / 20.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);
}

TEST_F(QualitySystemTest, HitchesDoNotCountInTheSmoothedFrameRate) {
    QualitySystem* quality = StartQuality();
    Frames(*quality, 30, 1.0f / 50.0f);
    // The cut-off lies between the two lengths tried here: frames of 0.1 seconds are left out of
    // the average, while one of 0.099 seconds, about 10 frames per second, pulls it down.
    Frames(*quality, 3, 0.1f);  // a load hitch
    EXPECT_EQ(quality->FrameRate(), 50);
    Frames(*quality, 1, 0.099f);
    EXPECT_LT(quality->FrameRate(), 50);
}

TEST_F(QualitySystemTest, RaceAverageHalvesTheGapEveryFrame) {
    QualitySystem* quality = StartQuality();
    Frames(*quality, 60, 1.0f / 60.0f);
    // The average starts at 30 and moves halfway to the current rate with each frame: (30 + 60) /
    // 2 = 45, then (45 + 60) / 2 = 52.5. After 12 frames the gap is 30 / 4096, about 0.007, and
    // the returned value is cut to 59, not rounded to 60.
    quality->StartRecordAverageFrameRate();
    Frames(*quality, 1, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(quality->AverageRaceFrameRate(), 45.0f);
    Frames(*quality, 1, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(quality->AverageRaceFrameRate(), 52.5f);
    Frames(*quality, 10, 1.0f / 60.0f);
    EXPECT_EQ(quality->StopRecordAverageFrameRate(), 59);
}

TEST_F(QualitySystemTest, RenderSizesFollowTheScreenAndTheNineBySixteenColumn) {
    // The scale is 1080 over the usable width, at most 1: 1080 / 1440 = 0.75. For 1440 x 2000 the
    // 9:16 column is 2000 * 9 / 16 = 1125 wide, giving 1080 / 1125 = 0.96. In the first case level
    // 1 lowers only the camera's size to 720 x 1280; the pipeline's scale stays 1.
    const struct {
        int width, height, level;
        float renderScale;
        std::pair<int, int> preferred;
    } cases[] = {
        {1080, 1920, 1, 1.0f, {720, 1280}},
        {1080, 1920, 0, 1.0f, {1080, 1920}},
        {1440, 2560, 0, 0.75f, {1080, 1920}},
        {1440, 2000, 0, 0.96f, {1080, 1920}},  // wider than 9:16: the 1125-pixel column counts
    };
    for (const auto& c : cases) {
        SystemEntry::RemoveSystem(QualitySystem::UniqueId());
        Step();
        // The pipeline outlives each system, so the scale is set back to 1 to give every case the
        // same start.
        engine::GraphicsSettings::currentRenderPipeline()->renderScale = 1.0f;
        engine::Screen::SetResolution(c.width, c.height);
        QualitySystem* quality = StartQuality(c.level);
        EXPECT_NEAR(engine::GraphicsSettings::currentRenderPipeline()->renderScale, c.renderScale, 1e-5f) << c.width;
        EXPECT_EQ(quality->GameCameraPreferRenderingSize(), c.preferred) << c.width << "x" << c.height;
    }
    SystemEntry::RemoveSystem(QualitySystem::UniqueId());
    Step();
    EXPECT_EQ(engine::GraphicsSettings::currentRenderPipeline()->renderScale, 1.0f);  // back at removal
}

TEST_F(QualitySystemTest, ALevelAppliesItsShadowsAndHdrToThePipeline) {
    // Level 2 turns main light shadows and HDR off, yet the soft shadow flag is still expected to
    // be on.
    StartQuality(2);
    const engine::RenderPipelineAsset* pipeline = engine::GraphicsSettings::currentRenderPipeline();
    EXPECT_FALSE(pipeline->supportsMainLightShadows);
    EXPECT_FALSE(pipeline->supportsHDR);
    EXPECT_TRUE(pipeline->supportsSoftShadows);
}

TEST_F(QualitySystemTest, TheWaterEffectNeedsTheSettingAndADeviceThatRunsItsKernels) {
    // The cast relies on the null device being the current one in tests.
    auto& device = static_cast<engine::NullRenderDevice&>(engine::RenderDevice::Current());
    const engine::DeviceCapabilities kept = device.capabilities();
    struct Case {
        bool setting, compute;
        int workGroup;
        bool randomWrite, enabled;
    };
    // The effect needs all four conditions at once. After the first case, which passes, the next
    // four each break one of them: the setting, compute support, the work group size or random
    // writes. The last shows that a work group of 512 is enough where 256 is not.
    for (const Case& c : {Case{true, true, 1024, true, true}, Case{false, true, 1024, true, false},
                          Case{true, false, 1024, true, false}, Case{true, true, 256, true, false},
                          Case{true, true, 512, false, false}, Case{true, true, 512, true, true}}) {
        device.mutableCapabilities().supportsComputeShaders = c.compute;
        device.mutableCapabilities().maxComputeWorkGroupSize = c.workGroup;
        device.mutableCapabilities().supportsRandomWriteRGBA8 = c.randomWrite;
        QualityConfig config(45, 1080, true, true);
        config.enableWaterInteractEffect = c.setting;
        EXPECT_EQ(QualitySystem::EnableWaterInteractEffect(config), c.enabled)
            << c.setting << c.compute << c.workGroup << c.randomWrite;
    }
    // Puts the copied capabilities back, so the changes made here do not stay on the device.
    device.mutableCapabilities() = kept;
}

}  // namespace
}  // namespace game::testing
