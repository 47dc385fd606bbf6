/*
 * Owns the live objects, calls the behaviours stage by stage in execution order, and frees what
 * was marked for destruction. New behaviours wait in a pending list and are merged into the sorted
 * list when a walk starts outside any other. While a walk runs, positions in that list stay fixed:
 * removals leave null holes, which are closed when the outermost walk ends. Destroy only queues;
 * FlushDestroyed later runs the final callbacks and frees the memory, while DestroyNow does so at
 * once for a whole subtree.
 */
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/memory/BlockPool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A registered behaviour and the stages it showed to be empty in (its callback there is the
// default), which the walks skip.
struct Entry {
    // Null marks a hole left by Unregister during a walk.
    Behaviour* behaviour;
    std::uint8_t idleStages;
};

// The per-frame stages, each with the places in `behaviours` of the entries not idle there.
constexpr std::array<std::uint8_t, 3> kStageBits = {Behaviour::kIdleFixedUpdate, Behaviour::kIdleUpdate,
                                                    Behaviour::kIdleLateUpdate};
// Indices into kStageBits, and a walk over every behaviour (application broadcasts).
constexpr int kFixedUpdateStage = 0;
constexpr int kUpdateStage = 1;
constexpr int kLateUpdateStage = 2;
constexpr int kAllBehaviours = -1;

// The places are plain indices, so an insertion or removal in `behaviours` makes them wrong. Such
// changes set `stale`, as does a behaviour found idle; it starts true so that the first walk
// builds the list.
struct StageList {
    std::vector<std::uint32_t> places;
    bool stale = true;
};

constexpr std::size_t kReservedPending = 1024;

struct Registry {
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects;
    std::vector<Entry> behaviours;    // sorted by execution order, then creation
    std::vector<Behaviour*> pending;  // created since the last merge
    std::array<StageList, kStageBits.size()> stages;
    std::vector<GameObject*> objectsToDestroy;
    std::vector<Component*> componentsToDestroy;
    // A depth rather than a flag, because a callback may start a walk inside a walk; the list may
    // change shape again only at zero.
    int walkDepth = 0;
    bool hasHoles = false;
    // Shared by objects and components. It starts at 1, as 0 is the value an instance holds before
    // it gets its id.
    int nextInstanceId = 1;
};

Registry& R() {
    static Registry registry = [] {
        Registry made;
        // A part made or dropped in a race does not grow them.
        made.pending.reserve(kReservedPending);
        made.componentsToDestroy.reserve(kReservedPending);
        made.objectsToDestroy.reserve(kReservedPending);
        return made;
    }();
    return registry;
}

void MarkStagesStale() {
    for (StageList& list : R().stages) {
        list.stale = true;
    }
}

void MergePending() {
    Registry& r = R();
    // Inserting during a walk would shift the indices being read, so behaviours created by a
    // callback wait for the next outermost walk.
    if (r.pending.empty() || r.walkDepth > 0) {
        return;
    }
    if (r.behaviours.capacity() < r.behaviours.size() + r.pending.size()) {
        r.behaviours.reserve(r.behaviours.size() + r.pending.size() + kReservedPending);  // as above
    }
    for (Behaviour* b : r.pending) {
        const int order = b->ExecutionOrder();
        // The upper bound puts a newcomer after its equals: with orders 0, 0, 5 in the list, a new
        // 0 lands at index 2. The comparison dereferences entries, which works because holes are
        // closed whenever no walk is running. ExecutionOrder must keep returning the same value,
        // or the list is no longer sorted for this search.
        auto at = std::upper_bound(r.behaviours.begin(), r.behaviours.end(), order,
                                   [](int o, const Entry& other) { return o < other.behaviour->ExecutionOrder(); });
        r.behaviours.insert(at, Entry{b, b->idleStages()});
    }
    r.pending.clear();
    MarkStagesStale();
}

void CloseHoles() {
    Registry& r = R();
    if (r.walkDepth > 0 || !r.hasHoles) {
        return;
    }
    std::erase_if(r.behaviours, [](const Entry& e) { return e.behaviour == nullptr; });
    r.hasHoles = false;
    MarkStagesStale();
}

// Visits the entry at `i` for a walk whose idle bit is `bit` (0: none is idle).
template <class F>
void Visit(Registry& r, std::size_t i, std::uint8_t bit, F& call) {
    Behaviour* b = r.behaviours[i].behaviour;
    // A bit of 0 makes the idle test pass for any mask, so broadcasts also reach behaviours with
    // empty stage callbacks.
    if (!b || (r.behaviours[i].idleStages & bit) != 0 || !b->isActiveAndEnabled()) {
        return;
    }
    if (!b->isStarted()) {
        SceneRuntime::GuardCall([b] { BehaviourCalls::Start(*b); });
        // Start may have destroyed or disabled the behaviour. The slot is tested first because `b`
        // may already be freed, and a hole is the sign of that.
        if (!r.behaviours[i].behaviour || !b->isActiveAndEnabled()) {
            return;
        }
    }
    SceneRuntime::GuardCall([&] { call(*b); });
    // Entries never move during a walk; a behaviour destroyed by its own call left a hole.
    if (bit != 0 && r.behaviours[i].behaviour == b && (b->idleStages() & bit) != 0) {
        // The whole mask is copied: if it was 1 and the default Update has just added 2, it
        // becomes 3, and later walks skip both of those stages but still call LateUpdate. The walk
        // in progress carries on over its present list.
        r.behaviours[i].idleStages = b->idleStages();
        MarkStagesStale();
    }
}

// Walks the behaviours in order for one stage (an index into kStageBits) or all of them. The list
// of a stage is rebuilt only outside any walk, so a walk never sees the one it reads change.
template <class F>
void Walk(int stage, F&& call) {
    Registry& r = R();
    MergePending();
    if (stage == kAllBehaviours) {
        ++r.walkDepth;
        for (std::size_t i = 0; i < r.behaviours.size(); ++i) {
            Visit(r, i, 0, call);
        }
        --r.walkDepth;
        CloseHoles();
        return;
    }
    const std::uint8_t bit = kStageBits[static_cast<std::size_t>(stage)];
    StageList& list = r.stages[static_cast<std::size_t>(stage)];
    if (list.stale && r.walkDepth == 0) {
        list.places.clear();
        if (list.places.capacity() < r.behaviours.size()) {
            list.places.reserve(r.behaviours.size() + kReservedPending);  // room for a race's new parts
        }
        for (std::size_t i = 0; i < r.behaviours.size(); ++i) {
            if ((r.behaviours[i].idleStages & bit) == 0) {
                list.places.push_back(static_cast<std::uint32_t>(i));
            }
        }
        list.stale = false;
    }
    ++r.walkDepth;
    // Still stale only in a nested walk, where rebuilding could alter a list that an outer walk is
    // reading. Scanning all entries with the same bit gives the same order and the same filtering.
    if (list.stale) {
        for (std::size_t i = 0; i < r.behaviours.size(); ++i) {
            Visit(r, i, bit, call);
        }
    } else {
        for (const std::uint32_t i : list.places) {
            Visit(r, i, bit, call);
        }
    }
    // Must drop before CloseHoles, which does nothing while the depth is above zero.
    --r.walkDepth;
    CloseHoles();
}

// Components and objects of the subtree, parents before children.
void CollectSubtree(GameObject* object, PooledVector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

}  // namespace

void SceneRuntime::RunFixedUpdate() {
    Walk(kFixedUpdateStage, [](Behaviour& b) { BehaviourCalls::FixedUpdate(b); });
}
void SceneRuntime::RunUpdate() {
    Walk(kUpdateStage, [](Behaviour& b) { BehaviourCalls::Update(b); });
}
void SceneRuntime::RunLateUpdate() {
    Walk(kLateUpdateStage, [](Behaviour& b) { BehaviourCalls::LateUpdate(b); });
}
// Broadcasts skip inactive or disabled behaviours, and one that has not started yet gets its Start
// just before the broadcast callback.
void SceneRuntime::BroadcastApplicationFocus(bool focused) {
    Walk(kAllBehaviours, [focused](Behaviour& b) { BehaviourCalls::ApplicationFocus(b, focused); });
}
void SceneRuntime::BroadcastApplicationPause(bool paused) {
    Walk(kAllBehaviours, [paused](Behaviour& b) { BehaviourCalls::ApplicationPause(b, paused); });
}
void SceneRuntime::BroadcastApplicationQuit() {
    Walk(kAllBehaviours, [](Behaviour& b) { BehaviourCalls::ApplicationQuit(b); });
}

void SceneRuntime::Guard(const std::function<void()>& call) {
    GuardCall(call);
}

// Call it from inside a catch handler; elsewhere there is no current exception to log.
void SceneRuntime::LogCurrentException() {
    Debug::LogException(std::current_exception());
}

int SceneRuntime::NextInstanceId() {
    return R().nextInstanceId++;
}

GameObject* SceneRuntime::Adopt(GameObject* object) {
    object->instanceId_ = NextInstanceId();
    R().objects.emplace(object, std::unique_ptr<GameObject>(object));
    return object;
}

void SceneRuntime::Register(Behaviour* behaviour) {
    R().pending.push_back(behaviour);
}

// A behaviour is either still pending or already merged, so the pending list is searched first.
// One found in neither is ignored.
void SceneRuntime::Unregister(Behaviour* behaviour) {
    Registry& r = R();
    if (auto it = std::find(r.pending.begin(), r.pending.end(), behaviour); it != r.pending.end()) {
        r.pending.erase(it);
        return;
    }
    auto it = std::find_if(r.behaviours.begin(), r.behaviours.end(),
                           [behaviour](const Entry& e) { return e.behaviour == behaviour; });
    if (it == r.behaviours.end()) {
        return;
    }
    if (r.walkDepth > 0) {
        it->behaviour = nullptr;
        r.hasHoles = true;
    } else {
        r.behaviours.erase(it);
        MarkStagesStale();
    }
}

void SceneRuntime::MarkDestroyed(GameObject* object) {
    if (object->destroyed_) {
        return;
    }
    object->destroyed_ = true;
    R().objectsToDestroy.push_back(object);
}

void SceneRuntime::MarkDestroyed(Component* component) {
    if (component->destroyed_) {
        return;
    }
    // Refused before the flag is set, so the Transform remains in normal use after the error.
    if (dynamic_cast<Transform*>(component)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead.");
        return;
    }
    component->destroyed_ = true;
    // Lookups by type stop returning the component from this moment, not when it is freed, so
    // cached results must expire now.
    ++GameObject::componentChanges_;
    R().componentsToDestroy.push_back(component);
}

void SceneRuntime::DestroyNow(GameObject* object) {
    Registry& r = R();
    PooledVector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        // Marking the whole subtree first makes a Destroy call on any of these objects from the
        // callbacks below a no-op.
        o->destroyed_ = true;
    }
    // Forces the effective state to false whatever activeSelf_ says. Setting it on the top object
    // is enough, as the descendants take their state from their parent.
    object->freeing_ = true;
    object->RefreshActivation();  // OnDisable down the subtree
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component that never woke gets no OnDestroy. That includes one added by an
            // OnDestroy here, since the object is already inactive.
            if (c->awake_) {
                GuardCall([c] { c->OnDestroy(); });
            }
        }
    }
    // Unlinked before anything is freed, so that neither the parent nor the scene's root list
    // keeps a pointer to the object.
    if (Transform* parent = object->transform()->parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->transform()), siblings.end());
        object->transform()->parent_ = nullptr;
    } else {
        SceneManager::RemoveRoot(object);
    }
    // Children first, so no freed object is ever reached through a parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                Unregister(b);
            }
        }
        // Objects and components of the subtree may have been queued on their own earlier. Their
        // entries must go before the memory does, or FlushDestroyed would follow dangling
        // pointers.
        std::erase(r.objectsToDestroy, o);
        for (auto& c : o->components_) {
            std::erase(r.componentsToDestroy, c.get());
        }
        r.objects.erase(o);
    }
    ++GameObject::componentChanges_;
}

