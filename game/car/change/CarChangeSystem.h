#pragma once

#include <map>
#include <memory>

#include "engine/math/Vector3.h"
#include "game/car/RaceContext.h"
#include "game/core/CarType.h"
#include "game/core/Routine.h"
#include "game/core/SystemBase.h"

namespace game {

struct LevelContentSetting;

class CarEntity;
class StartRoadEntity;

// One side's vehicle changing: keeps the side's active car in the race context and swaps it for the
// side's pre-loaded car of another type at the same place and velocity. Enabling places the side's
// first car at its spawn point, stripped of its components and asleep.
class CarChangeSystem : public SystemBase {
public:
    using LoadedCars = RaceContext::CarMap;

    // The side's active car; nullptr before it is placed.
    CarEntity* CurrentActiveCar() const { return currentActiveCar; }

    // Swaps the active car for the side's car of `targetType` (nothing when it is already of that
    // type). The new car keeps the old one's velocity and place (lifted to the start height when
    // below it), gets the side's ready and race components, and the change smoke plays; a change to
    // the road's best type also plays the right-change effect. A type with no loaded car raises
    // GameLogicException, before anything changed.
    virtual void ChangeCarToType(CarType targetType);
    // The side's cars by type.
    virtual const LoadedCars& GetLoadedCars() const = 0;
    const RaceContext& Race() const { return *race; }
    // The race itself, for the race forms and the guide, which register themselves in it.
    const std::shared_ptr<RaceContext>& SharedRace() const { return race; }
    virtual CarType GetFirstCarType() const = 0;
    virtual engine::Vector3 GetFirstCarSpawnPosition() const = 0;
    // The components a changed-in car gets: ready and race set of the side.
    virtual void AddChangedCarComponents(CarEntity* car) = 0;
    // One smoke burst from the car-change smoke pool per child of the active car's ChangeCarFxRoot,
    // fewer when the pool runs dry.
    virtual void PlayChangeCarFx();

    // The first road entry as the start segment; raises GameLogicException
    // "第一个道路模块" + name + "不是StartRoadEntity" when it is not one (or there is no road).
    static StartRoadEntity* StartRoad();

    // Real seconds after the change before the right-change effect plays, and how long it plays.
    static constexpr float RightChangeFxDelay = 0.5f;
    static constexpr float RightChangeFxDuration = 1.5f;

protected:
    // `activeCar` is the side's slot in `race`, which the system keeps alive.
    CarChangeSystem(std::shared_ptr<RaceContext> race, CarEntity* RaceContext::*activeCar)
        : race(race ? std::move(race) : std::make_shared<RaceContext>()),
          currentActiveCar(this->race.get()->*activeCar) {}
    // The current level's setting; GameLogicException when none is loaded.
    static const LevelContentSetting& CurrentLevelSetting();

    // Places the first car: activated, stripped of its components, asleep, at the spawn point with
    // identity rotation. The spawn point is read first, so a failure leaves the car untouched.
    void OnEnable() override;

    const std::shared_ptr<RaceContext> race;
    CarEntity*& currentActiveCar;  // the side's slot in the race context

private:
    // The side's car of `type`; GameLogicException when the side has none.
    CarEntity* LoadedCar(CarType type) const;
    // Waits, plays the correct-change effect of the side's then active car, waits, stops it on the
    // then active car. Finds its system by id each time, so it ends quietly once the level is gone.
    static Routine RightChangeFx(int systemId);
};

}  // namespace game
