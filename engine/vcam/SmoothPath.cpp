/*
 * Maps a path position to a world point: the whole part picks a segment, the fraction runs along
 * it, and a cubic through four neighbouring waypoints gives the local point. Tangents come from
 * sampling that same curve.
 */
#include "engine/vcam/SmoothPath.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

float SmoothPath::MaxPosition() const {
    const int n = static_cast<int>(waypoints.size());
    if (n < 2) {
        return 0.0f;
    }
    // A loop has one more segment, from the last waypoint back to the first.
    return static_cast<float>(looped ? n : n - 1);
}

float SmoothPath::StandardizePosition(float position) const {
    const float max = MaxPosition();
    if (max <= 0.0f) {
        return 0.0f;
    }
    if (looped) {
        // fmod keeps the sign of its input, so with max 4 a position of -0.5 is shifted to 3.5.
        const float wrapped = std::fmod(position, max);
        return wrapped < 0.0f ? wrapped + max : wrapped;
    }
    return std::clamp(position, 0.0f, max);
}

namespace {

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

Vector3 SmoothPath::EvaluatePosition(float position) const {
    const int n = static_cast<int>(waypoints.size());
    Vector3 local;
    if (n == 1) {
        local = waypoints[0];
    } else if (n >= 2) {
        const float p = StandardizePosition(position);
        int i = static_cast<int>(std::floor(p));
        float t = p - static_cast<float>(i);
        // An open path has no segment after its last waypoint. With four waypoints, position 3
        // becomes segment 2 at t = 1.
        if (!looped && i >= n - 1) {
            i = n - 2;
            t = 1.0f;
        }
        auto at = [&](int k) {
            if (looped) {
                return waypoints[static_cast<std::size_t>(((k % n) + n) % n)];
            }
            return waypoints[static_cast<std::size_t>(std::clamp(k, 0, n - 1))];
        };
        local = CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
    }
    return transform() ? transform()->TransformPoint(local) : local;
}

Vector3 SmoothPath::EvaluateTangent(float position) const {
    const float step = 0.01f;
    // At the ends of an open path one sample is clamped, leaving a one-sided difference.
    return (EvaluatePosition(position + step) - EvaluatePosition(position - step)).normalized();
}

}  // namespace engine
