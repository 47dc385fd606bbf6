/*
 * Checks the event pool directly, without an engine loop: subscription, immediate and queued
 * delivery, errors and the return of arguments to the reference pool. Many tests change the
 * handler list while an event is being delivered. FireNow walks the list at once, while Fire
 * queues the event until Update delivers it. Listeners write their name and the event id into one
 * log, so the expected log is the exact order of the walk; PingArgs has id 5 and PongArgs id 6.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/events/EventPool.h"
#include "framework/events/EventTestArgs.h"
#include "support/ExpectError.h"

namespace framework::testing {
namespace {

using Pool = EventPool<BaseEventArgs>;
using Handler = Pool::Handler;
using Log = std::vector<std::string>;
// Events without a handler are dropped and an id may have several handlers, but the same handler
// twice on one id is still refused, since the duplicate flag is absent.
constexpr EventPoolMode kBusMode = EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler;

// A handler that runs what the test gives it; each Action object is one handler identity.
struct Action {
    std::function<void(BaseEventArgs&)> run;
    void Call(void* /*sender*/, BaseEventArgs& e) { run(e); }
    // The handler holds this object's address, so an Action must stay in place for as long as the
    // pool may call it. Repeated calls give equal handlers, which lets a test unsubscribe without
    // keeping the first one.
    Handler handler() { return Handler::Bind(this, &Action::Call); }
};

class EventPoolTest : public ::testing::Test {
protected:
    // The reference pool's counts are global. Without a reset, exact checks such as one created
    // PingArgs would depend on the tests that ran before.
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }

    Log log;
    Listener a{"a", &log};
    Listener b{"b", &log};
    Listener c{"c", &log};
};

void ExpectError(const std::function<void()>& call, const std::string& message) {
    test::ExpectThrowWithMessage<GameFrameworkException>([&] { call(); }, message);
}

// Makes a new handler at each call; the pool finds the subscribed one by equality.
Handler On(Listener& listener) {
    return Handler::Bind(&listener, &Listener::OnEvent);
}

TEST_F(EventPoolTest, HandlersRunInSubscriptionOrderAndRemovingTheNextFromTheFirstSkipsIt) {
    Pool pool(kBusMode);
    Action first{[&](BaseEventArgs&) {
        log.push_back("first");
        // b is next in line when it is removed, so the walk must move on to c instead of an entry
        // that has left the list.
        pool.Unsubscribe(5, On(b));  // a freshly made, equal handler
    }};
    pool.Subscribe(5, first.handler());
    pool.Subscribe(5, On(b));
    pool.Subscribe(5, On(c));
    pool.FireNow(nullptr, PingArgs::Create(1));
    EXPECT_EQ(log, (Log{"first", "c:5"}));
    EXPECT_EQ(pool.Count(5), 2);
}

TEST_F(EventPoolTest, RemovingTheRunningHandlerFromItselfDoesNotDisturbTheWalk) {
    Pool pool(kBusMode);
    Action self;
    self.run = [&](BaseEventArgs&) {
        log.push_back("self");
        pool.Unsubscribe(5, self.handler());
    };
    pool.Subscribe(5, On(a));
    pool.Subscribe(5, self.handler());
    pool.Subscribe(5, On(b));
    pool.FireNow(nullptr, PingArgs::Create(1));
    pool.FireNow(nullptr, PingArgs::Create(2));
    // The first event reaches all three handlers. The second finds the self-removing one gone and
    // goes from a straight to b.
    EXPECT_EQ(log, (Log{"a:5", "self", "b:5", "a:5", "b:5"}));
}

