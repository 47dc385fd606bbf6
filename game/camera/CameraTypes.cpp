#include "game/camera/CameraTypes.h"

#include "game/camera/CarIndicatorEntity.h"

namespace game {

void RegisterCameraTypes() {
    CarIndicatorEntity::RegisterType();
}

}  // namespace game
