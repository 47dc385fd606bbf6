/*
 * Enters ProcedureLaunch through a real ProcedureManager, once with a GameProcedure component in
 * the scene and once without. With one, a GameStartUpInitNode is already running when
 * StartProcedure returns. Without one, the failure arrives as an unobserved task exception, whose
 * text the fixture keeps in a string for the tests to read.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/TaskScheduler.h"
#include "framework/procedure/ProcedureManager.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/LoadNodes.h"
#include "game/flow/ProcedureLaunch.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// The game's entry objects with empty content, so the start-up the graph begins waits harmlessly.
class ProcedureLaunchTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The lambda captures this fixture, so TearDown has to clear the handler before the
        // fixture is destroyed.
        engine::TaskScheduler::SetUnobservedExceptionHandler(
            [this](std::exception_ptr e) { unobserved = engine::DescribeException(e); });
        manager.AddProcedure(std::make_unique<ProcedureLaunch>());
        manager.Initialize();
    }
    void TearDown() override {
        // Shut down while the handler is still set, so an error raised here is still recorded.
        manager.Shutdown();
        engine::TaskScheduler::SetUnobservedExceptionHandler(nullptr);
        GameFixture::TearDown();
    }

    framework::ProcedureManager manager;
    std::string unobserved;
};

TEST_F(ProcedureLaunchTest, EnteringTheLaunchProcedureStartsTheGraphAtOnce) {
    engine::GameObject::Create("GameProcedure")->AddComponent<GameProcedure>();
    EXPECT_EQ(manager.GetProcedure<ProcedureLaunch>()->Owner(), &manager);
    manager.StartProcedure<ProcedureLaunch>();
    // No main loop step comes before this check, so a start deferred to a later frame would fail
    // it.
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    EXPECT_EQ(std::type_index(typeid(*GameProcedure::RunningNode())), std::type_index(typeid(GameStartUpInitNode)));
    EXPECT_EQ(GameProcedure::RunningNode()->ID(), 0);
    EXPECT_EQ(unobserved, "");
}

TEST_F(ProcedureLaunchTest, WithoutARunnerTheErrorGoesToTheUnobservedHandler) {
    manager.StartProcedure<ProcedureLaunch>();
    engine::MainLoop::Step(1);
    EXPECT_NE(unobserved.find("no GameProcedure"), std::string::npos) << unobserved;
}

}  // namespace
}  // namespace game
