/*
 * Answers ray casts and box overlaps against a QueryIndex of Bullet collision objects. A ray is
 * prepared once, the index offers objects whose bounds it may cross, ForEachPart splits them into
 * collider shapes, and a closed-form test or Bullet's own cast reports distances to the RayState,
 * which keeps the closest; FinishRay turns that into a RaycastHit. CastRays shares one gathering
 * of static objects among its rays, while mobile ones are looked up per ray. Ray directions must
 * arrive with unit length, because nothing here normalises them and ray parameters are used as
 * distances. Box overlaps follow the same route, but append every matching collider instead of
 * choosing one.
 */
#include "engine/physics/ShapeQueries.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/QueryIndex.h"
#include "engine/physics/RaycastHit.h"

namespace engine::bullet {
namespace {

// Checked per part, because each child of a compound brings its own collider with its own layer
// and trigger flag. Layer 3 tests bit 8 of the mask; a part without a collider is refused.
bool Accepts(const Collider* collider, std::uint32_t layerMask, bool hitTriggers) {
    return collider && (layerMask & (1u << collider->layer())) != 0 && (hitTriggers || !collider->isTrigger());
}

// Slab test of the ray o + d·t against the box [-h, h]: the entry distance and the entry face's
// outward normal. Misses when the ray starts inside, as the engine's ray casts do.
bool RayEntersBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar maxT, btScalar& t,
                  btVector3& normal) {
    // Entry is the latest slab entry and exit the earliest slab exit. With h = (1,1,1), o =
    // (-3,0,0) and d = (1,0,0), the x slab gives 2 and 4 and the other two are skipped, so t = 2
    // with normal (-1,0,0).
    btScalar tEnter = -BT_LARGE_FLOAT;
    btScalar tExit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab, the division would blow up. Such a ray is between the two faces
        // for its whole length or never, so the origin alone decides.
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -h[i] || o[i] > h[i]) {
                return false;
            }
            continue;
        }
        btScalar t0 = (-h[i] - o[i]) / d[i];
        btScalar t1 = (h[i] - o[i]) / d[i];
        btScalar faceSign = -1;  // moving towards +, the ray enters through the -h face
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1;
        }
        // Strictly greater, so a ray that enters exactly through an edge takes the normal of the
        // lower axis.
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            sign = faceSign;
        }
        tExit = std::min(tExit, t1);
        // One slab is left before another is entered, so the ray passes beside the box.
        if (tEnter > tExit) {
            return false;
        }
    }
    // A negative entry means that the ray starts inside or that the box lies behind it. A start
    // exactly on the entry face gives 0 and still counts as a hit.
    if (axis < 0 || tEnter < 0 || tEnter > maxT) {
        return false;
    }
    t = tEnter;
    normal.setValue(0, 0, 0);
    normal[axis] = sign;
    return true;
}

// Entry interval of the ray into a world AABB, clipped to [0, maxT].
bool RayAabbInterval(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, btScalar maxT,
                     btScalar& t0, btScalar& t1) {
    // Unlike RayEntersBox, a start inside the bounds succeeds here with t0 = 0, since the shape
    // within them may still lie ahead.
    t0 = 0;
    t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (o[i] < mn[i] || o[i] > mx[i]) {
                return false;
            }
            continue;
        }
        btScalar a = (mn[i] - o[i]) / d[i];
        btScalar b = (mx[i] - o[i]) / d[i];
        if (a > b) {
            std::swap(a, b);
        }
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// Takes o relative to the sphere's centre and solves t² + 2bt + c = 0, which holds only for a unit
// d. With o = (-5,0,0), d = (1,0,0), r = 1: b = -5, c = 24, disc = 1, so t = 4 and the normal is
// (-1,0,0).
bool RayEntersSphere(const btVector3& o, const btVector3& d, btScalar r, btScalar maxT, btScalar& t,
                     btVector3& normal) {
    const btScalar b = o.dot(d);
    const btScalar c = o.dot(o) - r * r;
    if (c < 0) {
        return false;  // starts inside
    }
    const btScalar disc = b * b - c;
    if (disc < 0) {
        return false;
    }
    // The smaller root is the entry point. It is negative when the sphere lies behind the origin.
    t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) {
        return false;
    }
    normal = (o + d * t) / r;
    return true;
}

