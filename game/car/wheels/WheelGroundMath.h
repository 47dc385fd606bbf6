#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"

namespace game {

// The pieces of a wheel's ground detection, kept apart from the physics so they can be checked alone.
struct WheelGroundMath {
    // Direction of ray `index` of `rayCount`: the wheel's forward turned about its right axis by
    // 360 / rayCount × index degrees.
    static engine::Vector3 RayDirection(int index, int rayCount, const engine::Vector3& wheelForward,
                                        const engine::Vector3& wheelRight);
    // Whether a hit counts: it must be a hit (distance > 0), and a surface facing away from the
    // wheel's up counts only in the far half of the ray, so a ledge's underside never pushes.
    static bool IsUsableHit(float distance, const engine::Vector3& normal, const engine::Vector3& wheelUp,
                            float radius);
    // Weight of a hit `distance` along a ray of length 2 × radius: nearer hits weigh more, never below 0.1.
    static float HitWeight(float distance, float radius);
    // Depth of the ground point inside the wheel, measured from the rim point below it.
    static float RimPenetration(const engine::Vector3& groundPoint, const engine::Vector3& wheelPosition,
                                const engine::Vector3& wheelForward, const engine::Vector3& wheelUp, float radius);
};

// A wheel's fan of ray directions with the turn angles' sines and cosines worked out once per ray
// count: every physics step casts the same fan. Each direction equals RayDirection's to the bit.
class WheelRayFan {
public:
    void SetRayCount(int rayCount);
    int RayCount() const { return static_cast<int>(cosines.size()); }
    // Ray `index`; `rightLength` is the magnitude of `wheelRight`, shared by the whole fan.
    engine::Vector3 Direction(int index, const engine::Vector3& wheelForward, const engine::Vector3& wheelRight,
                              float rightLength) const;

private:
    engine::PooledVector<float> sines;  // of each ray's half turn
    engine::PooledVector<float> cosines;
};

}  // namespace game
