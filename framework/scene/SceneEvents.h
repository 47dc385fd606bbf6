#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/events/BaseEventArgs.h"
#include "framework/pool/ReferencePool.h"

namespace framework {

// Event id of a framework event, from its name: negative, so it never meets the ids the game's
// event types take from their counter (0 upward), and stable from run to run.
constexpr int FrameworkEventId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return -static_cast<int>(hash & 0x3FFFFFFFu) - 1;
}

// Arguments of the scene loader's events, fired on the framework event bus. Each comes from the
// ReferencePool through Create and goes back after dispatch. `userData` is what the caller gave
// LoadScene / UnloadScene (std::any_cast<Record*>(&e.UserData()) to read it).
class SceneEventArgs : public BaseEventArgs {
public:
    const std::string& SceneAssetName() const { return sceneAssetName; }
    const std::any& UserData() const { return userData; }
    void Clear() override {
        sceneAssetName.clear();
        userData.reset();
    }

protected:
    std::string sceneAssetName;
    std::any userData;
};

class LoadSceneSuccessEventArgs final : public SceneEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.LoadSceneSuccess");
    int Id() const override { return EventId; }
    // Seconds from the request to the scene being ready.
    float Duration() const { return duration; }

    static LoadSceneSuccessEventArgs* Create(std::string sceneAssetName, float duration, std::any userData);
    void Clear() override;

private:
    float duration = 0.0f;
};

class LoadSceneFailureEventArgs final : public SceneEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.LoadSceneFailure");
    int Id() const override { return EventId; }
    const std::string& ErrorMessage() const { return errorMessage; }

    static LoadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage, std::any userData);
    void Clear() override;

private:
    std::string errorMessage;
};

class LoadSceneUpdateEventArgs final : public SceneEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.LoadSceneUpdate");
    int Id() const override { return EventId; }
    // 0 when the load starts, up to 1 when the scene is ready.
    float Progress() const { return progress; }

    static LoadSceneUpdateEventArgs* Create(std::string sceneAssetName, float progress, std::any userData);
    void Clear() override;

private:
    float progress = 0.0f;
};

// One per asset the scene refers to, once the scene asset has loaded with them.
class LoadSceneDependencyAssetEventArgs final : public SceneEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.LoadSceneDependencyAsset");
    int Id() const override { return EventId; }
    const std::string& DependencyAssetName() const { return dependencyAssetName; }
    int LoadedCount() const { return loadedCount; }
    int TotalCount() const { return totalCount; }

    static LoadSceneDependencyAssetEventArgs* Create(std::string sceneAssetName, std::string dependencyAssetName,
                                                     int loadedCount, int totalCount, std::any userData);
    void Clear() override;

private:
    std::string dependencyAssetName;
    int loadedCount = 0;
    int totalCount = 0;
};

class UnloadSceneSuccessEventArgs final : public SceneEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.UnloadSceneSuccess");
    int Id() const override { return EventId; }

    static UnloadSceneSuccessEventArgs* Create(std::string sceneAssetName, std::any userData);
};

class UnloadSceneFailureEventArgs final : public SceneEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.UnloadSceneFailure");
    int Id() const override { return EventId; }

    static UnloadSceneFailureEventArgs* Create(std::string sceneAssetName, std::any userData);
};

}  // namespace framework
