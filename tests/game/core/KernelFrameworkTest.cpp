/*
 * Checks the static Framework interface: the manager handles it gathers on the first frame, and
 * the entity sets it walks in the late and fixed passes. Each test gets a fresh entry object after
 * a global reset, because the state is reached through static calls. Probe entities journal the
 * times passed to them, and a counting clock returns fixed values while recording how often it is
 * read. MainLoop::Step drives everything, its second argument being the frame length in seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "framework/core/BaseComponent.h"
#include "framework/core/FrameworkComponents.h"
#include "framework/core/SoundComponent.h"
#include "framework/events/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/entity/GameEntityLogic.h"
#include "support/ExpectError.h"

namespace game {
namespace {

using Log = std::vector<std::string>;

// An entity logic that journals the passes it gets; its object's name is its name.
class ProbeEntity final : public GameEntityLogic {
public:
    // The object is named on creation because name() starts the journal lines. The log pointer has
    // to be set before a pass reaches the entity, since both overrides write through it without a
    // check.
    static ProbeEntity* Make(const std::string& name, Log* log) {
        auto* entity = engine::GameObject::Create(name)->AddComponent<ProbeEntity>();
        entity->log_ = log;
        return entity;
    }
    void OnLateUpdate(float elapse, float real) override {
        log_->push_back(name() + ".late " + std::to_string(elapse) + " " + std::to_string(real));
        if (onLate) {
            onLate();
        }
    }
    void OnFixedUpdate(float elapse, float real) override {
        log_->push_back(name() + ".fixed " + std::to_string(elapse) + " " + std::to_string(real));
    }
    // Optional hook that runs after the journal line, which lets a test change the sets in the
    // middle of a pass.
    std::function<void()> onLate;

private:
    Log* log_ = nullptr;
};

// Counts every clock read of the passes.
int clockReads = 0;
float CountedDelta() {
    // The comma operator counts the read and then returns 0.5. The unscaled reader returns 1.0, so
    // swapped arguments would show in the journal.
    return ++clockReads, 0.5f;
}
float CountedUnscaled() {
    return ++clockReads, 1.0f;
}
// The same two readers fill both pairs, so one counter covers the reads of either pass.
constexpr Framework::Clock kCountingClock{&CountedDelta, &CountedUnscaled, &CountedDelta, &CountedUnscaled};

class KernelFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        // This counter lives outside the fixture and would otherwise carry over from the test
        // before.
        clockReads = 0;
        entryObject = engine::GameObject::Create("Framework");
        entry = entryObject->AddComponent<Framework>();
    }
    void TearDown() override { engine::ResetGlobalState(); }

    engine::GameObject* entryObject = nullptr;
    Framework* entry = nullptr;
    Log log;
};

TEST_F(KernelFrameworkTest, FirstFrameFillsTheHandlesOfTheRegisteredManagers) {
    auto* managers = engine::GameObject::Create("GameFramework");
    auto* base = managers->AddComponent<framework::BaseComponent>();
    auto* bus = managers->AddComponent<framework::EventComponent>();
    auto* sound = managers->AddComponent<framework::SoundComponent>();
    auto* procedures = managers->AddComponent<framework::ProcedureComponent>();
    procedures->AddProcedure<framework::ProcedureBase>();
    procedures->SetEntranceProcedure<framework::ProcedureBase>();
    // Managers whose classes this layer does not see register their address the same way.
    int uiManager = 0;
    int resourceManager = 0;
    int resourceSetByHand = 0;
    framework::FrameworkComponents::Register(framework::FrameworkComponentKind::UI, &uiManager);
    framework::FrameworkComponents::Register(framework::FrameworkComponentKind::Resource, &resourceManager);
    // Only the address matters here: the test compares it as a handle and does not use it as a
    // manager.
    auto* explicitResource = reinterpret_cast<framework::ResourceComponent*>(&resourceSetByHand);
    // Set before the first frame, while a different address is registered for the same kind, so
    // the check below can tell which of the two wins.
    Framework::SetResourceComponent(explicitResource);
    EXPECT_EQ(Framework::EventComponent(), nullptr);  // not before the first frame

    engine::MainLoop::Step(1);
    EXPECT_EQ(Framework::BaseComponent(), base);
    EXPECT_EQ(Framework::EventComponent(), bus);
    EXPECT_EQ(Framework::SoundComponent(), sound);
    EXPECT_EQ(Framework::ProcedureComponent(), procedures);
    EXPECT_EQ(static_cast<void*>(Framework::UiComponent()), &uiManager);
    EXPECT_EQ(Framework::ResourceComponent(), explicitResource);  // a handle already set is kept
    EXPECT_EQ(Framework::EntityComponent(), nullptr);             // no such manager in this scene

    // The handles must be null as soon as this call returns, with no frame in between.
    engine::DestroyImmediate(managers);  // a handle never outlives its manager
    EXPECT_EQ(Framework::EventComponent(), nullptr);
    EXPECT_EQ(Framework::BaseComponent(), nullptr);
    // The UI address belongs to no component on the destroyed object, so it has to be unregistered
    // by hand.
    framework::FrameworkComponents::Unregister(framework::FrameworkComponentKind::UI, &uiManager);
    EXPECT_EQ(Framework::UiComponent(), nullptr);
}

TEST_F(KernelFrameworkTest, ActiveUntilDestroyedAndQuittingStaysSet) {
    EXPECT_EQ(Framework::Instance(), entry);
    EXPECT_TRUE(Framework::FrameworkActiviting());
    EXPECT_FALSE(Framework::IsApplicationQuitting());
    engine::SceneRuntime::BroadcastApplicationQuit();
    EXPECT_TRUE(Framework::IsApplicationQuitting());
    // Destroy is deferred, yet the framework counts as inactive at once. Instance is checked only
    // after the next frame.
    engine::Destroy(entryObject);
    EXPECT_FALSE(Framework::FrameworkActiviting());
    engine::MainLoop::Step(1);
    EXPECT_EQ(Framework::Instance(), nullptr);
    EXPECT_TRUE(Framework::IsApplicationQuitting());
}

TEST_F(KernelFrameworkTest, LatePassRunsAfterTheFrameInInsertionOrderWithTheFrameTimes) {
    ProbeEntity& first = *ProbeEntity::Make("first", &log);
    ProbeEntity& second = *ProbeEntity::Make("second", &log);
    // Added in the reverse of creation order, so the journal shows that insertion order decides.
    Framework::AddLateUpdateEntity(&second);
    Framework::AddLateUpdateEntity(&first);
    Framework::SetClock(kCountingClock);
    engine::MainLoop::Step(1);
    EXPECT_EQ(log, (Log{"second.late 0.500000 1.000000", "first.late 0.500000 1.000000"}));
    EXPECT_EQ(clockReads, 2);  // once per pass, not per entity
}

TEST_F(KernelFrameworkTest, PhysicsStepPassRunsEveryFixedStepWithTheStepTime) {
    ProbeEntity& car = *ProbeEntity::Make("car", &log);
    Framework::AddFixedUpdateEntity(&car);
    // 0.05 holds two whole steps of 0.02 and leaves 0.01 over, hence two journal lines from one
    // frame.
    engine::MainLoop::Step(1, 0.05);  // two fixed steps of 0.02
    EXPECT_EQ(log, (Log{"car.fixed 0.020000 0.020000", "car.fixed 0.020000 0.020000"}));
    Framework::RemoveFixedUpdateEntity(&car);
    log.clear();
    // At least two more fixed steps fall due in this frame, so an entity still in the set would
    // leave lines.
    engine::MainLoop::Step(1, 0.05);
    EXPECT_TRUE(log.empty());
}

TEST_F(KernelFrameworkTest, EmptySetsCostNothingNotEvenAClockRead) {
    Framework::SetClock(kCountingClock);
    // Frames of 0.05 also bring fixed steps, so the zero below covers both passes and not just the
    // late one.
    engine::MainLoop::Step(3, 0.05);
    EXPECT_EQ(clockReads, 0);
}

TEST_F(KernelFrameworkTest, MembershipErrorsNameTheEntity) {
    ProbeEntity& wheel = *ProbeEntity::Make("wheel", &log);
    // A row holds a label for the failure trace, the call that must throw and the exact message
    // expected. Rows assume that wheel is in neither set when they start.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"late twice",
         [&] {
             Framework::AddLateUpdateEntity(&wheel);
             Framework::AddLateUpdateEntity(&wheel);
         },
         "重复添加entitywheel 到late update列表"},
        {"late absent", [&] { Framework::RemoveLateUpdateEntity(&wheel); }, "移除不在late update列表中的entitywheel"},
        {"fixed twice",
         [&] {
             Framework::AddFixedUpdateEntity(&wheel);
             Framework::AddFixedUpdateEntity(&wheel);
         },
         "重复添加entitywheel 到fixed update列表"},
        {"fixed absent", [&] { Framework::RemoveFixedUpdateEntity(&wheel); },
         "移除不在fixed update列表中的entitywheel"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // In the "twice" rows the first add succeeds and only the second throws, so wheel stays in
        // the set. The removals below are guarded by the counts because removing an absent entity
        // would itself throw.
        test::ExpectThrowWithMessage<GameLogicException>([&] { row.call(); }, row.message);
        // Leave both sets empty for the next row.
        if (Framework::LateUpdateEntityCount() > 0) {
            Framework::RemoveLateUpdateEntity(&wheel);
        }
        if (Framework::FixedUpdateEntityCount() > 0) {
            Framework::RemoveFixedUpdateEntity(&wheel);
        }
    }
    Framework::AddLateUpdateEntity(nullptr);  // null is ignored everywhere
    Framework::RemoveLateUpdateEntity(nullptr);
    Framework::AddFixedUpdateEntity(nullptr);
    Framework::RemoveFixedUpdateEntity(nullptr);
    EXPECT_EQ(Framework::LateUpdateEntityCount(), 0u);
}

TEST_F(KernelFrameworkTest, RemovalDuringAPassSkipsTheRemovedEntitySafely) {
    ProbeEntity& first = *ProbeEntity::Make("first", &log);
    ProbeEntity& second = *ProbeEntity::Make("second", &log);
    // The hook runs after first is journaled and before second has its turn, so second must get no
    // line although it was in the set when the pass began.
    first.onLate = [&] { Framework::RemoveLateUpdateEntity(&second); };
    Framework::AddLateUpdateEntity(&first);
    Framework::AddLateUpdateEntity(&second);
    Framework::SetClock(kCountingClock);
    engine::MainLoop::Step(1);
    EXPECT_EQ(log, (Log{"first.late 0.500000 1.000000"}));
    EXPECT_EQ(Framework::LateUpdateEntityCount(), 1u);
}

TEST_F(KernelFrameworkTest, WithoutTheEntryObjectAddingFailsAndRemovingDoesNothing) {
    ProbeEntity& entity = *ProbeEntity::Make("e", &log);
    // Added while the entry object exists, so the later removal deals with a former member.
    Framework::AddLateUpdateEntity(&entity);
    engine::DestroyImmediate(entryObject);
    // An add without the entry object is an error the caller hears of, while a removal is accepted
    // quietly, so clean-up code may run after the framework has gone.
    EXPECT_THROW(Framework::AddLateUpdateEntity(&entity), GameLogicException);
    EXPECT_NO_THROW(Framework::RemoveLateUpdateEntity(&entity));
    EXPECT_EQ(Framework::LateUpdateEntityCount(), 0u);
}

}  // namespace
}  // namespace game
