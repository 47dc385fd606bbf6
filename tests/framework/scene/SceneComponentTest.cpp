/*
 * Tests SceneComponent by what it announces: scenes are loaded and unloaded by path, and an
 * EventLog subscribed to all six scene events turns each into a line of text. Loading and
 * unloading spread over frames, so a test makes a request, steps the main loop and compares the
 * lines in order. The fixture puts the event bus and the scene component on one object and writes
 * a level that uses a prefab, so loads also report a dependency.
 */
#include <gtest/gtest.h>

#include "../../engine/assets/ContentFixture.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/events/EventComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/scene/SceneEvents.h"

namespace framework {
namespace {

struct Record {};

// What the bus delivered, one line per event: "update 0.9", "dependency Assets/X 1/1"...
class EventLog {
public:
    // One entry goes into userData for every scene event, which keeps it in step with lines unless
    // a test clears only one of them.
    void On(void* /*sender*/, BaseEventArgs& e) {
        auto* scene = dynamic_cast<SceneEventArgs*>(&e);
        ASSERT_NE(scene, nullptr);
        // The pointer form of any_cast gives null when the event carries no Record*, and that is
        // recorded as a null entry instead of throwing.
        const auto* data = std::any_cast<Record*>(&scene->UserData());
        userData.push_back(data ? *data : nullptr);
        if (auto* u = dynamic_cast<LoadSceneUpdateEventArgs*>(&e)) {
            lines.push_back("update " + fmt(u->Progress()));
        } else if (auto* d = dynamic_cast<LoadSceneDependencyAssetEventArgs*>(&e)) {
            lines.push_back("dependency " + d->DependencyAssetName() + " " + std::to_string(d->LoadedCount()) + "/" +
                            std::to_string(d->TotalCount()));
        } else if (dynamic_cast<LoadSceneSuccessEventArgs*>(&e)) {
            lines.push_back("success " + scene->SceneAssetName());
        } else if (auto* f = dynamic_cast<LoadSceneFailureEventArgs*>(&e)) {
            lines.push_back("failure " + scene->SceneAssetName());
            // Only the latest failure's message is kept.
            failureMessage = f->ErrorMessage();
        } else if (dynamic_cast<UnloadSceneSuccessEventArgs*>(&e)) {
            lines.push_back("unloaded " + scene->SceneAssetName());
        } else if (dynamic_cast<UnloadSceneFailureEventArgs*>(&e)) {
            lines.push_back("unload failed " + scene->SceneAssetName());
        }
    }

    // One decimal hides float rounding: 0.9f is slightly below 0.9 but still prints as "0.9".
    static std::string fmt(float v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", v);
        return text;
    }

    std::vector<std::string> lines;
    std::vector<Record*> userData;
    std::string failureMessage;
};

constexpr const char* kLevel = "Assets/Game/Scene/Level1.scene";

class SceneComponentTest : public engine::testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The child lets a test see that the whole prefab was built, not just its root.
        Write("Assets/Game/Prefab/Tree.prefab", R"({"name": "Tree", "children": [{"name": "Leaves"}]})");
        Write(kLevel, R"({"objects": [
            {"name": "Scenery", "children": [{"prefab": "Assets/Game/Prefab/Tree.prefab"}]},
            {"name": "Light", "localPosition": [0, 10, 0]}]})");
        engine::GameObject* framework = engine::GameObject::Create("Framework");
        bus = framework->AddComponent<EventComponent>();
        scenes = framework->AddComponent<SceneComponent>();
        // A single handler for all the ids preserves the order between events of different types.
        for (int id : {LoadSceneSuccessEventArgs::EventId, LoadSceneFailureEventArgs::EventId,
                       LoadSceneUpdateEventArgs::EventId, LoadSceneDependencyAssetEventArgs::EventId,
                       UnloadSceneSuccessEventArgs::EventId, UnloadSceneFailureEventArgs::EventId}) {
            bus->Subscribe(id, &log, &EventLog::On);
        }
    }

    EventComponent* bus = nullptr;
    SceneComponent* scenes = nullptr;
    EventLog log;
    Record record;
};

TEST_F(SceneComponentTest, EventIdsAreDistinctAndOutsideTheGamesRange) {
    const int ids[] = {LoadSceneSuccessEventArgs::EventId,   LoadSceneFailureEventArgs::EventId,
                       LoadSceneUpdateEventArgs::EventId,    LoadSceneDependencyAssetEventArgs::EventId,
                       UnloadSceneSuccessEventArgs::EventId, UnloadSceneFailureEventArgs::EventId};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_LT(ids[i], 0);
        // Comparing only with earlier entries checks each pair once and never an id with itself.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(ids[i], ids[j]);
        }
    }
}

