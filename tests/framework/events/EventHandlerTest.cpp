/*
 * Checks the value that stands for an event handler: when two of them are equal, when one is null
 * and what a call passes on. Equality matters because a subscriber need not keep its handler
 * object; it can make a new, equal one to unsubscribe. Handlers come from an object with a method,
 * a free function or a lambda with a key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/EventHandler.h"
#include "framework/events/EventTestArgs.h"

namespace framework::testing {
namespace {

using Handler = EventHandler<BaseEventArgs>;

// Has a method of the same name and parameters as the listener's, so only the class and the object
// tell the two handlers apart.
struct Other {
    void OnEvent(void* /*sender*/, BaseEventArgs& /*e*/) {}
};

void FreeHandler(void* /*sender*/, BaseEventArgs& /*e*/) {}
void OtherFreeHandler(void* /*sender*/, BaseEventArgs& /*e*/) {}

TEST(EventHandlerTest, IdentityIsTheTargetWithItsMethod) {
    std::vector<std::string> log;
    Listener one{"one", &log};
    Listener two{"two", &log};
    Other other;
    int key = 0;
    int otherKey = 0;
    auto lambda = [](void*, BaseEventArgs&) {};
    struct Row {
        const char* what;
        Handler left;
        Handler right;
        bool equal;
    };
    // Two closures with one key are equal and one closure with two keys is not: a lambda has no
    // identity of its own, so the key decides.
    const std::vector<Row> rows = {
        {"same object and method, made twice", Handler::Bind(&one, &Listener::OnEvent),
         Handler::Bind(&one, &Listener::OnEvent), true},
        {"other object", Handler::Bind(&one, &Listener::OnEvent), Handler::Bind(&two, &Listener::OnEvent), false},
        {"other method", Handler::Bind(&one, &Listener::OnEvent), Handler::Bind(&one, &Listener::OnOther), false},
        {"other class's method", Handler::Bind(&other, &Other::OnEvent), Handler::Bind(&one, &Listener::OnEvent),
         false},
        {"same free function", Handler::Function(&FreeHandler), Handler::Function(&FreeHandler), true},
        {"other free function", Handler::Function(&FreeHandler), Handler::Function(&OtherFreeHandler), false},
        {"lambdas with one key", Handler::Lambda(&key, lambda), Handler::Lambda(&key, [](void*, BaseEventArgs&) {}),
         true},
        {"lambdas with other keys", Handler::Lambda(&key, lambda), Handler::Lambda(&otherKey, lambda), false},
        {"two null handlers", Handler(), Handler(), true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.left == row.right, row.equal) << row.what;
    }
}

TEST(EventHandlerTest, NullPartsMakeANullHandler) {
    EXPECT_FALSE(Handler());
    // The class is named explicitly because a bare nullptr carries none of its own.
    EXPECT_FALSE(Handler::Bind<Listener>(nullptr, &Listener::OnEvent));
    EXPECT_FALSE(Handler::Function(nullptr));
    EXPECT_FALSE(Handler::Lambda(nullptr, [](void*, BaseEventArgs&) {}));
}

TEST(EventHandlerTest, TypedHandlerIgnoresArgumentsOfOtherTypes) {
    std::vector<std::string> log;
    Listener typed{"typed", &log};
    // OnPing takes PingArgs, while the handler accepts the base type. The pong is dropped without
    // an error, and the log holds the ping alone.
    const Handler handler = Handler::Bind(&typed, &Listener::OnPing);
    PingArgs ping;
    ping.payload = 4;
    PongArgs pong;
    handler(nullptr, ping);
    handler(nullptr, pong);
    EXPECT_EQ(log, (std::vector<std::string>{"typed:ping4"}));
}

TEST(EventHandlerTest, LambdaReceivesTheSenderAndArguments) {
    int sender = 0;
    void* seenSender = nullptr;
    int seenId = 0;
    struct Out {
        void** sender;
        int* id;
    } out{&seenSender, &seenId};
    // The address of out is merely the key that gives the lambda its identity. The closure holds
    // its own copy of the two pointers, so its writes still reach seenSender and seenId.
    const Handler handler = Handler::Lambda(&out, [out](void* s, BaseEventArgs& e) {
        *out.sender = s;
        *out.id = e.Id();
    });
    PongArgs pong;
    handler(&sender, pong);
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(seenId, 6);
}

}  // namespace
}  // namespace framework::testing
