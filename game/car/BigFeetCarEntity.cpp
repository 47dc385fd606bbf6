/*
 * Publishes the truck's wheel and shaft transforms to the type registry under fixed names, with
 * CarEntity as the base type, and then adds the car effect slots to the same registration.
 */
#include "game/car/BigFeetCarEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void BigFeetCarEntity::RegisterType() {
    // The registered names are plain strings, so renaming a member leaves the name in the registry
    // unchanged.
    auto type = engine::TypeRegistry::Register<BigFeetCarEntity>("BigFeetCarEntity")
                    .Base<CarEntity>()
                    .Field("frontLeftWheelTransform", &BigFeetCarEntity::frontLeftWheelTransform)
                    .Field("frontRightWheelTransform", &BigFeetCarEntity::frontRightWheelTransform)
                    .Field("rearLeftWheelTransform", &BigFeetCarEntity::rearLeftWheelTransform)
                    .Field("rearRightWheelTransform", &BigFeetCarEntity::rearRightWheelTransform)
                    .Field("backShaft", &BigFeetCarEntity::backShaft)
                    .Field("frontShaft", &BigFeetCarEntity::frontShaft);
    effects::RegisterCarEffectSlots<BigFeetCarEntity>(type);
}

}  // namespace game
