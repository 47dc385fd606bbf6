/*
 * Switches the hovercraft's spray, sets which axes its rigid body may move on, and registers its
 * floating data and effect slots.
 */
#include "game/car/HovercraftEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/water/CarFloatingOnWaterSetting.h"

namespace game {

void HovercraftEntity::SprayOn(bool isOn) {
    // A hovercraft without a spray object ignores the call.
    if (sprayFx) {
        sprayFx->SetActive(isOn);
    }
}

void HovercraftEntity::FreezePositionY(bool isFreeze) {
    engine::Rigidbody* body = Rigidbody();
    if (!body) {
        return;
    }
    using C = engine::RigidbodyConstraints;
    // SetConstraints receives the complete set of flags, so both cases must include these three;
    // otherwise the car could drift sideways, yaw or roll.
    const C free = C::FreezePositionX | C::FreezeRotationY | C::FreezeRotationZ;
    // The | binds tighter than the ?:, so the height flag is added only when isFreeze is true.
    body->SetConstraints(isFreeze ? free | C::FreezePositionY : free);
}

void HovercraftEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<HovercraftEntity>("HovercraftEntity")
                    .Base<CarEntity>()
                    .Field("sprayFx", &HovercraftEntity::sprayFx)
                    .Field("floatingOnWaterSetting", &HovercraftEntity::floatingOnWaterSetting)
                    .Field("buoyancyForcePoints", &HovercraftEntity::buoyancyForcePoints);
    effects::RegisterCarEffectSlots<HovercraftEntity>(type);
}

}  // namespace game
