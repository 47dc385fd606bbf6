/*
 * Chooses a quality level, applies it to the render pipeline and main camera, and lowers it when
 * the device stays too slow. OnEnable loads and sorts the levels and applies the saved one;
 * OnUpdate measures a smoothed frame rate and moves to the next level after a long enough spell
 * below target. Both go through ApplyQualityLevel, which clamps, applies, saves and then announces
 * the level. Nothing here raises the level again by itself. The same frame rate feeds the race
 * average.
 */
#include "game/services/quality/QualitySystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "framework/events/EventComponent.h"
#include "game/core/CommonUtility.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/SettingUtility.h"
#include "game/events/GameStateEventArgs.h"
#include "game/services/quality/GameMainCamera.h"

namespace game {

int QualitySystem::CountedScreenWidth() {
    return static_cast<int>(
        std::lround(CommonUtility::WidthScreenWidthScale() * static_cast<float>(engine::Screen::width())));
}

bool QualitySystem::EnableWaterInteractEffect(const QualityConfig& config) {
    // The level's own switch is tested first, so the device is queried only when the level wants
    // the effect.
    return config.EnableWaterInteractEffect() && engine::SystemInfo::supportsComputeShaders() &&
           engine::SystemInfo::maxComputeWorkGroupSize() >= 512 && engine::SystemInfo::SupportsRandomWriteOnRGBA8();
}

void QualitySystem::OnEnable() {
    SystemOf::OnEnable();
    const QualitySetting* setting = SettingUtility::QualitySetting();
    const QualitySetting defaults;
    configs = setting ? setting->Configs() : defaults.Configs();
    degradeCheckSeconds =
        setting ? setting->QualityDegradeCheckTimeThreshold() : defaults.QualityDegradeCheckTimeThreshold();
    // Higher target rates come first, so a larger index means a lower target. The sort is stable,
    // so levels with equal targets keep their configured order. Saved levels are indexes into this
    // sorted list.
    std::stable_sort(configs.begin(), configs.end(), [](const QualityConfig& a, const QualityConfig& b) {
        return a.TargetFrameRate() > b.TargetFrameRate();
    });
    const GameDataSystem* data = GameDataSystem::Get();
    currentQualityLevel = data ? data->QualityLevel() : 0;
    modifier = std::make_unique<OrvikAssetModifier>(engine::GraphicsSettings::currentRenderPipeline());
    const int w = CountedScreenWidth();
    // Wide screens are scaled down to the maximum: with a maximum of 1080, a width of 1440 gives
    // 0.75. This must precede ApplyQualityLevel, because the camera's choice between screen and
    // texture reads the scale.
    if (w > MaxResolution) {
        modifier->SetRenderScale(static_cast<float>(MaxResolution) / static_cast<float>(w));
    }
    ApplyQualityLevel(currentQualityLevel);
}

void QualitySystem::OnDisable() {
    SystemOf::OnDisable();
    if (modifier) {
        // The pipeline asset outlives this system, so the scale set in OnEnable is put back to
        // full size.
        modifier->SetRenderScale(1.0f);
    }
}

void QualitySystem::ApplyQualityLevel(int level) {
    if (configs.empty()) {
        return;
    }
    // A saved level from a build with more levels must not stop the game: it is clamped into the
    // list, and the clamped level is what gets saved.
    level = QualitySetting::ClampLevel(level, static_cast<int>(configs.size()));
    currentQualityLevel = level;
    ApplyConfig(configs[static_cast<std::size_t>(level)]);
    if (GameDataSystem* data = GameDataSystem::Get()) {
        data->SetQualityLevel(level);
    }
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        // Fired last, so handlers find the level saved and the config applied. It is also fired
        // when the level is the same as before.
        bus->Fire(this, OnQualityLevelChangedEventArgs::Create(level, &currentConfig));
    }
}

