/*
 * Pins down which callbacks a behaviour receives, and in what order. Probe appends its tag and the
 * callback's name to a shared list, and the tests compare that list with an expected sequence
 * after they create, disable or destroy objects and step the main loop. Some callbacks run at once
 * inside AddComponent, SetActive or SetEnabled while others wait for a frame, so tests often clear
 * the list between the setup and the part they check. A step of 0.02 s brings one FixedUpdate and
 * a step of 0.0 brings none, which keeps the shorter sequences free of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {
namespace {

std::vector<std::string> calls;

// Records callbacks instead of doing work. The tag tells instances apart in the shared list.
class Probe : public Behaviour {
public:
    explicit Probe(std::string tag = "p", int order = 0) : tag_(std::move(tag)), order_(order) {}
    // Lower values run earlier within a walk, and equal ones keep the order in which they were
    // created.
    int ExecutionOrder() const override { return order_; }

protected:
    void Awake() override { calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls.push_back(tag_ + ".Start"); }
    void FixedUpdate() override { calls.push_back(tag_ + ".FixedUpdate"); }
    void Update() override { calls.push_back(tag_ + ".Update"); }
    void LateUpdate() override { calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
    int order_;
};

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset goes before the clear, so that anything a leftover probe records while being
        // torn down is wiped as well.
        ResetGlobalState();
        calls.clear();
    }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    calls.clear();
    MainLoop::Step(1, 0.02);
    // Start comes ahead of the first FixedUpdate too, not just ahead of Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoCallbacksUntilActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    MainLoop::Step(2, 0.02);
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    // Activation makes up for the Awake held back at AddComponent; Start still waits for a frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndReactivationDoesNotAwakeTwice) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>("c");
    // Drops the Awake and OnEnable from AddComponent, so a second Awake would show up below.
    calls.clear();
    parent->SetActive(false);
    // The child's own flag stays true and only the state combined with its parent turns false.
    // That is why reactivating the parent is enough to bring the child back.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndFreesChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    parent->AddComponent<Probe>("p");
    child->AddComponent<Probe>("c");
    MainLoop::Step(1, 0.02);
    calls.clear();
    Destroy(parent);
    // Destroy has only scheduled the removal, so parent and child both still count.
    EXPECT_EQ(SceneRuntime::liveObjectCount(), 2);
    // At the end of this frame OnDisable goes through parent and child first, and only then does
    // OnDestroy follow in the same order.
    MainLoop::Step(1, 0.02);
    // The destroyed object still runs the frame it was destroyed in.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
                                        "c.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(SceneRuntime::liveObjectCount(), 0);
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    GameObject* go = GameObject::Create("a");
    // Added out of order on purpose: -5, 0, 0, 5 must give first, second, third, late, with the
    // tie settled by creation.
    go->AddComponent<Probe>("late", 5);
    go->AddComponent<Probe>("first", -5);
    go->AddComponent<Probe>("second", 0);
    go->AddComponent<Probe>("third", 0);
    // This frame also uses up the four Start calls, so the next one shows only the updates.
    MainLoop::Step(1, 0.0);  // no fixed step
    calls.clear();
    MainLoop::Step(1, 0.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Update", "second.Update", "third.Update", "late.Update",
                                               "first.LateUpdate", "second.LateUpdate", "third.LateUpdate",
                                               "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheLoopGoesOn) {
    std::vector<std::string> logged;
    Debug::SetSink([&](LogType, std::string_view m) { logged.emplace_back(m); });
    GameObject* go = GameObject::Create("a");
    // Added ahead of the probe, so that at equal order the throw comes before the probe's turn; a
    // walk cut short by it would leave out p.Update.
    go->AddComponent<Thrower>();
    go->AddComponent<Probe>();
    calls.clear();
    MainLoop::Step(1, 0.0);
    EXPECT_EQ(logged, (std::vector<std::string>{"boom"}));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "p.Update"), calls.end());
}

// Walks never see their list change: a behaviour added during Update joins at the next walk, which is
// the same frame's LateUpdate.
TEST_F(LifecycleTest, BehaviourAddedDuringUpdateJoinsAtTheNextWalk) {
    class Spawner : public Behaviour {
    protected:
        void Update() override {
            // Without the flag each Update would add another probe, and the second frame would
            // record more than one.
            if (!spawned) {
                spawned = true;
                gameObject()->AddComponent<Probe>("new");
            }
        }
        bool spawned = false;
    };
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Spawner>();
    MainLoop::Step(1, 0.0);
    // The new probe missed this frame's Update walk, so its Start runs just before LateUpdate, the
    // first stage that reaches it.
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Awake", "new.OnEnable", "new.Start", "new.LateUpdate"}));
    calls.clear();
    MainLoop::Step(1, 0.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Update", "new.LateUpdate"}));
}

// The walks skip a behaviour in the stages it leaves empty, and keep the execution order while
// behaviours join, stop and leave between and during frames.
TEST_F(LifecycleTest, StageWalksSkipEmptyStagesAndKeepTheOrderAsBehavioursComeAndGo) {
    // Has no FixedUpdate or LateUpdate, so its tag must be missing from those walks.
    class UpdateOnly : public Behaviour {
    public:
        explicit UpdateOnly(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
        int ExecutionOrder() const override { return order_; }
        GameObject* doomed = nullptr;

    protected:
        void Start() override { calls.push_back(tag_ + ".Start"); }
        void Update() override {
            calls.push_back(tag_ + ".Update");
            if (doomed) {
                // The member is emptied before the destruction begins, so a later Update cannot
                // destroy the same object again through a stale pointer.
                DestroyImmediate(std::exchange(doomed, nullptr));
            }
        }

    private:
        std::string tag_;
        int order_;
    };
    class Empty : public Behaviour {
    protected:
        void Start() override { calls.push_back("empty.Start"); }
    };
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Empty>();
    auto* killer = go->AddComponent<UpdateOnly>("u");
    go->AddComponent<Probe>("p");
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Probe>("v");
    // Lets the first behaviours use up their Start calls, including the only callback that Empty
    // has.
    MainLoop::Step(2, 0.0);

    // Joins last but has order -1, so it must be slotted in ahead of behaviours that are already
    // running.
    go->AddComponent<Probe>("early", -1);
    GameObject::Create("b")->AddComponent<UpdateOnly>("late", 1);
    killer->doomed = victim;
    calls.clear();
    // The victim goes in the middle of the Update walk: its OnDisable and OnDestroy run inside
    // u.Update, and its own Update, due after p's, never comes. Start is called per behaviour
    // right before its first update, so late.Start follows p.Update instead of standing at the
    // front.
    MainLoop::Step(1, 0.0);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"early.Start", "early.Update", "u.Update", "v.OnDisable", "v.OnDestroy",
                                        "p.Update", "late.Start", "late.Update", "early.LateUpdate", "p.LateUpdate"}));
    calls.clear();
    MainLoop::Step(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"early.FixedUpdate", "p.FixedUpdate", "early.Update", "u.Update",
                                               "p.Update", "late.Update", "early.LateUpdate", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdates) {
    GameObject* go = GameObject::Create("a");
    auto* probe = go->AddComponent<Probe>();
    // Disabled before its first frame, so not even Start may be recorded.
    probe->SetEnabled(false);
    calls.clear();
    MainLoop::Step(1, 0.0);
    EXPECT_TRUE(calls.empty());
    probe->SetEnabled(true);
    // Enabling again calls OnEnable on the spot, without a second Awake.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable"}));
}

}  // namespace
}  // namespace engine
