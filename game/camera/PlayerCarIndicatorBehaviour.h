#pragma once

#include <memory>
#include <utility>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

struct RaceContext;

// Spins the marker about world up, bobs it up and down, and keeps it over the player's current car:
// height and depth from the car's marker anchor (plus the bob), sideways position from the car's
// root, so a car leaning sideways does not swing the marker. Hidden while the finish shot runs.
// Reads GameSetting's IndicatorProperty.
class PlayerCarIndicatorBehaviour final
    : public EntityComponentOf<PlayerCarIndicatorBehaviour, SpecificEntityComponentBase<CarIndicatorEntity>> {
public:
    // Follows the player's car of `race`; without a race it only spins where it is.
    explicit PlayerCarIndicatorBehaviour(std::shared_ptr<const RaceContext> race = nullptr) : race(std::move(race)) {}

    // Metres: the bob, between -FloatAmplitude and +FloatAmplitude, one way per FloatCycle / 2 s.
    float FloatOffset() const { return floatOffset; }
    // Degrees about world up; grows without bound.
    float RotateAngle() const { return rotateAngle; }

    // Where the marker stands over a car: (car root x, anchor y + bob, anchor z).
    static engine::Vector3 FollowPosition(const engine::Vector3& carRootPosition, const engine::Vector3& anchorPosition,
                                          float floatOffset);

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    // A player car without a FloatingIndicatorPoint raises GameLogicException
    // "车辆" + name + "没有设置FloatingIndicatorPoint", every frame.
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    std::shared_ptr<const RaceContext> race;
    float floatOffset = 0.0f;
    float rotateAngle = 0.0f;
    engine::TweenHandle floatingTweener;
    engine::Vector3 restScale = engine::Vector3::one();
};

}  // namespace game