void QualitySystem::ApplyConfig(const QualityConfig& config) {
    // Stored before the early return, so the frame rate target and the event have the right config
    // even without a pipeline asset.
    currentConfig = config;
    hasCurrentConfig = true;
    if (!modifier || !modifier->HasAsset()) {
        return;
    }
    modifier->SetHDR(config.EnableHDR());
    modifier->SetShadow(config.EnableShadow());
    modifier->SetSoftShadow(config.EnableSoftShadow());
    modifier->SetShadowResolution(ShadowResolutionFor(config.Resolution()));
    // At least 1, because the width is a divisor below.
    const float w = static_cast<float>(std::max(1, CountedScreenWidth()));
    const float h = static_cast<float>(engine::Screen::height());
    const float s = modifier->RenderScale();
    const float resolution = static_cast<float>(config.Resolution());
    // Keeps the screen's proportions at the level's width; the scale cancels out. For a 1080 by
    // 1920 screen and a resolution of 720 the height is 1920 * 720 / 1080 = 1280.
    gameCameraPreferRenderingSize = {config.Resolution(), static_cast<int>(std::lround(s * h * resolution / (s * w)))};
    if (GameMainCamera* main = GameMainCamera::Current()) {
        main->ApplyRenderSize(gameCameraPreferRenderingSize);
    }
}

int QualitySystem::ShadowResolutionFor(int resolution) {
    // About as many shadow texels per rendered pixel at every level: a smaller picture gets a
    // smaller map, which is cheaper to fill and, filtered, just as soft on the screen.
    const int texels = MaxShadowResolution * std::max(1, resolution) / MaxResolution;
    // Rounds down to a power of two, so 1365 texels become 1024, and never goes below 256.
    return std::clamp(static_cast<int>(std::bit_floor(static_cast<unsigned>(texels))), 256, MaxShadowResolution);
}

// The width after the pipeline's scale: 1440 counted pixels at 0.75 give 1080. Without a pipeline
// the full width counts.
int QualitySystem::DirectRenderWidth() {
    const engine::RenderPipelineAsset* pipeline = engine::GraphicsSettings::currentRenderPipeline();
    const float scale = pipeline ? pipeline->renderScale : 1.0f;
    return static_cast<int>(std::lround(static_cast<float>(CountedScreenWidth()) * scale));
}

void QualitySystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    // A hitch (a load, a pause in the debugger) says nothing about the device's speed.
    if (realElapseSeconds < 0.1f) {
        // A ring buffer: once full, each new frame overwrites the oldest. The mean covers only the
        // entries filled so far, so the first frames are not diluted by unused slots.
        frameElapseSeconds[static_cast<std::size_t>(frameNext)] = realElapseSeconds;
        frameNext = (frameNext + 1) % SmoothFrameCount;
        frameCount = std::min(frameCount + 1, SmoothFrameCount);
        const float mean = std::accumulate(frameElapseSeconds.begin(), frameElapseSeconds.begin() + frameCount, 0.0f) /
                           static_cast<float>(frameCount);
        // A mean of 0.02 seconds gives 50. The floor avoids a division by zero and caps the rate
        // at 10000.
        frameRate = static_cast<int>(std::lround(1.0f / std::max(mean, 1e-4f)));
    }
    // The last level has nothing below it, so the check stops there. The signed cast makes an
    // empty list compare against -1 instead of wrapping around.
    if (hasCurrentConfig && currentQualityLevel < static_cast<int>(configs.size()) - 1) {
        if (frameRate < currentConfig.TargetFrameRate()) {
            degradeTimer += elapseSeconds;
            if (degradeTimer >= degradeCheckSeconds) {
                ++currentQualityLevel;
                ApplyQualityLevel(currentQualityLevel);
                degradeTimer = 0.0f;
            }
        } else {
            // One frame at or above the target restarts the wait, so only an unbroken slow spell
            // lowers the level.
            degradeTimer = 0.0f;
        }
    }
    if (recordingRaceFrameRate) {
        // Each update halves the weight of everything before it, so recent frames dominate: from
        // 30, two updates at 60 give 45 and then 52.5, reported as 52.
        averageRaceFrameRate = (averageRaceFrameRate + static_cast<float>(frameRate)) * 0.5f;
    }
}

void QualitySystem::StartRecordAverageFrameRate() {
    recordingRaceFrameRate = true;
    // The starting value is also the result if recording stops before any update.
    averageRaceFrameRate = 30.0f;
}

int QualitySystem::StopRecordAverageFrameRate() {
    recordingRaceFrameRate = false;
    return static_cast<int>(std::floor(averageRaceFrameRate));
}

}  // namespace game
