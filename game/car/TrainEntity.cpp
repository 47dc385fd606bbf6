#include "game/car/TrainEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void TrainEntity::RegisterType() {
    engine::TypeRegistry::Register<TrainEntity>("TrainEntity")
        .Base<CarEntity>()
        .Field("tyreSparkFx", &TrainEntity::tyreSparkFx)
        .Field("tyreTrailFxs", &TrainEntity::tyreTrailFxs)
        .Field("trainSparkFx", &TrainEntity::trainSparkFx)
        .Field("snowSmokeFx", &TrainEntity::snowSmokeFx)
        .Field("grassSmoke", &TrainEntity::grassSmoke)
        .Field("tyreSmokeFx", &TrainEntity::tyreSmokeFx)
        .Field("tyreSmokeFxInObstalce", &TrainEntity::tyreSmokeFxInObstalce);
}

}  // namespace game
