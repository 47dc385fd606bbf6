/*
 * Runs an entity's components: they are attached and detached by ID, updated in priority order,
 * and torn down when the entity hides. One container owns the components, while the run list and
 * the ID dictionary hold plain pointers to them. Removal has two steps: the dictionary entry goes
 * at once, but the list node stays until an outermost update pass finds the component unavailable
 * and unlinks it. A full clear instead empties both containers and parks the components until no
 * pass or attach is on the call stack. OnUpdate also settles whether the entity belongs in
 * Framework's late and fixed update sets.
 */
#include "game/entity/GameEntityLogic.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/Transform.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"

namespace game {
namespace {

// Counts the passes on the call stack, also when an operation throws.
class PassScope {
public:
    explicit PassScope(int& depth) : depth_(depth) { ++depth_; }
    ~PassScope() { --depth_; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    int& depth_;
};

}  // namespace

// Events may be fired with no subscriber, and one event id may have several handlers.
GameEntityLogic::GameEntityLogic()
    : componentEventPool(framework::EventPoolMode::AllowNoHandler | framework::EventPoolMode::AllowMultiHandler) {}

GameEntityLogic::~GameEntityLogic() {
    // The entity is being freed: its components go without detach calls, as at shutdown.
    componentDic.clear();
    // The plain pointers go before their owners, so neither container is left pointing at a
    // destroyed component.
    runningComponentLinkList.clear();
    dropped.clear();
    ownedComponents.clear();
}

// Returns nullptr for a null component, for an entity that is not available, and for a component
// dropped during its own attach. In the unavailable case `owned` was never moved from, so the
// component ends with the call.
EntityComponentBase* GameEntityLogic::AddComponent(EntityComponentPtr owned) {
    if (!owned) {
        return nullptr;
    }
    containersCreated = true;
    if (!Available()) {
        return nullptr;
    }
    EntityComponentBase* component = owned.get();
    ownedComponents.push_back(std::move(owned));
    // Set before the attach hook runs, so the hook already sees the serial that FindAttached
    // compares.
    component->attachSerial = ++NextAttachSerial();
    const auto priority = component->Priority();
    // Stops at the first strictly greater priority, so equal priorities keep attach order. With 1,
    // 4, 4 in the list, a new 2 lands before the first 4 and a new 4 lands at the end.
    auto at = std::find_if(runningComponentLinkList.begin(), runningComponentLinkList.end(),
                           [priority](const EntityComponentBase* other) { return other->Priority() > priority; });
    runningComponentLinkList.insert(at, component);
    component->linked = true;
    const int id = component->ID();
    // emplace does not replace an existing entry: the earlier holder keeps the ID and the call
    // throws. An ID freed by RemoveComponent can be reused at once, even while the old component's
    // node is still in the list.
    if (!componentDic.emplace(id, component).second) {
        throw GameLogicException("An item with the same key has already been added. Key: " + std::to_string(id));
    }
    component->SetOwnerEntity(this);
    {
        // The attach may strip the whole entity (a vehicle change asked for from inside it): nothing
        // is freed under the component's feet, and a component dropped that way is not handed back.
        PassScope scope(passDepth);
        component->OnComponentAttach();
    }
    componentListChanged = true;
    // Read before FreeDropped, which may destroy the component.
    const bool stillAttached = component->linked;
    if (passDepth == 0) {
        FreeDropped();
    }
    return stillAttached ? component : nullptr;
}

void GameEntityLogic::RemoveComponent(int componentID) {
    if (!Available()) {
        return;
    }
    auto it = componentDic.find(componentID);
    if (it == componentDic.end()) {
        return;
    }
    EntityComponentBase* component = it->second;
    // One that never became available (a wrong owner type) has nothing to tear down.
    if (component->Available()) {
        component->OnComponentDetach();
    }
    // Looked up afresh because the detach hook may have changed the dictionary, leaving `it` stale
    // or the ID with another component.
    if (auto again = componentDic.find(componentID); again != componentDic.end() && again->second == component) {
        componentDic.erase(again);
    }
    // A linked component is still in the run list, so its release is left to Unlink.
    if (!component->linked) {
        ReleaseComponent(component);
    }
}

void GameEntityLogic::RemoveComponent(EntityComponentBase* component) {
    if (component) {
        RemoveComponent(component->ID());
    }
}

// A component that holds its ID but is not available counts as absent here, unlike in
// FindAttached.
EntityComponentBase* GameEntityLogic::GetComponent(int componentID) const {
    auto it = componentDic.find(componentID);
    return it != componentDic.end() && it->second->Available() ? it->second : nullptr;
}

void GameEntityLogic::RemoveAllComponentsExcept(const std::unordered_set<int>& exceptComponentIds) {
    // RemoveComponent leaves the list node in place, so removing inside this loop does not disturb
    // the walk.
    for (EntityComponentBase* component : runningComponentLinkList) {
        if (component->Available() && !exceptComponentIds.contains(component->ID())) {
            RemoveComponent(component);
        }
    }
}

void GameEntityLogic::RemoveAllComponents() {
    if (containersCreated) {
        // Everything goes to `dropped` first, so an error in a detach hook leaks nothing.
        for (auto& [id, component] : componentDic) {
            // Unlinked components that still hold an ID are reachable through the dictionary
            // alone; linked ones are collected from the list below, so none is dropped twice.
            if (!component->linked) {
                dropped.push_back(component);
            }
        }
        componentDic.clear();
        ComponentList components;
        components.swap(runningComponentLinkList);
        // Tells a RunPass further up the stack that its iterator no longer belongs to the current
        // list.
        ++clearEpoch;
        for (EntityComponentBase* component : components) {
            component->linked = false;
            dropped.push_back(component);
        }
        for (EntityComponentBase* component : components) {
            if (component->Available()) {
                component->OnComponentDetach();
            }
            component->SetOwnerEntity(nullptr);
        }
        componentEventPool.Clear();
        // Inside a pass or an attach, one of these components may still be executing, so freeing
        // waits for the outermost scope to end.
        if (passDepth == 0) {
            FreeDropped();
        }
    }
    LeaveFrameworkSets();
}

void GameEntityLogic::FireComponentInnerEvent(void* sender, GameEventArgs* e) {
    componentEventPool.FireNow(sender, e);
}

void GameEntityLogic::SubscribeEntityInnerEvent(int eventId, const InnerEventHandler& handler) {
    componentEventPool.Subscribe(eventId, handler);
}

void GameEntityLogic::UnSubscribeEntityInnerEvent(int eventId, const InnerEventHandler& handler) {
    componentEventPool.Unsubscribe(eventId, handler);
}

void GameEntityLogic::OnLateUpdate(float elapseSeconds, float realElapseSeconds) {
    if (Available() && containersCreated && RunPass(PassKind::Late, elapseSeconds, realElapseSeconds)) {
        // Framework membership is not touched here; the flag makes the next OnUpdate recompute it.
        componentListChanged = true;
    }
}

void GameEntityLogic::OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    if (Available() && containersCreated && RunPass(PassKind::Fixed, elapseSeconds, realElapseSeconds)) {
        componentListChanged = true;
    }
}

void GameEntityLogic::OnInit(const std::any& userData) {
    framework::EntityLogic::OnInit(userData);
}

void GameEntityLogic::OnHide(bool isShutdown, const std::any& /*userData*/) {
    if (isShutdown) {
        if (nativeArrayPool) {
            nativeArrayPool->ReleaseAll();
        }
        // At shutdown no detach hook runs and the components stay until the destructor.
        return;
    }
    SetVisible(false);
    // Comes before RemoveAllComponents, so a detach hook that calls AddComponent or
    // RemoveComponent on this entity gets no effect.
    SetAvailable(false);
    if (OriginalTransform()) {
        CachedTransform()->SetParent(OriginalTransform(), true);
    }
    RemoveAllComponents();
    componentEventPool.Clear();
}

void GameEntityLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    bool unlinked = false;
    if (containersCreated && Available()) {
        unlinked = RunPass(PassKind::Update, elapseSeconds, realElapseSeconds);
    }
    // Checked after the pass, so components attached or unlinked during it count in the same call.
    if (unlinked || componentListChanged) {
        RefreshFrameworkMembership();
    }
    componentListChanged = false;
}

