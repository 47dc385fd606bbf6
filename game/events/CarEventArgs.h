#pragma once

#include "game/core/CarType.h"
#include "game/events/GameEventArgs.h"

namespace game {

class CarEntity;
class RoadEntity;

// Events about cars and their vehicle types. Clear() resets nothing: a pooled instance keeps its
// last payload until Create overwrites it.

// The payload of both new-terrain events: the road just reached (not owned; may be null where only
// the type matters) and its best vehicle type.
template <class Self>
class RoadBestCarTypeEventArgsOf : public GameEventArgsOf<Self> {
public:
    static Self* Create(CarType roadBestCarType, game::RoadEntity* road = nullptr) {
        Self* e = GameEventArgsOf<Self>::Acquire();
        e->roadBestCarType = roadBestCarType;
        e->road = road;
        return e;
    }
    CarType RoadBestCarType() const { return roadBestCarType; }
    game::RoadEntity* Road() const { return road; }
    void Clear() override {}

private:
    CarType roadBestCarType = CarType::SportsCar;
    game::RoadEntity* road = nullptr;
};

// Bus: the player's car reached a road whose best type differs from the previous road's.
class OnCarReachNewTypeRoadEventArgs final : public RoadBestCarTypeEventArgsOf<OnCarReachNewTypeRoadEventArgs> {};

// Inner: any car reached such a road; the engine takes its speed set from the road, the effects
// follow its best type.
class OnCarReachNewTypeRoadInnerEventArgs final
    : public RoadBestCarTypeEventArgsOf<OnCarReachNewTypeRoadInnerEventArgs> {};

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
