/*
 * Keeps one level scene loaded and swaps it only when the level setting names another, using
 * loadedSceneName as the record of what must be unloaded.
 */
#include "game/level/LevelSceneLoadSystem.h"

#include "game/core/SceneUtility.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"

namespace game {

engine::Task<void> LevelSceneLoadSystem::LoadSceneAsync() {
    LevelContentSettingSystem* settingSystem = LevelContentSettingSystem::Get();
    if (!settingSystem || !settingSystem->LevelContentSetting()) {
        co_return;
    }
    // Copied, because the setting could be given back while the load is awaited.
    const std::string sceneName = settingSystem->LevelContentSetting()->SceneName();
    if (sceneName == loadedSceneName) {
        co_return;
    }
    if (!loadedSceneName.empty()) {
        SceneUtility::UnloadScene(loadedSceneName);
        // Cleared before the await, so if loading throws, the old scene is not unloaded twice and
        // the next call tries again.
        loadedSceneName.clear();
    }
    co_await SceneUtility::LoadSceneAsync(sceneName);
    loadedSceneName = sceneName;
}

void LevelSceneLoadSystem::OnDisable() {
    SystemOf::OnDisable();
    if (!loadedSceneName.empty()) {
        SceneUtility::UnloadScene(loadedSceneName);
        loadedSceneName.clear();
    }
}

}  // namespace game
