#include "game/car/HarvesterEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void HarvesterEntity::RegisterType() {
    engine::TypeRegistry::Register<HarvesterEntity>("HarvesterEntity")
        .Base<CarEntity>()
        .Field("harvesterWheelRoot", &HarvesterEntity::harvesterWheelRoot)
        .Field("harvesterWheelRotateSpeed", &HarvesterEntity::harvesterWheelRotateSpeed)
        .Field("harvesterWheelVolume", &HarvesterEntity::harvesterWheelVolume)
        .Field("grassSmoke", &HarvesterEntity::grassSmoke)
        .Field("tyreSmokeFx", &HarvesterEntity::tyreSmokeFx)
        .Field("tyreTrailFxs", &HarvesterEntity::tyreTrailFxs)
        .Field("stoneFx", &HarvesterEntity::stoneFx)
        .Field("snowSmokeFx", &HarvesterEntity::snowSmokeFx)
        .Field("tyreSmokeFxInObstalce", &HarvesterEntity::tyreSmokeFxInObstalce);
}

}  // namespace game
