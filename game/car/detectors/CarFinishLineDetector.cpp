/*
 * Watches for its car to touch the finish volume and then switches the cars from racing to running
 * out. Until contact, each update ends after the overlap test. On contact it fires the finish
 * event, and the outcome depends on who arrived: the player's arrival leaves the opponent driving,
 * while the opponent's arrival can also stop the player. The race context supplies the other car,
 * and without it only the arriving car is handled.
 */
#include "game/car/detectors/CarFinishLineDetector.h"

#include "framework/events/EventComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/engine/BodyVolumeOverlap.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarEngineAfterFinishLine.h"
#include "game/car/water/CarFloatingOnWaterForce.h"
#include "game/core/Framework.h"
#include "game/core/GameLayer.h"
#include "game/events/CarEventArgs.h"

namespace game {

namespace {

void StartRunOut(CarEntity& car) {
    // A player stopped by the opponent's arrival keeps its own detector and may still roll over
    // the line, which calls the stop again; this test keeps the run-out already in progress.
    if (!car.ContainComponent(CarEngineAfterFinishLine::UniqueId())) {
        car.AddComponent<CarEngineAfterFinishLine>();
    }
}

}  // namespace

bool CarFinishLineDetector::IsCarReachFinishLine(const CarEntity& car) {
    return OverlapBodyVolume(car.BodyVolume(), GameLayerMask::FinishLine) != nullptr;
}

void CarFinishLineDetector::PlayerStop(CarEntity& car) {
    car.RemoveComponent(CarEngine::UniqueId());
    car.RemoveComponent(CarFloatingOnWaterForce::UniqueId());
    StartRunOut(car);
}

void CarFinishLineDetector::OpponentStop(CarEntity& car) {
    car.RemoveComponent(CarRoadDetector::UniqueId());
    car.RemoveComponent(CarEngine::UniqueId());
    StartRunOut(car);
}

void CarFinishLineDetector::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    if (!IsCarReachFinishLine(*car)) {
        return;
    }
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Fire(this, OnCarReachFinishLineEventArgs::Create(car));
    }
    const RaceContext* race = car->Race();
    if (car->IsPlayer()) {
        PlayerStop(*car);
        // The opponent drives on at its present speed set and changes vehicle no more.
        if (CarEntity* opponent = race ? race->opponentCar : nullptr) {
            // Its engine and its own finish detector are left in place, so the opponent still
            // finishes by itself later.
            opponent->RemoveComponent(CarRoadDetector::UniqueId());
        }
    } else {
        OpponentStop(*car);
        CarEntity* player = race ? race->playerCar : nullptr;
        // A player on the line now is left to its own detector, and one that has already finished
        // has removed that detector, so neither is stopped from here.
        if (player && !IsCarReachFinishLine(*player) && player->ContainComponent(CarFinishLineDetector::UniqueId())) {
            PlayerStop(*player);
        }
        if (race && race->raceCamera) {
            race->raceCamera->ResetRaceCameraNoise();
        }
    }
    // Removal keeps the event and the stop from repeating on every further update in which the car
    // still overlaps the volume.
    RemoveSelf();
}

}  // namespace game
