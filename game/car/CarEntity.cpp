/*
 * Holds what all cars share beneath their attached components: finding the vehicle type, reading
 * and setting speed through the rigid body, counting grounded wheels and clearing the car when it
 * is hidden. Both update overrides wrap the base class update. The wheel count is taken after it,
 * so code run by the base update still reads the count of the previous frame.
 */
#include "game/car/CarEntity.h"

#include <cmath>
#include <typeinfo>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/car/BigFeetCarEntity.h"
#include "game/car/CarCommonSetting.h"
#include "game/car/HarvesterEntity.h"
#include "game/car/HovercraftEntity.h"
#include "game/car/MudCarEntity.h"
#include "game/car/PlayerCar.h"
#include "game/car/SnowBikeEntity.h"
#include "game/car/SportsCarEntity.h"
#include "game/car/TankEntity.h"
#include "game/car/TrainEntity.h"
#include "game/car/engine/BodyVolumeOverlap.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/Exceptions.h"
#include "game/data/settings/CarSetting.h"

namespace game {

using engine::Vector3;

game::CarType CarEntity::CarType() const {
    // If FindCarType() throws, the cache stays empty and the next call searches and throws again.
    if (!knownCarType) {
        knownCarType = FindCarType();
    }
    return *knownCarType;
}

// The first match wins, and a cast also accepts derived classes, so a subclass of a listed vehicle
// takes that vehicle's type. A new vehicle class needs its own test here, or the assembly throws
// for it.
game::CarType CarEntity::FindCarType() const {
    // Tested in this order, as the vehicle table lists them.
    if (dynamic_cast<const SportsCarEntity*>(this)) {
        return game::CarType::SportsCar;
    }
    if (dynamic_cast<const TrainEntity*>(this)) {
        return game::CarType::Train;
    }
    if (dynamic_cast<const SnowBikeEntity*>(this)) {
        return game::CarType::SnowBike;
    }
    if (dynamic_cast<const BigFeetCarEntity*>(this)) {
        return game::CarType::BigFeetCar;
    }
    if (dynamic_cast<const HovercraftEntity*>(this)) {
        return game::CarType::Hovercraft;
    }
    if (dynamic_cast<const HarvesterEntity*>(this)) {
        return game::CarType::Harvester;
    }
    if (dynamic_cast<const TankEntity*>(this)) {
        return game::CarType::Tank;
    }
    if (dynamic_cast<const MudCarEntity*>(this)) {
        return game::CarType::MudCar;
    }
    // A plain CarEntity and an AmphibiousCarEntity both end here. The class is polymorphic, so
    // typeid names the concrete class and not CarEntity.
    throw GameLogicException(FullTypeName(typeid(*this)) + "没有转换到对应的CarType类型");
}

bool CarEntity::IsPlayer() const {
    return ContainComponent(PlayerCar::UniqueId());
}

float CarEntity::Speed() const {
    if (!rigidbody) {
        return 0.0f;
    }
    // Sideways and vertical motion do not count: a velocity of (3, -2, 20) gives 20.
    const float forward = Vector3::Dot(rigidbody->velocity(), Vector3::forward());
    // The sign is kept, so -5 gives -5. Exactly 0 takes the second branch and becomes -0.0, which
    // still compares equal to 0.
    return forward > 0.0f ? forward : -std::abs(forward);
}

void CarEntity::SetSpeed(float speed) {
    if (rigidbody) {
        // Replaces the whole velocity: (3, -2, 20) with a speed of 10 becomes (0, 0, 10).
        rigidbody->SetVelocity(Vector3::forward() * speed);
    }
}

void CarEntity::OnHide(bool isShutdown, const std::any& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    // PlayerCar goes too, so IsPlayer() is false until the ready set is attached again. The speed
    // is cleared after this, so nothing a component does while being removed can leave the car
    // moving.
    RemoveAllComponents();
    SetSpeed(0.0f);
}

void CarEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameEntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    int grounded = 0;
    // Null entries are skipped and do not count as grounded.
    for (const WheelController* wheel : allWheelControllers) {
        if (wheel && wheel->IsGrounded()) {
            ++grounded;
        }
    }
    groundedWheelCount = grounded;
    // The camera target follows the car's position but never its pitch or roll.
    if (cameraLookAtPoint) {
        // The position is set relative to the parent but the rotation in world space, which
        // cancels whatever tilt the target inherits. It is repeated each frame because the car
        // keeps turning.
        cameraLookAtPoint->SetLocalPosition(Vector3::zero());
        cameraLookAtPoint->SetRotation(engine::Quaternion::identity());
    }
}

void CarEntity::OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    // Must stay a named local: it lives until the function returns and so covers the whole base
    // update, whereas an unnamed temporary would be gone before that update began.
    const SharedBodyVolumeOverlaps shared(bodyVolume);
    GameEntityLogic::OnFixedUpdate(elapseSeconds, realElapseSeconds);
}

void CarEntity::RegisterType() {
    // The race, the current road, the grounded wheel count and the cached type are left out, since
    // they are set while the game runs.
    engine::TypeRegistry::Register<CarEntity>("CarEntity")
        .Field("rigidbody", &CarEntity::rigidbody)
        .Field("carCommonSetting", &CarEntity::carCommonSetting)
        .Field("bodyVolume", &CarEntity::bodyVolume)
        .Field("carSetting", &CarEntity::carSetting)
        .Field("wheelRotateSpeedRate", &CarEntity::wheelRotateSpeedRate)
        .Field("allWheelControllers", &CarEntity::allWheelControllers)
        .Field("allWheelViewTransforms", &CarEntity::allWheelViewTransforms)
        .Field("floatingIndicatorPoint", &CarEntity::floatingIndicatorPoint)
        .Field("carShell", &CarEntity::carShell)
        .Field("shakeAmphlitude", &CarEntity::shakeAmphlitude)
        .Field("shakeFrequency", &CarEntity::shakeFrequency)
        .Field("changeCarFxRoot", &CarEntity::changeCarFxRoot)
        .Field("changeCarCorrectFxs", &CarEntity::changeCarCorrectFxs)
        .Field("speedLineFx", &CarEntity::speedLineFx)
        .Field("mudRoadFx", &CarEntity::mudRoadFx)
        .Field("cameraLookAtPoint", &CarEntity::cameraLookAtPoint);
}

}  // namespace game
