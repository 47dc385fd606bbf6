#pragma once

// What the scene's ray casts and box overlaps walk instead of Bullet's broadphase trees.
// Engine-internal: only engine/physics includes this.
//
// A level is built piece by piece along the road, and Bullet's incremental inserts leave its tree of
// static objects a long chain (depth 86 for 300 boxes): every wheel ray walked most of it, through
// crop triggers and race volumes it can never hit. Here the static colliders sit in a balanced tree
// built in one go, each node knowing the layers below it (solid and trigger apart), so a query skips
// every subtree its mask rejects. Bodies and the triggers riding on them, few and moving every step,
// form a flat list read with their live broadphase boxes. A candidate passes the same ray-box test
// against the same box as in Bullet's tree, and the shape tests pick the closest hit independently
// of the order candidates come in, so a query finds exactly what walking Bullet's trees finds.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/memory/BlockPool.h"

namespace engine::bullet {

class QueryIndex {
public:
    // Layers a query accepts: on solid colliders, and on triggers (0 when triggers are not hit).
    struct Filter {
        std::uint32_t solid = 0;
        std::uint32_t trigger = 0;
    };

    // fn(object) for every object whose box the ray crosses within maxDistance (btRayAabb2 with the
    // ray's inverse direction and signs), that may carry a collider the filter accepts.
    template <class Fn>
    void ForEachOnRay(const btVector3& from, const btVector3& inverse, const unsigned int signs[3],
                      btScalar maxDistance, Filter filter, Fn&& fn) const;
    // fn(object) for every object whose box touches [mn, mx] and that may carry an accepted collider.
    template <class Fn>
    void ForEachInBox(const btVector3& mn, const btVector3& mx, Filter filter, Fn&& fn) const;

    // The two halves of ForEachOnRay, for a batch of rays that share one walk of the static tree: a
    // static object with the box and layers a ray's walk tests it by. A ray crossing a leaf's box
    // crosses every box above it, so testing the leaves found for a region that holds the whole ray
    // visits exactly the objects the ray's own walk visits.
    struct StaticLeaf {
        const btCollisionObject* object;
        const btVector3* bounds;  // min, max; valid until the next Refresh
        std::uint32_t solid;
        std::uint32_t trigger;
        bool Accepted(Filter filter) const { return ((solid & filter.solid) | (trigger & filter.trigger)) != 0; }
    };
    // fn(const StaticLeaf&) for every static leaf whose box touches [mn, mx] and whose layers the
    // filter accepts, in the order ray walks meet them.
    template <class Fn>
    void ForEachStaticInBox(const btVector3& mn, const btVector3& mx, Filter filter, Fn&& fn) const;
    // fn(object) for every body or body-borne trigger whose live box the ray crosses.
    template <class Fn>
    void ForEachMobileOnRay(const btVector3& from, const btVector3& inverse, const unsigned int signs[3],
                            btScalar maxDistance, Filter filter, Fn&& fn) const;

    // Notes from the world: what changed since the last Refresh.
    void ObjectAdded(btCollisionObject* object);
    void ObjectRemoved(btCollisionObject* object);
    void StaticMoved() { staticsDirty_ = true; }
    void PartsChanged() { bodiesDirty_ = true; }  // a body's compound gained or lost a part

    // Rebuilds what the notes (or a layer change of any object) made stale. Call on the main thread
    // before queries, once the broadphase boxes are current.
    void Refresh(const btCollisionWorld& world);

private:
    struct Node {
        btVector3 bounds[2];  // min, max: the object's broadphase box for a leaf, the union above it
        std::uint32_t solid = 0;
        std::uint32_t trigger = 0;
        const btCollisionObject* object = nullptr;  // a leaf's object; nullptr once removed, and for inner nodes
        int firstChild = -1;                        // inner nodes: children at firstChild and firstChild + 1
    };
    struct Mobile {
        const btCollisionObject* object;
        std::uint32_t solid;
        std::uint32_t trigger;
    };
    // The top node of the subtree holding every static object with these layers.
    struct GroupRoot {
        std::uint32_t solid;
        std::uint32_t trigger;
        int node;
    };
    // A run of mobiles_ with the same layers.
    struct MobileGroup {
        std::uint32_t solid;
        std::uint32_t trigger;
        std::size_t begin;
        std::size_t end;
    };
    struct Item {
        btCollisionObject* object;
        btVector3 bounds[2];
        btVector3 centre;
        std::uint32_t solid;
        std::uint32_t trigger;
    };

    static bool SameLayers(const Item& a, const Item& b);
    static bool LayersBefore(const Item& a, const Item& b);
    static bool IsStatic(const btCollisionObject* object);
    static void LayersOf(const btCollisionObject* object, std::uint32_t& solid, std::uint32_t& trigger);
    void RebuildStatics(const btCollisionWorld& world);
    void RebuildBodies(const btCollisionWorld& world);
    void Build(int nodeIndex, int begin, int end, bool inGroup);
    template <class Pass, class Fn>
    void Walk(Filter filter, Pass&& passes, Fn&& fn) const;

