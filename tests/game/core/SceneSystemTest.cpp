/*
 * Checks how scene loads and unloads finish, using a one-object level that is written to the
 * content folder before each test. Requests go through SceneUtility, or straight to SceneSystem
 * where an unload needs a callback. The tests start a request, step frames until it ends or has
 * had time to, and then look at the scene component, the scene's objects or the callback pools.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/scene/SceneComponent.h"
#include "game/core/SceneSystem.h"
#include "game/core/SceneUtility.h"
#include "game/core/SystemBase.h"
#include "support/GameFixture.h"

namespace game {
namespace {

constexpr const char* kLevelPath = "Assets/Game/Scene/Level1.scene";

class SceneSystemTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteContent(kLevelPath, R"({"objects": [{"name": "LevelRoot"}]})");
    }
};

TEST_F(SceneSystemTest, WithoutSceneSystemUnloadCompletesAtOnceAndLoadNever) {
    // With no SceneSystem created there is nothing to wait for, so the unload task is done before
    // any frame runs.
    engine::Task<void> unload = SceneUtility::UnloadSceneAsync("Level1");
    EXPECT_TRUE(unload.IsCompleted());
    bool loaded = false;
    SceneUtility::LoadScene("Level1", [&] { loaded = true; });
    engine::Task<void> load = SceneUtility::LoadSceneAsync("Level1");
    SceneUtility::UnloadScene("Level1");
    // Ten frames give a wrongly delivered load time to show up.
    Step(10);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_FALSE(scenes->SceneIsLoaded(kLevelPath));
}

TEST_F(SceneSystemTest, LoadReportsProgressThenCompletesAndUnloadAsyncWaitsForTheUnload) {
    SystemBase::Create<SceneSystem>();
    std::vector<float> progress;
    engine::Task<void> load = SceneUtility::LoadSceneAsync("Level1", [&](float p) { progress.push_back(p); });
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    EXPECT_TRUE(scenes->SceneIsLoaded(kLevelPath));
    EXPECT_NE(engine::GameObject::Find("LevelRoot"), nullptr);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);

    engine::Task<void> unload = SceneUtility::UnloadSceneAsync("Level1");
    // Checked before a frame runs: the task has to follow the real unload, not finish with the
    // request.
    EXPECT_FALSE(unload.IsCompleted());
    ASSERT_TRUE(StepUntil([&] { return unload.IsCompleted(); }));
    EXPECT_FALSE(scenes->SceneIsLoaded(kLevelPath));
    EXPECT_EQ(engine::GameObject::Find("LevelRoot"), nullptr);
}

TEST_F(SceneSystemTest, AFailedLoadNeverCallsBack) {
    SystemBase::Create<SceneSystem>();
    bool loaded = false;
    // No Missing.scene was written, so this load fails with an error naming the file.
    SceneUtility::LoadScene("Missing", [&] { loaded = true; });
    Step(10);
    EXPECT_FALSE(loaded);
    EXPECT_GE(ErrorsMentioning("Missing.scene"), 1);
}

TEST_F(SceneSystemTest, CallbackRecordsGoBackToThePool) {
    SystemBase::Create<SceneSystem>();
    bool loaded = false;
    bool unloaded = false;
    SceneUtility::LoadScene("Level1", [&] { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    SceneSystem::Get()->UnloadScene("Level1", [&] { unloaded = true; });
    ASSERT_TRUE(StepUntil([&] { return unloaded; }));
    // Both callbacks have run by now, so a count above zero would mean a record was taken from the
    // pool and not handed back.
    EXPECT_EQ(framework::ReferencePool::UsingCount<SceneSystem::LoadSceneCallbacks>(), 0u);
    EXPECT_EQ(framework::ReferencePool::UsingCount<SceneSystem::UnloadSceneCallbacks>(), 0u);
}

}  // namespace
}  // namespace game
