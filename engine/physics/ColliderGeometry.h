#pragma once

// Small geometry helpers shared by the collider types.

#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::geometry {

inline Vector3 Abs(const Vector3& v) {
    return Vector3(Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z));
}

inline float MaxComponent(const Vector3& v) {
    return Mathf::Max(v.x, Mathf::Max(v.y, v.z));
}

// World AABB of a box with half extents `half` rotated by `rotation` about `center`.
inline Bounds OrientedBoxBounds(const Vector3& center, const Quaternion& rotation, const Vector3& half) {
    const Vector3 x = Abs(rotation * Vector3(half.x, 0, 0));
    const Vector3 y = Abs(rotation * Vector3(0, half.y, 0));
    const Vector3 z = Abs(rotation * Vector3(0, 0, half.z));
    return Bounds(center, (x + y + z) * 2.0f);
}

}  // namespace engine::geometry
