#pragma once

// Conversions between engine math and Bullet. Both use the same component conventions (quaternion
// x, y, z, w; Hamilton product), so values pass through unchanged whatever the handedness.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                      static_cast<float>(q.w()));
}
inline btTransform MakeTransform(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::bullet
