/*
 * Finds the road segment under a car with a downward ray and records it on the car. Each fixed
 * step passes the result of DetectCurrentRoad to ValidateCurrentRoad, which stores a new segment
 * and raises events if its best type differs. The road is held by the CarEntity, not here, so
 * attaching sets it and detaching clears it.
 */
#include "game/car/detectors/CarRoadDetector.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/core/GameLayer.h"
#include "game/events/CarEventArgs.h"
#include "game/level/RoadEntity.h"

namespace game {

RoadEntity* CarRoadDetector::DetectCurrentRoad() const {
    const engine::Rigidbody* body = OwnerEntityType()->Rigidbody();
    if (!body) {
        return nullptr;
    }
    engine::RaycastHit hit;
    // The ray starts 100 m above the body and is 1000 m long, so it ends 900 m below: a body at
    // height 2 is searched from 102 down to -898. Collide makes trigger volumes count as hits.
    if (!engine::Physics::Raycast(body->position() + engine::Vector3::up() * kRayHeight, engine::Vector3::down(), hit,
                                  kRayLength, GameLayerMask::RoadVolume, engine::QueryTriggerInteraction::Collide)) {
        return nullptr;
    }
    const engine::Collider* collider = hit.collider();
    const std::uint64_t changes = engine::GameObject::ComponentChangeCount();
    // The change count guards the cached pointer: once any component has come or gone, the link
    // may no longer exist and is looked up again.
    if (!link || collider->GetInstanceID() != linkColliderId || changes != linkSeenAt) {
        link = collider->GetComponent<RoadColliderLink>();
        linkColliderId = collider->GetInstanceID();
        linkSeenAt = changes;
    }
    if (!link) {
        throw GameLogicException("碰撞体" + collider->name() + "没有添加脚本RoadColliderLink");
    }
    if (!link->OwnerRoad()) {
        throw GameLogicException("碰撞体" + collider->name() + "脚本RoadColliderLink没有设置OwnerRoad");
    }
    return link->OwnerRoad();
}

RoadEntity* CarRoadDetector::CurrentRoad() const {
    const CarEntity* car = OwnerEntityType();
    return car ? car->CurrentRoad() : nullptr;
}

void CarRoadDetector::ValidateCurrentRoad(RoadEntity* detectedRoad) {
    CarEntity* car = OwnerEntityType();
    RoadEntity* previous = car->CurrentRoad();
    // Finding no road keeps the last one, so a gap between volumes does not clear it.
    if (!detectedRoad || detectedRoad == previous) {
        return;
    }
    const CarType oldType = previous ? previous->BestCarType() : CarType::None;
    // Stored before the type check, so a segment of the same type still becomes current, and
    // before the events, so listeners asking the car already get the new road.
    car->SetCurrentRoad(detectedRoad);
    const CarType newType = detectedRoad->BestCarType();
    if (oldType == newType) {
        return;
    }
    if (car->IsPlayer()) {
        if (framework::EventComponent* bus = Framework::EventComponent()) {
            bus->Fire(this, OnCarReachNewTypeRoadEventArgs::Create(newType, detectedRoad));
        }
        if (const RaceContext* race = car->Race(); race && race->noviceGuide) {
            race->noviceGuide->PlayerCarMoveInNewRoad(newType);
        }
    }
    FireInnerEvent(this, OnCarReachNewTypeRoadInnerEventArgs::Create(newType, detectedRoad));
}

void CarRoadDetector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    OwnerEntityType()->SetCurrentRoad(DetectCurrentRoad());
}

void CarRoadDetector::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    if (CarEntity* car = OwnerEntityType()) {
        car->SetCurrentRoad(nullptr);
    }
}

void CarRoadDetector::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    ValidateCurrentRoad(DetectCurrentRoad());
}

}  // namespace game
