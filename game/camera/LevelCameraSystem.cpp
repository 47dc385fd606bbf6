#include "game/camera/LevelCameraSystem.h"

#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/CameraEntity.h"
#include "game/car/change/CarChangeViewLinks.h"
#include "game/car/engine/CarRaceLinks.h"
#include "game/entity/EntityUtility.h"
#include "game/core/Exceptions.h"
#include "game/entity/EntityGroupName.h"

namespace game {
namespace {

CameraEntity* Rig() {
    const LevelCameraSystem* system = LevelCameraSystem::Get();
    return system ? system->GetCameraEntity() : nullptr;
}

void UpdateRaceCameraTarget() {
    if (CameraEntity* rig = Rig()) {
        if (auto* switcher = rig->GetComponent<CameraSwitcher>(CameraSwitcher::UniqueId())) {
            switcher->UpdateTarget();
        }
    }
}

void ResetRaceCameraNoise() {
    if (CameraEntity* rig = Rig()) {
        rig->ResetNoise();
    }
}

}  // namespace

void LevelCameraSystem::OnEnable() {
    SystemOf::OnEnable();
    CarChangeViewLinks::Current().updateRaceCameraTarget = &UpdateRaceCameraTarget;
    CarRaceLinks::Current().resetRaceCameraNoise = &ResetRaceCameraNoise;
}

void LevelCameraSystem::OnDisable() {
    SystemOf::OnDisable();
    CarChangeViewLinks::Current().updateRaceCameraTarget = CarChangeViewLinks::Defaults().updateRaceCameraTarget;
    CarRaceLinks::Current().resetRaceCameraNoise = CarRaceLinks::Defaults().resetRaceCameraNoise;
    if (cameraEntity && cameraEntity->Available()) {
        EntityUtility::HideEntity(cameraEntity);
    }
    cameraEntity = nullptr;
}

engine::Task<void> LevelCameraSystem::LoadAsync() {
    cameraEntity =
        co_await EntityUtility::ShowEntityAsync<CameraEntity>(CameraEntityAssetPath, EntityGroupName::Camera);
    if (!cameraEntity) {
        throw GameLogicException(std::string("实体") + CameraEntityAssetPath + "不是CameraEntity");
    }
    cameraEntity->AddComponent<CameraSwitcher>();
    cameraEntity->AddComponent<CarChangeCameraShake>();
    if (engine::VirtualCamera* opening = cameraEntity->InitCamera().VirtualCamera()) {
        opening->SetPriority(CameraEntity::VirtualCameraHighPriority);
    }
}

}  // namespace game
