/*
 * Each physics step passes the body's rotation and angular velocity through LimitAttitude and
 * writes the result back, with the rotation first run through StraightenTowardsGround when the car
 * is on ground.
 */
#include "game/car/engine/CarAngularLimit.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/CarCommonSetting.h"
#include "game/car/CarEntity.h"
#include "game/car/engine/AttitudeLimit.h"
#include "game/car/water/CarFloatingOnWaterForce.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"

namespace game {

void CarAngularLimit::OnEntityFixedUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    engine::Rigidbody* body = car ? car->Rigidbody() : nullptr;
    if (!body) {
        return;
    }
    // A car without a common setting falls back to default-constructed limits, built once and
    // shared between cars.
    static const CarAngularParameter defaults;
    const CarAngularParameter& limits =
        car->CarCommonSetting() ? car->CarCommonSetting()->AngularParameter() : defaults;
    const Attitude attitude = LimitAttitude(body->rotation(), body->angularVelocity(), limits);
    engine::Quaternion rotation = attitude.rotation;
    const auto* ground = GetEntityComponent<CarGroundSurfaceDetector>(CarGroundSurfaceDetector::UniqueId());
    // The mere presence of the floating component skips the straightening; without a ground
    // detector the limited rotation is written as it is.
    if (ground && !IsEntityContainComponent(CarFloatingOnWaterForce::UniqueId())) {
        rotation = StraightenTowardsGround(attitude, ground->GroundSurfaceForward(), limits.AdjustForwardSpeed(),
                                           elapseSeconds);
    }
    body->SetRotation(rotation);
    body->SetAngularVelocity(attitude.angularVelocity);
}

}  // namespace game
