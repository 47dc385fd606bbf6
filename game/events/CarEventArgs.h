#pragma once

#include "game/core/CarType.h"
#include "game/events/GameEventArgs.h"

namespace game {

class CarEntity;

// Events about cars and their vehicle types. Clear() resets nothing: a pooled instance keeps its
// last payload until Create overwrites it.

// The payload of both new-terrain events: the best vehicle type of the road just reached.
template <class Self>
class RoadBestCarTypeEventArgsOf : public GameEventArgsOf<Self> {
public:
    static Self* Create(CarType roadBestCarType) {
        Self* e = GameEventArgsOf<Self>::Acquire();
        e->roadBestCarType = roadBestCarType;
        return e;
    }
    CarType RoadBestCarType() const { return roadBestCarType; }
    void Clear() override {}

private:
    CarType roadBestCarType = CarType::SportsCar;
};

// Bus: the player's car reached a road whose best type differs from the previous road's.
class OnCarReachNewTypeRoadEventArgs final : public RoadBestCarTypeEventArgsOf<OnCarReachNewTypeRoadEventArgs> {};

// Inner: any car reached such a road.
class OnCarReachNewTypeRoadInnerEventArgs final
    : public RoadBestCarTypeEventArgsOf<OnCarReachNewTypeRoadInnerEventArgs> {};

// Inner: the new road's best type is the car's own type.
class OnCarStateChangeFastInnerEventArgs final : public GameEventArgsOf<OnCarStateChangeFastInnerEventArgs> {
public:
    static OnCarStateChangeFastInnerEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

// Inner: the new road's best type is not the car's type.
class OnCarStateChangeSlowInnerEventArgs final : public GameEventArgsOf<OnCarStateChangeSlowInnerEventArgs> {
public:
    static OnCarStateChangeSlowInnerEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

// Bus: a car crossed the finish line. The car is not owned.
class OnCarReachFinishLineEventArgs final : public GameEventArgsOf<OnCarReachFinishLineEventArgs> {
public:
    static OnCarReachFinishLineEventArgs* Create(game::CarEntity* carEntity) {
        auto* e = Acquire();
        e->carEntity = carEntity;
        return e;
    }
    game::CarEntity* CarEntity() const { return carEntity; }
    void Clear() override {}

private:
    game::CarEntity* carEntity = nullptr;
};

// Bus: the player tapped a vehicle slot.
class OnPlayerClickChangeCarEventArgs final : public GameEventArgsOf<OnPlayerClickChangeCarEventArgs> {
public:
    static OnPlayerClickChangeCarEventArgs* Create(game::CarType carType) {
        auto* e = Acquire();
        e->carType = carType;
        return e;
    }
    game::CarType CarType() const { return carType; }
    void Clear() override {}

private:
    game::CarType carType = game::CarType::SportsCar;
};

// Never fired.
class OnUnlockCarFirstGuideEventArgs final : public GameEventArgsOf<OnUnlockCarFirstGuideEventArgs> {
public:
    static OnUnlockCarFirstGuideEventArgs* Create(CarType carTypeToAdd) {
        auto* e = Acquire();
        e->carTypeToAdd = carTypeToAdd;
        return e;
    }
    CarType CarTypeToAdd() const { return carTypeToAdd; }
    void Clear() override {}

private:
    CarType carTypeToAdd = CarType::SportsCar;
};

// Never fired.
class OnPlayerCarStateChangeFastInnerEventArgs final
    : public GameEventArgsOf<OnPlayerCarStateChangeFastInnerEventArgs> {
public:
    static OnPlayerCarStateChangeFastInnerEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

// Never fired.
class OnPlayerCarStateChangeSlowInnerEventArgs final
    : public GameEventArgsOf<OnPlayerCarStateChangeSlowInnerEventArgs> {
public:
    static OnPlayerCarStateChangeSlowInnerEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

// Never fired.
class OnNpcCarChangeBestTypeInnerEventArgs final : public GameEventArgsOf<OnNpcCarChangeBestTypeInnerEventArgs> {
public:
    static OnNpcCarChangeBestTypeInnerEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

}  // namespace game
