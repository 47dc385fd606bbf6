/*
 * Fills and empties the pooled argument objects of the scene loader's events. Each Create takes an
 * object from the ReferencePool, sets its fields from by-value parameters and returns a raw
 * pointer that has to go back to the pool, not be deleted. Clear readies an object for its next
 * use: the base class drops the scene name and user data, and an event with fields of its own
 * overrides it to reset those too.
 */
#include "framework/scene/SceneEvents.h"

namespace framework {

LoadSceneSuccessEventArgs* LoadSceneSuccessEventArgs::Create(std::string sceneAssetName, float duration,
                                                             std::any userData) {
    // A pooled object may have served an earlier event, so every field is set here, including
    // those of the base class.
    auto* e = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
    e->sceneAssetName = std::move(sceneAssetName);
    e->duration = duration;
    e->userData = std::move(userData);
    return e;
}

void LoadSceneSuccessEventArgs::Clear() {
    // The base call drops the scene name and the caller's user data; without it an idle pooled
    // object would keep that data alive.
    SceneEventArgs::Clear();
    duration = 0.0f;
}

LoadSceneFailureEventArgs* LoadSceneFailureEventArgs::Create(std::string sceneAssetName, std::string errorMessage,
                                                             std::any userData) {
    auto* e = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
    e->sceneAssetName = std::move(sceneAssetName);
    e->errorMessage = std::move(errorMessage);
    e->userData = std::move(userData);
    return e;
}

void LoadSceneFailureEventArgs::Clear() {
    SceneEventArgs::Clear();
    errorMessage.clear();
}

LoadSceneUpdateEventArgs* LoadSceneUpdateEventArgs::Create(std::string sceneAssetName, float progress,
                                                           std::any userData) {
    auto* e = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
    e->sceneAssetName = std::move(sceneAssetName);
    e->progress = progress;
    e->userData = std::move(userData);
    return e;
}

void LoadSceneUpdateEventArgs::Clear() {
    SceneEventArgs::Clear();
    progress = 0.0f;
}

LoadSceneDependencyAssetEventArgs* LoadSceneDependencyAssetEventArgs::Create(std::string sceneAssetName,
                                                                             std::string dependencyAssetName,
                                                                             int loadedCount, int totalCount,
                                                                             std::any userData) {
    auto* e = ReferencePool::Acquire<LoadSceneDependencyAssetEventArgs>();
    e->sceneAssetName = std::move(sceneAssetName);
    e->dependencyAssetName = std::move(dependencyAssetName);
    e->loadedCount = loadedCount;
    e->totalCount = totalCount;
    e->userData = std::move(userData);
    return e;
}

void LoadSceneDependencyAssetEventArgs::Clear() {
    SceneEventArgs::Clear();
    dependencyAssetName.clear();
    loadedCount = 0;
    totalCount = 0;
}

// There is no Clear override because this event adds no field to SceneEventArgs. A field added
// here would need one.
UnloadSceneSuccessEventArgs* UnloadSceneSuccessEventArgs::Create(std::string sceneAssetName, std::any userData) {
    auto* e = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
    e->sceneAssetName = std::move(sceneAssetName);
    e->userData = std::move(userData);
    return e;
}

UnloadSceneFailureEventArgs* UnloadSceneFailureEventArgs::Create(std::string sceneAssetName, std::any userData) {
    auto* e = ReferencePool::Acquire<UnloadSceneFailureEventArgs>();
    e->sceneAssetName = std::move(sceneAssetName);
    e->userData = std::move(userData);
    return e;
}

}  // namespace framework
