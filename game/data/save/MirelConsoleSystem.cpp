/*
 * Registers a console action whose lambda looks up the save system when it runs, clears the save
 * first and then quits the application.
 */
#include "game/data/save/MirelConsoleSystem.h"

#include "engine/core/Application.h"
#include "framework/console/DebugConsole.h"
#include "game/data/save/GameDataSystem.h"

namespace game {

void MirelConsoleSystem::OnEnable() {
    SystemOf<MirelConsoleSystem>::OnEnable();
    framework::DebugConsole::RegisterAction(ClearSaveActionName, [] {
        if (GameDataSystem* data = GameDataSystem::Get()) {
            data->ClearSaveData();
        }
        engine::Application::Quit();
    });
}

}  // namespace game
