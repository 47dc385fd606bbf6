#pragma once

#include "engine/tasks/Task.h"
#include "game/core/SystemBase.h"

namespace game {

class CameraEntity;

// Holds the level's race camera rig. Loading shows "Camera/GameCamera" in group "Camera", attaches
// the switcher and the change shake and puts the opening shot live; removal hides the rig.
class LevelCameraSystem final : public SystemOf<LevelCameraSystem> {
public:
    static constexpr const char* CameraEntityAssetPath = "Camera/GameCamera";

    engine::Task<void> LoadAsync();
    CameraEntity* GetCameraEntity() const { return cameraEntity; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraEntity* cameraEntity = nullptr;
};

}  // namespace game
