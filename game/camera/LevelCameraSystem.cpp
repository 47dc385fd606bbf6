/*
 * Ties the race camera rig to the level's lifetime. Enabling publishes this system as the race's
 * camera, loading shows and equips the rig, and disabling withdraws both. Vehicle-change calls
 * reach the rig through the race context and do nothing until loading has finished.
 */
#include "game/camera/LevelCameraSystem.h"

#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/CameraEntity.h"
#include "game/core/Exceptions.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"

namespace game {

// An empty race replaces a missing one, so the member can be used without null checks.
LevelCameraSystem::LevelCameraSystem(std::shared_ptr<RaceContext> race)
    : race(race ? std::move(race) : std::make_shared<RaceContext>()) {}

void LevelCameraSystem::UpdateRaceCameraTarget() {
    if (cameraEntity) {
        if (auto* switcher = cameraEntity->GetComponent<CameraSwitcher>(CameraSwitcher::UniqueId())) {
            switcher->UpdateTarget();
        }
    }
}

void LevelCameraSystem::ResetRaceCameraNoise() {
    if (cameraEntity) {
        cameraEntity->ResetNoise();
    }
}

void LevelCameraSystem::OnEnable() {
    SystemOf::OnEnable();
    race->raceCamera = this;
}

void LevelCameraSystem::OnDisable() {
    SystemOf::OnDisable();
    // Clears the entry only while it still points here, so another system that has registered
    // since keeps its place.
    if (race->raceCamera == this) {
        race->raceCamera = nullptr;
    }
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
    // The rig gets a raw pointer; this system's shared pointer keeps the race alive.
    cameraEntity->SetRace(race.get());
    cameraEntity->AddComponent<CameraSwitcher>();
    cameraEntity->AddComponent<CarChangeCameraShake>();
    if (engine::VirtualCamera* opening = cameraEntity->InitCamera().VirtualCamera()) {
        // Raised directly, so the switcher has no current config yet and retargeting does nothing
        // until the first switch.
        opening->SetPriority(CameraEntity::VirtualCameraHighPriority);
    }
}

}  // namespace game
