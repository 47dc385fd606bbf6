#pragma once

#include "engine/tasks/Task.h"
#include "game/core/SystemBase.h"

namespace game {

struct LevelContentSetting;

// Serves the current level's content setting to the rest of the game. Created at the first level
// load and never removed; every level load reloads the setting for the save data's content level.
class LevelContentSettingSystem final : public SystemOf<LevelContentSettingSystem> {
public:
    // The setting of the level being played; null before the first load has arrived.
    const game::LevelContentSetting* LevelContentSetting() const { return levelContentSetting; }

    // Gives back the held setting, then loads "Setting/LevelSettings/{Level}.asset" and holds it.
    // A failed load never completes (and the old setting is already gone).
    engine::Task<void> LoadCurrentLevelSettingAsync();

    // For tests and tools that build a setting by hand: holds `setting` (not owned; giving it back
    // to the resource loader later does nothing).
    void SetLevelContentSetting(const game::LevelContentSetting* setting) { levelContentSetting = setting; }

protected:
    void OnDisable() override;

private:
    void UnloadHeld();

    const game::LevelContentSetting* levelContentSetting = nullptr;
};

}  // namespace game
