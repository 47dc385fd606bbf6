/*
 * Runs small physics scenes and checks which contact callbacks reach each side, how often and in
 * what order. A typical test creates colliders and bodies, attaches a ContactLog to the objects of
 * interest, calls Simulate and then reads the log. A log must be attached before the events it
 * should record. Counts add up over several Simulate calls, so later checks include earlier
 * passes. The world and the layer settings are global, and the fixture resets them around every
 * test.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

using test::CreateBox;
using test::CreateFloor;
using test::CreateSphere;
using test::CreateStaticBox;
using test::Simulate;

class ContactTest : public PhysicsTest {};

ContactLog* LogOn(Component* c) {
    return c->gameObject()->AddComponent<ContactLog>();
}

// A gravity-free body sliding along +X at `speed`.
Rigidbody* Slider(const Vector3& position, float speed, const std::string& name = "Slider") {
    // Position, full edge lengths, mass, layer and name, in that order. Without gravity the body
    // keeps its height, so its place can be worked out from speed and time.
    Rigidbody* body = CreateBox(position, Vector3(0.5f, 0.5f, 0.5f), 1.0f, 0, name);
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(speed, 0, 0));
    return body;
}

TEST_F(ContactTest, TriggerEnterFiresOncePerEntryAndExitOncePerLeave) {
    BoxCollider* trigger = CreateStaticBox(Vector3::zero(), Vector3(2, 2, 2), true, 0, "Gate");
    Rigidbody* body = Slider(Vector3(-3, 0, 0), 5.0f);
    ContactLog* bodyLog = LogOn(body);
    ContactLog* gateLog = LogOn(trigger);

    // The gate reaches 1 from the centre and the body 0.25, so they overlap from x = -1.25 to
    // 1.25. At speed 5 that takes half a second, long enough for more than five stays.
    Simulate(1.6f);  // passes through the gate once (x from -3 to 5)
    for (ContactLog* log : {bodyLog, gateLog}) {
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        EXPECT_GT(log->Count("TriggerStay"), 5);
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
    }
    EXPECT_EQ(bodyLog->First("TriggerEnter")->other, "Gate");
    EXPECT_EQ(gateLog->First("TriggerEnter")->other, "Slider");

    body->SetVelocity(Vector3(-5, 0, 0));  // and back again
    Simulate(1.6f);
    EXPECT_EQ(bodyLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(bodyLog->Count("TriggerExit"), 2);
    EXPECT_EQ(bodyLog->entries.back().kind, "TriggerExit");
}

TEST_F(ContactTest, TriggersNeedABodyOnOneSideKinematicIncluded) {
    BoxCollider* trigger = CreateStaticBox(Vector3::zero(), Vector3(2, 2, 2), true, 0, "Trigger");
    // Overlaps the trigger as well, but neither of the two has a body, so the single enter below
    // must come from the kinematic box.
    CreateStaticBox(Vector3(0.5f, 0, 0), Vector3(1, 1, 1), false, 0, "StaticBox");
    Rigidbody* kinematic = CreateBox(Vector3(-0.5f, 0, 0), Vector3::one(), 1, 0, "Kinematic");
    kinematic->SetIsKinematic(true);
    ContactLog* log = LogOn(trigger);
    Simulate(0.1f);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->First("TriggerEnter")->other, "Kinematic");
}

TEST_F(ContactTest, CollisionEnterReportsTheRelativeVelocityOfTheHit) {
    BoxCollider* floor = CreateFloor();
    Rigidbody* ball = CreateSphere(Vector3(0, 3, 0), 0.5f, 2.0f, 0, "Ball");
    ContactLog* ballLog = LogOn(ball);
    ContactLog* floorLog = LogOn(floor);
    // The ball's underside starts 2.5 m above the floor and lands after about 0.7 s, which leaves
    // the rest of the time for stays.
    Simulate(1.5f);

    const ContactLog::Entry* enter = ballLog->First("CollisionEnter");
    // First returns null when nothing was recorded, so stop here before reading the entry.
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->other, "Floor");
    // The step that found the contact started from the velocity the ball had in the FixedUpdate
    // just before it; the floor stands still, so the relative velocity is that velocity's opposite.
    ASSERT_GT(enter->fixedUpdates, 0u);
    // fixedUpdates counts the velocities recorded before the callback, so the newest of them is at
    // that count minus one.
    const Vector3 impact = ballLog->velocities[enter->fixedUpdates - 1];
    EXPECT_LT(impact.y, -6.5f);  // about √(2 g h) after falling 2.5 m
    EXPECT_TRUE(mathtest::Near(enter->relativeVelocity, -impact, 1e-4f)) << enter->relativeVelocity;
    EXPECT_GE(enter->contactCount, 1);
    // The normal points towards the side that hears the callback: up for the ball, down for the
    // floor below.
    EXPECT_TRUE(mathtest::Near(enter->firstNormal, Vector3::up(), 1e-3f));

    // The static floor hears it on its own object, from its side.
    const ContactLog::Entry* floorEnter = floorLog->First("CollisionEnter");
    ASSERT_NE(floorEnter, nullptr);
    EXPECT_EQ(floorEnter->other, "Ball");
    EXPECT_TRUE(mathtest::Near(floorEnter->relativeVelocity, impact, 1e-4f));
    EXPECT_TRUE(mathtest::Near(floorEnter->firstNormal, Vector3::down(), 1e-3f));
    EXPECT_GT(ballLog->Count("CollisionStay"), 10);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
}

TEST_F(ContactTest, ABehaviourJoiningAContactNobodyHeardHearsItEnterThenStay) {
    CreateFloor();
    Rigidbody* ball = CreateSphere(Vector3(0, 0.6f, 0), 0.5f, 2.0f, 0, "Ball");
    Simulate(0.5f);  // resting, and nobody on either side listens
    // The contact is already under way, yet the new listener must get an enter first and not begin
    // with a stay.
    ContactLog* log = LogOn(ball);
    Simulate(0.5f);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_EQ(log->entries.front().kind, "CollisionEnter");
    EXPECT_GT(log->Count("CollisionStay"), 10);
    EXPECT_EQ(log->Count("CollisionExit"), 0);
}

TEST_F(ContactTest, LayerCollisionMatrixLetsIgnoredLayersPass) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as (8, 9) and is read as (9, 8), so the order of the layers must not
    // matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    // Layers run from 0 to 31, so 32 is the first invalid one.
    EXPECT_THROW(Physics::IgnoreLayerCollision(8, 32), std::out_of_range);

    CreateFloor(0.0f, 9);
    Rigidbody* ghost = CreateBox(Vector3(-2, 2, 0), Vector3::one(), 1, 8, "Ghost");
    Rigidbody* solid = CreateBox(Vector3(2, 2, 0), Vector3::one(), 1, 7, "Solid");
    ContactLog* ghostLog = LogOn(ghost);
    Simulate(1.5f);
    EXPECT_LT(ghost->position().y, -2.0f);
    // A box with edge 1 resting on a floor at height 0 has its centre at 0.5, while the ghost has
    // fallen through.
    EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(ghostLog->entries.empty());

    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(ContactTest, LeavingTheWorldWhileTouchingSendsExitToTheSurvivors) {
    // A body resting inside a trigger leaves the world in each way; the trigger's side always hears
    // one exit, the body's side only when it still exists and is active.
    enum class Leave { DisableCollider, DeactivateObject, DestroyCollider, DestroyObject, DestroyBody };
    struct Case {
        Leave how;
        int bodySideExits;
    };
    const Case cases[] = {
        {Leave::DisableCollider, 1}, {Leave::DeactivateObject, 0},  // its behaviours are inactive too
        {Leave::DestroyCollider, 0}, {Leave::DestroyObject, 0},
        {Leave::DestroyBody, 1},  // the collider stays as a static one, which ends the trigger pair
    };
    for (const Case& c : cases) {
        // Every row needs an empty world, or the zone and visitor of the row before would add
        // callbacks of their own.
        ResetGlobalState();
        BoxCollider* trigger = CreateStaticBox(Vector3::zero(), Vector3(3, 3, 3), true, 0, "Zone");
        Rigidbody* body = Slider(Vector3::zero(), 0.0f, "Visitor");
        ContactLog* zoneLog = LogOn(trigger);
        ContactLog* bodyLog = LogOn(body);
        Simulate(0.1f);
        ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
        Collider* collider = body->GetComponent<Collider>();
        // Comparing with the count from before isolates the exits caused by leaving.
        const int bodyExitsBefore = bodyLog->Count("TriggerExit");
        switch (c.how) {
            case Leave::DisableCollider:
                collider->SetEnabled(false);
                break;
            case Leave::DeactivateObject:
                body->gameObject()->SetActive(false);
                break;
            case Leave::DestroyCollider:
                Destroy(collider);
                break;
            case Leave::DestroyObject:
                Destroy(body->gameObject());
                break;
            // Destroys just the Rigidbody component; the object, its collider and its log live on,
            // so the body's side can still hear the exit.
            case Leave::DestroyBody:
                Destroy(body);
                break;
        }
        Simulate(0.1f);
        EXPECT_EQ(zoneLog->Count("TriggerExit"), 1) << static_cast<int>(c.how);
        // The log is a component of the destroyed object, so bodyLog must not be read in that
        // case.
        if (c.how != Leave::DestroyObject) {
            EXPECT_EQ(bodyLog->Count("TriggerExit") - bodyExitsBefore, c.bodySideExits) << static_cast<int>(c.how);
        }
        EXPECT_EQ(zoneLog->entries.back().kind, "TriggerExit") << static_cast<int>(c.how);
    }
}

TEST_F(ContactTest, CallbacksMayDisableTheOtherColliderDuringDispatch) {
    // As a tank breaking a wall: the trigger's enter switches the trigger off.
    BoxCollider* wall = CreateStaticBox(Vector3::zero(), Vector3(1, 4, 4), true, 11, "Wall");
    Rigidbody* tank = Slider(Vector3(-2, 0, 0), 4.0f, "Tank");
    ContactLog* tankLog = LogOn(tank);
    // ContactLog records the entry before it calls this, so the enter is counted even though the
    // wall is switched off inside it. The pointer is captured by value and the wall is disabled,
    // not destroyed, so it stays valid.
    tankLog->onContact = [wall](const std::string& kind, Collider& other) {
        if (kind == "TriggerEnter" && &other == wall) {
            wall->SetEnabled(false);
        }
    };
    ContactLog* wallLog = LogOn(wall);
    Simulate(1.0f);
    EXPECT_EQ(tankLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(tankLog->Count("TriggerExit"), 1);
    // The pair ends right after its enter, so an exit follows with no stay between them.
    EXPECT_EQ(tankLog->Count("TriggerStay"), 0);
    EXPECT_EQ(wallLog->Count("TriggerExit"), 1);
}

TEST_F(ContactTest, CallbacksComeInInstanceIdOrder) {
    BoxCollider* zone = CreateStaticBox(Vector3::zero(), Vector3(10, 2, 2), true, 0, "Zone");
    ContactLog* log = LogOn(zone);
    // Created in this order, placed in reverse: the order of callbacks follows creation (ids).
    Rigidbody* a = Slider(Vector3(3, 0, 0), 0, "A");
    // The bodies stand 3 apart and are 0.5 wide, so they touch the zone but not each other.
    // Sorting by x would put C first, which the checks below rule out.
    Rigidbody* b = Slider(Vector3(0, 0, 0), 0, "B");
    Rigidbody* c = Slider(Vector3(-3, 0, 0), 0, "C");
    // Short enough for just the three enters; a longer run would add stays to the log.
    Simulate(0.02f);
    ASSERT_EQ(log->entries.size(), 3u);
    EXPECT_EQ(log->entries[0].other, "A");
    EXPECT_EQ(log->entries[1].other, "B");
    EXPECT_EQ(log->entries[2].other, "C");
    EXPECT_TRUE(a && b && c);
}

TEST_F(ContactTest, EmptyWorldStepsWithoutContacts) {
    Rigidbody* body = CreateBox(Vector3(0, 10, 0));
    Simulate(0.1f);
    // The count proves the body is in the world, and its fall shows that steps run without any
    // contact.
    EXPECT_EQ(Physics::defaultPhysicsScene().bodyCount(), 1);
    EXPECT_LT(body->position().y, 10.0f);
}

}  // namespace
}  // namespace engine
