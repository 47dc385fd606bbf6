#include "engine/physics/QueryIndex.h"

#include <algorithm>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine::bullet {

namespace {

// A static object's leaf, kept in its user index 2 so that removing it needs no search.
constexpr int kNoLeaf = -1;

}  // namespace

bool QueryIndex::SameLayers(const Item& a, const Item& b) {
    return a.solid == b.solid && a.trigger == b.trigger;
}

// Orders by solid mask, then trigger mask, so items with identical masks end up adjacent once
// sorted; Build relies on that.
bool QueryIndex::LayersBefore(const Item& a, const Item& b) {
    return a.solid != b.solid ? a.solid < b.solid : a.trigger < b.trigger;
}

// Both tests matter: a body object counts as mobile whatever its collision flags say.
bool QueryIndex::IsStatic(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject &&
           (object->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) != 0;
}

// Layer 3, for example, gives the mask 1u << 3 = 8. An object with neither a body index nor a
// collider keeps both masks at 0, which no filter accepts.
void QueryIndex::LayersOf(const btCollisionObject* object, std::uint32_t& solid, std::uint32_t& trigger) {
    solid = 0;
    trigger = 0;
    if (object->getUserIndex() == kBodyObject) {
        // A body's compound holds its solid parts only; its triggers are objects of their own.
        solid = LayerBitsOf(object);
    } else if (const Collider* collider = ColliderOfObject(object)) {
        (collider->isTrigger() ? trigger : solid) = 1u << collider->layer();
    }
}

void QueryIndex::ObjectAdded(btCollisionObject* object) {
    object->setUserIndex2(kNoLeaf);
    if (IsStatic(object)) {
        staticsDirty_ = true;
    } else {
        bodiesDirty_ = true;
    }
}

void QueryIndex::ObjectRemoved(btCollisionObject* object) {
    const int leaf = object->getUserIndex2();
    // Without a leaf there is no tree node to clear, and a mobile object lives in the flat list,
    // which is rebuilt whole.
    if (leaf == kNoLeaf || !IsStatic(object)) {
        bodiesDirty_ = true;
        return;
    }
    // The leaf goes quiet; the boxes and layers above it stay wider than needed until the next build.
    object->setUserIndex2(kNoLeaf);
    // The index counts only if that node still points to this object; otherwise the whole tree is
    // rebuilt. Zeroed masks make Walk reject the leaf, so its null object never reaches a
    // callback.
    if (static_cast<std::size_t>(leaf) < nodes_.size() && nodes_[static_cast<std::size_t>(leaf)].object == object) {
        Node& node = nodes_[static_cast<std::size_t>(leaf)];
        node.object = nullptr;
        node.solid = 0;
        node.trigger = 0;
    } else {
        staticsDirty_ = true;
    }
}

void QueryIndex::Refresh(const btCollisionWorld& world) {
    const std::uint64_t layerChanges = GameObject::LayerChangeCount();
    // Masks are cached in both structures and the counter does not tell which object changed, so
    // both are rebuilt.
    if (layerChanges != layerChanges_) {
        layerChanges_ = layerChanges;
        staticsDirty_ = true;
        bodiesDirty_ = true;
    }
    if (staticsDirty_) {
        RebuildStatics(world);
    }
    if (bodiesDirty_) {
        RebuildBodies(world);
    }
}

void QueryIndex::RebuildStatics(const btCollisionWorld& world) {
    staticsDirty_ = false;
    items_.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (!IsStatic(object) || !proxy) {
            continue;
        }
        Item item{object, {proxy->m_aabbMin, proxy->m_aabbMax}, (proxy->m_aabbMin + proxy->m_aabbMax) * 0.5f, 0, 0};
        LayersOf(object, item.solid, item.trigger);
        items_.push_back(item);
    }
    // Build finds group boundaries by binary search, which works only on items sorted by layers.
    std::stable_sort(items_.begin(), items_.end(), LayersBefore);
    nodes_.clear();
    groupRoots_.clear();
    if (items_.empty()) {
        return;
    }
    // A binary tree with n leaves has n - 1 inner nodes, so 5 items need 9 nodes. The empty case
    // must return earlier, since 2 * 0 - 1 would wrap around. Sizing once also keeps node
    // references valid during the recursion.
    nodes_.resize(2 * items_.size() - 1);
    nextNode_ = 1;
    Build(0, 0, static_cast<int>(items_.size()), false);
    items_.clear();
}

