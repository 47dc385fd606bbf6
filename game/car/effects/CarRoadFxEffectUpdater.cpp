#include "game/car/effects/CarRoadFxEffectUpdater.h"

#include "engine/render/ParticleSystem.h"
#include "game/car/BigFeetCarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace game {

void CarRoadFxEffectUpdater::PlayTyreSmokeInObstalceRoadEffect() {
    CarEntity* car = OwnerEntityType();
    if (!car || dynamic_cast<BigFeetCarEntity*>(car)) {
        return;
    }
    if (auto* effect = dynamic_cast<effects::ICarTyreSmokeInObstacleRoad*>(car)) {
        if (engine::ParticleSystem* smoke = effect->TyreSmokeFxInObstalce()) {
            smoke->Play(true);
        }
    }
}

}  // namespace game
