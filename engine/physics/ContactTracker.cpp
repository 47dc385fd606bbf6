/*
 * Reads Bullet's contact manifolds after a step and tells the behaviours on both sides which
 * collider pairs began, kept or stopped touching. Update gathers touching points into sorted
 * records, folds them into pairs, compares those with the previous step's pairs to make events,
 * then delivers the events in id order. RemoveCollider may be called from inside a callback, so it
 * shares the event list, the pair list and the delivery position with Update, and each event
 * carries a flag that can cancel it midway.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <tuple>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {
namespace {

// A template because the pair type is private to the tracker and cannot be named here. Gather
// sorts by the same two ids in the same order, which the merge in Diff relies on.
template <class P>
bool KeyLess(const P& x, const P& y) {
    return std::tie(x.idA, x.idB) < std::tie(y.idA, y.idB);
}

// For a collider that is part of a body, the behaviours on the body's object are called, not those
// on the collider's own child object.
GameObject* RecipientOf(const Collider* collider) {
    const Rigidbody* body = collider->attachedRigidbody();
    return body ? body->gameObject() : collider->gameObject();
}

// Calls `call` on every active and enabled behaviour of `object` while `alive()` holds. Index walk:
// callbacks may add components.
template <class Alive, class Call>
void ForEachBehaviour(GameObject* object, Alive&& alive, Call&& call) {
    if (!object) {
        return;
    }
    const auto& components = object->components();
    // The size is read again each round, and `alive` is asked before each behaviour, so a callback
    // that removes a collider of the pair stops the rest from hearing this event.
    for (std::size_t i = 0; i < components.size() && alive(); ++i) {
        Component* component = components[i].get();
        if (!component->isBehaviour()) {
            continue;
        }
        auto* behaviour = static_cast<Behaviour*>(component);
        // Checked just before the call, since an earlier callback in this walk may have disabled
        // or destroyed this one.
        if (behaviour->isActiveAndEnabled() && !behaviour->isDestroyed()) {
            SceneRuntime::GuardCall([&] { call(*behaviour); });
        }
    }
}

// The object whose behaviours hear the contacts of a world object: its body's, or its collider's.
GameObject* RecipientOfObject(const btCollisionObject* object) {
    if (const Rigidbody* body = bullet::BodyOfObject(object)) {
        return body->gameObject();
    }
    const Collider* collider = bullet::ColliderOfObject(object);
    return collider ? collider->gameObject() : nullptr;
}

// Disabled behaviours count too: their pair is tracked, so one enabled during a touch hears a stay
// next, not an enter.
bool HasBehaviour(const GameObject* object) {
    if (!object) {
        return false;
    }
    for (const auto& component : object->components()) {
        if (component->isBehaviour()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Uses the velocity stored before the step, because the solver has already changed the current one
// by the time callbacks run.
Vector3 ContactTracker::VelocityOf(const Collider* collider) {
    const Rigidbody* body = collider->attachedRigidbody();
    return body ? body->preStepVelocity_ : Vector3::zero();
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher, const LayerCollisionMatrix& layers) {
    Gather(dispatcher, layers);
    BuildPairs();
    Diff();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        delivering_ = i + 1;
        const std::size_t index = i;
        // Looks the event up by index on every call, so it sees the flag RemoveCollider clears
        // during a callback.
        auto alive = [this, index] { return events_[index].alive; };
        Deliver(events_[i].phase, events_[i].pair, true, alive);
        Deliver(events_[i].phase, events_[i].pair, false, alive);
    }
    // Zero tells RemoveCollider that no events are pending, leaving it only the pair list to walk.
    delivering_ = 0;
    events_.clear();
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher, const LayerCollisionMatrix& layers) {
    records_.clear();
    int sequence = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        // Nobody to tell (resting debris, mostly): not tracked at all. A behaviour added to either
        // side while they touch hears an enter on the next step.
        if (!HasBehaviour(RecipientOfObject(manifold->getBody0())) &&
            !HasBehaviour(RecipientOfObject(manifold->getBody1()))) {
            continue;
        }
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet keeps points that are still slightly apart: one at 0.004 m counts as
            // touching, one at 0.02 m does not.
            if (point.getDistance() > kTouchDistance) {
                continue;
            }
            Collider* a = bullet::ColliderOfPart(manifold->getBody0(), point.m_index0);
            Collider* b = bullet::ColliderOfPart(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b || layers.Ignores(a->layer(), b->layer())) {
                continue;
            }
            // Manifold normals point from body 1 towards body 0: from the other side towards a.
            ContactPoint contact;
            contact.point = bullet::FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
            contact.normal = bullet::FromBt(point.m_normalWorldOnB);
            contact.separation = static_cast<float>(point.getDistance());
            contact.impulse = bullet::FromBt(point.m_normalWorldOnB * point.getAppliedImpulse());
            // The lower id always becomes `a`, whichever way round Bullet holds the bodies. With
            // ids 9 and 4 the sides swap and a normal of (0, 1, 0) becomes (0, -1, 0); the
            // midpoint and separation are the same from both sides.
            if (a->GetInstanceID() > b->GetInstanceID()) {
                std::swap(a, b);
                contact.normal = -contact.normal;
                contact.impulse = -contact.impulse;
            }
            contact.thisCollider = a;
            contact.otherCollider = b;
            records_.push_back(Record{a->GetInstanceID(), b->GetInstanceID(), sequence++, a, b,
                                      a->isTrigger() || b->isTrigger(), contact});
        }
    }
    // std::sort does not keep equal elements in order, so the sequence number holds a pair's
    // points in the order they were gathered.
    std::sort(records_.begin(), records_.end(), [](const Record& x, const Record& y) {
        return std::tie(x.idA, x.idB, x.sequence) < std::tie(y.idA, y.idB, y.sequence);
    });
}

// Needs sorted records, as a pair is one run of equal ids. Records (2,5), (2,5), (2,9) give a pair
// with first contact 0 and count 2, then one with first contact 2 and count 1.
void ContactTracker::BuildPairs() {
    next_.clear();
    contacts_.clear();
    for (const Record& r : records_) {
        if (next_.empty() || next_.back().idA != r.idA || next_.back().idB != r.idB) {
            next_.push_back(Pair{r.a, r.b, r.idA, r.idB, r.trigger, static_cast<int>(contacts_.size()), 0});
        }
        contacts_.push_back(r.contact);
        ++next_.back().contactCount;
    }
}

// Merges two lists sorted by ids. Old pairs (1,2), (3,4) and new pairs (3,4), (5,6) give exit
// (1,2), stay (3,4), enter (5,6).
void ContactTracker::Diff() {
    events_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pairs_.size() || j < next_.size()) {
        if (j == next_.size() || (i < pairs_.size() && KeyLess(pairs_[i], next_[j]))) {
            events_.push_back(Event{Phase::Exit, pairs_[i++], true});
        } else if (i == pairs_.size() || KeyLess(next_[j], pairs_[i])) {
            events_.push_back(Event{Phase::Enter, next_[j++], true});
        } else {
            // Takes the new entry, since the old one's contact range refers to the previous step's
            // points.
            events_.push_back(Event{Phase::Stay, next_[j++], true});
            ++i;
        }
    }
    // Done before any callback, so a collider removed during delivery is looked up among the pairs
    // touching now.
    pairs_.swap(next_);
}

template <class Alive>
void ContactTracker::Deliver(Phase phase, const Pair& pair, bool toA, Alive&& alive) {
    if (!alive()) {
        return;
    }
    Collider* self = toA ? pair.a : pair.b;
    Collider* other = toA ? pair.b : pair.a;
    GameObject* recipient = RecipientOf(self);
    if (pair.trigger) {
        ForEachBehaviour(recipient, alive, [&](Behaviour& behaviour) {
            switch (phase) {
                case Phase::Enter:
                    BehaviourCalls::TriggerEnter(behaviour, *other);
                    break;
                case Phase::Stay:
                    BehaviourCalls::TriggerStay(behaviour, *other);
                    break;
                case Phase::Exit:
                    BehaviourCalls::TriggerExit(behaviour, *other);
                    break;
            }
        });
        return;
    }
    std::span<const ContactPoint> contacts;
    // An exit's pair comes from an earlier step or is ending, so its range is not used and the
    // callback sees no contacts.
    if (phase != Phase::Exit) {
        contacts = std::span<const ContactPoint>(contacts_.data() + pair.firstContact,
                                                 static_cast<std::size_t>(pair.contactCount));
    }
    // Contacts are stored from a's side, so they are flipped when b is the receiver.
    const Collision collision(other, VelocityOf(other) - VelocityOf(self), contacts, !toA);
    ForEachBehaviour(recipient, alive, [&](Behaviour& behaviour) {
        switch (phase) {
            case Phase::Enter:
                BehaviourCalls::CollisionEnter(behaviour, collision);
                break;
            case Phase::Stay:
                BehaviourCalls::CollisionStay(behaviour, collision);
                break;
            case Phase::Exit:
                BehaviourCalls::CollisionExit(behaviour, collision);
                break;
        }
    });
}

void ContactTracker::RemoveCollider(Collider* collider) {
    const bool notifySelf = !collider->isDestroyed() && !collider->gameObject()->isDestroyed();
    auto involves = [collider](const Pair& p) { return p.a == collider || p.b == collider; };
    // Events still to come in this delivery: exits go out now, enters and stays are dropped (the pair
    // walk below sends their exit).
    for (std::size_t i = delivering_; i < events_.size() && delivering_ > 0; ++i) {
        Event& event = events_[i];
        if (event.alive && involves(event.pair)) {
            // Cleared before the exit goes out, so a nested removal from that callback does not
            // send it again.
            event.alive = false;
            if (event.phase == Phase::Exit) {
                DeliverRemovalExit(event.pair, collider, notifySelf);
            }
        }
    }
    if (delivering_ > 0 && delivering_ <= events_.size() && involves(events_[delivering_ - 1].pair)) {
        // Stops the event in progress from reaching further behaviours; for an enter or stay, the
        // walk below then sends the exit.
        events_[delivering_ - 1].alive = false;
    }
    // One pair at a time: the exit callbacks may remove further colliders.
    for (;;) {
        auto it = std::find_if(pairs_.begin(), pairs_.end(), involves);
        if (it == pairs_.end()) {
            break;
        }
        // Copied and erased before the callbacks, which may change the list; a nested call then
        // cannot find this pair and end it twice.
        const Pair pair = *it;
        pairs_.erase(it);
        DeliverRemovalExit(pair, collider, notifySelf);
    }
}

void ContactTracker::DeliverRemovalExit(const Pair& pair, const Collider* leaving, bool notifyLeaving) {
    auto always = [] { return true; };
    if (pair.a != leaving || notifyLeaving) {
        Deliver(Phase::Exit, pair, true, always);
    }
    if (pair.b != leaving || notifyLeaving) {
        Deliver(Phase::Exit, pair, false, always);
    }
}

// Room for a busy level up front, so the buffers do not grow during a race.
ContactTracker::ContactTracker() {
    records_.reserve(512);
    contacts_.reserve(512);
    pairs_.reserve(256);
    next_.reserve(256);
    events_.reserve(256);
}

// Drops everything without sending exits; the vectors keep their capacity.
void ContactTracker::Clear() {
    records_.clear();
    contacts_.clear();
    pairs_.clear();
    next_.clear();
    events_.clear();
    delivering_ = 0;
}

}  // namespace engine