// Objects of different layers are split apart first (the items come sorted by layers), so that a
// query for the road never looks inside the subtree of a crop field; within one set of layers, a
// median split along the widest spread of centres keeps the depth at log2 of the count. The two
// children of a node are allocated side by side.
void QueryIndex::Build(int nodeIndex, int begin, int end, bool inGroup) {
    const auto first = items_.begin() + begin;
    const auto last = items_.begin() + end;
    // The range is sorted, so equal masks at both ends mean equal masks throughout.
    const bool oneGroup = SameLayers(*first, *(last - 1));
    // Only the topmost node of a group is registered; inGroup stops its descendants from being
    // added too, which would make Walk visit them twice.
    if (oneGroup && !inGroup) {
        groupRoots_.push_back(GroupRoot{first->solid, first->trigger, nodeIndex});
    }
    if (end - begin == 1) {
        Item& item = items_[static_cast<std::size_t>(begin)];
        Node& leaf = nodes_[static_cast<std::size_t>(nodeIndex)];
        leaf.bounds[0] = item.bounds[0];
        leaf.bounds[1] = item.bounds[1];
        leaf.solid = item.solid;
        leaf.trigger = item.trigger;
        leaf.object = item.object;
        leaf.firstChild = -1;
        item.object->setUserIndex2(nodeIndex);
        return;
    }
    int mid = begin + (end - begin) / 2;
    if (oneGroup) {
        btVector3 lo = first->centre;
        btVector3 hi = lo;
        for (auto it = first + 1; it != last; ++it) {
            lo.setMin(it->centre);
            hi.setMax(it->centre);
        }
        const int axis = (hi - lo).maxAxis();
        // Splitting by count leaves both halves non-empty even when all centres coincide. A full
        // sort is unnecessary, as only the side of mid matters.
        std::nth_element(first, items_.begin() + mid, last,
                         [axis](const Item& a, const Item& b) { return a.centre[axis] < b.centre[axis]; });
    } else {
        // The group boundary nearest the middle.
        const Item& middle = items_[static_cast<std::size_t>(mid)];
        const auto groupBegin =
            std::partition_point(first, last, [&](const Item& a) { return LayersBefore(a, middle); });
        const auto groupEnd =
            std::partition_point(first, last, [&](const Item& a) { return !LayersBefore(middle, a); });
        const int lower = static_cast<int>(groupBegin - items_.begin());
        const int upper = static_cast<int>(groupEnd - items_.begin());
        // With groups of 2, 5 and 1 items, mid is 4, lower 2 and upper 7, so the split falls at 2.
        // A boundary equal to begin or end is refused because it would leave one child empty and
        // the recursion would not shrink.
        mid = lower > begin && (mid - lower <= upper - mid || upper == end) ? lower : upper;
    }
    // Both slots are reserved before recursing, so descendants take later indices and the siblings
    // stay adjacent.
    const int children = nextNode_;
    nextNode_ += 2;
    Build(children, begin, mid, oneGroup);
    Build(children + 1, mid, end, oneGroup);
    // The children must be complete by now, because this node's box and masks are the union of
    // theirs.
    Node& node = nodes_[static_cast<std::size_t>(nodeIndex)];
    const Node& left = nodes_[static_cast<std::size_t>(children)];
    const Node& right = nodes_[static_cast<std::size_t>(children + 1)];
    node.bounds[0] = left.bounds[0];
    node.bounds[0].setMin(right.bounds[0]);
    node.bounds[1] = left.bounds[1];
    node.bounds[1].setMax(right.bounds[1]);
    node.solid = left.solid | right.solid;
    node.trigger = left.trigger | right.trigger;
    node.object = nullptr;
    node.firstChild = children;
}

void QueryIndex::RebuildBodies(const btCollisionWorld& world) {
    bodiesDirty_ = false;
    mobiles_.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        if (IsStatic(object) || !object->getBroadphaseHandle()) {
            continue;
        }
        Mobile m{object, 0, 0};
        LayersOf(object, m.solid, m.trigger);
        mobiles_.push_back(m);
    }
    const auto before = [](const Mobile& a, const Mobile& b) {
        return a.solid != b.solid ? a.solid < b.solid : a.trigger < b.trigger;
    };
    // Insertion keeps equal ones in world order as a stable sort would, without its scratch buffer:
    // a level has a few dozen mobile objects.
    for (std::size_t i = 1; i < mobiles_.size(); ++i) {
        const Mobile m = mobiles_[i];
        std::size_t j = i;
        for (; j > 0 && before(m, mobiles_[j - 1]); --j) {
            mobiles_[j] = mobiles_[j - 1];
        }
        mobiles_[j] = m;
    }
    mobileGroups_.clear();
    for (std::size_t i = 0; i < mobiles_.size(); ++i) {
        const Mobile& m = mobiles_[i];
        if (mobileGroups_.empty() || mobileGroups_.back().solid != m.solid ||
            mobileGroups_.back().trigger != m.trigger) {
            mobileGroups_.push_back(MobileGroup{m.solid, m.trigger, i, i});
        }
        mobileGroups_.back().end = i + 1;
    }
}

}  // namespace engine::bullet
