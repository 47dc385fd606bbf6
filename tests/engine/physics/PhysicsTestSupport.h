/*
 * Shared fixture and helper behaviours for the physics tests. PhysicsTest clears the global state
 * around each test, ContactLog turns callbacks into entries a test can count and inspect, and
 * FixedAction lets a test run code before each world step. ContactLog links both of its lists:
 * each entry notes how many velocities had been recorded when it arrived.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/math/MathTestUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Behaviour.h"
#include "support/PhysicsWorld.h"

namespace engine {

// Every physics test starts from an empty world and default settings.
class PhysicsTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps leftovers of other tests out and leaves nothing behind for the
    // next one.
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

// Records every contact callback its object receives, and the body's velocity seen in each
// FixedUpdate (that is, before each world step).
class ContactLog final : public Behaviour {
public:
    // Entries are filled by position from braced lists, so changing the order of the fields means
    // changing Trigger and Contact too.
    struct Entry {
        std::string kind;   // "TriggerEnter", "CollisionExit", ...
        std::string other;  // the other collider's object name
        Vector3 relativeVelocity;
        int contactCount = 0;
        Vector3 firstNormal;
        std::size_t fixedUpdates = 0;  // FixedUpdates seen before this callback
    };

    // Grows during simulation, which can move the entries, so fetch pointers from First again
    // after another Simulate.
    std::vector<Entry> entries;
    std::vector<Vector3> velocities;
    std::function<void(const std::string& kind, Collider& other)> onContact;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }
    const Entry* First(const std::string& kind) const {
        for (const Entry& e : entries) {
            if (e.kind == kind) {
                return &e;
            }
        }
        return nullptr;
    }

protected:
    void FixedUpdate() override {
        // An object without a Rigidbody records no velocities, so fixedUpdates stays 0 in its
        // entries.
        if (auto* body = GetComponent<Rigidbody>()) {
            velocities.push_back(body->velocity());
        }
    }
    void OnTriggerEnter(Collider& other) override { Trigger("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Trigger("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Trigger("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Contact("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Contact("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Contact("CollisionExit", c); }

private:
    void Trigger(const std::string& kind, Collider& other) {
        entries.push_back({kind, other.gameObject()->name(), Vector3(), 0, Vector3(), velocities.size()});
        // Called after the entry is stored, so the log stays complete whatever the hook does to
        // the other collider.
        if (onContact) {
            onContact(kind, other);
        }
    }
    void Contact(const std::string& kind, const Collision& c) {
        // A collision may carry no contact points, so the first normal is read only when there is
        // one and is zero otherwise.
        entries.push_back({kind, c.collider()->gameObject()->name(), c.relativeVelocity(), c.contactCount(),
                           c.contactCount() > 0 ? c.GetContact(0).normal : Vector3(), velocities.size()});
        if (onContact) {
            onContact(kind, *c.collider());
        }
    }
};

// Calls `action` in every FixedUpdate, before the world step.
class FixedAction final : public Behaviour {
public:
    std::function<void()> action;

protected:
    void FixedUpdate() override {
        // Calling an empty std::function throws, so an unset action is skipped.
        if (action) {
            action();
        }
    }
};

}  // namespace engine
