#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/car/CarCommonSetting.h"

namespace game {

// A body's attitude after the limits: rotation and angular velocity (radians per second).
struct Attitude {
    engine::Quaternion rotation;
    engine::Vector3 angularVelocity;
    float pitch = 0.0f;  // deg, of the car's forward in the world Y-Z plane, nose up positive
};

// Signed angle from world forward to the car's forward projected on the world Y-Z plane, about
// world left: positive when the nose is up.
float PitchAngle(const engine::Quaternion& rotation);
// Signed angle from world up to the car's up projected on the world X-Y plane, about world
// forward: positive when the car leans to its left.
float RollAngle(const engine::Quaternion& rotation);

// Keeps the car from yawing: its forward projected on the world Y-Z plane, its up kept.
engine::Quaternion WithoutYaw(const engine::Quaternion& rotation);

// The pitch rate (about world X) is capped at the maximum pitch speed and, once the pitch is past a
// limit while it still grows, turned back at 2 x drag instead of stopped; past the roll limit the
// up vector is put back on the limit and the roll rate (about world Z) dropped. The yaw of the
// result is removed and the yaw rate kept.
Attitude LimitAttitude(const engine::Quaternion& rotation, const engine::Vector3& angularVelocity,
                       const CarAngularParameter& limits);

// The pitch at or beyond which a still car is turned towards the ground.
inline constexpr float kStraighteningPitch = 20.0f;

// A steep car that has come to rest turning (angular velocity zero) is turned towards the ground
// forward at `degreesPerSecond`, over `deltaTime` seconds; otherwise the rotation stays.
engine::Quaternion StraightenTowardsGround(const Attitude& attitude, const engine::Vector3& groundForward,
                                           float degreesPerSecond, float deltaTime);

}  // namespace game