    // A walk from a group's root holds at most its depth + 1 nodes, and median splits keep that
    // depth at log2 of a 32-bit count.
    static constexpr int kMaxStack = 64;

    std::vector<Node> nodes_;  // nodes_[0] is the root when not empty
    std::vector<GroupRoot> groupRoots_;
    // Pooled: bodies join and leave the world in races.
    std::vector<Mobile, PoolAllocator<Mobile>> mobiles_;  // sorted by layers
    std::vector<MobileGroup, PoolAllocator<MobileGroup>> mobileGroups_;
    std::vector<Item> items_;  // build scratch
    int nextNode_ = 0;         // build: the next free node
    bool staticsDirty_ = true;
    bool bodiesDirty_ = true;
    std::uint64_t layerChanges_ = ~std::uint64_t{0};
};

// Only the groups the filter accepts are entered; inside a group, layers can only thin out (removed
// objects), so the per-node check stays.
template <class Pass, class Fn>
void QueryIndex::Walk(Filter filter, Pass&& passes, Fn&& fn) const {
    for (const GroupRoot& group : groupRoots_) {
        if (((group.solid & filter.solid) | (group.trigger & filter.trigger)) == 0) {
            continue;
        }
        int stack[kMaxStack];
        int top = 0;
        stack[top++] = group.node;
        while (top > 0) {
            const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
            if (((node.solid & filter.solid) | (node.trigger & filter.trigger)) == 0 || !passes(node.bounds)) {
                continue;
            }
            if (node.firstChild < 0) {
                fn(node);
            } else {
                stack[top++] = node.firstChild + 1;
                stack[top++] = node.firstChild;
            }
        }
    }
}

template <class Fn>
void QueryIndex::ForEachOnRay(const btVector3& from, const btVector3& inverse, const unsigned int signs[3],
                              btScalar maxDistance, Filter filter, Fn&& fn) const {
    btScalar tmin = 0;
    Walk(
        filter,
        [&](const btVector3 bounds[2]) { return btRayAabb2(from, inverse, signs, bounds, tmin, 0, maxDistance); },
        [&fn](const Node& leaf) { fn(leaf.object); });
    ForEachMobileOnRay(from, inverse, signs, maxDistance, filter, fn);
}

template <class Fn>
void QueryIndex::ForEachMobileOnRay(const btVector3& from, const btVector3& inverse, const unsigned int signs[3],
                                    btScalar maxDistance, Filter filter, Fn&& fn) const {
    btScalar tmin = 0;
    for (const MobileGroup& group : mobileGroups_) {
        if (((group.solid & filter.solid) | (group.trigger & filter.trigger)) == 0) {
            continue;
        }
        for (std::size_t i = group.begin; i != group.end; ++i) {
            const btBroadphaseProxy* proxy = mobiles_[i].object->getBroadphaseHandle();
            const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            if (btRayAabb2(from, inverse, signs, bounds, tmin, 0, maxDistance)) {
                fn(mobiles_[i].object);
            }
        }
    }
}

template <class Fn>
void QueryIndex::ForEachInBox(const btVector3& mn, const btVector3& mx, Filter filter, Fn&& fn) const {
    const auto touches = [&mn, &mx](const btVector3& lo, const btVector3& hi) {
        return lo.x() <= mx.x() && hi.x() >= mn.x() && lo.y() <= mx.y() && hi.y() >= mn.y() && lo.z() <= mx.z() &&
               hi.z() >= mn.z();
    };
    Walk(
        filter, [&](const btVector3 bounds[2]) { return touches(bounds[0], bounds[1]); },
        [&fn](const Node& leaf) { fn(leaf.object); });
    for (const MobileGroup& group : mobileGroups_) {
        if (((group.solid & filter.solid) | (group.trigger & filter.trigger)) == 0) {
            continue;
        }
        for (std::size_t i = group.begin; i != group.end; ++i) {
            const btBroadphaseProxy* proxy = mobiles_[i].object->getBroadphaseHandle();
            if (touches(proxy->m_aabbMin, proxy->m_aabbMax)) {
                fn(mobiles_[i].object);
            }
        }
    }
}

template <class Fn>
void QueryIndex::ForEachStaticInBox(const btVector3& mn, const btVector3& mx, Filter filter, Fn&& fn) const {
    Walk(
        filter,
        [&mn, &mx](const btVector3 bounds[2]) {
            return bounds[0].x() <= mx.x() && bounds[1].x() >= mn.x() && bounds[0].y() <= mx.y() &&
                   bounds[1].y() >= mn.y() && bounds[0].z() <= mx.z() && bounds[1].z() >= mn.z();
        },
        [&fn](const Node& leaf) {
            fn(StaticLeaf{leaf.object, leaf.bounds, leaf.solid, leaf.trigger});
        });
}

}  // namespace engine::bullet