// The capsule's axis runs from -halfHeight to +halfHeight along `axis`, with round ends of `r`.
bool RayEntersCapsule(const btVector3& o, const btVector3& d, int axis, btScalar halfHeight, btScalar r, btScalar maxT,
                      btScalar& t, btVector3& normal) {
    // The point of the core segment nearest to the origin decides whether the ray starts inside.
    // Ruling that out here covers the side and both caps at once.
    btVector3 e(0, 0, 0);
    e[axis] = 1;
    const btScalar along = std::clamp(o.dot(e), -halfHeight, halfHeight);
    if ((o - e * along).length2() < r * r) {
        return false;  // starts inside
    }
    bool found = false;
    // Side: the infinite cylinder, kept where the hit lies within the straight part.
    const btVector3 dPerp = d - e * d.dot(e);
    // Without their axial parts, origin and direction reduce the side test to a ray against a
    // circle of radius r.
    const btVector3 oPerp = o - e * o.dot(e);
    const btScalar a = dPerp.length2();
    // A ray along the axis never crosses the side, and dividing by a would fail; the caps alone
    // can be hit then.
    if (a > btScalar(1e-12)) {
        const btScalar b = oPerp.dot(dPerp);
        const btScalar c = oPerp.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar tc = (-b - std::sqrt(disc)) / a;
            // Height of the hit along the axis. Beyond halfHeight the infinite cylinder continues
            // but the capsule does not, so the caps decide there.
            const btScalar y = o.dot(e) + tc * d.dot(e);
            if (tc >= 0 && tc <= maxT && std::abs(y) <= halfHeight) {
                t = tc;
                normal = (oPerp + dPerp * tc) / r;
                found = true;
            }
        }
    }
    // Each end is a full sphere of which the outer half counts; the inner half lies within the
    // cylinder. With halfHeight 1, r = 0.5 and a ray straight down from height 5, the lower sphere
    // is met at height -0.5 and refused, the upper one at 1.5 and kept, t = 3.5. The limit passed
    // in is the best hit so far, so a cap can't replace a nearer one.
    for (btScalar sign : {btScalar(-1), btScalar(1)}) {
        const btVector3 cap = e * (sign * halfHeight);
        btScalar ts = 0;
        btVector3 n;
        if (RayEntersSphere(o - cap, d, r, found ? t : maxT, ts, n) && (o + d * ts).dot(e) * sign >= halfHeight) {
            t = ts;
            normal = n;
            found = true;
        }
    }
    return found;
}

// Lowering m_closestHitFraction at each report makes Bullet pass on nearer hits from then on, so
// the last report is the closest. The triangle index stays -1 for shapes that send no local shape
// info.
struct ClosestRayHit : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
};

// Running result of one ray. Objects and parts may be tried in any order; Consider alone decides
// what is kept, and best shrinks with each nearer hit.
struct RayState {
    btVector3 from;
    btVector3 dir;
    btScalar maxDistance;
    btScalar best;  // distance of the closest hit so far (maxDistance before any)
    std::uint32_t layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    int triangle = -1;

    // Equal distances go to the lower instance id, so results never depend on traversal order.
    void Consider(Collider* c, btScalar t, const btVector3& n, int tri) {
        // The first hit may lie exactly at the maximum distance. Later ones must be nearer, or
        // equal with a lower id: colliders 4 and 9 both at 2.5 leave 4, whichever came first. For
        // this to work the shape tests must let t == best through.
        const bool better =
            !collider ? t <= best : t < best || (t == best && c->GetInstanceID() < collider->GetInstanceID());
        if (better) {
            best = t;
            collider = c;
            normal = n;
            triangle = tri;
        }
    }
};

