#pragma once

#include <any>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/core/CarType.h"
#include "game/entity/GameEntityLogic.h"

namespace engine {
class Transform;
}

namespace game {

struct CarSetting;
struct CarSpeedProperty;
class RoadEntity;

// Base of everything on a road segment that follows the segment's life (finish banner, walls,
// crops, water...). The segment calls the hooks for each of its elements, in template order.
class RoadElement : public engine::Behaviour {
public:
    RoadEntity* OwnerRoadEntity() const { return ownerRoadEntity; }

    // Once per segment instance. Overrides keep storing the owner (call the base).
    virtual void OnRoadInit(RoadEntity* ownerRoad) { ownerRoadEntity = ownerRoad; }
    // The segment has reached its final place in the level.
    virtual void OnRoadDeployed() {}
    virtual void OnRoadShow() {}
    virtual void OnRoadHide() {}
    // Every frame while the segment is shown.
    virtual void OnRoadUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    static void RegisterType();

protected:
    // Elements release what they hold here.
    void OnDestroy() override {}

private:
    RoadEntity* ownerRoadEntity = nullptr;
};

// One segment of the level's road, shown from its template: its joints to the neighbours, its
// elements, the vehicle type that is fast on it and the speed sets of cars on it. Every field is set
// by the template.
class RoadEntity : public GameEntityLogic {
public:
    engine::Transform* Entrance() const { return entrance; }
    engine::Transform* Exit() const { return exit; }
    const std::vector<RoadElement*>& AllRoadElements() const { return allRoadElements; }
    CarType BestCarType() const { return bestCarType; }
    const game::CarSetting* CarSetting() const { return carSetting; }
    // The speed set of a car of `carType` on this road: the fast set for the road's best type, the
    // slow set for any other; nullptr without a setting. The one rule for every car on every road.
    const CarSpeedProperty* SpeedSetFor(CarType carType) const;

    // The segment is in its final place: every element's OnRoadDeployed, in order. An element's
    // exception stops the walk and goes to the caller.
    void OnDeployed();

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    static void RegisterType();

private:
    engine::Transform* entrance = nullptr;  // where the segment begins: the joint to the previous one
    engine::Transform* exit = nullptr;      // where it ends: the next segment's entrance goes here
    std::vector<RoadElement*> allRoadElements;
    CarType bestCarType = CarType::SportsCar;
    const game::CarSetting* carSetting = nullptr;
};

// The first segment of every level: where both sides' first cars stand.
class StartRoadEntity : public RoadEntity {
public:
    engine::Transform* PlayerInitTransform() const { return playerInitTransform; }
    engine::Transform* NpcInitTransform() const { return npcInitTransform; }

    static void RegisterType();

private:
    engine::Transform* playerInitTransform = nullptr;  // its Z is also the progress bar's start
    engine::Transform* npcInitTransform = nullptr;
};

// On each road-volume trigger collider of a segment (layer RoadVolume): the segment it belongs to,
// set by the template. Cars find the segment under them through it.
class RoadColliderLink : public engine::Behaviour {
public:
    RoadEntity* OwnerRoad() const { return ownerRoad; }

    static void RegisterType();

private:
    RoadEntity* ownerRoad = nullptr;
};

}  // namespace game
