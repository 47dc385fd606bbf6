/*
 * Exercises a static table of named actions: register, list, run and unregister. The table is
 * global, so the fixture resets it before each test. Run reports by its return value whether the
 * name was found, and the actions themselves leave marks in local variables.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "framework/console/DebugConsole.h"

namespace framework {
namespace {

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
};

TEST_F(DebugConsoleTest, RunsRegisteredActionsByName) {
    std::vector<std::string> ran;
    DebugConsole::RegisterAction("清空存档", [&] { ran.push_back("clear"); });
    DebugConsole::RegisterAction("win", [&] { ran.push_back("win"); });
    // The list keeps the order of registration, and a non-ASCII name is stored unchanged.
    EXPECT_EQ(DebugConsole::Actions(), (std::vector<std::string>{"清空存档", "win"}));

    EXPECT_TRUE(DebugConsole::Run("清空存档"));
    EXPECT_FALSE(DebugConsole::Run("lose"));
    EXPECT_EQ(ran, std::vector<std::string>{"clear"});

    // Registering a name again replaces its action and keeps its place.
    DebugConsole::RegisterAction("清空存档", [&] { ran.push_back("clear again"); });
    EXPECT_TRUE(DebugConsole::Run("清空存档"));
    EXPECT_EQ(ran.back(), "clear again");
    EXPECT_EQ(DebugConsole::Actions().size(), 2u);

    // The first removal succeeds and the second finds nothing, which is reported as false and not
    // as an error.
    EXPECT_TRUE(DebugConsole::Unregister("win"));
    EXPECT_FALSE(DebugConsole::Unregister("win"));
    EXPECT_FALSE(DebugConsole::Run("win"));
    EXPECT_FALSE(DebugConsole::HasAction("win"));
}

TEST_F(DebugConsoleTest, AnActionMayUnregisterItselfWhileRunning) {
    int runs = 0;
    DebugConsole::RegisterAction("once", [&] {
        ++runs;
        // This erases the table entry whose callable is executing right now, so Run has to keep
        // that callable alive until it returns. It still reports true for this call.
        DebugConsole::Unregister("once");
    });
    EXPECT_TRUE(DebugConsole::Run("once"));
    EXPECT_FALSE(DebugConsole::Run("once"));
    EXPECT_EQ(runs, 1);
}

TEST_F(DebugConsoleTest, RefusesNamelessOrEmptyActionsAndForgetsOnReset) {
    EXPECT_THROW(DebugConsole::RegisterAction("", [] {}), std::invalid_argument);
    // The braces make an empty function object, unlike the lambda above, which does nothing but
    // can be called. Neither refused call leaves an entry behind.
    EXPECT_THROW(DebugConsole::RegisterAction("x", {}), std::invalid_argument);
    DebugConsole::RegisterAction("x", [] {});
    engine::ResetGlobalState();
    EXPECT_TRUE(DebugConsole::Actions().empty());
}

}  // namespace
}  // namespace framework
