/*
 * Animates the marker from two sources: a looping tween that moves floatOffset between attach and
 * detach, and the frame update, which reads that offset, advances the spin angle and writes the
 * transform. Attach must come before the first update, because it records the rest scale that
 * updates write back whenever the finish shot is not running. Detach ends the tween and restores
 * that scale.
 */
#include "game/camera/PlayerCarIndicatorBehaviour.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/CameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"
#include "game/core/Exceptions.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"

namespace game {
namespace {

const GameSetting::CarIndicatorProperty& IndicatorProperty() {
    // Stands in while there is no settings object, so callers can hold a reference without a null
    // check.
    static const GameSetting::CarIndicatorProperty none;
    const GameSetting* setting = SettingUtility::GameSetting();
    return setting ? setting->IndicatorProperty() : none;
}

// The finish shot frames the player's car alone, from close by: there the marker would fill the
// picture and tell nothing.
bool FinishShotRuns() {
    const LevelCameraSystem* cameras = LevelCameraSystem::Get();
    // A missing camera system or rig counts as no finish shot, so the marker stays visible.
    const CameraEntity* rig = cameras ? cameras->GetCameraEntity() : nullptr;
    return rig && rig->ContainComponent(FinishLineCamera::UniqueId());
}

}  // namespace

engine::Vector3 PlayerCarIndicatorBehaviour::FollowPosition(const engine::Vector3& carRootPosition,
                                                            const engine::Vector3& anchorPosition, float floatOffset) {
    return {carRootPosition.x, anchorPosition.y + floatOffset, anchorPosition.z};
}

void PlayerCarIndicatorBehaviour::OnComponentAttach() {
    EntityComponentOf::OnComponentAttach();
    restScale = OwnerTransform()->localScale();
    const GameSetting::CarIndicatorProperty& property = IndicatorProperty();
    // Starting at the lowest point lets the yoyo cover the whole range: amplitude 0.5 and cycle 2
    // give -0.5 to 0.5 in 1 s, then back in the next.
    floatOffset = -property.FloatAmplitude();
    if (property.FloatCycle() <= 0.0f) {
        return;  // no cycle to bob over: an endless tween of no length would never move on
    }
    floatingTweener = engine::Tweens::To([this] { return floatOffset; }, [this](float value) { floatOffset = value; },
                                         property.FloatAmplitude(), property.FloatCycle() / 2.0f)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .SetTarget(this);
}

void PlayerCarIndicatorBehaviour::OnComponentDetach() {
    EntityComponentOf::OnComponentDetach();
    // The tween's lambdas capture this, so it must not run on after the detach.
    floatingTweener.Kill();
    OwnerTransform()->SetLocalScale(restScale);
}

void PlayerCarIndicatorBehaviour::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    engine::Transform* marker = OwnerTransform();
    rotateAngle += IndicatorProperty().RotateSpeed() * elapseSeconds;
    marker->SetRotation(engine::Quaternion::AngleAxis(rotateAngle, engine::Vector3::up()));
    // Zero scale hides the marker while this update keeps running, so the first frame after the
    // shot brings it back.
    marker->SetLocalScale(FinishShotRuns() ? engine::Vector3::zero() : restScale);

    CarEntity* car = race ? race->playerCar : nullptr;
    if (!car) {
        return;  // no player car yet: the marker spins where it is
    }
    engine::Transform* anchor = car->FloatingIndicatorPoint();
    // Rotation and scale are already written here, so a throw skips only the position.
    if (!anchor) {
        throw GameLogicException("车辆" + car->Name() + "没有设置FloatingIndicatorPoint");
    }
    marker->SetPosition(FollowPosition(car->transform()->position(), anchor->position(), floatOffset));
}

}  // namespace game