void SceneRuntime::FlushDestroyed() {
    Registry& r = R();
    // Both queues are tested again on each pass, so things destroyed by an OnDisable or OnDestroy
    // are freed in this same call. Components go ahead of the next object.
    while (!r.componentsToDestroy.empty() || !r.objectsToDestroy.empty()) {
        if (!r.componentsToDestroy.empty()) {
            Component* c = r.componentsToDestroy.front();
            r.componentsToDestroy.erase(r.componentsToDestroy.begin());
            GameObject* owner = c->gameObject_;
            if (owner->activeInHierarchy_ && c->enabled_) {
                owner->CallDisable(*c);
            }
            if (c->awake_) {
                GuardCall([c] { c->OnDestroy(); });
            }
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                Unregister(b);
            }
            auto& list = owner->components_;
            // Searched for only after the callbacks, which may have changed the list; erasing the
            // owning pointer frees the component.
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
            ++GameObject::componentChanges_;
            continue;
        }
        // Not popped here: DestroyNow takes the object out of the queue itself, which is what lets
        // the loop advance.
        DestroyNow(r.objectsToDestroy.front());
    }
}

void SceneRuntime::DestroyAll() {
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene* scene = SceneManager::GetSceneAt(i);
        // Relies on DestroyNow removing the root from this list; a root added to the scene by a
        // callback is picked up as well.
        while (!scene->GetRootGameObjects().empty()) {
            DestroyNow(scene->GetRootGameObjects().back());
        }
    }
    Registry& r = R();
    r.objectsToDestroy.clear();
    r.componentsToDestroy.clear();
    // Objects not reachable from a scene cannot exist, but never leak them into the next test.
    r.objects.clear();
    ++GameObject::componentChanges_;
    r.behaviours.clear();
    r.pending.clear();
    MarkStagesStale();
    r.hasHoles = false;
}

bool SceneRuntime::IsAlive(const GameObject* object) {
    // Looks the address up without dereferencing it, so the pointer may belong to an object
    // already freed. Null gives false.
    return object && R().objects.contains(object);
}

int SceneRuntime::liveObjectCount() {
    return static_cast<int>(R().objects.size());
}
int SceneRuntime::behaviourCount() {
    // Includes disabled and pending behaviours and, during a walk, holes not yet closed.
    return static_cast<int>(R().behaviours.size() + R().pending.size());
}

void Destroy(GameObject* gameObject) {
    if (gameObject) {
        SceneRuntime::MarkDestroyed(gameObject);
    }
}

void Destroy(Component* component) {
    if (component) {
        SceneRuntime::MarkDestroyed(component);
    }
}

void DestroyImmediate(GameObject* gameObject) {
    if (gameObject) {
        SceneRuntime::DestroyNow(gameObject);
    }
}

}  // namespace engine