// Handles shapes without a closed form here, such as meshes and convex hulls, by handing Bullet a
// short segment of the ray.
void RayAgainstOtherShape(RayState& s, Collider* c, const btCollisionObject* object, const btCollisionShape* shape,
                          const btTransform& pose) {
    btVector3 mn;
    btVector3 mx;
    shape->getAabb(pose, mn, mx);
    btScalar t0 = 0;
    btScalar t1 = 0;
    // Clipped to the whole ray, not to the closest hit so far: the cast part, and with it the rounding
    // of the hit distance, must not depend on the order in which shapes are tried.
    if (!RayAabbInterval(s.from, s.dir, mn, mx, s.maxDistance, t0, t1)) {
        return;
    }
    // Casting only the part of the ray inside the box keeps precision for very long rays.
    const btScalar pad = btScalar(1e-3);
    // The pad keeps surfaces lying right on the bounds within the segment. Bounds crossed from 500
    // to 502 are cast from 499.999 to 502.001; the start is never moved behind the ray's origin.
    const btScalar start = std::max<btScalar>(0, t0 - pad);
    const btScalar end = t1 + pad;
    btTransform fromT = btTransform::getIdentity();
    btTransform toT = btTransform::getIdentity();
    fromT.setOrigin(s.from + s.dir * start);
    toT.setOrigin(s.from + s.dir * end);
    ClosestRayHit result;
    // Triangles are hit on their front side only, so a ray leaving a mesh from within passes
    // through.
    result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    // Shape and pose are passed separately from the object, so one child of a compound can be cast
    // on its own.
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object), shape, pose, result);
    if (!result.hasHit()) {
        return;
    }
    if (start == 0 && result.m_closestHitFraction <= 0 && shape->isConvex()) {
        return;  // the ray starts inside the convex shape
    }
    // Turns the fraction of the segment back into a distance along the whole ray: halfway between
    // 499.999 and 502.001 is 501. The padded end may lie past the ray's end, which the comparison
    // with best then rules out.
    const btScalar t = start + (end - start) * result.m_closestHitFraction;
    if (t <= s.best) {
        s.Consider(c, t, result.normal.normalized(), result.triangle);
    }
}

// Boxes, spheres and capsules are solved in the shape's own frame, the rest goes to Bullet. The
// pose must hold rotation and translation without scale: then the transposed basis is its inverse,
// and t means the same distance in both frames.
void RayAgainstShape(RayState& s, Collider* c, const btCollisionObject* object, const btCollisionShape* shape,
                     const btTransform& pose) {
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) {
        RayAgainstOtherShape(s, c, object, shape, pose);
        return;
    }
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 o = (s.from - pose.getOrigin()) * basis;  // basisᵀ · v: into the shape frame
    const btVector3 d = s.dir * basis;
    btScalar t = 0;
    btVector3 localNormal;
    bool hit = false;
    // The limit is best, not maxDistance, so farther hits are dropped early while equal ones still
    // reach the tie rule in Consider.
    if (type == BOX_SHAPE_PROXYTYPE) {
        hit = RayEntersBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), s.best, t,
                           localNormal);
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
        hit = RayEntersSphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), s.best, t, localNormal);
    } else {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        hit = RayEntersCapsule(o, d, capsule->getUpAxis(), capsule->getHalfHeight(), capsule->getRadius(), s.best, t,
                               localNormal);
    }
    if (hit) {
        s.Consider(c, t, basis * localNormal, -1);
    }
}

// Calls fn(collider, shape, world pose) for each shape of an object. An object marked kBodyObject
// must have a btCompoundShape whose children carry their Collider as user pointer, because both
// casts are unchecked; any other object counts as a single part.
template <class PartFn>
void ForEachPart(const btCollisionObject* object, PartFn&& fn) {
    if (object->getUserIndex() == kBodyObject) {
        const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        const btTransform& pose = object->getWorldTransform();
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            fn(static_cast<Collider*>(child->getUserPointer()), child, pose * compound->getChildTransform(i));
        }
    } else {
        fn(ColliderOfObject(object), object->getCollisionShape(), object->getWorldTransform());
    }
}

