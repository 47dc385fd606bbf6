/*
 * Limits how far and how fast a car body may pitch and roll, using pure functions that keep no
 * state. Angles are measured in degrees on projected direction vectors, while angular velocities
 * stay in radians per second, so the limits are converted where the two meet.
 * StraightenTowardsGround takes the Attitude that LimitAttitude returns and relies on its pitch
 * and its already limited velocity.
 */
#include "game/car/engine/AttitudeLimit.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Dropping the world X part removes any sideways heading, which is what takes the yaw out of the
// rotations built from this vector.
Vector3 ForwardInRoadPlane(const Quaternion& rotation) {
    return Vector3::ProjectOnPlane(rotation * Vector3::forward(), Vector3::right());
}

Vector3 UpInCrossPlane(const Quaternion& rotation) {
    return Vector3::ProjectOnPlane(rotation * Vector3::up(), Vector3::forward());
}

}  // namespace

float PitchAngle(const Quaternion& rotation) {
    return Vector3::SignedAngle(Vector3::forward(), ForwardInRoadPlane(rotation), Vector3::left());
}

float RollAngle(const Quaternion& rotation) {
    return Vector3::SignedAngle(Vector3::up(), UpInCrossPlane(rotation), Vector3::forward());
}

Quaternion WithoutYaw(const Quaternion& rotation) {
    return Quaternion::LookRotation(ForwardInRoadPlane(rotation), rotation * Vector3::up());
}

Attitude LimitAttitude(const Quaternion& rotation, const Vector3& angularVelocity, const CarAngularParameter& limits) {
    float pitchRate = angularVelocity.x;  // rad/s; positive turns the nose down
    float rollRate = angularVelocity.z;   // rad/s; positive leans to the left
    // The rate is compared in degrees and written back in radians with its sign kept: with a limit
    // of 90, a rate of -2 rad/s is about -115 degrees per second and becomes about -1.57 rad/s.
    if (std::fabs(pitchRate) * Mathf::Rad2Deg > limits.MAXPitchAngularSpeed()) {
        pitchRate = limits.MAXPitchAngularSpeed() * Mathf::Deg2Rad * Mathf::Sign(pitchRate);
    }
    const Vector3 forward = ForwardInRoadPlane(rotation);
    const float pitch = PitchAngle(rotation);
    const float turnBack = 2.0f * limits.AngularVelocityDrag() * Mathf::Deg2Rad;
    // A negative rate raises the nose, so this catches only a car still rising past its limit; one
    // already coming back keeps its rate. With a drag of 5 the replacement is 10 degrees per
    // second, about 0.17 rad/s, nose down.
    if (pitchRate < 0.0f && pitch > limits.PitchUpAngleLimited()) {
        pitchRate = turnBack;
    } else if (pitchRate > 0.0f && pitch < -limits.PitchDownAngleLimited()) {
        pitchRate = -turnBack;
    }
    Vector3 up = rotation * Vector3::up();
    const float roll = RollAngle(rotation);
    const float rollLimit = limits.RollAngleLimit();
    // Roll is corrected in the rotation itself, whereas an excessive pitch angle stays and only
    // its rate is reversed.
    if (rollRate > 0.0f && roll > rollLimit) {
        up = Quaternion::AngleAxis(rollLimit, Vector3::forward()) * Vector3::up();
        rollRate = 0.0f;
    } else if (rollRate < 0.0f && roll < -rollLimit) {
        up = Quaternion::AngleAxis(-rollLimit, Vector3::forward()) * Vector3::up();
        rollRate = 0.0f;
    }
    return {Quaternion::LookRotation(forward, up), Vector3(pitchRate, angularVelocity.y, rollRate), pitch};
}

Quaternion StraightenTowardsGround(const Attitude& attitude, const Vector3& groundForward, float degreesPerSecond,
                                   float deltaTime) {
    if (std::fabs(attitude.pitch) < kStraighteningPitch || attitude.angularVelocity != Vector3::zero()) {
        return attitude.rotation;
    }
    // RotateTowards does not overshoot its target: at 90 degrees per second and a step of 0.02 s
    // the car turns by at most 1.8 degrees.
    return Quaternion::RotateTowards(attitude.rotation, Quaternion::LookRotation(groundForward, Vector3::up()),
                                     degreesPerSecond * deltaTime);
}

}  // namespace game
