/*
 * Makes the amphibious car loadable by name: it builds on CarEntity's registration and adds the
 * two buoyancy points and the body volume transform under the names serialised data uses.
 */
#include "game/car/AmphibiousCarEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void AmphibiousCarEntity::RegisterType() {
    engine::TypeRegistry::Register<AmphibiousCarEntity>("AmphibiousCarEntity")
        .Base<CarEntity>()
        .Field("frontBuoyancyForcePoint", &AmphibiousCarEntity::frontBuoyancyForcePoint)
        .Field("rearBuoyancyForcePoint", &AmphibiousCarEntity::rearBuoyancyForcePoint)
        .Field("bodyVolumeTransform", &AmphibiousCarEntity::bodyVolumeTransform);
}

}  // namespace game
