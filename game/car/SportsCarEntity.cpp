#include "game/car/SportsCarEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void SportsCarEntity::RegisterType() {
    engine::TypeRegistry::Register<SportsCarEntity>("SportsCarEntity")
        .Base<CarEntity>()
        .Field("tailSmokeFx", &SportsCarEntity::tailSmokeFx)
        .Field("tyreSparkFx", &SportsCarEntity::tyreSparkFx)
        .Field("stoneFx", &SportsCarEntity::stoneFx)
        .Field("snowSmokeFx", &SportsCarEntity::snowSmokeFx)
        .Field("grassSmoke", &SportsCarEntity::grassSmoke)
        .Field("tyreSmokeFx", &SportsCarEntity::tyreSmokeFx)
        .Field("tyreSmokeFxInObstalce", &SportsCarEntity::tyreSmokeFxInObstalce);
}

}  // namespace game