// --- Box overlap -------------------------------------------------------------------------------

bool BoxesOverlap(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
    // Separating axis test in a's frame: two boxes are apart exactly when their projections are
    // apart on one of 15 axes, namely three face normals of each and nine cross products of edges.
    // The first gap ends the test; boxes that just touch overlap.
    const btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis());  // r[i][j] = Ai · Bj
    const btVector3 t = (b.getOrigin() - a.getOrigin()) * a.getBasis();
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            absR[i][j] = std::abs(r[i][j]) + btScalar(1e-6);  // keeps near-parallel edge axes sound
        }
    }
    // Face normals of a. Two unrotated boxes with half extents of 1 and centres 2.5 apart along x
    // give 2.5 > 1 + 1, a gap.
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) > ha[i] + rb) {
            return false;
        }
    }
    // Face normals of b; the centre offset is projected onto them through the columns of r.
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const btScalar dist = std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (dist > ra + hb[j]) {
            return false;
        }
    }
    // Edge against edge, along Ai × Bj. These axes find gaps between tilted boxes that no face
    // normal shows. For parallel edges the product vanishes and dist is about 0, where the small
    // term in absR keeps rounding from faking a gap.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const btScalar dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

// Clamping the centre to the box gives the box's nearest point. With h = (1,1,1), a local centre
// of (3,0,0) and radius 2, that point is (1,0,0) and 4 <= 4 counts as touching. A centre inside is
// its own nearest point, at distance 0.
bool BoxSphereOverlap(const btTransform& box, const btVector3& h, const btVector3& center, btScalar radius) {
    const btVector3 p = (center - box.getOrigin()) * box.getBasis();
    btVector3 q;
    for (int i = 0; i < 3; ++i) {
        q[i] = std::clamp(p[i], -h[i], h[i]);
    }
    return (p - q).length2() <= radius * radius;
}

// GJK measures the gap between separate shapes; the penetration solver supplies a negative
// distance once they intersect. Both solvers live on the stack, so calls share no working state.
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    return out.m_hasResult && out.m_distance <= 0;
}

// Receives the triangles near the box, in the mesh's own frame, which is why the box is brought
// there and the triangle keeps an identity pose. The box shape is borrowed and must outlive the
// walk.
struct TriangleOverlap : btTriangleCallback {
    TriangleOverlap(const btBoxShape* b, const btTransform& pose) : box(b), boxInMesh(pose) {}
    void processTriangle(btVector3* v, int, int) override {
        // Bullet's triangle callback has no way to stop the walk, so the remaining triangles are
        // skipped here after the first overlap.
        if (found) {
            return;
        }
        btTriangleShape triangle(v[0], v[1], v[2]);
        // A margin would thicken the triangle and report boxes that merely come close.
        triangle.setMargin(0);
        found = ConvexOverlap(box, boxInMesh, &triangle, btTransform::getIdentity());
    }
    const btBoxShape* box;
    btTransform boxInMesh;
    bool found = false;
};

// The query box in two forms: pose and half extents for the closed-form tests, a Bullet shape for
// the convex and mesh tests. Matches go straight into the caller's vector.
struct OverlapState {
    btTransform box;
    btVector3 half;
    btBoxShape shape;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::vector<Collider*>& out;
};

bool ShapeOverlapsBox(OverlapState& s, const btCollisionShape* shape, const btTransform& pose) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return BoxesOverlap(s.box, s.half, pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        case SPHERE_SHAPE_PROXYTYPE:
            return BoxSphereOverlap(s.box, s.half, pose.getOrigin(),
                                    static_cast<const btSphereShape*>(shape)->getRadius());
        default:
            break;
    }
    // Capsules arrive here too, along with hulls and other convex shapes.
    if (shape->isConvex()) {
        return ConvexOverlap(&s.shape, s.box, static_cast<const btConvexShape*>(shape), pose);
    }
    if (shape->isConcave()) {
        // Moving the box into the mesh's frame spares transforming the triangles; its bounds there
        // limit which of them are visited.
        const btTransform boxInMesh = pose.inverse() * s.box;
        btVector3 mn;
        btVector3 mx;
        s.shape.getAabb(boxInMesh, mn, mx);
        TriangleOverlap callback(&s.shape, boxInMesh);
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&callback, mn, mx);
        return callback.found;
    }
    // Neither convex nor concave, as a nested compound would be: reported as no overlap.
    return false;
}

