/*
 * Checks how contact callbacks get from a rigidbody to entity components. Registering on a body
 * puts a dispatcher component on its object, and that dispatcher walks its entries and calls each
 * one with the body and the other collider. One test lets the simulation carry a ball through a
 * trigger box; the others call the walk directly or look only at when dispatchers appear and
 * vanish. Ball, gate and listener are shared through the fixture, and the listener is never
 * attached to an entity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityTestTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/entity/ContactEventDispatchers.h"
#include "support/GameFixture.h"
#include "support/PhysicsWorld.h"

namespace game::entitytest {
namespace {

// A component that listens to trigger contacts, as the tank's wall breaker does.
class TriggerListener final : public EntityComponentOf<TriggerListener> {
public:
    void OnEnter(engine::Rigidbody* body, engine::Collider& other) {
        heard.push_back(other.gameObject()->name());
        lastBody = body;
        // Runs while the dispatcher is still walking its entries, which is the case the
        // self-removal test needs.
        if (unregisterOnFirstCall) {
            UnRegisterOnTriggerEnterEvent(body, Callback());
        }
    }
    void OnOtherEnter(engine::Rigidbody*, engine::Collider&) { ++otherCalls; }
    // Builds a new callback on each call. Unregistering with it still works because callbacks
    // match by bound object and method, not by instance.
    TriggerCallback Callback() { return TriggerCallback::Bind(this, &TriggerListener::OnEnter); }

    std::vector<std::string> heard;
    engine::Rigidbody* lastBody = nullptr;
    bool unregisterOnFirstCall = false;
    int otherCalls = 0;
};

class ContactDispatcherTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        body = test::CreateSphere(engine::Vector3::zero(), 0.5f, 1.0f, 0, "Ball");
        // Gravity would pull the ball off the x axis, on which the gate is centred.
        body->SetUseGravity(false);
        gate = test::CreateStaticBox(engine::Vector3(3, 0, 0), engine::Vector3(2, 2, 2), true, 0, "Gate");
    }

    // Looked up afresh each time, because the first registration creates the dispatcher and a
    // disable may destroy it. The result is null when there is none.
    OnTriggerEnterEventDispatcher* Dispatcher() const {
        return body->gameObject()->GetComponent<OnTriggerEnterEventDispatcher>();
    }

    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* gate = nullptr;
    TriggerListener listener;
};

TEST_F(ContactDispatcherTest, PhysicsTriggerReachesTheRegisteredComponent) {
    listener.RegisterOnTriggerEnterEvent(body, listener.Callback());
    ASSERT_NE(Dispatcher(), nullptr);
    EXPECT_EQ(Dispatcher()->CachedRigidbody(), body);
    // One second at 5 units per second takes the ball from x 0 to about x 5, past the gate's
    // centre at x 3.
    body->SetVelocity(engine::Vector3(5, 0, 0));
    test::Simulate(1.0f);  // through the gate once
    EXPECT_EQ(listener.heard, std::vector<std::string>{"Gate"});
    EXPECT_EQ(listener.lastBody, body);
}

TEST_F(ContactDispatcherTest, NullBodiesAndObjectsWithoutADispatcherAreIgnored) {
    listener.RegisterOnTriggerEnterEvent(nullptr, listener.Callback());
    listener.UnRegisterOnTriggerEnterEvent(nullptr, listener.Callback());
    // Unregistering must not create a dispatcher as a side effect; only a registration on a real
    // body does.
    listener.UnRegisterOnCollisionEnterEvent(body, CollisionCallback());
    EXPECT_EQ(Dispatcher(), nullptr);
    EXPECT_EQ(body->gameObject()->GetComponent<OnCollisionEnterEventDispatcher>(), nullptr);
}

// Removal during a walk empties the entry but leaves its slot, so the walk's position stays valid.
// ListenerCount leaves emptied slots out, while EntryCount includes them until a later walk drops
// them.
TEST_F(ContactDispatcherTest, ACallbackUnregisteringItselfIsNotCalledAgainAndItsEntryIsDropped) {
    listener.unregisterOnFirstCall = true;
    listener.RegisterOnTriggerEnterEvent(body, listener.Callback());
    listener.RegisterOnTriggerEnterEvent(body, TriggerCallback::Bind(&listener, &TriggerListener::OnOtherEnter));
    Dispatcher()->InvokeListeners(*gate);
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.otherCalls, 1);  // the walk goes on past the emptied entry
    EXPECT_EQ(Dispatcher()->ListenerCount(), 1);
    Dispatcher()->InvokeListeners(*gate);
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.otherCalls, 2);
    EXPECT_EQ(Dispatcher()->EntryCount(), 1);  // the tombstone went in the next walk
}

// Entries are not merged: two registrations give 2 calls in the first walk, and after one removal
// the second walk adds 1, making 3.
TEST_F(ContactDispatcherTest, TheSameCallbackTwiceRunsTwiceAndOneUnregisterRemovesOne) {
    listener.RegisterOnTriggerEnterEvent(body, listener.Callback());
    listener.RegisterOnTriggerEnterEvent(body, listener.Callback());
    Dispatcher()->InvokeListeners(*gate);
    EXPECT_EQ(listener.heard.size(), 2u);
    listener.UnRegisterOnTriggerEnterEvent(body, TriggerCallback::Bind(&listener, &TriggerListener::OnEnter));
    Dispatcher()->InvokeListeners(*gate);
    EXPECT_EQ(listener.heard.size(), 3u);
}

// The trigger dispatcher has lost its last listener when the object is switched off, while the
// collision-stay dispatcher still has one, so a single disable shows both outcomes.
TEST_F(ContactDispatcherTest, DisablingADispatcherWithoutListenersDestroysIt) {
    listener.RegisterOnTriggerEnterEvent(body, listener.Callback());
    listener.RegisterOnCollisionStayEvent(
        body, CollisionCallback::Lambda(&listener, [](engine::Rigidbody*, const engine::Collision&) {}));
    listener.UnRegisterOnTriggerEnterEvent(body, listener.Callback());

    body->gameObject()->SetActive(false);
    Step();  // destroyed at the end of the frame
    body->gameObject()->SetActive(true);
    EXPECT_EQ(Dispatcher(), nullptr);
    auto* stay = body->gameObject()->GetComponent<OnCollisionStayEventDispatcher>();
    ASSERT_NE(stay, nullptr);  // a live listener keeps it
    EXPECT_EQ(stay->ListenerCount(), 1);

    listener.RegisterOnTriggerEnterEvent(body, listener.Callback());  // a new one when needed again
    EXPECT_NE(Dispatcher(), nullptr);
}

}  // namespace
}  // namespace game::entitytest
