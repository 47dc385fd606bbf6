#pragma once

#include <iterator>
#include <list>
#include <optional>

#include "engine/memory/BlockPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/entity/ContactCallback.h"

namespace game {

// Base of the behaviours that let entity components (plain objects) hear the contact callbacks of a
// rigid body: one dispatcher per contact kind sits on the body's object while someone listens.
// Pooled: a vehicle change makes one on the new car's body and drops the old car's.
class EntityComponentNorvaCallbackEventDispatcherBase : public engine::Behaviour, public engine::PooledObject {};

// Listeners of one contact kind. Unregistering empties the listener's entry (a tombstone) instead of
// unlinking it, so a dispatch walking the list is never disturbed; the walk drops tombstones it
// meets, and disabling the dispatcher drops the rest and destroys the dispatcher once nobody
// listens any more.
template <class Contact>
class ContactEventDispatcherBase : public EntityComponentNorvaCallbackEventDispatcherBase {
public:
    using Callback = ContactCallback<Contact>;

    // The rigid body on the same object, cached when the dispatcher is created.
    engine::Rigidbody* CachedRigidbody() const { return rigidbody; }

    // Appends the callback; the same callback may be registered more than once. Empty ones are
    // ignored.
    void RegisterListener(const Callback& callback) {
        CacheRigidbody();
        if (callback) {
            listeners.emplace_back(callback);
        }
    }

    // Empties the first entry equal to the callback; nothing when there is none.
    void UnRegisterListener(const Callback& callback) {
        for (auto& entry : listeners) {
            if (entry && *entry == callback) {
                entry.reset();
                return;
            }
        }
    }

    // Calls every live listener in registration order with (rigid body, contact). Listeners may
    // register and unregister themselves or others meanwhile.
    void InvokeListeners(Contact contact) {
        for (auto it = listeners.begin(); it != listeners.end();) {
            auto next = std::next(it);
            if (!*it) {
                listeners.erase(it);
            } else {
                const Callback callback = **it;  // a copy: the entry may be emptied by the call
                callback(rigidbody, contact);
            }
            it = next;
        }
    }

    // Live listeners (tombstones not counted).
    int ListenerCount() const {
        int count = 0;
        for (const auto& entry : listeners) {
            count += entry ? 1 : 0;
        }
        return count;
    }
    int EntryCount() const { return static_cast<int>(listeners.size()); }

protected:
    void Awake() override { CacheRigidbody(); }

    void OnDisable() override {
        listeners.remove_if([](const std::optional<Callback>& entry) { return !entry; });
        if (listeners.empty() && !isDestroyed() && !gameObject()->isDestroyed()) {
            engine::Destroy(this);
        }
    }

private:
    void CacheRigidbody() {
        if (!rigidbody) {
            rigidbody = GetComponent<engine::Rigidbody>();
        }
    }

    engine::Rigidbody* rigidbody = nullptr;
    std::list<std::optional<Callback>, engine::PoolAllocator<std::optional<Callback>>> listeners;
};

// Collision kinds: the callbacks get the collision record, valid only during the call.
class OnCollisionEventDispatcherBase : public ContactEventDispatcherBase<const engine::Collision&> {};

class OnCollisionEnterEventDispatcher final : public OnCollisionEventDispatcherBase {
protected:
    void OnCollisionEnter(const engine::Collision& collision) override { InvokeListeners(collision); }
};

class OnCollisionStayEventDispatcher final : public OnCollisionEventDispatcherBase {
protected:
    void OnCollisionStay(const engine::Collision& collision) override { InvokeListeners(collision); }
};

class OnCollisionExitEventDispatcher final : public OnCollisionEventDispatcherBase {
protected:
    void OnCollisionExit(const engine::Collision& collision) override { InvokeListeners(collision); }
};

// Trigger kinds: the callbacks get the other collider.
class OnTriggerEventDispatcherBase : public ContactEventDispatcherBase<engine::Collider&> {};

class OnTriggerEnterEventDispatcher final : public OnTriggerEventDispatcherBase {
protected:
    void OnTriggerEnter(engine::Collider& other) override { InvokeListeners(other); }
};

class OnTriggerStayEventDispatcher final : public OnTriggerEventDispatcherBase {
protected:
    void OnTriggerStay(engine::Collider& other) override { InvokeListeners(other); }
};

class OnTriggerExitEventDispatcher final : public OnTriggerEventDispatcherBase {
protected:
    void OnTriggerExit(engine::Collider& other) override { InvokeListeners(other); }
};

using TriggerCallback = ContactCallback<engine::Collider&>;
using CollisionCallback = ContactCallback<const engine::Collision&>;

}  // namespace game
