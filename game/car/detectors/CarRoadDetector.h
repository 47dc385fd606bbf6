#pragma once

#include <cstdint>

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;
class RoadColliderLink;
class RoadEntity;

// Knows which road segment the car is over (kept as the car's CurrentRoad while attached). When the
// car reaches a segment whose best type differs from the previous one's it tells the race (bus event
// and novice guide, player's car only) and the car's own components (an inner event with the road).
class CarRoadDetector final : public EntityComponentOf<CarRoadDetector, SpecificEntityComponentBase<CarEntity>> {
public:
    static constexpr float kRayHeight = 100.0f;   // m above the body the ray starts
    static constexpr float kRayLength = 1000.0f;  // m

    EntityComponentPriority Priority() const override { return EntityComponentPriority::RoadDetector; }
    bool NeedFixedUpdate() const override { return true; }

    // Nothing while the car has not been over a road volume.
    RoadEntity* CurrentRoad() const;

    // The segment whose road volume is under the car; nullptr when none. A road volume without a
    // RoadColliderLink, or a link without an owner road, raises GameLogicException.
    RoadEntity* DetectCurrentRoad() const;
    // Makes `detectedRoad` current and raises the events when its best type is new; nothing for
    // none or the current road.
    void ValidateCurrentRoad(RoadEntity* detectedRoad);

    // A new detector starts from the road under it without raising anything.
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // The link of the road volume hit last, by the volume's instance id (never reused), kept while no
    // component anywhere came or went: the ray meets the same volume for many steps in a row.
    mutable int linkColliderId = 0;
    mutable std::uint64_t linkSeenAt = 0;
    mutable const RoadColliderLink* link = nullptr;
};

}  // namespace game
