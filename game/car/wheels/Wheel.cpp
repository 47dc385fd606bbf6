/*
 * Makes the wheel's fields known by name to the type registry, with bounds on four of them.
 */
#include "game/car/wheels/Wheel.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void Wheel::RegisterType() {
    engine::TypeRegistry::Register<Wheel>("Wheel")
        .Field("mass", &Wheel::mass, engine::FieldRange{1e-3, 1e5})
        .Field("radius", &Wheel::radius, engine::FieldRange{1e-3, 100})
        .Field("raycastCount", &Wheel::raycastCount, engine::FieldRange{1, 64})
        .Field("raycastSkinLength", &Wheel::raycastSkinLength, engine::FieldRange{0, 10})
        .Field("raycastLayerMask", &Wheel::raycastLayerMask);
}

}  // namespace game
