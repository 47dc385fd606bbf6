/*
 * Passes a road segment's life events on to its elements. Each entity callback runs the base class
 * first and then walks the element list in order, skipping null entries. OnInit gives the elements
 * their owner, which the later hooks can then rely on. OnDeployed is separate from these callbacks
 * and is called by whoever places the segment.
 */
#include "game/level/RoadEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "game/data/settings/CarSetting.h"

namespace game {

void RoadElement::RegisterType() {
    engine::TypeRegistry::Register<RoadElement>("RoadElement");
}

const CarSpeedProperty* RoadEntity::SpeedSetFor(CarType carType) const {
    if (!carSetting) {
        return nullptr;
    }
    // Equality with the best type is the whole test: on a road whose best type is SportsCar, every
    // other type gets the slow set. The result points into the setting and is valid only as long
    // as the setting is.
    return carType == bestCarType ? &carSetting->FastProperty() : &carSetting->SlowProperty();
}

void RoadEntity::OnDeployed() {
    for (RoadElement* element : allRoadElements) {
        if (element) {
            element->OnRoadDeployed();
        }
    }
}

void RoadEntity::OnInit(const std::any& userData) {
    GameEntityLogic::OnInit(userData);
    for (RoadElement* element : allRoadElements) {
        if (element) {
            // The base hook stores this pointer, so an override that does not call it leaves
            // OwnerRoadEntity null.
            element->OnRoadInit(this);
        }
    }
}

void RoadEntity::OnShow(const std::any& userData) {
    GameEntityLogic::OnShow(userData);
    for (RoadElement* element : allRoadElements) {
        if (element) {
            element->OnRoadShow();
        }
    }
}

void RoadEntity::OnHide(bool isShutdown, const std::any& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    // The elements are told after the entity's own hide step, so their hooks must not count on the
    // segment still being shown.
    for (RoadElement* element : allRoadElements) {
        if (element) {
            element->OnRoadHide();
        }
    }
}

void RoadEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameEntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    for (RoadElement* element : allRoadElements) {
        if (element) {
            element->OnRoadUpdate(elapseSeconds, realElapseSeconds);
        }
    }
}

void RoadEntity::RegisterType() {
    // The strings are the names under which templates give these fields, so renaming one must go
    // together with the template data.
    engine::TypeRegistry::Register<RoadEntity>("RoadEntity")
        .Field("entrance", &RoadEntity::entrance)
        .Field("exit", &RoadEntity::exit)
        .Field("allRoadElements", &RoadEntity::allRoadElements)
        .Field("bestCarType", &RoadEntity::bestCarType)
        .Field("carSetting", &RoadEntity::carSetting);
}

void StartRoadEntity::RegisterType() {
    // The base link refers to RoadEntity's registration, so only the two added fields are listed.
    engine::TypeRegistry::Register<StartRoadEntity>("StartRoadEntity")
        .Base<RoadEntity>()
        .Field("playerInitTransform", &StartRoadEntity::playerInitTransform)
        .Field("npcInitTransform", &StartRoadEntity::npcInitTransform);
}

void RoadColliderLink::RegisterType() {
    engine::TypeRegistry::Register<RoadColliderLink>("RoadColliderLink")
        .Field("ownerRoad", &RoadColliderLink::ownerRoad);
}

}  // namespace game
