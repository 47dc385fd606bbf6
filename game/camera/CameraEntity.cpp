/*
 * Holds the race rig's cameras and settings and gives its components access to them. Shot changes
 * are forwarded to the CameraSwitcher component, while the player's car is read through a race
 * context that the rig borrows. Hiding drops the components and lowers the priorities, so a rig
 * shown again needs its components attached anew.
 */
#include "game/camera/CameraEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/SmoothPath.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraComponents.h"
#include "game/car/RaceContext.h"
#include "game/core/Exceptions.h"

namespace game {

// Read through the race on each call, so a vehicle change is seen without telling the rig.
CarEntity* CameraEntity::PlayerCar() const {
    return race ? race->playerCar : nullptr;
}

void CameraEntity::SwitchToVirtualCameraConfig(VirtualCameraConfig* config, bool isFollow, bool isLookAt) {
    auto* switcher = GetComponent<CameraSwitcher>(CameraSwitcher::UniqueId());
    // The switcher is attached after the rig is shown, so a call before that ends here.
    if (!switcher) {
        throw GameLogicException("相机" + Name() + "不包含组件CameraSwitcher");
    }
    switcher->SwitchToVirtualCameraConfig(config, isFollow, isLookAt);
}

void CameraEntity::ResetNoise() {
    // Only the follow shot is cleared; noise on the other shots stays.
    if (followCamera.virtualCamera) {
        followCamera.virtualCamera->noise.profile = nullptr;
    }
}

void CameraEntity::ResetAllVirtualCamera() {
    for (engine::VirtualCamera* camera : allVirtualCameras) {
        if (camera) {
            camera->SetPriority(VirtualCameraLowPriority);
        }
    }
}

void CameraEntity::OnHide(bool isShutdown, const std::any& userData) {
    RemoveAllComponents();
    // Also lowers an opening shot that was raised directly, without the switcher.
    ResetAllVirtualCamera();
    GameEntityLogic::OnHide(isShutdown, userData);
}

void CameraEntity::RegisterType() {
    // Registered ahead of CameraEntity, which has three fields of this type.
    engine::TypeRegistry::Register<VirtualCameraConfig>("VirtualCameraConfig")
        .Field("virtualCamera", &VirtualCameraConfig::virtualCamera)
        .Field("blendTime", &VirtualCameraConfig::blendTime)
        .Field("blendStyle", &VirtualCameraConfig::blendStyle);
    // The strings are the names that serialised data uses, so renaming one means updating that
    // data too. The race pointer is left out because it is set at run time through SetRace.
    engine::TypeRegistry::Register<CameraEntity>("CameraEntity")
        .Field("camera", &CameraEntity::camera)
        .Field("allVirtualCameras", &CameraEntity::allVirtualCameras)
        .Field("tavrinBrain", &CameraEntity::tavrinBrain)
        .Field("initCamera", &CameraEntity::initCamera)
        .Field("followCamera", &CameraEntity::followCamera)
        .Field("changeCarNoise", &CameraEntity::changeCarNoise)
        .Field("changeCarShakeTime", &CameraEntity::changeCarShakeTime)
        .Field("specialCarCurrentNoise", &CameraEntity::specialCarCurrentNoise)
        .Field("finishLineCamera", &CameraEntity::finishLineCamera)
        .Field("finishTavrinTrackedDolly", &CameraEntity::finishTavrinTrackedDolly)
        .Field("finishTavrinTrackedDollyTime", &CameraEntity::finishTavrinTrackedDollyTime);
}

}  // namespace game
