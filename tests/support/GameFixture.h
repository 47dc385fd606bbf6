#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace framework {
class BaseComponent;
class EventComponent;
class ResourceComponent;
class SceneComponent;
}  // namespace framework
namespace game {
class CustomEntityComponent;
class Framework;
class SystemEntry;
}  // namespace game

namespace test {

// A clean process with the game's entry objects, as the start scene has them: a "GameFramework"
// object with the framework managers (base, event bus, resources, scenes, the game's entity
// manager), the "Framework" object and the "SystemEntry" kernel, after one frame (so Framework's
// handles are filled). Content comes from an empty content root of the test's own, and the
// persistent data folder is another empty folder; both are removed afterwards. Errors written to
// the engine console are captured.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // `frames` frames of `deltaSeconds` each.
    static void Step(int frames = 1, double deltaSeconds = 1.0 / 60.0);
    // Steps frames until `done` answers true, at most `maxFrames`; true when it did.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 120, double deltaSeconds = 1.0 / 60.0);

    // Writes a content file at an asset path ("Assets/Game/Entity/Crate.prefab").
    void WriteContent(const std::string& assetPath, std::string_view text) const;
    // Errors (and exceptions) logged so far that mention `text`; every one when empty.
    int ErrorsMentioning(std::string_view text = {}) const;

    engine::GameObject* frameworkObject = nullptr;
    framework::BaseComponent* baseComponent = nullptr;
    framework::EventComponent* eventBus = nullptr;
    framework::ResourceComponent* resources = nullptr;
    framework::SceneComponent* scenes = nullptr;
    game::CustomEntityComponent* entityManager = nullptr;
    game::Framework* framework = nullptr;
    game::SystemEntry* systemEntry = nullptr;

    std::filesystem::path contentRoot;
    std::filesystem::path dataPath;
    std::vector<std::string> errors;
};

}  // namespace test
