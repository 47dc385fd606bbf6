/*
 * Queries the stop-volume layer each physics step and, from the result, pauses or resumes
 * CarEngine and sets isStopped, which CarWheelRotate reads to choose its spin speed.
 */
#include "game/car/engine/CarStopAtStopVolume.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/CarEntity.h"
#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "game/car/engine/BodyVolumeOverlap.h"
#include "game/car/engine/CarEngine.h"
#include "game/core/GameLayer.h"

namespace game {

void CarStopAtStopVolume::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    auto* carEngine = GetEntityComponent<CarEngine>(CarEngine::UniqueId());
    if (!OverlapBodyVolume(car->BodyVolume(), GameLayerMask::StopVolume)) {
        if (carEngine) {
            // Runs on every step without an overlap, so a pause set elsewhere lasts only until
            // this component's next such step.
            carEngine->Resume();
        }
        isStopped = false;
        return;
    }
    // The car's motion is about to change, so later queries must not reuse the shared answer.
    SharedBodyVolumeOverlaps::ForgetSharedOverlaps();
    if (engine::Rigidbody* body = car->Rigidbody()) {
        engine::Vector3 v = body->velocity();
        v.z = 0.0f;
        body->SetVelocity(v);
    }
    if (carEngine) {
        carEngine->Pause();
    }
    isStopped = true;
    if (auto* effects = GetEntityComponent<CarRoadFxEffectUpdater>(CarRoadFxEffectUpdater::UniqueId())) {
        effects->PlayTyreSmokeInObstalceRoadEffect();
    }
}

}  // namespace game
