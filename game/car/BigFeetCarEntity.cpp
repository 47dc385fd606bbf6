#include "game/car/BigFeetCarEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void BigFeetCarEntity::RegisterType() {
    engine::TypeRegistry::Register<BigFeetCarEntity>("BigFeetCarEntity")
        .Base<CarEntity>()
        .Field("frontLeftWheelTransform", &BigFeetCarEntity::frontLeftWheelTransform)
        .Field("frontRightWheelTransform", &BigFeetCarEntity::frontRightWheelTransform)
        .Field("rearLeftWheelTransform", &BigFeetCarEntity::rearLeftWheelTransform)
        .Field("rearRightWheelTransform", &BigFeetCarEntity::rearRightWheelTransform)
        .Field("backShaft", &BigFeetCarEntity::backShaft)
        .Field("frontShaft", &BigFeetCarEntity::frontShaft)
        .Field("tyreSparkFx", &BigFeetCarEntity::tyreSparkFx)
        .Field("tyreTrailFxs", &BigFeetCarEntity::tyreTrailFxs)
        .Field("stoneFx", &BigFeetCarEntity::stoneFx)
        .Field("snowSmokeFx", &BigFeetCarEntity::snowSmokeFx)
        .Field("grassSmoke", &BigFeetCarEntity::grassSmoke)
        .Field("tyreSmokeFx", &BigFeetCarEntity::tyreSmokeFx)
        .Field("tyreSmokeFxInObstalce", &BigFeetCarEntity::tyreSmokeFxInObstalce);
}

}  // namespace game
