/*
 * Implements what an entity component can ask of its surroundings. Calls about other components
 * and inner events are forwarded to the owning entity, which is looked up on each call, so they
 * are harmless before attach or after the owner is cleared. Contact registration does not involve
 * the owner: it works on the dispatchers sitting on the given rigid body's object. Freeing a
 * component is decided here too, by where it was allocated.
 */
#include "game/entity/EntityComponentBase.h"

#include "framework/pool/ReferencePool.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

// The flag alone is not enough to pool a component: it must also implement IReference, as the pool
// takes that type. A flagged component that does not is deleted like an ordinary one.
void EntityComponentRelease::operator()(EntityComponentBase* component) const {
    if (component->IsCreatedFromReferencePool()) {
        if (auto* reference = dynamic_cast<framework::IReference*>(component)) {
            framework::ReferencePool::Release(reference);
            return;
        }
    }
    delete component;
}

engine::Transform* EntityComponentBase::OwnerTransform() const {
    GameEntityLogic* owner = OwnerEntity();
    return owner ? owner->CachedTransform() : nullptr;
}

// A detached component can keep its owner pointer until the entity unlinks it, so the owner check
// alone would let a second removal through; available is already false by then.
void EntityComponentBase::RemoveSelf() {
    if (available && OwnerEntity()) {
        OwnerEntity()->RemoveComponent(this);
    }
}

void EntityComponentBase::RemoveEntityComponent(EntityComponentBase* component) {
    if (GameEntityLogic* owner = OwnerEntity()) {
        owner->RemoveComponent(component);
    }
}

void EntityComponentBase::RemoveEntityComponent(int componentID) {
    if (GameEntityLogic* owner = OwnerEntity()) {
        owner->RemoveComponent(componentID);
    }
}

// Without an owner the answer is false, the same as for an ID the entity does not hold.
bool EntityComponentBase::IsEntityContainComponent(int componentID) const {
    GameEntityLogic* owner = OwnerEntity();
    return owner && owner->ContainComponent(componentID);
}

void EntityComponentBase::SubscribeInnerEvent(int eventId, const framework::EventHandler<GameEventArgs>& handler) {
    if (GameEntityLogic* owner = OwnerEntity()) {
        owner->SubscribeEntityInnerEvent(eventId, handler);
    }
}

void EntityComponentBase::UnSubscribeInnerEvent(int eventId, const framework::EventHandler<GameEventArgs>& handler) {
    if (GameEntityLogic* owner = OwnerEntity()) {
        owner->UnSubscribeEntityInnerEvent(eventId, handler);
    }
}

// The caller gives up the arguments in both branches, so it must not touch or release e after this
// call.
void EntityComponentBase::FireInnerEvent(void* sender, GameEventArgs* e) {
    if (GameEntityLogic* owner = OwnerEntity()) {
        owner->FireComponentInnerEvent(sender, e);
    } else if (e) {
        framework::ReferencePool::Release(e);  // the arguments belong to the channel once fired
    }
}

// The callback stays on the body's dispatcher until it is unregistered. The base OnComponentDetach
// only clears available, so a component that registers here should unregister in its own detach.
void EntityComponentBase::RegisterOnTriggerEnterEvent(engine::Rigidbody* body, const TriggerCallback& callback) {
    Register<OnTriggerEnterEventDispatcher>(body, callback);
}
// Removes one registration per call: a callback registered twice is still called once after a
// single unregister.
void EntityComponentBase::UnRegisterOnTriggerEnterEvent(engine::Rigidbody* body, const TriggerCallback& callback) {
    UnRegister<OnTriggerEnterEventDispatcher>(body, callback);
}
void EntityComponentBase::RegisterOnTriggerStayEvent(engine::Rigidbody* body, const TriggerCallback& callback) {
    Register<OnTriggerStayEventDispatcher>(body, callback);
}
void EntityComponentBase::UnRegisterOnTriggerStayEvent(engine::Rigidbody* body, const TriggerCallback& callback) {
    UnRegister<OnTriggerStayEventDispatcher>(body, callback);
}
void EntityComponentBase::RegisterOnTriggerExitEvent(engine::Rigidbody* body, const TriggerCallback& callback) {
    Register<OnTriggerExitEventDispatcher>(body, callback);
}
void EntityComponentBase::UnRegisterOnTriggerExitEvent(engine::Rigidbody* body, const TriggerCallback& callback) {
    UnRegister<OnTriggerExitEventDispatcher>(body, callback);
}
// Enter, stay and exit use separate dispatcher types, so a callback registered for one kind must
// be unregistered through the matching method.
void EntityComponentBase::RegisterOnCollisionEnterEvent(engine::Rigidbody* body, const CollisionCallback& callback) {
    Register<OnCollisionEnterEventDispatcher>(body, callback);
}
void EntityComponentBase::UnRegisterOnCollisionEnterEvent(engine::Rigidbody* body, const CollisionCallback& callback) {
    UnRegister<OnCollisionEnterEventDispatcher>(body, callback);
}
void EntityComponentBase::RegisterOnCollisionStayEvent(engine::Rigidbody* body, const CollisionCallback& callback) {
    Register<OnCollisionStayEventDispatcher>(body, callback);
}
void EntityComponentBase::UnRegisterOnCollisionStayEvent(engine::Rigidbody* body, const CollisionCallback& callback) {
    UnRegister<OnCollisionStayEventDispatcher>(body, callback);
}
void EntityComponentBase::RegisterOnCollisionExitEvent(engine::Rigidbody* body, const CollisionCallback& callback) {
    Register<OnCollisionExitEventDispatcher>(body, callback);
}
void EntityComponentBase::UnRegisterOnCollisionExitEvent(engine::Rigidbody* body, const CollisionCallback& callback) {
    UnRegister<OnCollisionExitEventDispatcher>(body, callback);
}

}  // namespace game
