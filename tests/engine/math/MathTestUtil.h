/*
 * Gives the math tests readable failures and tolerant comparisons. The printers sit in the engine
 * namespace so that argument-dependent lookup finds them when GoogleTest prints a value, and the
 * checks below use them to build their messages. The checks return an AssertionResult, so they are
 * wrapped in EXPECT_TRUE.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Printers so failed expectations show the values.
inline std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace mathtest {

// The tolerance bounds the length of the difference, not each component. A NaN component fails,
// since its comparison is false.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "|" << a << " - " << b << "| > " << tol;
}

inline ::testing::AssertionResult Near(const engine::Vector2& a, const engine::Vector2& b, float tol = 1e-4f) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "|" << a << " - " << b << "| > " << tol;
}

// Same rotation (q or -q) within tolDeg degrees.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float tolDeg = 0.01f) {
    // The dot product of unit quaternions is the cosine of half the angle between them; its
    // absolute value makes q and -q equal.
    const float dot = std::fabs(engine::Quaternion::Dot(a.normalized(), b.normalized()));
    // Rounding can push the dot product slightly above 1, where acos would return NaN.
    const float angle = 2.0f * std::acos(std::fmin(dot, 1.0f)) * engine::Mathf::Rad2Deg;
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " differ by " << angle << " degrees";
}

}  // namespace mathtest
