#pragma once

#include <string>

#include "engine/tasks/Task.h"
#include "game/core/SystemBase.h"

namespace game {

// Loads the current level's scene, and keeps it when the next level names the same one. Created at
// the first level load and never removed.
class LevelSceneLoadSystem final : public SystemOf<LevelSceneLoadSystem> {
public:
    // Empty while no scene is loaded, while a load is pending and after a failed load.
    const std::string& LoadedSceneName() const { return loadedSceneName; }

    // Finishes at once without a level setting or when its scene is the loaded one; otherwise
    // starts unloading the loaded scene (not awaited) and awaits loading the new one.
    engine::Task<void> LoadSceneAsync();

protected:
    void OnDisable() override;

private:
    std::string loadedSceneName;
};

}  // namespace game
