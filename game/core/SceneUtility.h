#pragma once

#include <functional>
#include <string>

#include "engine/tasks/Task.h"

namespace game {

// Scene loads for game code, through SceneSystem; each does nothing when it is absent.
class SceneUtility {
public:
    static void LoadScene(const std::string& sceneName, std::function<void()> onComplete,
                          std::function<void(float)> onLoadUpdate = {});
    // Completes once the scene has loaded; progress values go to `progress` when given. Without
    // SceneSystem, or when the load fails, it never completes.
    static engine::Task<void> LoadSceneAsync(const std::string& sceneName, std::function<void(float)> progress = {});
    static void UnloadScene(const std::string& sceneName);
    // Completes once the scene has unloaded; at once without SceneSystem.
    static engine::Task<void> UnloadSceneAsync(const std::string& sceneName);
};

}  // namespace game