TEST_F(EventPoolTest, HandlerSubscribedDuringTheWalkRunsInTheSameWalk) {
    Pool pool(kBusMode);
    Action addsC{[&](BaseEventArgs&) {
        // Without this check a second event would subscribe c again, which this mode refuses with
        // an error.
        if (!pool.Check(5, On(c))) {
            pool.Subscribe(5, On(c));
        }
    }};
    pool.Subscribe(5, addsC.handler());
    pool.Subscribe(5, On(a));
    pool.FireNow(nullptr, PingArgs::Create(1));
    EXPECT_EQ(log, (Log{"a:5", "c:5"}));

    // Subscribed by the last handler, which unsubscribed another on the way (a vehicle change swaps
    // the car's listeners this way): the new handler is still after the current position and runs.
    log.clear();
    Pool tail(kBusMode);
    // The swap removes a, the next in line, so for a moment nothing follows the running handler;
    // then b is added at the end and the walk must find it. On the second event a is no longer
    // subscribed, so nothing is swapped and b runs again.
    Action swapsAForB{[&](BaseEventArgs&) {
        if (tail.Check(5, On(a))) {
            tail.Unsubscribe(5, On(a));
            tail.Subscribe(5, On(b));
        }
    }};
    tail.Subscribe(5, swapsAForB.handler());
    tail.Subscribe(5, On(a));
    tail.FireNow(nullptr, PingArgs::Create(1));
    EXPECT_EQ(log, (Log{"b:5"}));
    log.clear();
    tail.FireNow(nullptr, PingArgs::Create(2));
    EXPECT_EQ(log, (Log{"b:5"}));
}

TEST_F(EventPoolTest, AHandlerThatSubscribesItselfAgainRunsOncePerDelivery) {
    // Re-subscribing moves the handler behind the walk's position; the walk must not call it a
    // second time (as the last handler, it used to be called again forever). The stop keeps a
    // faulty walk finite.
    struct Case {
        const char* comment;
        bool resubscriberIsLast;
    };
    for (const Case& c : {Case{"last handler", true}, Case{"first of two", false}}) {
        SCOPED_TRACE(c.comment);
        log.clear();
        Pool pool(kBusMode);
        int calls = 0;
        Action again;
        again.run = [&](BaseEventArgs&) {
            log.push_back("again");
            // Two events raise the counter to 2 when the walk is right, so the limit of 5 is not
            // reached and each call moves the handler to the end of the list.
            if (++calls < 5) {
                pool.Unsubscribe(5, again.handler());
                pool.Subscribe(5, again.handler());
            }
        };
        if (c.resubscriberIsLast) {
            pool.Subscribe(5, On(a));
        }
        pool.Subscribe(5, again.handler());
        if (!c.resubscriberIsLast) {
            pool.Subscribe(5, On(a));
        }
        pool.FireNow(nullptr, PingArgs::Create(1));
        EXPECT_EQ(calls, 1);
        // In the first-of-two case the list changes from again, a to a, again during the first
        // event. The walk calls a, then meets the moved handler at its new place and must pass it
        // by.
        EXPECT_EQ(log, (Log{c.resubscriberIsLast ? "a:5" : "again", c.resubscriberIsLast ? "again" : "a:5"}));
        pool.FireNow(nullptr, PingArgs::Create(2));
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(pool.Count(5), 2);
    }
}

TEST_F(EventPoolTest, RemovingAHandlerFromAnotherIdLeavesTheRunningWalkAlone) {
    // b listens to both ids; dropping it from id 6 while id 5 is delivered must not skip it there.
    Pool pool(kBusMode);
    // The handlers for ids 5 and 6 are equal, so a walk that compared handlers alone would take
    // this removal for one in its own list and lose b.
    Action dropsB{[&](BaseEventArgs&) { pool.Unsubscribe(6, On(b)); }};
    pool.Subscribe(5, dropsB.handler());
    pool.Subscribe(5, On(b));
    pool.Subscribe(6, On(b));
    pool.FireNow(nullptr, PingArgs::Create(1));
    EXPECT_EQ(log, (Log{"b:5"}));
    EXPECT_EQ(pool.Count(6), 0);
}

