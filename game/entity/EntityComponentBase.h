#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/memory/BlockPool.h"
#include "engine/scene/GameObject.h"
#include "framework/events/EventHandler.h"
#include "game/core/CommonUtility.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/ContactEventDispatchers.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/events/GameEventArgs.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class EntityComponentBase;
class GameEntityLogic;

// Frees a component nobody owns any more: back to the framework reference pool when it was taken
// from there, else deleted. The one way a component is ever freed.
struct EntityComponentRelease {
    void operator()(EntityComponentBase* component) const;
};
// The owner of a component: its entity once attached, the sequence executor while queued.
using EntityComponentPtr = std::unique_ptr<EntityComponentBase, EntityComponentRelease>;

// A small behaviour object (engine, wheel, detector...) attached to an entity at run time: a plain
// object, owned by its entity from AddComponent until the entity lets it go (an EntityComponentPtr). Updated in
// priority order every frame, and after the frame's updates or every physics step when it asks for them. Concrete
// components derive from EntityComponentOf<Self, Base> (below), which gives them their ID.
// A vehicle change takes every part off one car and puts new ones on the other: parts are pooled
// objects.
class EntityComponentBase : public IReferencePoolCreated, public engine::PooledObject {
public:
    EntityComponentBase() = default;
    EntityComponentBase(const EntityComponentBase&) = delete;
    EntityComponentBase& operator=(const EntityComponentBase&) = delete;
    virtual ~EntityComponentBase() = default;

    // Each component type returns its static UniqueId; an entity holds one component per ID.
    virtual int ID() const = 0;
    virtual EntityComponentPriority Priority() const { return EntityComponentPriority::Common; }
    virtual bool NeedLateUpdate() const { return false; }
    virtual bool NeedFixedUpdate() const { return false; }
    // Set on attach, cleared when the entity unlinks the component (a detached component keeps it
    // until the next pass).
    virtual GameEntityLogic* OwnerEntity() const { return ownerEntity; }
    virtual void SetOwnerEntity(GameEntityLogic* owner) { ownerEntity = owner; }
    // Overrides call the base first, then subscribe and set up.
    virtual void OnComponentAttach() { available = true; }
    // Overrides call the base first, then unsubscribe and tear down.
    virtual void OnComponentDetach() { available = false; }
    virtual void OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnEntityLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    // True from attach until detach; a component that is not available is never updated.
    bool Available() const { return available; }
    // Which attach this is (see attachSerial); 0 before the first.
    std::uint64_t AttachSerial() const { return attachSerial; }
    bool IsCreatedFromReferencePool() const { return isCreatedFromReferencePool; }
    void SetIsCreatedFromReferencePool(bool value) override { isCreatedFromReferencePool = value; }
    // The owner's cached transform; nullptr without an owner.
    engine::Transform* OwnerTransform() const;

    // Forwards to the owner; each does nothing without one.
    void RemoveSelf();
    // Makes a T and hands it to the owner (see GameEntityLogic::AddComponent); without an owner it
    // is freed at once and the answer is nullptr.
    template <class T, class Owner = GameEntityLogic, class... Args>
    T* AddEntityComponent(Args&&... args) {
        Owner* owner = OwnerEntity();
        return owner ? owner->template AddComponent<T>(std::forward<Args>(args)...) : nullptr;
    }
    void RemoveEntityComponent(EntityComponentBase* component);
    void RemoveEntityComponent(int componentID);
    bool IsEntityContainComponent(int componentID) const;
    // The owner's component with that ID when it is a K, else nullptr. (Owner stays a template
    // parameter so this header need not see GameEntityLogic.)
    template <class K, class Owner = GameEntityLogic>
    K* GetEntityComponent(int componentID) const {
        Owner* owner = OwnerEntity();
        return owner ? owner->template GetComponent<K>(componentID) : nullptr;
    }
    void SubscribeInnerEvent(int eventId, const framework::EventHandler<GameEventArgs>& handler);
    void UnSubscribeInnerEvent(int eventId, const framework::EventHandler<GameEventArgs>& handler);
    void FireInnerEvent(void* sender, GameEventArgs* e);
    template <class C, class U>
    void SubscribeInnerEvent(int eventId, C* target, void (C::*method)(void*, U&)) {
        SubscribeInnerEvent(eventId, framework::EventHandler<GameEventArgs>::Bind(target, method));
    }
    template <class C, class U>
    void UnSubscribeInnerEvent(int eventId, C* target, void (C::*method)(void*, U&)) {
        UnSubscribeInnerEvent(eventId, framework::EventHandler<GameEventArgs>::Bind(target, method));
    }

    // Contact callbacks of any rigid body. Register: a null body is ignored; otherwise the
    // dispatcher of that kind on the body's object (added when missing) appends the callback.
    // Unregister: ignored for a null body or an object without that dispatcher.
    void RegisterOnTriggerEnterEvent(engine::Rigidbody* body, const TriggerCallback& callback);
    void UnRegisterOnTriggerEnterEvent(engine::Rigidbody* body, const TriggerCallback& callback);
    void RegisterOnTriggerStayEvent(engine::Rigidbody* body, const TriggerCallback& callback);
    void UnRegisterOnTriggerStayEvent(engine::Rigidbody* body, const TriggerCallback& callback);
    void RegisterOnTriggerExitEvent(engine::Rigidbody* body, const TriggerCallback& callback);
    void UnRegisterOnTriggerExitEvent(engine::Rigidbody* body, const TriggerCallback& callback);
    void RegisterOnCollisionEnterEvent(engine::Rigidbody* body, const CollisionCallback& callback);
    void UnRegisterOnCollisionEnterEvent(engine::Rigidbody* body, const CollisionCallback& callback);
    void RegisterOnCollisionStayEvent(engine::Rigidbody* body, const CollisionCallback& callback);
    void UnRegisterOnCollisionStayEvent(engine::Rigidbody* body, const CollisionCallback& callback);
    void RegisterOnCollisionExitEvent(engine::Rigidbody* body, const CollisionCallback& callback);
    void UnRegisterOnCollisionExitEvent(engine::Rigidbody* body, const CollisionCallback& callback);

private:
    friend class GameEntityLogic;

    template <class Dispatcher, class Callback>
    static void Register(engine::Rigidbody* body, const Callback& callback) {
        if (!body) {
            return;
        }
        engine::GameObject* object = body->gameObject();
        auto* dispatcher = object->GetComponent<Dispatcher>();
        if (!dispatcher) {
            dispatcher = object->AddComponent<Dispatcher>();
        }
        dispatcher->RegisterListener(callback);
    }
    template <class Dispatcher, class Callback>
    static void UnRegister(engine::Rigidbody* body, const Callback& callback) {
        if (!body) {
            return;
        }
        if (auto* dispatcher = body->gameObject()->GetComponent<Dispatcher>()) {
            dispatcher->UnRegisterListener(callback);
        }
    }

    GameEntityLogic* ownerEntity = nullptr;
    bool available = false;
    bool isCreatedFromReferencePool = false;
    bool linked = false;  // in its entity's run list
    // Set by the entity on attach, never reused: tells a later component of the same ID at the
    // same address from this one.
    std::uint64_t attachSerial = 0;
};

// Gives a concrete component its UniqueId and ID() in one line:
//     class CarEngine final : public EntityComponentOf<CarEngine, SpecificEntityComponentBase<CarEntity>> {...};
template <class Self, class Base = EntityComponentBase>
class EntityComponentOf : public Base {
public:
    using Base::Base;

    // Taken from UniqueIdGenerator the first time the type is used.
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return UniqueId(); }
};

}  // namespace game
