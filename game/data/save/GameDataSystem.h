#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/core/SystemBase.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/SaveFile.h"

namespace game {

class ApplicationEventsListener;

// The player's progress: one record, read from "<persistent data dir>/save.dat" when the system is
// enabled and written back whole every 60 seconds, when the application loses focus or quits, when
// the system is disabled and when the save is cleared. On devices the file is scrambled with the
// device identifier; in development mode it is plain JSON.
class GameDataSystem final : public SystemOf<GameDataSystem> {
public:
    using PersistenceData = game::PersistenceData;
    static constexpr std::int32_t SaveFileVersion = PersistenceData::SaveFileVersion;
    static constexpr float AutoSaveInterval = 60.0f;  // seconds

    GameDataSystem();
    ~GameDataSystem() override;

    std::uint32_t TotalGameTime() const { return persistenceData.totalGameTime; }
    std::uint32_t GameLaunchTimes() const { return persistenceData.gameLaunchTimes; }
    double FirstLaunchGameUtcTimestamp() const { return persistenceData.firstLaunchGameUtcTimestamp; }
    double LastLeaveGameUtcTime() const { return persistenceData.lastLeaveGameUtcTime; }
    std::int32_t Level() const { return persistenceData.level; }
    std::int32_t CurrentLevel() const { return persistenceData.currentLevel; }
    std::int32_t LoadLevelTimes() const { return persistenceData.loadLevelTimes; }
    std::int32_t Coin() const { return persistenceData.coin; }
    // The live map; replaced by a load or a clear, so do not keep it.
    const std::map<std::int32_t, std::int32_t>& CarLevels() const { return persistenceData.carLevels; }

    const std::string& VariantName() const { return persistenceData.variantName; }
    void SetVariantName(std::string name) { persistenceData.variantName = std::move(name); }
    std::int32_t VariantVersion() const { return persistenceData.variantVersion; }
    void SetVariantVersion(std::int32_t version) { persistenceData.variantVersion = version; }
    std::int32_t QualityLevel() const { return persistenceData.qualityLevel; }
    void SetQualityLevel(std::int32_t level) { persistenceData.qualityLevel = level; }
    bool IsMute() const { return persistenceData.isMute; }
    void SetIsMute(bool mute) { persistenceData.isMute = mute; }

    // Once per won race: the next level, wrapping from past the game setting's MaxLevel back to
    // its CycleStartLevel; CurrentLevel keeps counting.
    void IncreaseLevel();
    void IncreaseLoadLevelTimes() { ++persistenceData.loadLevelTimes; }
    // Adds a signed amount (spending is negative), never going below 0, and announces the new
    // balance with OnCoinCountChangedEventArgs; 0 does nothing.
    void IncreaseCoin(std::int32_t value);
    // A vehicle without an entry gets one, at level 1.
    std::int32_t GetUpgradeCarLevel(std::int32_t carId);
    void SetUpgradeCarType(std::int32_t carId, std::int32_t level) { persistenceData.carLevels[carId] = level; }

    // A write at the next update; the next timed save comes a full interval after it.
    void SaveData();
    // A write now. A failed write is logged; the record stays and the next trigger writes again.
    void SaveDataImmediate();
    // Why the latest write of any run failed; empty once a write succeeds. Outlives the system, so
    // the host can tell a final save that did not reach the disk.
    static const std::string& LastWriteFailure();
    // Back to a fresh record, written now.
    void ClearSaveData();

    // Writes at once on losing focus; announces every change with OnGameFocusChangedEventArgs.
    void OnFocusChanged(bool isFocus);
    void OnApplicationQuit();

    // No save was found at the launch (nor its backup, nor an unreadable one): the player is new.
    bool IsFirstLaunch() const { return firstLaunch && persistenceData.gameLaunchTimes == 1; }
    // Once the level table and the quality settings are loaded: a saved level beyond the table or a
    // quality level outside the list is set back, with a warning.
    void ClampToContent();
    // The same against a level table whose largest id is `maxLevel` and `qualityLevels` levels
    // (0: not known, not checked).
    void ClampToContent(int maxLevel, int qualityLevels);

    const SaveFile& File() const { return saveFile; }

protected:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ApplicationEventsListener;
    void Load();
    void ListenToApplication();
    void StopListening();

    PersistenceData persistenceData;
    SaveFile saveFile;
    bool needSave = false;
    bool firstLaunch = true;
    float autoSaveTimer = AutoSaveInterval;  // seconds to the next timed save
    float updateTotalPlayTimeTimer = 0.0f;   // seconds of play not yet counted
    ApplicationEventsListener* listener = nullptr;
};

}  // namespace game