TEST_F(EventPoolTest, FireNowInsideAHandlerDeliversTheNestedEventBeforeTheOuterWalkGoesOn) {
    Pool pool(kBusMode);
    Action nests{[&](BaseEventArgs& e) {
        log.push_back("outer-start");
        // Payload 1 marks the outer event. The nested ping carries 2, which ends the recursion
        // after one level.
        if (static_cast<PingArgs&>(e).payload == 1) {
            pool.FireNow(nullptr, PongArgs::Create(0));
            pool.FireNow(nullptr, PingArgs::Create(2));  // the same id, a walk of its own
        }
        log.push_back("outer-end");
    }};
    pool.Subscribe(5, nests.handler());
    pool.Subscribe(5, On(a));
    pool.Subscribe(6, On(b));
    pool.FireNow(nullptr, PingArgs::Create(1));
    // The first outer-start and the last outer-end enclose the nested part: b for the pong, then a
    // full walk for ping 2 with its own a:5. The final a:5 is the outer walk going on.
    EXPECT_EQ(log, (Log{"outer-start", "b:6", "outer-start", "outer-end", "a:5", "outer-end", "a:5"}));
}

TEST_F(EventPoolTest, RemovalInsideANestedWalkIsSeenByTheOuterWalkOfTheSameList) {
    Pool pool(kBusMode);
    Action reenters{[&](BaseEventArgs& e) {
        if (static_cast<PingArgs&>(e).payload == 1) {
            pool.FireNow(nullptr, PingArgs::Create(2));
        }
    }};
    Action dropsItself;
    dropsItself.run = [&](BaseEventArgs&) {
        log.push_back("drops");
        // The nested walk removes this entry while the outer walk still has it next in line, so
        // the removal must reach both walks.
        pool.Unsubscribe(5, dropsItself.handler());
    };
    pool.Subscribe(5, reenters.handler());
    pool.Subscribe(5, dropsItself.handler());
    pool.Subscribe(5, On(c));
    pool.FireNow(nullptr, PingArgs::Create(1));
    // Nested walk: drops, c. Outer walk resumes after the removed node: c.
    EXPECT_EQ(log, (Log{"drops", "c:5", "c:5"}));
}

TEST_F(EventPoolTest, UpdateDeliversQueuedEventsInOrderIncludingThoseFiredMeanwhile) {
    Pool pool(kBusMode);
    Action refires{[&](BaseEventArgs& e) {
        log.push_back("ping" + std::to_string(static_cast<PingArgs&>(e).payload));
        if (static_cast<PingArgs&>(e).payload == 1) {
            pool.Fire(nullptr, PongArgs::Create(0));
        }
    }};
    pool.Subscribe(5, refires.handler());
    pool.Subscribe(6, On(b));
    pool.Fire(nullptr, PingArgs::Create(1));
    pool.Fire(nullptr, PingArgs::Create(2));
    EXPECT_TRUE(log.empty());  // queued, not delivered by Fire
    EXPECT_EQ(pool.EventCount(), 2);
    // One Update empties the queue, including what is added meanwhile. Ping 1 queues the pong
    // behind ping 2, so the order is ping 1, ping 2, pong.
    pool.Update(0.016f, 0.016f);
    EXPECT_EQ(log, (Log{"ping1", "ping2", "b:6"}));
    EXPECT_EQ(pool.EventCount(), 0);
}

TEST_F(EventPoolTest, ClearDropsQueuedEventsAndReturnsTheirArgumentsToThePool) {
    Pool pool(kBusMode);
    pool.Subscribe(5, On(a));
    pool.Fire(nullptr, PingArgs::Create(1));
    pool.Fire(nullptr, PingArgs::Create(2));
    // The handler is still subscribed, so the empty log shows that the events themselves are gone.
    // Both arguments were in use at once, hence two unused objects afterwards.
    pool.Clear();
    pool.Update(0.0f, 0.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ReferencePool::UnusedCount<PingArgs>(), 2u);
    EXPECT_EQ(ReferencePool::UsingCount<PingArgs>(), 0u);
}

