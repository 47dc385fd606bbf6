#pragma once

#include <memory>

#include "game/core/SystemBase.h"

namespace game {

class SkyBoxMaterial;

// Turns the sky during the race: the scene's sky box is replaced by a copy whose "_Rotation" grows
// by 2 degrees per second of game time, and put back when the system is removed. Created at race
// start, removed at the end of the evaluation.
class SkyBoxSystem final : public SystemOf<SkyBoxSystem> {
public:
    static constexpr float RotateDegreesPerSecond = 2.0f;

    // The shader property id of "_Rotation".
    static int RotationId();

    // The scene's own sky box while it lives; empty when the scene had none or is gone.
    std::shared_ptr<SkyBoxMaterial> OriginSkyBoxMaterial() const { return originSkyBoxMaterial.lock(); }
    const std::shared_ptr<SkyBoxMaterial>& CurrentSkyBoxMaterial() const { return currentSkyBoxMaterial; }
    float RotateOffset() const { return rotateOffset; }

protected:
    void OnEnable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDisable() override;

private:
    // Not owned: the scene owns its sky box, and may unload it while the race still runs.
    std::weak_ptr<SkyBoxMaterial> originSkyBoxMaterial;
    std::shared_ptr<SkyBoxMaterial> currentSkyBoxMaterial;
    float rotateOffset = 0.0f;  // degrees, without wrap-around
};

}  // namespace game
