#include "game/car/MudCarEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void MudCarEntity::RegisterType() {
    engine::TypeRegistry::Register<MudCarEntity>("MudCarEntity")
        .Base<CarEntity>()
        .Field("snowSmokeFx", &MudCarEntity::snowSmokeFx)
        .Field("tyreHighwayFx", &MudCarEntity::tyreHighwayFx)
        .Field("stoneFx", &MudCarEntity::stoneFx)
        .Field("tyreSmokeFxInObstalce", &MudCarEntity::tyreSmokeFxInObstalce)
        .Field("grassSmoke", &MudCarEntity::grassSmoke)
        .Field("tyreSmokeFx", &MudCarEntity::tyreSmokeFx);
}

}  // namespace game
