/*
 * Holds at most one loaded level setting, and gives it back before loading the next or when the
 * system is disabled.
 */
#include "game/level/LevelContentSettingSystem.h"

#include "game/core/Exceptions.h"
#include "game/core/ResourceUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/level/LevelContentSetting.h"

namespace game {

engine::Task<void> LevelContentSettingSystem::LoadCurrentLevelSettingAsync() {
    // Released before anything can throw, so after a failure the getter returns null rather than
    // the previous level's setting.
    UnloadHeld();
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) {
        throw GameLogicException("没有GameDataSystem,无法读取当前关卡");
    }
    const std::string path = game::LevelContentSetting::AssetPath(data->Level());
    levelContentSetting = co_await ResourceUtility::LoadAssetAsync<game::LevelContentSetting>(path, true);
}

void LevelContentSettingSystem::OnDisable() {
    SystemOf::OnDisable();
    UnloadHeld();
}

void LevelContentSettingSystem::UnloadHeld() {
    if (levelContentSetting) {
        ResourceUtility::UnLoadAsset(levelContentSetting);
        // Cleared so that a second call does not unload the same asset again.
        levelContentSetting = nullptr;
    }
}

}  // namespace game
