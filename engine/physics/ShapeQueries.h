#pragma once

// Ray casts and box overlaps against the query index of a world, engine-internal. They only read the
// world and the index, so they may run concurrently; Bullet's own world ray test shares one stack and
// may not.

#include <btBulletCollisionCommon.h>

#include <cstdint>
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

// Appends every collider overlapping the oriented box (each once, in no particular order).
void OverlapBox(const QueryIndex& index, const btTransform& box, const btVector3& halfExtents, std::uint32_t layerMask,
                bool hitTriggers, std::vector<Collider*>& out);

}  // namespace engine::bullet