// The second mask is empty unless triggers are wanted: mask 5 gives {5, 5} with them and {5, 0}
// without.
QueryIndex::Filter FilterOf(std::uint32_t layerMask, bool hitTriggers) {
    return QueryIndex::Filter{layerMask, hitTriggers ? layerMask : 0u};
}

// A ray of no length or no direction hits nothing.
bool Castable(btScalar maxDistance, const btVector3& direction) {
    return maxDistance > 0 && !direction.fuzzyZero();
}

// A ray ready for the walk: its state and the inverse direction and signs the box tests take.
struct PreparedRay {
    RayState state;
    btVector3 inverse;
    unsigned int signs[3];
    bool valid;
};

// Inlined: called out of line, building and copying the ray's state cost more than its three divisions.
[[gnu::always_inline]] inline PreparedRay PrepareRay(const btVector3& from, const btVector3& direction,
                                                     btScalar maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    // The distance goes in twice, as the fixed length of the ray and as the starting value of
    // best.
    PreparedRay ray{RayState{from, direction, maxDistance, maxDistance, layerMask, hitTriggers},
                    btVector3(0, 0, 0),
                    {0, 0, 0},
                    Castable(maxDistance, direction)};
    for (int i = 0; i < 3; ++i) {
        // A large finite number stands in for 1/0: infinity times a zero offset would be NaN when
        // the origin lies in a face plane of a box. Direction (0,0,-1) gives a z inverse of -1 and
        // signs 0, 0, 1.
        ray.inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        ray.signs[i] = ray.inverse[i] < 0;
    }
    return ray;
}

void RayAgainstObject(RayState& state, const btCollisionObject* object) {
    ForEachPart(object, [&](Collider* c, const btCollisionShape* shape, const btTransform& pose) {
        if (Accepts(c, state.layerMask, state.hitTriggers)) {
            RayAgainstShape(state, c, object, shape, pose);
        }
    });
}

// Clears the hit first, so a reused result keeps nothing from an earlier cast when the ray misses.
bool FinishRay(const RayState& state, RaycastHit& hit) {
    hit = RaycastHit{};
    if (!state.collider) {
        return false;
    }
    hit.point = FromBt(state.from + state.dir * state.best);
    hit.normal = FromBt(state.normal);
    hit.distance = static_cast<float>(state.best);
    hit.triangleIndex = state.triangle;
    hit.colliderPtr = state.collider;
    return true;
}

}  // namespace

// Returns whether something was hit, and writes the hit either way. The walk runs to the full
// maxDistance; nearer hits shrink best in the state without shortening the walk.
bool CastRay(const QueryIndex& index, const btVector3& from, const btVector3& direction, btScalar maxDistance,
             std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) {
    PreparedRay ray = PrepareRay(from, direction, maxDistance, layerMask, hitTriggers);
    if (!ray.valid) {
        hit = RaycastHit{};
        return false;
    }
    index.ForEachOnRay(from, ray.inverse, ray.signs, maxDistance, FilterOf(layerMask, hitTriggers),
                       [&ray](const btCollisionObject* object) { RayAgainstObject(ray.state, object); });
    return FinishRay(ray.state, hit);
}

