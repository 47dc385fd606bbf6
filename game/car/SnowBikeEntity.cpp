#include "game/car/SnowBikeEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void SnowBikeEntity::RegisterType() {
    engine::TypeRegistry::Register<SnowBikeEntity>("SnowBikeEntity")
        .Base<CarEntity>()
        .Field("trackRenderers", &SnowBikeEntity::trackRenderers)
        .Field("tyreSparkFx", &SnowBikeEntity::tyreSparkFx)
        .Field("tyreTrailFxs", &SnowBikeEntity::tyreTrailFxs)
        .Field("stoneFx", &SnowBikeEntity::stoneFx)
        .Field("snowSmokeFx", &SnowBikeEntity::snowSmokeFx)
        .Field("grassSmoke", &SnowBikeEntity::grassSmoke)
        .Field("tyreSmokeFx", &SnowBikeEntity::tyreSmokeFx)
        .Field("tyreSmokeFxInObstalce", &SnowBikeEntity::tyreSmokeFxInObstalce)
        .Field("tyreHighwayFx", &SnowBikeEntity::tyreHighwayFx);
}

}  // namespace game
