#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/SystemBase.h"
#include "game/data/settings/QualitySetting.h"
#include "game/services/quality/OrvikAssetModifier.h"

namespace game {

// Keeps the frame rate up on weak phones: measures a smoothed frame rate and, after an unbroken
// stretch below the current level's target, steps one quality level down (never up), applies it and
// keeps it in the save data. Also averages the frame rate over a race for the reports.
class QualitySystem final : public SystemOf<QualitySystem> {
public:
    static constexpr int SmoothFrameCount = 60;
    static constexpr int MaxResolution = 1080;
    static constexpr int MaxShadowResolution = 1024;  // texels per side of the sun's map at full size

    int FrameRate() const { return frameRate; }
    int CurrentQualityLevel() const { return currentQualityLevel; }
    const QualityConfig& CurrentConfig() const { return currentConfig; }
    bool HasCurrentConfig() const { return hasCurrentConfig; }
    std::pair<int, int> GameCameraPreferRenderingSize() const { return gameCameraPreferRenderingSize; }
    float DegradeTimer() const { return degradeTimer; }
    float AverageRaceFrameRate() const { return averageRaceFrameRate; }
    const std::vector<QualityConfig>& Configs() const { return configs; }

    // Applies Configs[level], stores the level in the save data and fires
    // OnQualityLevelChangedEventArgs. A level outside the list is clamped into it.
    void ApplyQualityLevel(int level);
    void StartRecordAverageFrameRate();
    // Stops the recording and answers floor(average).
    int StopRecordAverageFrameRate();

    // Water ripples: the setting, and a device with compute programs of 512-wide work groups and
    // random writes to RGBA8 render textures.
    static bool EnableWaterInteractEffect(const QualityConfig& config);
    // The width counted for the render size: the screen's, or that of the centred 9:16 column on a
    // wider screen.
    static int CountedScreenWidth();
    // The width the main camera draws at straight on the screen: the counted width at the render scale.
    static int DirectRenderWidth();
    // The shadow map's side for a level rendering `resolution` pixels wide: a power of two, 256 to
    // MaxShadowResolution.
    static int ShadowResolutionFor(int resolution);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void ApplyConfig(const QualityConfig& config);

    std::vector<QualityConfig> configs;
    float degradeCheckSeconds = 8.0f;
    // The last frame times, at most SmoothFrameCount, in a ring (no allocation per frame).
    std::array<float, SmoothFrameCount> frameElapseSeconds{};
    int frameCount = 0;
    int frameNext = 0;
    int frameRate = 60;
    bool recordingRaceFrameRate = false;
    float averageRaceFrameRate = 0.0f;
    int currentQualityLevel = 0;
    QualityConfig currentConfig;
    bool hasCurrentConfig = false;
    float degradeTimer = 0.0f;
    std::pair<int, int> gameCameraPreferRenderingSize{MaxResolution, 1920};
    std::unique_ptr<OrvikAssetModifier> modifier;
};

}  // namespace game