TEST_F(EventPoolTest, ArgumentsAndRecordsGoBackToThePoolAfterDispatch) {
    Pool pool(kBusMode);
    int seen = -1;
    Action reads{[&](BaseEventArgs& e) { seen = static_cast<PingArgs&>(e).payload; }};
    pool.Subscribe(5, reads.handler());
    // The pointer can be read after dispatch because the reference pool keeps the object for
    // reuse. Its payload is 9 while the handler runs and 0 once returned, so a handler must copy
    // what it wants to keep.
    PingArgs* args = PingArgs::Create(9);
    pool.Fire(nullptr, args);
    pool.Update(0.0f, 0.0f);
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(args->payload, 0);  // cleared on its way back
    EXPECT_EQ(ReferencePool::UsingCount<PingArgs>(), 0u);

    pool.FireNow(nullptr, PingArgs::Create(3));  // nobody keeps it either
    EXPECT_EQ(ReferencePool::UsingCount<PingArgs>(), 0u);
    EXPECT_EQ(ReferencePool::CreatedCount<PingArgs>(), 1u);  // the same object both times
}

TEST_F(EventPoolTest, DefaultHandlerTakesEventsOfIdsWithoutHandlers) {
    Pool pool(EventPoolMode::Default);
    // Mode Default allows neither an unhandled event nor a second handler. A default handler makes
    // the unhandled case legal: it runs when an id has no handler and is passed over when there is
    // one, so the first ping logs a:5 alone.
    pool.SetDefaultHandler(Handler::Bind(&c, &Listener::OnOther));
    pool.Subscribe(5, On(a));
    pool.FireNow(nullptr, PingArgs::Create(1));
    pool.FireNow(nullptr, PongArgs::Create(1));
    pool.Unsubscribe(5, On(a));
    pool.FireNow(nullptr, PingArgs::Create(1));  // no handler left: the default again
    EXPECT_EQ(log, (Log{"a:5", "c:other", "c:other"}));

    // A null handler clears the default here, whereas Subscribe refuses a null handler with an
    // error.
    pool.SetDefaultHandler(Handler());
    ExpectError([&] { pool.FireNow(nullptr, PongArgs::Create(1)); }, "Event '6' not allow no handler.");
    EXPECT_EQ(ReferencePool::UsingCount<PongArgs>(), 0u);  // returned before the error
}

TEST_F(EventPoolTest, ErrorsCarryTheirMessagesAndChangeNothing) {
    struct Case {
        const char* what;
        EventPoolMode mode;
        std::function<void(Pool&, Listener&, Listener&)> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"second handler without multi", EventPoolMode::Default,
         [](Pool& p, Listener& x, Listener& y) {
             p.Subscribe(5, On(x));
             p.Subscribe(5, On(y));
         },
         "Event '5' not allow multi handler."},
        {"same handler twice on the bus", kBusMode,
         [](Pool& p, Listener& x, Listener&) {
             p.Subscribe(5, On(x));
             p.Subscribe(5, On(x));
         },
         "Event '5' not allow duplicate handler."},
        {"same handler twice without multi", EventPoolMode::Default,
         [](Pool& p, Listener& x, Listener&) {
             // The error speaks of multiple handlers, not of duplicates: without the multi flag a
             // second subscription is refused whether or not it equals the first.
             p.Subscribe(5, On(x));
             p.Subscribe(5, On(x));
         },
         "Event '5' not allow multi handler."},
        {"unsubscribe what is not there", kBusMode,
         [](Pool& p, Listener& x, Listener& y) {
             p.Subscribe(5, On(x));
             p.Unsubscribe(5, On(y));
         },
         "Event '5' not exists specified handler."},
        {"unsubscribe from an id never used", kBusMode,
         [](Pool& p, Listener& x, Listener&) { p.Unsubscribe(7, On(x)); }, "Event '7' not exists specified handler."},
        {"null handler subscribed", kBusMode, [](Pool& p, Listener&, Listener&) { p.Subscribe(5, Handler()); },
         "Event handler is invalid."},
        {"null handler unsubscribed", kBusMode, [](Pool& p, Listener&, Listener&) { p.Unsubscribe(5, Handler()); },
         "Event handler is invalid."},
        {"null handler checked", kBusMode, [](Pool& p, Listener&, Listener&) { p.Check(5, Handler()); },
         "Event handler is invalid."},
        {"handler bound to no object", kBusMode,
         [](Pool& p, Listener&, Listener&) { p.Subscribe(5, Handler::Bind<Listener>(nullptr, &Listener::OnEvent)); },
         "Event handler is invalid."},
        {"nobody handles in mode Default", EventPoolMode::Default,
         [](Pool& p, Listener&, Listener&) { p.FireNow(nullptr, PingArgs::Create(0)); },
         "Event '5' not allow no handler."},
        {"null arguments", kBusMode, [](Pool& p, Listener&, Listener&) { p.Fire(nullptr, nullptr); },
         "Event is invalid."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row gets a new pool. Where a valid Subscribe comes before the failing call, that
        // one handler remains; the limit of 1 catches a refused handler that was added all the
        // same.
        Pool pool(row.mode);
        ExpectError([&] { row.call(pool, a, b); }, row.message);
        EXPECT_LE(pool.EventHandlerCount(), 1);
    }
}

