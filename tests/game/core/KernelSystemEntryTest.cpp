/*
 * Drives the kernel that registers systems by type and ticks them, running real engine frames and
 * comparing what the test systems journaled with the expected sequence. The fixture tests start
 * from a reset engine with one kernel component on its own object; systems enter through
 * SystemBase::Create and leave through RemoveSelf or SystemEntry::RemoveSystem. A removed system
 * stops ticking at once, but its node stays linked until the next walk, which is why many checks
 * run one more frame. The journal, the debug sink and the engine state are shared by the whole
 * process, so the fixture resets them around a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KernelTestSystems.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/core/ExecutionOrder.h"
#include "game/core/Exceptions.h"
#include "game/core/SystemBase.h"
#include "game/core/SystemEntry.h"
#include "game/core/UniqueIdGenerator.h"
#include "support/ExpectError.h"

namespace game::testing {
namespace {

using Log = std::vector<std::string>;

// A system whose OnDisable forgets the base call.
class ForgetfulSystem final : public SystemOf<ForgetfulSystem> {
public:
    int updates = 0;

protected:
    void OnUpdate(float, float) override { ++updates; }
    void OnDisable() override {}
};

// Counts destroyed instances, so a test can tell that a refused registration frees the object it
// had built. The class name itself is part of the expected error text.
class SaveDataProbeSystem final : public SystemOf<SaveDataProbeSystem> {
public:
    // Static, because the instance it counts is gone when the count is read; the value also
    // outlives a test, so the test sets it to zero first.
    static inline int freed = 0;
    ~SaveDataProbeSystem() override { ++freed; }
};

class KernelSystemEntryTest : public ::testing::Test {
protected:
    // The reset comes before the kernel is made, because a reset tears down an existing kernel.
    void SetUp() override {
        engine::ResetGlobalState();
        Journal().clear();
        kernelObject = engine::GameObject::Create("SystemEntry");
        kernel = kernelObject->AddComponent<SystemEntry>();
    }
    // The sink goes first: some tests install one that captures their local variables, which are
    // already destroyed here, and a message logged during the reset would reach them.
    void TearDown() override {
        engine::Debug::SetSink(nullptr);
        engine::ResetGlobalState();
    }

    // Runs one frame and returns what the systems journaled during it.
    Log Frame() {
        // Drops what earlier Create calls journaled, so the result holds this frame alone.
        Journal().clear();
        engine::MainLoop::Step(1);
        return Journal();
    }

    engine::GameObject* kernelObject = nullptr;
    SystemEntry* kernel = nullptr;
};

TEST_F(KernelSystemEntryTest, EqualPrioritiesTickInCreationOrderAndALowerPriorityFirst) {
    SystemBase::Create<AlphaSystem>();
    SystemBase::Create<BetaSystem>();
    SystemBase::Create<EarlySystem>();
    SystemBase::Create<GammaSystem>();
    // Create enables and announces a system at once, without waiting for a frame, so this order is
    // plain creation order and priority plays no part in it yet.
    EXPECT_EQ(Journal(), (Log{"alpha.enable", "alpha.created", "beta.enable", "beta.created", "early.enable",
                              "early.created", "gamma.enable", "gamma.created"}));
    EXPECT_EQ(Frame(), (Log{"early.update", "alpha.update", "beta.update", "gamma.update"}));
    EXPECT_EQ(kernel->ExecutionOrder(), framework::ExecutionOrder::SystemEntry);
}

TEST_F(KernelSystemEntryTest, SystemCreatedDuringATickTicksInTheSameFrame) {
    AlphaSystem* alpha = SystemBase::Create<AlphaSystem>();
    alpha->onUpdate = [] {
        // The callback runs in both frames; without this check the second one would register
        // BetaSystem twice, which the kernel refuses with an exception.
        if (!BetaSystem::Get()) {
            SystemBase::Create<BetaSystem>();
        }
    };
    // Beta is linked behind alpha while the walk still stands on alpha, so the same walk goes on
    // to reach it.
    EXPECT_EQ(Frame(), (Log{"alpha.update", "beta.enable", "beta.created", "beta.update"}));
    EXPECT_EQ(Frame(), (Log{"alpha.update", "beta.update"}));
}

TEST_F(KernelSystemEntryTest, SelfRemovalDisablesAtOnceAndTheNodeGoesOnTheNextWalk) {
    AlphaSystem* alpha = SystemBase::Create<AlphaSystem>();
    SystemBase::Create<BetaSystem>();
    // The removal happens while the walk stands on alpha's own node. Leaving the node linked until
    // the next walk lets this one go on to beta, and keeps the object readable for the checks
    // after the frame.
    alpha->onUpdate = [alpha] { alpha->RemoveSelf(); };
    EXPECT_EQ(Frame(), (Log{"alpha.update", "alpha.disable", "beta.update"}));
    EXPECT_EQ(AlphaSystem::Get(), nullptr);
    EXPECT_FALSE(alpha->Available());
    EXPECT_EQ(SystemEntry::LinkedSystemCount(), 2u);  // still linked, unavailable
    EXPECT_EQ(Frame(), (Log{"beta.update"}));
    EXPECT_EQ(SystemEntry::LinkedSystemCount(), 1u);
}

TEST_F(KernelSystemEntryTest, RemovedTypeCanBeCreatedAgainInTheSameFrame) {
    AlphaSystem* old = SystemBase::Create<AlphaSystem>();
    BetaSystem* beta = SystemBase::Create<BetaSystem>();
    AlphaSystem* fresh = nullptr;
    beta->onUpdate = [&] {
        if (!fresh) {
            SystemEntry::RemoveSystem(AlphaSystem::UniqueId());
            EXPECT_EQ(AlphaSystem::Get(), nullptr);  // at once, though the old node is still linked
            fresh = SystemBase::Create<AlphaSystem>();
        }
    };
    // The journal entry of an update precedes its callback, so beta.update comes before the
    // removal it causes. The new alpha is linked behind beta and therefore still ticks in this
    // frame, giving a second alpha.update from a different object.
    EXPECT_EQ(Frame(),
              (Log{"alpha.update", "beta.update", "alpha.disable", "alpha.enable", "alpha.created", "alpha.update"}));
    // Comparing addresses means something only because the old object still exists; had it been
    // freed at once, the new one could have received the same address.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(AlphaSystem::Get(), fresh);
    // The removed alpha, beta and the new alpha; the next walk drops the first and leaves two.
    EXPECT_EQ(SystemEntry::LinkedSystemCount(), 3u);
    EXPECT_EQ(Frame(), (Log{"beta.update", "alpha.update"}));
    EXPECT_EQ(SystemEntry::LinkedSystemCount(), 2u);
}

TEST_F(KernelSystemEntryTest, DuplicateRegistrationNamesTheClassAndKeepsTheFirst) {
    SaveDataProbeSystem::freed = 0;
    SaveDataProbeSystem* first = SystemBase::Create<SaveDataProbeSystem>();
    // The second instance is fully built before the registry refuses it, so the one destructor
    // call counted afterwards must be its own, while the first stays registered.
    test::ExpectThrowWithMessage<GameLogicException>([&] { SystemBase::Create<SaveDataProbeSystem>(); },
                                                     "重复添加System. type SaveDataProbeSystem");
    EXPECT_EQ(SaveDataProbeSystem::freed, 1);  // the refused one
    EXPECT_EQ(SaveDataProbeSystem::Get(), first);
    EXPECT_EQ(SystemEntry::LinkedSystemCount(), 1u);
}

TEST_F(KernelSystemEntryTest, RemovingWhatIsNotRegisteredDoesNothing) {
    AlphaSystem* alpha = SystemBase::Create<AlphaSystem>();
    // Asking for the id works for a type that has no instance, so this is a valid id that nobody
    // is registered under.
    SystemEntry::RemoveSystem(BetaSystem::UniqueId());
    SystemEntry::RemoveSystem(nullptr);
    SystemEntry::RemoveSystem(alpha);
    SystemEntry::RemoveSystem(alpha);  // already removed: no second OnDisable
    EXPECT_EQ(Journal(), (Log{"alpha.enable", "alpha.created", "alpha.disable"}));
}

TEST_F(KernelSystemEntryTest, LookupsAreNullWithoutAKernelOrARegistration) {
    AlphaSystem* alpha = SystemBase::Create<AlphaSystem>();
    EXPECT_EQ(AlphaSystem::Get(), alpha);
    EXPECT_EQ(SystemEntry::GetSystem(alpha->ID()), alpha);
    EXPECT_TRUE(SystemEntry::ContainSystem(alpha->ID()));
    EXPECT_EQ(BetaSystem::Get(), nullptr);

    SystemEntry::SetTeardown(true);
    engine::Destroy(kernelObject);  // freed at the end of the frame, gone for lookups at once
    EXPECT_EQ(AlphaSystem::Get(), nullptr);
    // The kernel is freed only at the end of the frame, so alpha can still be asked for its id
    // here.
    EXPECT_FALSE(SystemEntry::ContainSystem(alpha->ID()));
    engine::MainLoop::Step(1);
    SystemEntry::SetTeardown(false);
    EXPECT_EQ(SystemEntry::Instance(), nullptr);
    EXPECT_EQ(AlphaSystem::Get(), nullptr);
    // Lookups without a kernel give null, but creation has nowhere to register the system and
    // throws.
    EXPECT_THROW(SystemBase::Create<AlphaSystem>(), GameLogicException);
}

TEST_F(KernelSystemEntryTest, TickPassesTheScaledAndUnscaledFrameTime) {
    AlphaSystem* alpha = SystemBase::Create<AlphaSystem>();
    // Half speed turns the 0.1 s frame into 0.05 s of scaled time, while the unscaled value stays
    // 0.1 s.
    engine::Time::SetTimeScale(0.5f);
    engine::MainLoop::Step(1, 0.1);
    EXPECT_FLOAT_EQ(alpha->lastElapse, 0.05f);
    EXPECT_FLOAT_EQ(alpha->lastRealElapse, 0.1f);
}

TEST_F(KernelSystemEntryTest, ASystemThatForgetsTheBaseOnDisableStillLeavesTheTickList) {
    ForgetfulSystem* forgetful = SystemBase::Create<ForgetfulSystem>();
    engine::MainLoop::Step(1);
    forgetful->RemoveSelf();
    // Availability must not depend on the overridden OnDisable, which does nothing here; otherwise
    // the system would stay in the tick list for good.
    EXPECT_FALSE(forgetful->Available());
    EXPECT_EQ(ForgetfulSystem::Get(), nullptr);
    engine::MainLoop::Step(1);
    EXPECT_EQ(SystemEntry::LinkedSystemCount(), 0u);
}

// Regression: an exception from one system's update skipped every system after it, in every frame.
TEST_F(KernelSystemEntryTest, AThrowingSystemIsLoggedAndTheOthersStillTick) {
    std::vector<std::string> logged;
    engine::Debug::SetSink([&logged](engine::LogType type, std::string_view message) {
        // Other log types are ignored, so the count below covers reported exceptions alone.
        if (type == engine::LogType::Exception) {
            logged.emplace_back(message);
        }
    });
    AlphaSystem* alpha = SystemBase::Create<AlphaSystem>();
    SystemBase::Create<BetaSystem>();
    alpha->onUpdate = [] { throw GameLogicException("没有载入类型为Train的车辆"); };
    EXPECT_EQ(Frame(), (Log{"alpha.update", "beta.update"}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "没有载入类型为Train的车辆");
    // One failing frame is not enough to count as stuck.
    EXPECT_FALSE(SystemEntry::StuckFailure());
}

// Regression: a system throwing a different message every frame (a counter in it) was never stuck.
TEST_F(KernelSystemEntryTest, AnErrorEveryFrameIsLoggedOncePerSecondAndCountsAsStuckWhateverItSays) {
    // `message` receives the number of earlier throws, starting at 0, and returns the text for the
    // current one.
    struct Case {
        const char* name;
        std::function<std::string(int)> message;
    };
    const Case cases[] = {
        {"the same message", [](int) { return std::string("broken"); }},
        {"a new message each time", [](int n) { return "broken at step " + std::to_string(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> logged;
        // Keeps lines of every type, and is installed anew in each pass because `logged` lives
        // only as long as the pass.
        engine::Debug::SetSink([&logged](engine::LogType, std::string_view message) { logged.emplace_back(message); });
        AlphaSystem* alpha = SystemBase::Create<AlphaSystem>();
        int thrown = 0;
        alpha->onUpdate = [&] { throw GameLogicException(c.message(thrown++)); };
        // 59 frames of 1/60 s make about 0.98 s; the single frame after the checks completes the
        // second.
        for (int frame = 0; frame < 59; ++frame) {
            engine::MainLoop::Step(1, 1.0 / 60.0);
        }
        EXPECT_EQ(logged.size(), 1u);
        EXPECT_FALSE(SystemEntry::StuckFailure());  // 59 frames: not yet a second
        engine::MainLoop::Step(1, 1.0 / 60.0);
        const std::optional<SystemFailure> stuck = SystemEntry::StuckFailure();
        ASSERT_TRUE(stuck);
        EXPECT_EQ(stuck->system, "AlphaSystem");
        // The counter is raised after its value is used, so the 60th throw carries number 59.
        EXPECT_EQ(stuck->message, c.message(59));  // the latest
        EXPECT_EQ(stuck->frames, 60);
        for (int frame = 0; frame < 600; ++frame) {
            engine::MainLoop::Step(1, 1.0 / 60.0);
        }
        // 660 frames at 60 a second last 11 s: the first line plus at most one for each second
        // gives 12.
        EXPECT_LE(logged.size(), 12u);  // 660 failures, about one line a second
        EXPECT_NE(logged.back().find("again in each of the last"), std::string::npos);

        // One good frame ends the run of failures; a new one starts from one.
        alpha->onUpdate = nullptr;
        Frame();
        EXPECT_FALSE(SystemEntry::StuckFailure());
        alpha->onUpdate = [] { throw GameLogicException("broken"); };
        Frame();
        EXPECT_FALSE(SystemEntry::StuckFailure());
        // The run of failures was broken, so this one is logged straight away and with its bare
        // message, not with the wording for repeats.
        EXPECT_EQ(logged.back(), "broken");
        // Removing alpha and walking once more unlinks it, so the next case starts with a new
        // AlphaSystem and its own run of failures.
        alpha->RemoveSelf();
        Frame();
    }
}

// Collects log lines of every type, so that an empty log proves a silent shutdown.
class KernelShutdownTest : public KernelSystemEntryTest {
protected:
    void SetUp() override {
        KernelSystemEntryTest::SetUp();
        // Installed after the base SetUp, which begins by resetting the engine state.
        engine::Debug::SetSink([this](engine::LogType, std::string_view text) { logged.emplace_back(text); });
    }
    Log logged;
};

constexpr const char* kShutdownError = "非norva editor模式下，SystemEntry实例不应该被disable或者销毁";

TEST_F(KernelShutdownTest, DisablingOrDestroyingTheKernelResetsTimeScaleAndReportsOnce) {
    engine::Time::SetTimeScale(0.25f);
    kernelObject->SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(logged, (Log{kShutdownError}));

    // Activating the kernel again also arms the report again, so the destruction below adds a
    // second line.
    kernelObject->SetActive(true);
    engine::Time::SetTimeScale(0.25f);
    engine::DestroyImmediate(kernelObject);  // OnDisable and OnDestroy: one report
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(logged, (Log{kShutdownError, kShutdownError}));
    EXPECT_EQ(SystemEntry::Instance(), nullptr);
}

TEST_F(KernelShutdownTest, QuittingAndGlobalResetTearTheKernelDownSilently) {
    SystemBase::Create<AlphaSystem>();
    // Has to come before the destruction: the test above shows that the same call in a running
    // game logs an error.
    engine::Application::SetQuitting();
    engine::DestroyImmediate(kernelObject);
    EXPECT_TRUE(logged.empty());

    engine::ResetGlobalState();  // the application state is back: quitting no longer set
    // Set again after the reset, so that the empty log below is real evidence whatever the reset
    // did to the sink.
    engine::Debug::SetSink([this](engine::LogType, std::string_view text) { logged.emplace_back(text); });
    engine::GameObject::Create("SystemEntry")->AddComponent<SystemEntry>();
    SystemBase::Create<AlphaSystem>();
    // This time the reset itself takes down the kernel, with a system still registered.
    engine::ResetGlobalState();
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(SystemEntry::Instance(), nullptr);
}

TEST(KernelUniqueIdTest, IdsComeFromOneCounterTakenOnFirstUse) {
    // The first value cannot be predicted, since other tests in the process may have taken ids
    // already; only the step of one between two calls is fixed.
    const int next = UniqueIdGenerator::GetUniqueId();
    EXPECT_EQ(UniqueIdGenerator::GetUniqueId(), next + 1);
    // Types first used after this point take the following values; known ones keep theirs.
    const int alpha = AlphaSystem::UniqueId();
    EXPECT_EQ(AlphaSystem::UniqueId(), alpha);
    EXPECT_NE(BetaSystem::UniqueId(), alpha);
    EXPECT_NE(GammaSystem::UniqueId(), BetaSystem::UniqueId());
}

}  // namespace
}  // namespace game::testing