void GameEntityLogic::OnDestroy() {
    // Framework's sets must never hold a freed entity. A Framework made after this entity joined
    // (a new run in the same process) does not know it: nothing to leave there.
    try {
        LeaveFrameworkSets();
    } catch (const std::exception&) {
        // If leaving the late set throws, the fixed flag has not been reached yet, so both are
        // cleared here.
        lateUpdateEnabled = false;
        fixedUpdateEnabled = false;
    }
    framework::EntityLogic::OnDestroy();
}

// Returns whether a node was unlinked. A component attached during the pass runs in it if inserted
// behind the current node: while a priority 4 component runs, a new 4 is still reached, but a new
// 1 waits for the next pass.
bool GameEntityLogic::RunPass(PassKind kind, float elapseSeconds, float realElapseSeconds) {
    bool unlinked = false;
    {
        PassScope scope(passDepth);
        const std::uint64_t epoch = clearEpoch;
        auto node = runningComponentLinkList.begin();
        while (node != runningComponentLinkList.end()) {
            EntityComponentBase* component = *node;
            if (!component->Available()) {
                if (passDepth > 1) {
                    ++node;  // only the outermost pass unlinks, so no walk loses its node
                    continue;
                }
                // Taken first, because Unlink erases `node`.
                auto next = std::next(node);
                Unlink(node);
                unlinked = true;
                node = next;
                continue;
            }
            switch (kind) {
                case PassKind::Update:
                    component->OnEntityUpdate(elapseSeconds, realElapseSeconds);
                    break;
                case PassKind::Late:
                    if (component->NeedLateUpdate()) {
                        component->OnEntityLateUpdate(elapseSeconds, realElapseSeconds);
                    }
                    break;
                case PassKind::Fixed:
                    if (component->NeedFixedUpdate()) {
                        component->OnEntityFixedUpdate(elapseSeconds, realElapseSeconds);
                    }
                    break;
            }
            // `node` went with the old list, so it must not be advanced. Components attached after
            // the clear start with the next pass.
            if (epoch != clearEpoch) {
                break;  // the list was dropped during the call
            }
            ++node;
        }
    }
    // The scope above has closed, so the depth is 0 only for the outermost pass with no attach
    // around it.
    if (passDepth == 0) {
        FreeDropped();
    }
    return unlinked;
}

