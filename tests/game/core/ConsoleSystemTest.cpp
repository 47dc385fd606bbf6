/*
 * Runs the 清空存档 console action registered by MirelConsoleSystem and checks that it requests
 * quitting with or without save data, and zeroes the coins when there is some.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "framework/console/DebugConsole.h"
#include "game/core/SystemBase.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/MirelConsoleSystem.h"
#include "support/GameFixture.h"

namespace game {
namespace {

class ConsoleSystemTest : public test::GameFixture {};

TEST_F(ConsoleSystemTest, ClearSaveActionClearsTheSaveThenQuits) {
    GameDataSystem* data = SystemBase::Create<GameDataSystem>();
    // Coins are raised first so that the zero below shows a change.
    data->IncreaseCoin(50);
    SystemBase::Create<MirelConsoleSystem>();
    ASSERT_TRUE(framework::DebugConsole::HasAction("清空存档"));

    EXPECT_TRUE(framework::DebugConsole::Run("清空存档"));
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(ConsoleSystemTest, ClearSaveActionWithoutSaveDataStillQuits) {
    // With no GameDataSystem created, the action must still reach the quit request.
    SystemBase::Create<MirelConsoleSystem>();
    EXPECT_TRUE(framework::DebugConsole::Run("清空存档"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
}  // namespace game
