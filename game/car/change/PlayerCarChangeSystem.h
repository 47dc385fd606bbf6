#pragma once

#include "game/car/change/CarChangeRules.h"
#include "game/car/change/CarChangeSystem.h"

namespace framework {
class EventComponent;
}

namespace game {

class OnCarReachNewTypeRoadEventArgs;
class OnPlayerClickChangeCarEventArgs;

// The player's side: changes on the HUD's requests (OnPlayerClickChangeCarEventArgs), judges each
// request as perfect, wrong or neutral, keeps the perfect-change bonus that raises the player's
// target speed (pushed into the active car's engine), and points the race camera at the new car.
// Created anew for every level, so nothing carries over between races.
class PlayerCarChangeSystem final : public SystemOf<PlayerCarChangeSystem, CarChangeSystem> {
public:
    // The level's race (LevelCarSystem::Race()); without one the side has no cars.
    explicit PlayerCarChangeSystem(std::shared_ptr<RaceContext> race);

    // Seconds since the player's car last reached a road of a new best type.
    float PlayerChangeCarTime() const { return race->playerChangeCarTime; }
    // The engine's target is BaseSpeed x (1 + this).
    float PlayerPerfectChangeCarSpeedUpTotalRate() const { return perfect.totalRate; }
    // Consecutive perfect changes shown on the hint form (counted only while it is open).
    int PlayerPerfectCount() const { return perfect.perfectCount; }
    // Requests judged perfect in this level, for race reports.
    int PerfectChangeCount() const { return perfectChangeCount; }
    void ResetPlayerChangeCarTime() { race->playerChangeCarTime = 0.0f; }

    // The base change, then the race camera follows the new car.
    void ChangeCarToType(CarType targetType) override;
    const LoadedCars& GetLoadedCars() const override;
    CarType GetFirstCarType() const override;
    // The start segment's PlayerInitTransform.
    engine::Vector3 GetFirstCarSpawnPosition() const override;
    void AddChangedCarComponents(CarEntity* car) override;

    // A change request of the player for `requestedType`: judged and booked (even when the car is
    // already of that type), then the change.
    void HandleChangeRequest(CarType requestedType);

protected:
    // Places the first car, then listens to the change requests and to the player's new roads.
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnPlayerClickChangeCar(void* sender, OnPlayerClickChangeCarEventArgs& e);
    void OnCarReachNewTypeRoad(void* sender, OnCarReachNewTypeRoadEventArgs& e);
    // Judges and books a request of the current car, which carries a road detector.
    void JudgeChangeRequest(CarType requestedType);
    // The bonus into the race and the active car's engine.
    void PushSpeedUpRate();

    PerfectChangeState perfect;
    int perfectChangeCount = 0;
    framework::EventComponent* subscribedBus = nullptr;
};

}  // namespace game