void GameEntityLogic::Unlink(ComponentList::iterator node) {
    EntityComponentBase* component = *node;
    runningComponentLinkList.erase(node);
    component->linked = false;
    component->SetOwnerEntity(nullptr);
    componentListChanged = true;
    // A component whose attach failed on its owner type keeps its ID until it is removed.
    auto entry = componentDic.find(component->ID());
    // Compares the pointer as well as the ID, since a newer component may have taken the ID; the
    // old one is then released here.
    if (entry == componentDic.end() || entry->second != component) {
        ReleaseComponent(component);
    }
}

// Calls Framework only when the need differs from the stored flag, so an entity is not added or
// removed twice.
void GameEntityLogic::RefreshFrameworkMembership() {
    bool needLate = false;
    bool needFixed = false;
    for (const EntityComponentBase* component : runningComponentLinkList) {
        if (!component->Available()) {
            continue;
        }
        needLate = needLate || component->NeedLateUpdate();
        needFixed = needFixed || component->NeedFixedUpdate();
        if (needLate && needFixed) {
            break;
        }
    }
    if (needLate != lateUpdateEnabled) {
        needLate ? Framework::AddLateUpdateEntity(this) : Framework::RemoveLateUpdateEntity(this);
        lateUpdateEnabled = needLate;
    }
    if (needFixed != fixedUpdateEnabled) {
        needFixed ? Framework::AddFixedUpdateEntity(this) : Framework::RemoveFixedUpdateEntity(this);
        fixedUpdateEnabled = needFixed;
    }
}

void GameEntityLogic::LeaveFrameworkSets() {
    if (lateUpdateEnabled) {
        // Cleared before the call, so the flag stays down even if the removal throws.
        lateUpdateEnabled = false;
        Framework::RemoveLateUpdateEntity(this);
    }
    if (fixedUpdateEnabled) {
        fixedUpdateEnabled = false;
        Framework::RemoveFixedUpdateEntity(this);
    }
}

void GameEntityLogic::FreeDropped() {
    engine::PooledVector<EntityComponentBase*> freed;
    // Works on a local list, so a release that drops further components does not alter the list
    // being walked.
    freed.swap(dropped);
    for (EntityComponentBase* component : freed) {
        ReleaseComponent(component);
    }
    // The list's room is kept for the next change, unless a release dropped more meanwhile.
    freed.clear();
    if (dropped.empty()) {
        dropped.swap(freed);
    }
}

// Destroys the component by erasing its owner; a pointer that is not owned here is only compared
// and ignored.
void GameEntityLogic::ReleaseComponent(EntityComponentBase* component) {
    auto it = std::find_if(ownedComponents.begin(), ownedComponents.end(),
                           [component](const EntityComponentPtr& owned) { return owned.get() == component; });
    if (it != ownedComponents.end()) {
        ownedComponents.erase(it);
    }
}

// One counter shared by all entities; AddComponent increments before use, so the first attach gets
// 1.
std::uint64_t& GameEntityLogic::NextAttachSerial() {
    static std::uint64_t serial = 0;
    return serial;
}

// Tells a component from a later one with the same ID: if ID 7 was attached with serial 12, then
// removed and attached again with 13, asking for 7 and 12 gives nullptr.
EntityComponentBase* GameEntityLogic::FindAttached(int componentID, std::uint64_t attachSerial) const {
    auto it = componentDic.find(componentID);
    return it != componentDic.end() && it->second->AttachSerial() == attachSerial ? it->second : nullptr;
}

// Created on first use, which is why OnHide tests the pointer.
EntityNativeArrayPool& GameEntityLogic::ArrayPool() {
    if (!nativeArrayPool) {
        nativeArrayPool = std::make_unique<EntityNativeArrayPool>();
    }
    return *nativeArrayPool;
}

}  // namespace game