TEST_F(EventPoolTest, DuplicateHandlersAreAllowedOnlyWithTheFlag) {
    Pool pool(EventPoolMode::AllowMultiHandler | EventPoolMode::AllowDuplicateHandler);
    pool.Subscribe(5, On(a));
    pool.Subscribe(5, On(a));
    pool.FireNow(nullptr, PingArgs::Create(0));
    EXPECT_EQ(log, (Log{"a:5", "a:5"}));
    pool.Unsubscribe(5, On(a));  // the first occurrence
    // One Unsubscribe takes away one entry, so a handler that was added twice is still subscribed
    // once.
    EXPECT_EQ(pool.Count(5), 1);
    EXPECT_TRUE(pool.Check(5, On(a)));
}

TEST_F(EventPoolTest, AnErrorInAHandlerStopsUpdateAndTheRestWaits) {
    Pool pool(kBusMode);
    Action throws{[&](BaseEventArgs& e) {
        if (static_cast<PingArgs&>(e).payload == 1) {
            throw GameFrameworkException("handler failed");
        }
        log.push_back("ping" + std::to_string(static_cast<PingArgs&>(e).payload));
    }};
    pool.Subscribe(5, throws.handler());
    pool.Fire(nullptr, PingArgs::Create(1));
    pool.Fire(nullptr, PingArgs::Create(2));
    // Ping 1 leaves the queue before its handler throws, so it is not tried again. Ping 2 stays
    // queued, its arguments the one object still in use, and the next Update delivers it.
    ExpectError([&] { pool.Update(0.0f, 0.0f); }, "handler failed");
    EXPECT_EQ(pool.EventCount(), 1);
    EXPECT_EQ(ReferencePool::UsingCount<PingArgs>(), 1u);  // the failed event's went back
    pool.Update(0.0f, 0.0f);
    EXPECT_EQ(log, (Log{"ping2"}));
}

TEST_F(EventPoolTest, ShutdownDropsQueueHandlersAndDefault) {
    Pool pool(kBusMode);
    pool.Subscribe(5, On(a));
    pool.SetDefaultHandler(On(b));
    pool.Fire(nullptr, PingArgs::Create(0));
    pool.Shutdown();
    // The bus mode allows events without handlers, so these two calls pass in silence. In mode
    // Default, with the default handler gone, they would throw.
    pool.FireNow(nullptr, PingArgs::Create(0));
    pool.FireNow(nullptr, PongArgs::Create(0));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pool.EventHandlerCount(), 0);
    EXPECT_EQ(pool.EventCount(), 0);
}

}  // namespace
}  // namespace framework::testing
