/*
 * Puts the registration of the race rig, the car marker and three further types behind one call.
 */
#include "game/camera/CameraTypes.h"

#include "game/camera/CameraEntity.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/services/quality/GameMainCamera.h"

namespace game {

void RegisterCameraTypes() {
    CarIndicatorEntity::RegisterType();
    CameraEntity::RegisterType();
    GameMainCamera::RegisterType();
    UICamera::RegisterType();
    TransformRotate::RegisterType();
}

}  // namespace game
