/*
 * Checks the event bus as a component in a running engine loop: how it registers, when queued
 * events arrive, which subscriptions it refuses and what its destruction cleans up. Listeners and
 * a behaviour that fires during its own update share one log, so the order of entries shows the
 * order of delivery. A second bus is refused while one exists, so the engine state is reset around
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/core/FrameworkComponents.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/events/EventComponent.h"
#include "framework/events/EventTestArgs.h"
#include "support/ExpectError.h"

namespace framework::testing {
namespace {

using Log = std::vector<std::string>;

// A game behaviour that fires one event per frame and logs its own updates.
class Firer : public engine::Behaviour {
public:
    Firer(EventComponent* bus, Log* log) : bus_(bus), log_(log) {}

protected:
    void Update() override {
        // Logged before firing, so an event delivered from inside Fire would show up after this
        // entry in the same frame.
        log_->push_back("firer.update");
        // The counter is raised first, so frame 1 sends payload 1.
        bus_->Fire(this, PingArgs::Create(++frame_));
    }

private:
    EventComponent* bus_;
    Log* log_;
    int frame_ = 0;
};

class EventComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        bus = engine::GameObject::Create("bus")->AddComponent<EventComponent>();
    }
    void TearDown() override { engine::ResetGlobalState(); }

    EventComponent* bus = nullptr;
    Log log;
};

TEST_F(EventComponentTest, IsRegisteredAndRunsFirstAmongTheManagers) {
    EXPECT_EQ(FrameworkComponents::Find<EventComponent>(FrameworkComponentKind::Event), bus);
    EXPECT_EQ(bus->ExecutionOrder(), ExecutionOrder::EventBus);
    EXPECT_THROW(engine::GameObject::Create("second")->AddComponent<EventComponent>(), GameFrameworkException);
}

TEST_F(EventComponentTest, QueuedEventsArriveOnTheBusUpdateOfTheNextFrame) {
    Listener listener{"l", &log};
    bus->Subscribe(5, &listener, &Listener::OnPing);
    engine::GameObject::Create("game")->AddComponent<Firer>(bus, &log);
    // In frame 1 the bus updates first and finds an empty queue, then the firer queues ping 1. In
    // frame 2 the bus delivers it before the firer updates again, and ping 2 is left waiting.
    engine::MainLoop::Step(1);
    EXPECT_EQ(log, (Log{"firer.update"}));
    engine::MainLoop::Step(1);
    EXPECT_EQ(log, (Log{"firer.update", "l:ping1", "firer.update"}));
}

TEST_F(EventComponentTest, SeveralHandlersNoHandlerAndDuplicateRefusal) {
    Listener one{"one", &log};
    Listener two{"two", &log};
    bus->Subscribe(5, &one, &Listener::OnEvent);
    bus->Subscribe(5, &two, &Listener::OnEvent);
    bus->Fire(nullptr, PingArgs::Create(0));
    bus->Fire(nullptr, PongArgs::Create(0));  // nobody listens: dropped
    engine::MainLoop::Step(1);
    EXPECT_EQ(log, (Log{"one:5", "two:5"}));
    EXPECT_EQ(bus->EventCount(), 0);
    test::ExpectThrowWithMessage<GameFrameworkException>([&] { bus->Subscribe(5, &one, &Listener::OnEvent); },
                                                         "Event '5' not allow duplicate handler.");
    bus->Unsubscribe(5, &two, &Listener::OnEvent);
    // The count falls from 2 to 1, which also shows that the refused duplicate was not added.
    EXPECT_EQ(bus->Count(5), 1);
}

TEST_F(EventComponentTest, DestroyingTheBusReturnsQueuedArgumentsToThePool) {
    bus->Fire(nullptr, PingArgs::Create(0));
    // No frame is stepped, so the event is still queued when the bus dies. Its arguments must go
    // back then, or they would count as in use for good.
    engine::DestroyImmediate(bus->gameObject());
    EXPECT_EQ(ReferencePool::UsingCount<PingArgs>(), 0u);
    EXPECT_EQ(FrameworkComponents::Find(FrameworkComponentKind::Event), nullptr);
}

}  // namespace
}  // namespace framework::testing
