#pragma once

// Ray casts and box overlaps against the query index of a world, engine-internal. They only read the
// world and the index, so they may run concurrently; Bullet's own world ray test shares one stack and
// may not.

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Collider;
struct RaycastHit;
}  // namespace engine

namespace engine::bullet {

class QueryIndex;

// Closest hit along the ray from `from` along unit `direction` within maxDistance. Rays starting
// inside a solid convex shape do not hit it; mesh triangles are hit from their front side only.
bool CastRay(const QueryIndex& index, const btVector3& from, const btVector3& direction, btScalar maxDistance,
             std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit);

// One ray of a batch: as CastRay takes it.
struct RayQuery {
    btVector3 from;
    btVector3 direction;  // unit
    btScalar maxDistance;
    std::uint32_t layerMask;
};
inline constexpr std::size_t kMaxBatchCandidates = 32;

// CastRay for each ray of a batch that stays in one small region (a wheel's fan of short rays): the
// index is walked once for the region, and each ray tests only what lies there, with the same tests
// and so the same hits. False, with nothing cast, when the region holds more than kMaxBatchCandidates
// static objects: cast those rays one by one.
bool CastRays(const QueryIndex& index, std::span<const RayQuery> rays, bool hitTriggers, std::span<RaycastHit> hits);

// Appends every collider overlapping the oriented box (each once, in no particular order).
void OverlapBox(const QueryIndex& index, const btTransform& box, const btVector3& halfExtents, std::uint32_t layerMask,
                bool hitTriggers, std::vector<Collider*>& out);

}  // namespace engine::bullet
