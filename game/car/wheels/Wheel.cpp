/*
 * Binds the five stored values of a wheel to string keys in the type registry; the number of rays
 * cast is derived from raycastCount.
 */
#include "game/car/wheels/Wheel.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void Wheel::RegisterType() {
    engine::TypeRegistry::Register<Wheel>("Wheel")
        .Field("mass", &Wheel::mass)
        .Field("radius", &Wheel::radius)
        .Field("raycastCount", &Wheel::raycastCount)
        .Field("raycastSkinLength", &Wheel::raycastSkinLength)
        .Field("raycastLayerMask", &Wheel::raycastLayerMask);
}

}  // namespace game
