/*
 * Turns the active speed set into one force on the car's body per physics step. The set is chosen
 * on attach and again on each new-type-road event, and the fixed update combines it with the bonus
 * rate through TargetSpeed and ComputeEngineDrive. Pausing only skips the force, so set and bonus
 * still change meanwhile.
 */
#include "game/car/engine/CarEngine.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"
#include "game/car/engine/EngineDrive.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"
#include "game/events/CarEventArgs.h"
#include "game/level/RoadEntity.h"

namespace game {

std::optional<float> CarEngine::TargetSpeed() const {
    const CarEntity* car = OwnerEntityType();
    if (!speedProperty || !car) {
        return std::nullopt;
    }
    if (!car->IsPlayer()) {
        return speedProperty->BaseSpeed();
    }
    if (!speedUpRate) {
        return std::nullopt;
    }
    // A base speed of 20 with a rate of 0.1 gives a target of 22.
    return speedProperty->BaseSpeed() * (1.0f + *speedUpRate);
}

void CarEngine::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    SubscribeInnerEvent(OnCarReachNewTypeRoadInnerEventArgs::UniqueId(), this, &CarEngine::OnCarReachNewTypeRoad);
    // The subscription brings only later events, so the set of the road the car is already on is
    // fetched here.
    UseSpeedSetOf(OwnerEntityType()->CurrentRoad());
    const RaceContext* race = OwnerEntityType()->Race();
    speedUpRate = race ? race->playerSpeedUpRate : std::nullopt;
}

void CarEngine::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    UnSubscribeInnerEvent(OnCarReachNewTypeRoadInnerEventArgs::UniqueId(), this, &CarEngine::OnCarReachNewTypeRoad);
}

void CarEngine::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    engine::Rigidbody* body = car ? car->Rigidbody() : nullptr;
    if (isPause || !speedProperty || !body) {
        return;
    }
    const auto* ground = GetEntityComponent<CarGroundSurfaceDetector>(CarGroundSurfaceDetector::UniqueId());
    // Without a detector the push goes along world forward.
    const engine::Vector3 groundForward = ground ? ground->GroundSurfaceForward() : engine::Vector3::forward();
    const EngineDrive drive = ComputeEngineDrive(*speedProperty, car->Speed(), TargetSpeed(), groundForward);
    body->AddForce(drive.Force(), engine::ForceMode::Force);
}

void CarEngine::OnCarReachNewTypeRoad(void* /*sender*/, OnCarReachNewTypeRoadInnerEventArgs& e) {
    UseSpeedSetOf(e.Road());
}

void CarEngine::UseSpeedSetOf(const RoadEntity* road) {
    // A null road clears the set, and the fixed update then returns before adding a force.
    speedProperty = road ? road->SpeedSetFor(OwnerEntityType()->CarType()) : nullptr;
}

}  // namespace game
