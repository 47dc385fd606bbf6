/*
 * Gives a test a fresh engine with the game's entry objects, two temporary folders and a record of
 * logged errors. SetUp resets the global state, registers types, points the engine at the folders
 * and installs the log sink before creating any object, so that start-up errors are recorded too.
 * Tests then advance frames through Step or StepUntil and read the errors. TearDown undoes this in
 * an order that matters, because the sink refers to the fixture.
 */
#include "support/GameFixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "framework/core/BaseComponent.h"
#include "framework/events/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityTypes.h"

namespace test {

void GameFixture::SetUp() {
    engine::ResetGlobalState();
    engine::RegisterEngineTypes();
    game::RegisterEntityTypes();

    // The counter separates tests within a process and the process id separates processes, so
    // parallel runs do not share folders. A folder left by an older process with the same id is
    // cleared below.
    static int counter = 0;
    const auto base = std::filesystem::temp_directory_path() /
                      ("racer-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(base);
    contentRoot = base / "content";
    dataPath = base / "data";
    std::filesystem::create_directories(contentRoot);
    std::filesystem::create_directories(dataPath);
    engine::AssetDatabase::SetContentRoot(contentRoot);
    engine::ApplicationInfo info;
    info.persistentDataPath = dataPath.string();
    engine::Application::Configure(info);
    engine::Debug::SetSink([this](engine::LogType type, std::string_view message) {
        if (type == engine::LogType::Error || type == engine::LogType::Exception) {
            errors.emplace_back(message);
        }
    });

    frameworkObject = engine::GameObject::Create("GameFramework");
    baseComponent = frameworkObject->AddComponent<framework::BaseComponent>();
    eventBus = frameworkObject->AddComponent<framework::EventComponent>();
    resources = frameworkObject->AddComponent<framework::ResourceComponent>();
    scenes = frameworkObject->AddComponent<framework::SceneComponent>();
    entityManager = frameworkObject->AddComponent<game::CustomEntityComponent>();
    framework = engine::GameObject::Create("Framework")->AddComponent<game::Framework>();
    systemEntry = engine::GameObject::Create("SystemEntry")->AddComponent<game::SystemEntry>();
    Step();
}

void GameFixture::TearDown() {
    // The reset runs while the sink is still installed, so errors logged during it still land in
    // the list. The sink captures this and must be gone before the fixture is destroyed.
    engine::ResetGlobalState();
    engine::Debug::SetSink({});
    // The parent folder holds both content and data. It is deleted recursively, so a test must not
    // point contentRoot anywhere else.
    std::filesystem::remove_all(contentRoot.parent_path());
}

void GameFixture::Step(int frames, double deltaSeconds) {
    engine::MainLoop::Step(frames, deltaSeconds);
}

bool GameFixture::StepUntil(const std::function<bool()>& done, int maxFrames, double deltaSeconds) {
    // The condition is asked before each frame and once more for the result, so it may run twice
    // in its final state and should have no side effects. If it holds at once, no frame is run.
    for (int i = 0; i < maxFrames && !done(); ++i) {
        Step(1, deltaSeconds);
    }
    return done();
}

void GameFixture::WriteContent(const std::string& assetPath, std::string_view text) const {
    const auto file = contentRoot / assetPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

int GameFixture::ErrorsMentioning(std::string_view text) const {
    int count = 0;
    for (const auto& e : errors) {
        // An entry counts once however often it contains the text. An empty text is found at
        // position 0 of any string, so it counts them all.
        count += e.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace test
