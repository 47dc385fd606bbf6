#pragma once

#include <memory>

#include "engine/tasks/Task.h"
#include "game/car/RaceContext.h"
#include "game/core/SystemBase.h"

namespace game {

class CameraEntity;

// Holds the level's race camera rig. Loading shows "Camera/GameCamera" in group "Camera", attaches
// the switcher and the change shake and puts the opening shot live; removal hides the rig. It is
// the race's camera (RaceContext::raceCamera) while it exists, and the rig follows the race's
// player's car.
class LevelCameraSystem final : public SystemOf<LevelCameraSystem>, public IRaceCamera {
public:
    static constexpr const char* CameraEntityAssetPath = "Camera/GameCamera";

    // The level's race (LevelCarSystem::Race()); without one the shots have no car.
    explicit LevelCameraSystem(std::shared_ptr<RaceContext> race = nullptr);

    // Retargets the live shot at the player's new car; nothing without the rig or its switcher.
    void UpdateRaceCameraTarget() override;
    // Nothing without the rig.
    void ResetRaceCameraNoise() override;

    engine::Task<void> LoadAsync();
    CameraEntity* GetCameraEntity() const { return cameraEntity; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<RaceContext> race;
    CameraEntity* cameraEntity = nullptr;
};

}  // namespace game
