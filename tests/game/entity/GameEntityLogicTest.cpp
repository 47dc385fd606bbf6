/*
 * Pins down how an entity logic runs, looks up and lets go of its components. Removal has two
 * stages: a component is detached and hidden from lookup at once, but stays in the run list, still
 * allocated, until the next pass unlinks and frees it. Membership of the framework's late and
 * fixed update sets lags further and is settled only in OnUpdate, or dropped by OnHide. Tests call
 * OnUpdate by hand to choose when a pass happens, and read the outcome from a shared journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityTestTypes.h"
#include "engine/scene/GameObject.h"
#include "framework/pool/ReferencePool.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/entity/GameEntityLogic.h"
#include "support/GameFixture.h"

namespace game::entitytest {
namespace {

class GameEntityLogicTest : public test::GameFixture {
protected:
    // Runs one pass and returns the names of the probes updated in it, in order. Earlier journal
    // lines are thrown away first, so counts taken afterwards cover this pass only.
    std::vector<std::string> UpdatesOf(GameEntityLogic* logic) {
        journal.lines.clear();
        logic->OnUpdate(0.1f, 0.1f);
        std::vector<std::string> updates;
        for (const auto& line : journal.lines) {
            if (line.ends_with(".update")) {
                // The suffix ".update" is 7 characters long, so "road.update" becomes "road".
                // Detach and freed lines from the same pass are filtered out by the check above.
                updates.push_back(line.substr(0, line.size() - 7));
            }
        }
        return updates;
    }

    Journal journal;
};

// The detectors are added between and after the common probes, so attach order alone would give
// another result. Equal priorities keep their attach order: common1, common2, common3.
TEST_F(GameEntityLogicTest, ComponentsRunByPriorityThenAttachOrder) {
    auto* logic = MakeShownLogic();
    logic->AddComponent<Probe<1>>(&journal, "common1");
    logic->AddComponent<Probe<2>>(&journal, "common2");
    logic->AddComponent<Probe<3>>(&journal, "water", ProbeOptions{EntityComponentPriority::WaterDetector});
    logic->AddComponent<Probe<4>>(&journal, "road", ProbeOptions{EntityComponentPriority::RoadDetector});
    logic->AddComponent<Probe<5>>(&journal, "common3");
    logic->AddComponent<Probe<6>>(&journal, "ground", ProbeOptions{EntityComponentPriority::GroundSurfaceDetector});

    EXPECT_EQ(UpdatesOf(logic), (std::vector<std::string>{"road", "ground", "water", "common1", "common2", "common3"}));
    // These two are never attached, as the comparison needs nothing but their priorities. A result
    // of 3 means the road detector has the smaller number, and smaller numbers run first.
    const Probe<7> road(&journal, "r", ProbeOptions{EntityComponentPriority::RoadDetector});
    const Probe<8> common(&journal, "c");
    EXPECT_EQ(GameEntityLogic::ComponentCompare(road, common), 3);  // y.Priority - x.Priority
}

// The pass must survive the removal of the component it is running: the stayer after it is still
// updated in the same pass.
TEST_F(GameEntityLogicTest, RemoveSelfDuringUpdateDetachesAtOnceAndUnlinksAtTheNextPass) {
    auto* logic = MakeShownLogic();
    auto* quitter = logic->AddComponent<Probe<1>>(&journal, "quitter");
    logic->AddComponent<Probe<2>>(&journal, "stayer");
    quitter->onUpdate = [](ProbeComponent& self) { self.RemoveSelf(); };

    journal.lines.clear();
    logic->OnUpdate(0.1f, 0.1f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"quitter.update", "quitter.detach", "stayer.update"}));
    // Reading through the pointer is still valid here because the object is freed only by the next
    // pass. After that pass it must not be touched.
    EXPECT_FALSE(quitter->Available());
    EXPECT_EQ(quitter->OwnerEntity(), logic);  // still owned until the next pass unlinks it
    EXPECT_EQ(logic->LinkedComponentCount(), 2);

    EXPECT_EQ(UpdatesOf(logic), std::vector<std::string>{"stayer"});
    // The helper cleared the journal before its pass, so this count proves the object was freed in
    // the second pass, not the first.
    EXPECT_EQ(journal.Count("quitter.freed"), 1);
    EXPECT_EQ(logic->LinkedComponentCount(), 1);
}

TEST_F(GameEntityLogicTest, GetComponentOfARemovedComponentIsNullAtOnce) {
    auto* logic = MakeShownLogic();
    auto* probe = logic->AddComponent<Probe<1>>(&journal, "probe");
    const int id = probe->ID();
    EXPECT_EQ(logic->GetComponent(id), probe);
    EXPECT_EQ(logic->GetComponent<Probe<1>>(id), probe);
    // The ID is found but the component has another type, so the typed lookup gives null instead
    // of a wrongly cast pointer.
    EXPECT_EQ(logic->GetComponent<Probe<2>>(id), nullptr);  // not a Probe<2>
    EXPECT_EQ(probe->GetEntityComponent<Probe<1>>(id), probe);

    // The ID was copied beforehand, so the lookups after the removal do not need the component
    // itself.
    logic->RemoveComponent(id);
    EXPECT_EQ(logic->GetComponent(id), nullptr);
    EXPECT_FALSE(logic->ContainComponent(id));
    EXPECT_EQ(logic->LinkedComponentCount(), 1);  // the object is still in the run list
    logic->RemoveComponent(id);                   // not attached any more: ignored
    EXPECT_EQ(journal.Count("probe.detach"), 1);
    EXPECT_EQ(logic->GetComponent(Probe<3>::UniqueId()), nullptr);  // never attached
}

// Both joining and leaving the set wait for OnUpdate, so attaching or removing a component does
// not change the set by itself.
TEST_F(GameEntityLogicTest, PhysicsStepSetIsJoinedAtTheNextUpdateAndLeftAfterTheUnlink) {
    auto* logic = MakeShownLogic();
    logic->AddComponent<Probe<1>>(&journal, "plain");
    // One component that needs physics steps is enough to enter the whole entity; the plain probe
    // is there to show that it is still skipped.
    auto* engineProbe = logic->AddComponent<Probe<2>>(&journal, "engine", ProbeOptions{.fixed = true});
    EXPECT_FALSE(logic->FixedUpdateEnabled());
    EXPECT_EQ(Framework::FixedUpdateEntityCount(), 0u);  // not at attach time

    logic->OnUpdate(0.1f, 0.1f);
    EXPECT_TRUE(logic->FixedUpdateEnabled());
    EXPECT_EQ(Framework::FixedUpdateEntityCount(), 1u);
    EXPECT_FALSE(logic->LateUpdateEnabled());

    journal.lines.clear();
    // Step does not run this logic's own OnUpdate, which is why the test calls that by hand. If it
    // did, the count after the second step would already be 0.
    Step(1, 0.02);  // one physics step: only the component that needs it
    EXPECT_EQ(journal.Count("engine.fixed"), 1);
    EXPECT_EQ(journal.Count("plain.fixed"), 0);

    // After this call the component is detached but still linked, so the coming physics pass has
    // something to unlink and free.
    logic->RemoveComponent(engineProbe->ID());
    Step(1, 0.02);  // the physics-step pass unlinks it, but membership waits for the update
    EXPECT_EQ(journal.Count("engine.freed"), 1);
    EXPECT_EQ(Framework::FixedUpdateEntityCount(), 1u);
    logic->OnUpdate(0.1f, 0.1f);
    EXPECT_FALSE(logic->FixedUpdateEnabled());
    EXPECT_EQ(Framework::FixedUpdateEntityCount(), 0u);
}

// The late set follows the same rule as the physics set, but here the update pass does both jobs
// in order: it unlinks the component first and then works out the membership, so one call is
// enough.
TEST_F(GameEntityLogicTest, LateSetFollowsAnUnlinkInTheUpdatePass) {
    auto* logic = MakeShownLogic();
    auto* sync = logic->AddComponent<Probe<1>>(&journal, "sync", ProbeOptions{.late = true});
    logic->OnUpdate(0.1f, 0.1f);
    EXPECT_EQ(Framework::LateUpdateEntityCount(), 1u);
    Step();
    // At least one, not exactly one, because the test is about being called, not about how many
    // frames a default step runs.
    EXPECT_GE(journal.Count("sync.late"), 1);

    logic->RemoveComponent(sync);
    EXPECT_EQ(Framework::LateUpdateEntityCount(), 1u);
    logic->OnUpdate(0.1f, 0.1f);  // unlinks, then leaves the set
    EXPECT_EQ(Framework::LateUpdateEntityCount(), 0u);
}

TEST_F(GameEntityLogicTest, HideDetachesEverythingAndLeavesTheFrameworkSets) {
    auto* logic = MakeShownLogic();
    auto* first = logic->AddComponent<Probe<1>>(&journal, "first", ProbeOptions{.late = true, .fixed = true});
    logic->AddComponent<Probe<2>>(&journal, "second");
    logic->AddComponent<Probe<3>>(&journal, "gone");
    // Removed and then unlinked by the update below, before the journal is cleared, so a later
    // detach line for it could only come from a second detach.
    logic->RemoveComponent(Probe<3>::UniqueId());
    logic->OnUpdate(0.1f, 0.1f);
    ASSERT_EQ(Framework::FixedUpdateEntityCount(), 1u);
    ASSERT_EQ(Framework::LateUpdateEntityCount(), 1u);
    EXPECT_EQ(first->OwnerTransform(), logic->CachedTransform());

    journal.lines.clear();
    // No pass is running here, so hiding both detaches and frees at once. When it is called from
    // inside a pass, the freeing has to wait.
    logic->OnHide(false, {});
    EXPECT_EQ(journal.Count("first.detach"), 1);
    EXPECT_EQ(journal.Count("second.detach"), 1);
    EXPECT_EQ(journal.Count("gone.detach"), 0);  // already detached
    // From here on the pointer to the first probe is dangling; the checks below use only the logic
    // and the type's ID.
    EXPECT_EQ(journal.Count("first.freed") + journal.Count("second.freed"), 2);
    EXPECT_EQ(Framework::FixedUpdateEntityCount(), 0u);
    EXPECT_EQ(Framework::LateUpdateEntityCount(), 0u);
    EXPECT_FALSE(logic->Available());
    EXPECT_FALSE(logic->gameObject()->activeSelf());
    EXPECT_EQ(logic->InnerEventCount(), 0);

    // Instances are shown again after a hide, so anything left in the run list or the ID table
    // would leak into the next use.
    logic->OnShow({});  // a reused instance starts empty
    EXPECT_EQ(logic->LinkedComponentCount(), 0);
    EXPECT_FALSE(logic->ContainComponent(Probe<1>::UniqueId()));
}

// Adding to an entity that is not shown returns null, and the new component is destroyed rather
// than kept for later. Callers that may run before OnShow must check the result.
TEST_F(GameEntityLogicTest, AddComponentBeforeShowCreatesTheContainersButAttachesNothing) {
    auto* logic = engine::GameObject::Create("Hidden")->AddComponent<GameEntityLogic>();
    logic->OnInit({});
    EXPECT_FALSE(logic->ComponentContentInit());
    EXPECT_EQ(logic->AddComponent<Probe<1>>(&journal, "early"), nullptr);
    EXPECT_TRUE(logic->ComponentContentInit());
    EXPECT_EQ(logic->LinkedComponentCount(), 0);
    EXPECT_EQ(journal.Count("early.attach"), 0);
    EXPECT_EQ(journal.Count("early.freed"), 1);
}

// The ID table rejects the second component by throwing, and the first keeps both its ID and its
// place in the run list. The rejected one is not leaked: it has been freed by the end of the next
// pass.
TEST_F(GameEntityLogicTest, DuplicateIdRaisesAndTheEarlierComponentStays) {
    auto* logic = MakeShownLogic();
    auto* earlier = logic->AddComponent<Probe<1>>(&journal, "earlier");
    EXPECT_THROW(logic->AddComponent<Probe<1>>(&journal, "later"), GameLogicException);
    EXPECT_EQ(logic->GetComponent(Probe<1>::UniqueId()), earlier);
    // Also serves as the pass that the freed count below depends on.
    EXPECT_EQ(UpdatesOf(logic), std::vector<std::string>{"earlier"});
    EXPECT_EQ(journal.Count("later.freed"), 1);  // dropped by the pass
}

// Covers the class form and the interface form of the owner check. A failed attach leaves the
// component unavailable, yet its ID stays reserved, so a retry fails with a different error until
// the ID is removed explicitly.
TEST_F(GameEntityLogicTest, TypedComponentOnTheWrongEntityRaisesTheOwnerTypeError) {
    struct Case {
        const char* name;
        std::function<EntityComponentBase*(GameEntityLogic*)> attach;
        std::string message;
    };
    // Messages are compared in full: they carry the component type, the object's name, the logic's
    // type and the wanted type. Renaming a test type, its namespace or the "Road" object changes
    // them.
    const Case cases[] = {
        {"class", [](GameEntityLogic* l) { return l->AddComponent<CarOnlyComponent>(); },
         "组件 game::entitytest::CarOnlyComponent 附加到的实体Road,类型game::entitytest::RoadLogic,"
         "无法转换到类型 game::entitytest::CarLogic 上"},
        {"interface", [](GameEntityLogic* l) { return l->AddComponent<FloatingOnlyComponent>(); },
         "组件 game::entitytest::FloatingOnlyComponent 附加到的实体Road,类型game::entitytest::RoadLogic,"
         "无法转换到接口 game::entitytest::IFloating 上"},
    };
    for (const Case& c : cases) {
        // A new entity for each case, so an ID reserved by one case cannot affect the next.
        auto* road = MakeShownLogic<RoadLogic>("Road");
        try {
            c.attach(road);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const GameLogicException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
        // The conversion to std::string makes this a text comparison; two const char pointers
        // would be compared by address.
        const int id =
            c.name == std::string("class") ? CarOnlyComponent::UniqueId() : FloatingOnlyComponent::UniqueId();
        EXPECT_FALSE(road->ContainComponent(id)) << c.name;
        road->OnUpdate(0.1f, 0.1f);  // unlinked, but its ID stays taken until removed
        try {
            c.attach(road);
            ADD_FAILURE() << c.name << ": the ID was free again";
        } catch (const GameLogicException& e) {
            // This error differs from the first one: the duplicate ID is noticed before the
            // owner's type matters.
            EXPECT_NE(std::string(e.what()).find("same key"), std::string::npos) << c.name;
        }
        road->RemoveComponent(id);
    }

    // The matching owners: the typed accessor returns the same entity, already converted to the
    // class or interface.
    auto* car = MakeShownLogic<CarLogic>("Car");
    auto* typed = car->AddComponent<CarOnlyComponent>();
    EXPECT_EQ(typed->OwnerEntityType(), car);
    auto* boat = MakeShownLogic<BoatLogic>("Boat");
    auto* floating = boat->AddComponent<FloatingOnlyComponent>();
    EXPECT_EQ(floating->OwnerEntity(), boat);
    // IFloating is a second base, so its address can differ from the logic's; the cast applies the
    // same adjustment to the expected pointer.
    EXPECT_EQ(floating->OwnerEntityType(), static_cast<IFloating*>(boat));
}

// Whatever is not listed is detached at once, and the following pass runs only what is left.
TEST_F(GameEntityLogicTest, RemoveAllComponentsExceptKeepsTheListedIds) {
    auto* logic = MakeShownLogic();
    logic->AddComponent<Probe<1>>(&journal, "keep");
    logic->AddComponent<Probe<2>>(&journal, "drop");
    logic->RemoveAllComponentsExcept({Probe<1>::UniqueId()});
    EXPECT_TRUE(logic->ContainComponent(Probe<1>::UniqueId()));
    EXPECT_FALSE(logic->ContainComponent(Probe<2>::UniqueId()));
    EXPECT_EQ(UpdatesOf(logic), std::vector<std::string>{"keep"});
}

TEST_F(GameEntityLogicTest, HidingTheEntityFromAComponentUpdateEndsThePassSafely) {
    auto* logic = MakeShownLogic();
    auto* hider = logic->AddComponent<Probe<1>>(&journal, "hider");
    logic->AddComponent<Probe<2>>(&journal, "next");
    // Hiding detaches the very component whose hook is running. Freeing it on the spot would
    // destroy this lambda and its owner while both are still in use, so the freeing waits for the
    // end of the pass.
    hider->onUpdate = [logic](ProbeComponent&) { logic->OnHide(false, {}); };
    logic->OnUpdate(0.1f, 0.1f);
    // The second probe was detached by the hide before its turn came, so the pass must not call
    // it.
    EXPECT_EQ(journal.Count("next.update"), 0);
    EXPECT_EQ(journal.Count("hider.freed"), 1);  // freed once the pass ended
    EXPECT_EQ(journal.Count("next.freed"), 1);
}

// A component taken from the pool follows the same two-stage removal, but ends as an unused pool
// entry instead of being deleted.
TEST_F(GameEntityLogicTest, PooledComponentGoesBackToTheReferencePool) {
    auto* logic = MakeShownLogic();
    auto* pooled = CommonUtility::CreateComponentFromReferencePool<PooledComponent>();
    EXPECT_TRUE(pooled->IsCreatedFromReferencePool());
    logic->AddComponent(EntityComponentPtr(pooled));
    logic->RemoveComponent(pooled);
    logic->OnUpdate(0.1f, 0.1f);
    EXPECT_EQ(framework::ReferencePool::UnusedCount<PooledComponent>(), 1u);
    // The same address comes back, which shows that the object was kept and reused, not rebuilt.
    EXPECT_EQ(CommonUtility::CreateComponentFromReferencePool<PooledComponent>(), pooled);
    // The line above took the component out again, so the test has to return it itself.
    framework::ReferencePool::Release(pooled);
}

// Delivery is immediate: the counter is checked right after firing, with no update or step
// between.
TEST_F(GameEntityLogicTest, InnerEventsReachTheEntitysSubscribersAtOnce) {
    struct Ping final : GameEventArgsOf<Ping> {
        void Clear() override {}
        static Ping* Create() { return Acquire(); }
    };
    auto* logic = MakeShownLogic();
    auto* probe = logic->AddComponent<Probe<1>>(&journal, "probe");
    int received = 0;
    probe->SubscribeInnerEvent(Ping::UniqueId(), framework::EventHandler<GameEventArgs>::Lambda(
                                                     &received, [r = &received](void*, GameEventArgs&) { ++*r; }));
    probe->FireInnerEvent(probe, Ping::Create());
    EXPECT_EQ(received, 1);
    // This lambda has a different type from the one subscribed, so the two can match only by the
    // key passed with them, the address of the counter. Another key would leave the first
    // subscription in place.
    probe->UnSubscribeInnerEvent(Ping::UniqueId(), framework::EventHandler<GameEventArgs>::Lambda(
                                                       &received, [r = &received](void*, GameEventArgs&) { ++*r; }));
    // With nobody subscribed, firing is allowed and does nothing, so the counter stays at 1.
    logic->FireComponentInnerEvent(logic, Ping::Create());
    EXPECT_EQ(received, 1);
}

}  // namespace
}  // namespace game::entitytest