TEST_F(SceneComponentTest, LoadReportsProgressThenSuccessAndUnloadReportsSuccess) {
    scenes->LoadScene(kLevel, 0, &record);
    EXPECT_TRUE(scenes->SceneIsLoading(kLevel));
    engine::MainLoop::Step(5);

    // The level uses one prefab, hence "1/1". Progress reaches 0.9 once the dependency is in and
    // 1.0 just before success.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"update 0.0", "dependency Assets/Game/Prefab/Tree.prefab 1/1",
                                                   "update 0.9", "update 1.0", std::string("success ") + kLevel}));
    // Five events, each carrying the pointer given to LoadScene.
    EXPECT_EQ(log.userData, std::vector<Record*>(5, &record));
    EXPECT_FALSE(scenes->SceneIsLoading(kLevel));
    ASSERT_TRUE(scenes->SceneIsLoaded(kLevel));
    EXPECT_EQ(scenes->LoadProgress(kLevel), 1.0f);
    EXPECT_EQ(scenes->LoadedSceneAssetNames(), std::vector<std::string>{kLevel});
    engine::Scene* scene = scenes->GetScene(kLevel);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Level1");
    ASSERT_EQ(scene->rootCount(), 2);
    // The path is relative to the first root, Scenery, under which the prefab was placed.
    EXPECT_NE(scene->GetRootGameObjects()[0]->transform()->Find("Tree/Leaves"), nullptr);

    log.lines.clear();
    scenes->UnloadScene(kLevel, &record);
    // The unload is only requested here; the scene goes away and the event fires during the frames
    // below.
    EXPECT_TRUE(scenes->SceneIsUnloading(kLevel));
    engine::MainLoop::Step(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{std::string("unloaded ") + kLevel}));
    EXPECT_FALSE(scenes->SceneIsLoaded(kLevel));
    EXPECT_EQ(engine::SceneManager::GetSceneByPath(kLevel), nullptr);
    EXPECT_EQ(engine::AssetDatabase::loadedCount(), 0);  // the scene and its template went back
}

TEST_F(SceneComponentTest, HigherPriorityScenesAreBuiltFirst) {
    Write("Assets/Game/Scene/Sky.scene", R"({"objects": [{"name": "Sky"}]})");
    scenes->LoadScene(kLevel, 0);
    // Requested second but with the higher priority, so plain request order would give the
    // opposite result.
    scenes->LoadScene("Assets/Game/Scene/Sky.scene", 5);
    engine::MainLoop::Step(5);
    std::vector<std::string> successes;
    for (const auto& line : log.lines) {
        // Only the successes are kept, as the order of the other events from two parallel loads is
        // not part of this test.
        if (line.starts_with("success")) {
            successes.push_back(line);
        }
    }
    EXPECT_EQ(successes,
              (std::vector<std::string>{"success Assets/Game/Scene/Sky.scene", std::string("success ") + kLevel}));
}

TEST_F(SceneComponentTest, AMissingOrBrokenSceneFiresOnlyTheFailure) {
    // Well-formed JSON that names an unregistered component type, so it fails for a different
    // reason than the missing file.
    Write("Assets/Game/Scene/Broken.scene", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    for (const char* path : {"Assets/Game/Scene/Missing.scene", "Assets/Game/Scene/Broken.scene"}) {
        SCOPED_TRACE(path);
        log.lines.clear();
        scenes->LoadScene(path, 0, &record);
        engine::MainLoop::Step(5);
        // Loading gets as far as the first progress report, and no dependency or success may
        // follow.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"update 0.0", std::string("failure ") + path}));
        EXPECT_FALSE(scenes->SceneIsLoading(path));
        EXPECT_FALSE(scenes->SceneIsLoaded(path));
        EXPECT_EQ(ErrorsMentioning(path), 1);
    }
    // Broken.scene came last in the loop, so this is its message.
    EXPECT_NE(log.failureMessage.find("unknown component type \"NoSuchThing\""), std::string::npos)
        << log.failureMessage;
}

// Walks through the states of one scene. Not loaded: it cannot be unloaded. Loading: it can be
// neither loaded again nor unloaded. Loaded: it cannot be loaded again. Unloading: both are
// refused.
TEST_F(SceneComponentTest, MisuseIsAnError) {
    EXPECT_THROW(scenes->UnloadScene(kLevel), GameFrameworkException);
    scenes->LoadScene(kLevel);
    EXPECT_THROW(scenes->LoadScene(kLevel), GameFrameworkException);
    EXPECT_THROW(scenes->UnloadScene(kLevel), GameFrameworkException);
    engine::MainLoop::Step(4);
    EXPECT_THROW(scenes->LoadScene(kLevel), GameFrameworkException);
    scenes->UnloadScene(kLevel);
    // No frame has been stepped since the unload was requested, so the scene is still in its
    // unloading state.
    EXPECT_THROW(scenes->UnloadScene(kLevel), GameFrameworkException);
    EXPECT_THROW(scenes->LoadScene(kLevel), GameFrameworkException);
}

TEST_F(SceneComponentTest, UnloadOfASceneRemovedElsewhereFails) {
    scenes->LoadScene(kLevel);
    engine::MainLoop::Step(4);
    // Goes straight to the engine's SceneManager, so the component still counts the scene as
    // loaded.
    engine::SceneManager::UnloadScene(scenes->GetScene(kLevel));
    log.lines.clear();
    scenes->UnloadScene(kLevel);
    engine::MainLoop::Step(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{std::string("unload failed ") + kLevel}));
    // Even a failed unload makes the component forget the scene; otherwise its path would stay
    // occupied.
    EXPECT_FALSE(scenes->SceneIsLoaded(kLevel));
}

}  // namespace
}  // namespace framework
