/*
 * Follows procedures through their life by having each hook write a line such as "1.enter" into a
 * shared journal, then comparing the whole sequence. Most tests run a ProcedureComponent through
 * MainLoop::Step, where initialisation, entering and updating depend on the frame; the last drives
 * a bare ProcedureManager by hand. The journal is a global pointer that must be set to a live log
 * before any hook runs and stay set until the procedures are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/core/FrameworkComponents.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/procedure/ProcedureComponent.h"

namespace framework {
namespace {

using Log = std::vector<std::string>;
// AddProcedure<T>() takes no arguments, so procedures cannot be given a log and reach it through
// this pointer instead.
Log* journal = nullptr;

// Procedures are looked up by type, so the number makes each instantiation a separate procedure as
// well as labelling its journal lines.
template <int kNumber>
class Step : public ProcedureBase {
public:
    void OnInit(ProcedureManager& owner) override {
        ProcedureBase::OnInit(owner);
        Write("init");
    }
    void OnEnter(ProcedureManager& owner) override {
        ProcedureBase::OnEnter(owner);
        Write("enter");
    }
    void OnUpdate(ProcedureManager& owner, float elapse, float real) override {
        ProcedureBase::OnUpdate(owner, elapse, real);
        // Written before the change below, so the journal shows "1.update" ahead of the "1.leave"
        // and "2.enter" which that change causes.
        Write("update");
        if (changeOnUpdate) {
            owner.ChangeProcedure<Step<kNumber + 1>>();
        }
    }
    void OnLeave(ProcedureManager& owner, bool isShutdown) override {
        ProcedureBase::OnLeave(owner, isShutdown);
        Write(isShutdown ? "leave(shutdown)" : "leave");
    }
    void OnDestroy(ProcedureManager& owner) override {
        ProcedureBase::OnDestroy(owner);
        Write("destroy");
    }
    bool changeOnUpdate = false;

private:
    void Write(const std::string& what) { journal->push_back(std::to_string(kNumber) + "." + what); }
};
using Launch = Step<1>;
using Next = Step<2>;

// Stands for the game's first-frame set-up, which must come before the entrance is entered.
class FirstFrameProbe : public engine::Behaviour {
protected:
    void Start() override { journal->push_back("probe.start"); }
};

class ProcedureComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        journal = &log;
        machine = engine::GameObject::Create("procedures")->AddComponent<ProcedureComponent>();
    }
    void TearDown() override {
        // Procedures torn down by the reset still write through journal, so the pointer is cleared
        // only afterwards.
        engine::ResetGlobalState();
        journal = nullptr;
    }

    Log log;
    ProcedureComponent* machine = nullptr;
};

TEST_F(ProcedureComponentTest, EntersTheEntranceAtTheEndOfTheFirstFrameAndUpdatesFromTheNext) {
    machine->AddProcedure<Launch>();
    machine->AddProcedure<Next>();
    machine->SetEntranceProcedure<Launch>();
    engine::GameObject::Create("game")->AddComponent<FirstFrameProbe>();
    EXPECT_EQ(FrameworkComponents::Find<ProcedureComponent>(FrameworkComponentKind::Procedure), machine);
    EXPECT_EQ(machine->ExecutionOrder(), ExecutionOrder::ProcedureStateMachine);

    engine::MainLoop::Step(1);
    // Both procedures are initialised in the order they were added, before the probe starts,
    // although only the entrance is entered.
    EXPECT_EQ(log, (Log{"1.init", "2.init", "probe.start", "1.enter"}));
    EXPECT_NE(dynamic_cast<Launch*>(machine->CurrentProcedure()), nullptr);

    log.clear();
    engine::MainLoop::Step(2, 0.25);
    EXPECT_EQ(log, (Log{"1.update", "1.update"}));
    // Two frames of 0.25 s make 0.5 s; the frame that entered the procedure adds nothing.
    EXPECT_FLOAT_EQ(machine->CurrentProcedureTime(), 0.5f);
}

TEST_F(ProcedureComponentTest, ChangingFromAnUpdateLeavesAndEntersAtOnce) {
    machine->AddProcedure<Launch>()->changeOnUpdate = true;
    machine->AddProcedure<Next>();
    machine->SetEntranceProcedure<Launch>();
    engine::MainLoop::Step(2);
    // The first frame enters Launch and the second updates it. Next is entered within that same
    // update but gets no update of its own until a later frame, which is why its time is still
    // zero.
    EXPECT_EQ(log, (Log{"1.init", "2.init", "1.enter", "1.update", "1.leave", "2.enter"}));
    EXPECT_FLOAT_EQ(machine->CurrentProcedureTime(), 0.0f);

    log.clear();
    engine::DestroyImmediate(machine->gameObject());
    // Only the current procedure is left, with the shutdown flag set, while every added one is
    // destroyed, in the order of adding.
    EXPECT_EQ(log, (Log{"2.leave(shutdown)", "1.destroy", "2.destroy"}));
}

TEST_F(ProcedureComponentTest, MissingEntranceIsReportedAndNothingIsEntered) {
    machine->AddProcedure<Launch>();
    std::vector<std::string> errors;
    engine::Debug::SetSink([&](engine::LogType, std::string_view text) { errors.emplace_back(text); });
    engine::MainLoop::Step(2);
    // The sink holds a reference to the local errors, so it is taken off before that vector goes
    // out of scope.
    engine::Debug::SetSink(nullptr);
    // Two frames ran, yet there is one message: the missing entrance is reported once, not on each
    // frame.
    EXPECT_EQ(errors, (std::vector<std::string>{"Entrance procedure is invalid."}));
    EXPECT_EQ(machine->CurrentProcedure(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST(ProcedureManagerTest, MisuseRaises) {
    Log log;
    journal = &log;
    ProcedureManager manager;
    manager.AddProcedure(std::make_unique<Launch>());
    // A second instance of the same type is refused, as the type is the key.
    EXPECT_THROW(manager.AddProcedure(std::make_unique<Launch>()), GameFrameworkException);
    EXPECT_THROW(manager.StartProcedure<Launch>(), GameFrameworkException);  // not initialised
    manager.Initialize();
    EXPECT_THROW(manager.ChangeProcedure<Launch>(), GameFrameworkException);  // not started
    manager.StartProcedure<Launch>();
    EXPECT_THROW(manager.StartProcedure<Launch>(), GameFrameworkException);  // already started
    EXPECT_THROW(manager.ChangeProcedure<Next>(), GameFrameworkException);   // never added
    // The refused calls above must leave the running procedure in place.
    EXPECT_EQ(manager.CurrentProcedure(), manager.GetProcedure<Launch>());
    // Shut down while journal still points at the log, since the leave and destroy hooks write to
    // it.
    manager.Shutdown();
    journal = nullptr;
}

}  // namespace
}  // namespace framework
