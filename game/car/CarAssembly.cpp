/*
 * Decides which components a car gets and attaches them in two stages, ready and race start. The
 * step functions only build an ordered list from the car's type, class, side and race; the Add
 * functions then run each step on the car. The race stage looks for the PlayerCar marker and
 * removes the start hold, both of which come from the ready stage, so ready must run first. A
 * change of car runs the two stages back to back.
 */
#include "game/car/CarAssembly.h"

#include "game/car/BigFeetCarEntity.h"
#include "game/car/CarEntity.h"
#include "game/car/HarvesterEntity.h"
#include "game/car/HovercraftEntity.h"
#include "game/car/PlayerCar.h"
#include "game/car/RaceContext.h"
#include "game/car/SnowBikeEntity.h"
#include "game/car/TankEntity.h"
#include "game/car/abilities/BigFeetCarSuspensionAnimation.h"
#include "game/car/abilities/CarCropsCrush.h"
#include "game/car/abilities/CarFinishRoadBannerBreaker.h"
#include "game/car/abilities/CarShellShake.h"
#include "game/car/abilities/CarTrackRotate.h"
#include "game/car/abilities/HarvesterCropsHarvest.h"
#include "game/car/abilities/HarvesterWheelRotator.h"
#include "game/car/abilities/TankBreakWall.h"
#include "game/car/detectors/CarFinishLineDetector.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/detectors/PlayerInfoCollector.h"
#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "game/car/engine/CarAngularLimit.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarFixedAtStart.h"
#include "game/car/engine/CarFixedInRoadForwardPlane.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/car/engine/CarStopAtWall.h"
#include "game/car/engine/CarWheelRotate.h"
#include "game/car/water/CarInWaterForceCreator.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"
#include "game/car/wheels/CarWheelBottomOutHandle.h"
#include "game/car/wheels/WheelSuspensionViewSync.h"
#include "game/core/Exceptions.h"

namespace game {

// Throws before writing, so a full list stays intact. The longest list built here has 13 steps:
// the race set of the player's snow bike in a level whose types include the hovercraft.
void CarComponentSteps::push_back(const CarComponentStep& step) {
    if (count == steps.size()) {
        throw GameLogicException("more car components than CarComponentSteps holds");
    }
    steps[count++] = step;
}

namespace GameUtility {
namespace {

// The lambda captures nothing, so it converts to the plain function pointer that CarComponentStep
// stores.
template <class T>
CarComponentStep Step() {
    return CarComponentStep{T::UniqueId(), [](CarEntity& car) { car.AddComponent<T>(); }};
}

// List order is attach order: a component finds those listed before it already on the car.
void Attach(CarEntity& car, const CarComponentSteps& steps) {
    for (const CarComponentStep& step : steps) {
        step.attach(car);
    }
}

}  // namespace

// Six steps are common to all cars. A player's harvester gets eight, with PlayerCar first and
// HarvesterWheelRotator last; an opponent's gets seven.
CarComponentSteps CarReadyComponentSteps(const CarEntity& carEntity, bool isPlayer) {
    // Raises for a class outside the vehicle table, so such a car fails before any step is
    // attached.
    const CarType type = carEntity.CarType();
    CarComponentSteps steps;
    if (isPlayer) {
        steps.push_back(Step<PlayerCar>());
    }
    // Both wheel lists are always present on a car (possibly empty), so the views always sync.
    steps.push_back(Step<WheelSuspensionViewSync>());
    steps.push_back(Step<CarWheelBottomOutHandle>());
    steps.push_back(Step<CarRoadDetector>());
    steps.push_back(Step<CarGroundSurfaceDetector>());
    // Holds the car until AddCarGameStartComponents removes it.
    steps.push_back(Step<CarFixedAtStart>());
    steps.push_back(Step<CarAngularLimit>());
    if (type == CarType::BigFeetCar) {
        steps.push_back(Step<BigFeetCarSuspensionAnimation>());
    }
    if (type == CarType::Harvester) {
        steps.push_back(Step<HarvesterWheelRotator>());
    }
    return steps;
}

CarComponentSteps CarGameStartComponentSteps(const CarEntity& carEntity) {
    const CarType type = carEntity.CarType();
    CarComponentSteps steps;
    if (!dynamic_cast<const HovercraftEntity*>(&carEntity)) {
        steps.push_back(Step<CarWheelRotate>());
    }
    // The side is read from the marker on the car, so a list built before the ready set is
    // attached would leave out the collector even for the player.
    if (carEntity.ContainComponent(PlayerCar::UniqueId())) {
        steps.push_back(Step<PlayerInfoCollector>());
    }
    steps.push_back(Step<CarEngine>());
    steps.push_back(Step<CarFinishLineDetector>());
    steps.push_back(Step<CarRoadFxEffectUpdater>());
    steps.push_back(Step<CarFixedInRoadForwardPlane>());
    steps.push_back(Step<CarFinishRoadBannerBreaker>());
    // In a level with water every car reacts to it, not only the hovercraft.
    if (const RaceContext* race = carEntity.Race(); race && race->levelCarTypes.Contains(CarType::Hovercraft)) {
        steps.push_back(Step<CarInWaterForceCreator>());
    }
    steps.push_back(Step<CarShellShake>());
    // The tank has tracks too, but they do not scroll.
    if (type == CarType::SnowBike) {
        steps.push_back(Step<CarTrackRotate>());
    }
    // Each car gets one crop component and one wall component: the harvester takes
    // HarvesterCropsHarvest with CarStopAtWall, the tank CarCropsCrush with TankBreakWall.
    steps.push_back(type == CarType::Harvester ? Step<HarvesterCropsHarvest>() : Step<CarCropsCrush>());
    steps.push_back(type == CarType::Tank ? Step<TankBreakWall>() : Step<CarStopAtWall>());
    // The big-foot truck drives over stop volumes.
    if (type != CarType::BigFeetCar) {
        steps.push_back(Step<CarStopAtStopVolume>());
    }
    return steps;
}

void AddCarReadyComponents(CarEntity* carEntity, bool isPlayer) {
    if (carEntity) {
        Attach(*carEntity, CarReadyComponentSteps(*carEntity, isPlayer));
    }
}

void AddCarGameStartComponents(CarEntity* carEntity) {
    if (carEntity) {
        Attach(*carEntity, CarGameStartComponentSteps(*carEntity));
        // Comes last, so the hold stays until the whole race set is attached.
        carEntity->RemoveComponent(CarFixedAtStart::UniqueId());
    }
}

// A null car passes through both calls without effect.
void AddPlayerCarComponentsWhenCarChange(CarEntity* playerCar) {
    AddCarReadyComponents(playerCar, true);
    AddCarGameStartComponents(playerCar);
}

// Passing false leaves the marker off, so the race set then lists no PlayerInfoCollector.
void AddAiCarComponentsWhenCarChange(CarEntity* npcCar) {
    AddCarReadyComponents(npcCar, false);
    AddCarGameStartComponents(npcCar);
}

}  // namespace GameUtility
}  // namespace game
