/*
 * Static entry points that look up SceneSystem on each call and pass the request on, with a task
 * in place of a callback for the async forms.
 */
#include "game/core/SceneUtility.h"

#include <utility>

#include "engine/tasks/TaskCompletionSource.h"
#include "game/core/SceneSystem.h"

namespace game {

void SceneUtility::LoadScene(const std::string& sceneName, std::function<void()> onComplete,
                             std::function<void(float)> onLoadUpdate) {
    if (SceneSystem* system = SceneSystem::Get()) {
        system->LoadScene(sceneName, std::move(onComplete), std::move(onLoadUpdate));
    }
}

engine::Task<void> SceneUtility::LoadSceneAsync(const std::string& sceneName, std::function<void(float)> progress) {
    engine::TaskCompletionSource<void> source;
    if (SceneSystem* system = SceneSystem::Get()) {
        // The callback keeps a copy of the source, which completes the same task that is returned
        // below. With no system nobody holds such a copy, so the task stays pending.
        system->LoadScene(
            sceneName, [source]() mutable { source.TrySetResult(); }, std::move(progress));
    }
    return source.Task();
}

void SceneUtility::UnloadScene(const std::string& sceneName) {
    if (SceneSystem* system = SceneSystem::Get()) {
        system->UnloadScene(sceneName);
    }
}

engine::Task<void> SceneUtility::UnloadSceneAsync(const std::string& sceneName) {
    SceneSystem* system = SceneSystem::Get();
    // An absent system gives a finished task, so an awaiting caller goes on instead of hanging.
    return system ? system->UnloadSceneAsync(sceneName) : engine::CompletedTask();
}

}  // namespace game
