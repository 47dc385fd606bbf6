#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "framework/events/EventComponent.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"

namespace game::testing {

// Points the application at a data folder, in development mode (plain save) or as a device.
inline void ConfigureApplication(const std::filesystem::path& dataFolder, bool editor) {
    engine::ApplicationInfo info;
    info.persistentDataPath = dataFolder.string();
    info.isEditor = editor;
    engine::Application::Configure(info);
}

// One run of the game: the kernel and the event bus in a clean process. Ending the run resets
// every global but the application's configuration, so the next run finds the same data folder.
class GameRun {
public:
    GameRun() {
        engine::GameObject::Create("SystemEntry")->AddComponent<SystemEntry>();
        bus = engine::GameObject::Create("EventComponent")->AddComponent<framework::EventComponent>();
        Framework::SetEventComponent(bus);
    }
    ~GameRun() { engine::ResetGlobalState(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The application quits: behaviours hear it before the scene goes.
    void Quit() {
        engine::Application::SetQuitting();
        engine::SceneRuntime::BroadcastApplicationQuit();
    }

    framework::EventComponent* bus = nullptr;
};

}  // namespace game::testing
