#pragma once

#include <any>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/jobs/NativeArray.h"
#include "engine/memory/BlockPool.h"
#include "framework/entity/EntityLogic.h"
#include "framework/events/EventPool.h"
#include "game/core/Framework.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/EntityNativeArrayPool.h"
#include "game/events/GameEventArgs.h"

namespace game {

// Base of every entity logic (cars, road segments, the camera rig, the player marker): owns an
// ordered set of components and a private event pool for events between them.
//
// Components run in ascending priority, attach order among equals. Detaching only flags a component
// (Available() false) and drops it from the ID map; the next pass over the run list unlinks it and
// frees it, so no pass ever sees its list change under it. Membership of Framework's late and
// physics-step sets follows the components' needs and changes only in the per-frame update, never
// inside a Framework pass. Hiding detaches and drops every component.
class GameEntityLogic : public FrameworkEntityLogic {
public:
    using InnerEventHandler = framework::EventHandler<GameEventArgs>;

    GameEntityLogic();
    ~GameEntityLogic() override;

    // Makes a T and attaches it; see the overload below. The entity owns it from here on.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<EntityComponentBase, T>, "entity components derive from EntityComponentBase");
        return static_cast<T*>(AddComponent(EntityComponentPtr(new T(std::forward<Args>(args)...))));
    }
    // Takes `component` over and attaches it. Ignored (and the component freed) unless the entity
    // is shown. An ID already attached raises GameLogicException; a typed component on an entity of
    // the wrong type raises the owner-type error after it entered the list and the map. In both
    // cases the component never becomes available. Answers nullptr too when the component's own
    // attach stripped the entity (and so freed the component).
    EntityComponentBase* AddComponent(EntityComponentPtr component);
    // Detaches the component with that ID; it stays in the run list until the next pass. Ignored
    // for an ID that is not attached and on a hidden entity.
    void RemoveComponent(int componentID);
    void RemoveComponent(EntityComponentBase* component);
    bool ContainComponent(int componentID) const { return GetComponent(componentID) != nullptr; }
    // The attached, available component with that ID, else nullptr.
    EntityComponentBase* GetComponent(int componentID) const;
    // The component with that ID while it is the one of that attach (AttachSerial), available or
    // not yet removed; else nullptr. Safe for a caller whose component the entity may have freed.
    EntityComponentBase* FindAttached(int componentID, std::uint64_t attachSerial) const;
    template <class T>
    T* GetComponent(int componentID) const {
        return dynamic_cast<T*>(GetComponent(componentID));
    }
    static int ComponentCompare(const EntityComponentBase& x, const EntityComponentBase& y) {
        return static_cast<int>(y.Priority()) - static_cast<int>(x.Priority());
    }
    // Detaches every available component whose ID is not in the set.
    void RemoveAllComponentsExcept(const std::unordered_set<int>& exceptComponentIds);
    // Detaches and drops every component at once, empties the inner event queue and leaves
    // Framework's sets.
    void RemoveAllComponents();

    // The inner-event channel: delivered at once to this entity's subscribers.
    void FireComponentInnerEvent(void* sender, GameEventArgs* e);
    void SubscribeEntityInnerEvent(int eventId, const InnerEventHandler& handler);
    void UnSubscribeEntityInnerEvent(int eventId, const InnerEventHandler& handler);

    // The entity's unmanaged arrays (the pool is created on first use), freed at the latest when
    // the entity is hidden at shutdown.
    template <class T>
    engine::NativeArray<T>* GetNativeArray(int count) {
        return ArrayPool().template Get<T>(count);
    }
    template <class T>
    void ReleaseNativeArray(engine::NativeArray<T>* array) {
        ArrayPool().template Release<T>(array);
    }
    void ReleaseAllNativeArray() { ArrayPool().ReleaseAll(); }

    // Called by Framework's passes while the entity is in its sets.
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnInit(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // State, for owners and tests.
    bool ComponentContentInit() const { return containersCreated; }
    bool LateUpdateEnabled() const { return lateUpdateEnabled; }
    bool FixedUpdateEnabled() const { return fixedUpdateEnabled; }
    // Run-list nodes, detached-but-not-yet-unlinked ones included.
    int LinkedComponentCount() const { return static_cast<int>(runningComponentLinkList.size()); }
    int InnerEventCount() const { return componentEventPool.EventCount(); }

protected:
    void OnDestroy() override;

private:
    enum class PassKind { Update, Late, Fixed };

    // Walks the run list, calling the operation on available components (late and fixed passes only
    // on those that need them) and unlinking the others. True when something was unlinked.
    bool RunPass(PassKind kind, float elapseSeconds, float realElapseSeconds);
    // Pooled, like the components: a vehicle change takes all of them off one car and onto another.
    using ComponentList = std::list<EntityComponentBase*, engine::PoolAllocator<EntityComponentBase*>>;

    void Unlink(ComponentList::iterator node);
    // Frees a component the entity no longer refers to (neither linked nor in the map).
    void ReleaseComponent(EntityComponentBase* component);
    static std::uint64_t& NextAttachSerial();
    void RefreshFrameworkMembership();
    void LeaveFrameworkSets();
    void FreeDropped();
    EntityNativeArrayPool& ArrayPool();

    // Every component the entity holds, whatever its state; the list and the map below only point
    // into it, and a component is freed by leaving it.
    engine::PooledVector<EntityComponentPtr> ownedComponents;
    ComponentList runningComponentLinkList;
    std::unordered_map<int, EntityComponentBase*, std::hash<int>, std::equal_to<>,
                       engine::PoolAllocator<std::pair<const int, EntityComponentBase*>>>
        componentDic;
    bool containersCreated = false;
    bool componentListChanged = false;
    bool lateUpdateEnabled = false;
    bool fixedUpdateEnabled = false;
    framework::EventPool<GameEventArgs> componentEventPool;
    std::unique_ptr<EntityNativeArrayPool> nativeArrayPool;
    int passDepth = 0;
    std::uint64_t clearEpoch = 0;                        // bumped by RemoveAllComponents: a pass walking stops
    engine::PooledVector<EntityComponentBase*> dropped;  // let go during a pass, freed after it
};

}  // namespace game