// Gathers the static objects around the whole batch once, then tests that short list per ray.
// False means that there were more than kMaxBatchCandidates: no hit has been written and the rays
// still need casting some other way. True means that all results are filled in, misses included.
// The hits span must be at least as long as the rays.
bool CastRays(const QueryIndex& index, std::span<const RayQuery> rays, bool hitTriggers, std::span<RaycastHit> hits) {
    // The region every ray stays in, a little grown: the ray-box test may round a grazing ray in.
    constexpr btScalar kGrowth = btScalar(1e-3);
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 mx(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    std::uint32_t layers = 0;
    for (const RayQuery& ray : rays) {
        // Rays that can't hit are left out, so they neither stretch the region nor add layers.
        if (Castable(ray.maxDistance, ray.direction)) {
            const btVector3 to = ray.from + ray.direction * ray.maxDistance;
            mn.setMin(ray.from);
            mn.setMin(to);
            mx.setMax(ray.from);
            mx.setMax(to);
            layers |= ray.layerMask;
        }
    }
    std::array<QueryIndex::StaticLeaf, kMaxBatchCandidates> candidates;
    std::size_t found = 0;
    bool overflow = false;
    // No layer is set when no ray is castable, and the bounds may then still be inverted.
    if (layers != 0) {
        const btVector3 grow(kGrowth, kGrowth, kGrowth);
        index.ForEachStaticInBox(mn - grow, mx + grow, FilterOf(layers, hitTriggers),
                                 [&](const QueryIndex::StaticLeaf& leaf) {
                                     if (found < candidates.size()) {
                                         candidates[found++] = leaf;
                                     } else {
                                         overflow = true;
                                     }
                                 });
    }
    // Going on with a partial list could miss the closest hit, so this gives up before the first
    // result is written.
    if (overflow) {
        return false;
    }
    for (std::size_t r = 0; r < rays.size(); ++r) {
        const RayQuery& query = rays[r];
        PreparedRay ray = PrepareRay(query.from, query.direction, query.maxDistance, query.layerMask, hitTriggers);
        if (!ray.valid) {
            hits[r] = RaycastHit{};
            continue;
        }
        const QueryIndex::Filter filter = FilterOf(query.layerMask, hitTriggers);
        for (std::size_t i = 0; i < found; ++i) {
            btScalar tmin = 0;
            // The list was gathered for the union of the masks, so each ray filters again. Masks 1
            // and 4 gather with 5, and an object on layer 2 must not be offered to the first ray.
            if (candidates[i].Accepted(filter) &&
                btRayAabb2(query.from, ray.inverse, ray.signs, candidates[i].bounds, tmin, 0, query.maxDistance)) {
                RayAgainstObject(ray.state, candidates[i].object);
            }
        }
        // Mobile objects are not in the shared list; leaving out this walk would make the ray miss
        // them.
        index.ForEachMobileOnRay(query.from, ray.inverse, ray.signs, query.maxDistance, filter,
                                 [&ray](const btCollisionObject* object) { RayAgainstObject(ray.state, object); });
        FinishRay(ray.state, hits[r]);
    }
    return true;
}

// Appends to out without clearing it, one entry per overlapping part, in the order of the index
// walk.
void OverlapBox(const QueryIndex& index, const btTransform& box, const btVector3& halfExtents, std::uint32_t layerMask,
                bool hitTriggers, std::vector<Collider*>& out) {
    OverlapState state{box, halfExtents, btBoxShape(halfExtents), layerMask, hitTriggers, out};
    // Without a margin GJK sees sharp corners. Bullet would otherwise shrink the core box and
    // round it off, missing overlaps right at a corner.
    state.shape.setMargin(0);
    btVector3 mn;
    btVector3 mx;
    state.shape.getAabb(box, mn, mx);
    index.ForEachInBox(mn, mx, FilterOf(layerMask, hitTriggers), [&state](const btCollisionObject* object) {
        ForEachPart(object, [&](Collider* c, const btCollisionShape* shape, const btTransform& pose) {
            if (Accepts(c, state.layerMask, state.hitTriggers) && ShapeOverlapsBox(state, shape, pose)) {
                state.out.push_back(c);
            }
        });
    });
}

}  // namespace engine::bullet
