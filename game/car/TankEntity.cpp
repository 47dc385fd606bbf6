#include "game/car/TankEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void TankEntity::RegisterType() {
    engine::TypeRegistry::Register<TankEntity>("TankEntity")
        .Base<CarEntity>()
        .Field("trackRenderers", &TankEntity::trackRenderers)
        .Field("grassSmoke", &TankEntity::grassSmoke)
        .Field("tyreSparkFx", &TankEntity::tyreSparkFx)
        .Field("stoneFx", &TankEntity::stoneFx)
        .Field("snowSmokeFx", &TankEntity::snowSmokeFx)
        .Field("tyreSmokeFx", &TankEntity::tyreSmokeFx)
        .Field("tyreSmokeFxInObstalce", &TankEntity::tyreSmokeFxInObstalce)
        .Field("tyreHighwayFx", &TankEntity::tyreHighwayFx);
}

}  // namespace game
