#pragma once

#include <cstdint>
#include <vector>

namespace game {

// One quality level: what the device must hold and what is rendered at it.
struct QualityConfig {
    std::int32_t targetFrameRate = 60;  // frames per second the level must hold
    std::int32_t resolution = 1080;     // pixels: width at which the 3D scene is rendered
    bool enableHDR = false;
    bool enableSoftShadow = true;
    bool enableShadow = false;              // main-light shadows
    bool enableWaterInteractEffect = true;  // water ripples, where the device can run them

    QualityConfig() = default;
    // Soft shadows and the water effect start on.
    QualityConfig(std::int32_t targetFrameRate, std::int32_t resolution, bool enableHDR, bool enableShadow)
        : targetFrameRate(targetFrameRate), resolution(resolution), enableHDR(enableHDR), enableShadow(enableShadow) {}

    std::int32_t TargetFrameRate() const { return targetFrameRate; }
    std::int32_t Resolution() const { return resolution; }
    bool EnableHDR() const { return enableHDR; }
    bool EnableSoftShadow() const { return enableSoftShadow; }
    bool EnableShadow() const { return enableShadow; }
    // The setting only: the device checks (compute programs, work groups of 512, random writes to
    // RGBA8 render textures) are made where the level is applied.
    bool EnableWaterInteractEffect() const { return enableWaterInteractEffect; }
    bool operator==(const QualityConfig&) const = default;
};

// Settings asset "Setting/QualitySetting.asset": the quality levels the game steps down through.
struct QualitySetting {
    std::vector<QualityConfig> configs{
        QualityConfig(45, 1080, true, true),
        QualityConfig(35, 720, false, true),
        QualityConfig(1, 640, false, false),
    };
    float qualityDegradeCheckTimeThreshold = 8.0f;  // seconds below target before stepping down

    const std::vector<QualityConfig>& Configs() const { return configs; }
    float QualityDegradeCheckTimeThreshold() const { return qualityDegradeCheckTimeThreshold; }

    // The one rule for a saved level outside a list of `levelCount` levels (a save from a build
    // with more of them): below the list it is the best level, beyond it the lowest, so a weak
    // phone's step-downs are kept. Unchanged when there are no levels.
    static int ClampLevel(int level, int levelCount);

    static void RegisterType();
};

}  // namespace game
