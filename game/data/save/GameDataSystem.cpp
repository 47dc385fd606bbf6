/*
 * Keeps the player's record in memory and decides when it goes to disk. Enabling loads it, counts
 * the launch and starts listening to the application; updates count play time and carry out timed
 * or requested saves; disabling stops listening and writes a last time. Changes to the record
 * touch memory only, and the saves here go through SaveDataImmediate, which logs a failure and
 * keeps its text in a process-wide string. The system and its listener hold raw pointers to each
 * other, so whichever goes first has to clear the other's.
 */
#include "game/data/save/GameDataSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "framework/events/EventComponent.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/data/save/ApplicationEventsListener.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/QualitySetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/LevelTable.h"
#include "game/events/GameStateEventArgs.h"

namespace game {
namespace {

// Whole seconds since 1970-01-01 UTC, rounded down.
double UtcNowSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::floor<std::chrono::seconds>(now).count());
}

// Gives `e` away on both branches, so a caller must not touch it afterwards.
void FireOnBus(void* sender, framework::BaseEventArgs* e) {
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Fire(sender, e);
    } else {
        // No bus to own it: the record goes straight back to its pool.
        framework::ReferencePool::Release(e);
    }
}

}  // namespace

namespace {

// A static inside a function is built on first use, so the string is ready whatever order the
// static objects of the program start in.
std::string& WriteFailure() {
    static std::string failure;
    return failure;
}

// Without this, a failure from before a global reset would still be reported after it.
engine::GlobalResetRegistrar resetWriteFailure(engine::ResetOrder::Game, [] { WriteFailure().clear(); });

}  // namespace

GameDataSystem::GameDataSystem()
    : saveFile(std::filesystem::path(engine::Application::persistentDataPath()) / "save.dat",
               engine::Application::deviceUniqueIdentifier(), engine::Application::isEditor()) {}

GameDataSystem::~GameDataSystem() {
    // Freed with the kernel (shutdown, reset): the listener's object goes with the scene.
    if (listener) {
        // The listener's object can outlive this system, and a later focus or quit notification
        // would otherwise reach freed memory.
        listener->Detach();
        listener = nullptr;
    }
}

void GameDataSystem::OnEnable() {
    SystemBase::OnEnable();
    // Comes before the counting below, because loading replaces the whole record and would discard
    // the new launch.
    Load();
    ++persistenceData.gameLaunchTimes;
    const double now = UtcNowSeconds();
    if (persistenceData.gameLaunchTimes == 1) {
        persistenceData.firstLaunchGameUtcTimestamp = now;
    }
    // Negative means no leave time was ever stored, so a new player starts from now; a stored time
    // is kept.
    if (persistenceData.lastLeaveGameUtcTime < 0) {
        persistenceData.lastLeaveGameUtcTime = now;
    }
    autoSaveTimer = AutoSaveInterval;
    ListenToApplication();
}

void GameDataSystem::OnDisable() {
    SystemBase::OnDisable();
    // Stops notifications first, so none arrives during or after the final write.
    StopListening();
    SaveDataImmediate();
}

void GameDataSystem::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    // A long frame (a hitch, a pause in a debugger) counts one second at most.
    const float dt = std::min(elapseSeconds, 1.0f);
    updateTotalPlayTimeTimer += dt;
    if (updateTotalPlayTimeTimer >= 1.0f) {
        // Subtracting keeps the remainder: three frames of 0.4 s reach 1.2, count one second and
        // leave 0.2. As the timer starts below 1 and dt is at most 1, a single subtraction is
        // enough.
        updateTotalPlayTimeTimer -= 1.0f;
        ++persistenceData.totalGameTime;
    }
    autoSaveTimer -= dt;
    if (autoSaveTimer <= 0.0f) {
        autoSaveTimer = AutoSaveInterval;
        // Only raises the flag, so a timed save and a requested one falling in the same frame make
        // one write.
        needSave = true;
    }
    if (needSave) {
        // Lowered before the write, so a failed save is not repeated every frame but waits for the
        // next trigger.
        needSave = false;
        SaveDataImmediate();
    }
}

void GameDataSystem::Load() {
    SaveLoad load = saveFile.Load();
    persistenceData = std::move(load.data);
    // Set from this load alone; IsFirstLaunch combines it with the launch count.
    firstLaunch = !load.found;
    for (const std::string& warning : load.warnings) {
        Log::Warning(warning);
    }
}

void GameDataSystem::ClampToContent() {
    const game::QualitySetting* quality = SettingUtility::QualitySetting();
    // Missing quality settings are passed as 0 levels, the value for an unknown count.
    ClampToContent(table::LevelTable::GetMaxId(), quality ? static_cast<int>(quality->Configs().size()) : 0);
}

// With maxLevel 10 a saved level 12 becomes 10, while a maxLevel of 0 leaves it alone. The
// corrections stay in memory until the next save, and each message is built before its assignment
// so that it still shows the old value.
void GameDataSystem::ClampToContent(int maxLevel, int qualityLevels) {
    std::vector<std::string> changes;
    if (maxLevel > 0 && persistenceData.level > maxLevel) {
        changes.push_back("level " + std::to_string(persistenceData.level) + " is beyond the level table, set to " +
                          std::to_string(maxLevel));
        persistenceData.level = maxLevel;
    }
    if (const int quality = QualitySetting::ClampLevel(persistenceData.qualityLevel, qualityLevels);
        quality != persistenceData.qualityLevel) {
        changes.push_back("QualityLevel " + std::to_string(persistenceData.qualityLevel) + " is not one of the " +
                          std::to_string(qualityLevels) + " quality levels, set to " + std::to_string(quality));
        persistenceData.qualityLevel = quality;
    }
    for (const std::string& change : changes) {
        Log::Warning("save file " + saveFile.Path().string() + ": " + change);
    }
}

void GameDataSystem::SaveData() {
    autoSaveTimer = AutoSaveInterval;
    // Several calls within one frame end in a single write.
    needSave = true;
}

void GameDataSystem::SaveDataImmediate() {
    // Stamped on each write, so a record loaded with another version is saved under the current
    // one.
    persistenceData.dataVersion = SaveFileVersion;
    try {
        // A non-empty result is a warning about the backup, not a failed save, so the earlier
        // failure text is still cleared.
        if (const std::string backup = saveFile.Write(persistenceData); !backup.empty()) {
            Log::Warning(backup);
        }
        WriteFailure().clear();
    } catch (const std::exception& error) {
        // The frame, the shutdown and the other systems go on; the next trigger tries again.
        WriteFailure() = std::string("Cannot write the save file: ") + error.what();
        Log::Error(WriteFailure());
    }
}

const std::string& GameDataSystem::LastWriteFailure() {
    return WriteFailure();
}

void GameDataSystem::ClearSaveData() {
    // Drops the settings kept in the same record too, such as mute, quality and variant. The
    // launch count returns to 0, so the next launch counts as 1 and stamps a new first-launch
    // time.
    persistenceData = PersistenceData{};
    firstLaunch = true;
    SaveDataImmediate();
}

// With MaxLevel 20 and CycleStartLevel 5, winning level 20 makes `level` 21 and then 5, while
// `currentLevel` simply goes up by one. Without a game setting there is no wrap.
void GameDataSystem::IncreaseLevel() {
    ++persistenceData.level;
    ++persistenceData.currentLevel;
    if (const game::GameSetting* setting = SettingUtility::GameSetting();
        setting && persistenceData.level > setting->MaxLevel()) {
        persistenceData.level = setting->CycleStartLevel();
    }
}

void GameDataSystem::IncreaseCoin(std::int32_t value) {
    if (value == 0) {
        return;
    }
    // Summed in 64 bits so that it cannot overflow before the clamp: 50 coins minus 80 gives 0,
    // and a gain past the 32-bit maximum stops there.
    const std::int64_t sum = std::int64_t(persistenceData.coin) + value;
    persistenceData.coin =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    FireOnBus(this, OnCoinCountChangedEventArgs::Create(persistenceData.coin));
}

std::int32_t GameDataSystem::GetUpgradeCarLevel(std::int32_t carId) {
    // try_emplace leaves an existing entry alone. Asking about an unknown car therefore changes
    // the record, and the new entry is saved with it.
    return persistenceData.carLevels.try_emplace(carId, 1).first->second;
}

void GameDataSystem::OnFocusChanged(bool isFocus) {
    if (!isFocus) {
        // Set before the write so that the saved file carries this leave time; regaining focus
        // writes nothing.
        persistenceData.lastLeaveGameUtcTime = UtcNowSeconds();
        SaveDataImmediate();
    }
    FireOnBus(this, OnGameFocusChangedEventArgs::Create(isFocus));
}

void GameDataSystem::OnApplicationQuit() {
    // The kernel frees its systems at shutdown without disabling them: this is the final write.
    if (Available()) {
        SaveDataImmediate();
    }
}

void GameDataSystem::ListenToApplication() {
    // Repeated calls keep the one listener, so a notification is not handled twice.
    if (listener) {
        return;
    }
    engine::GameObject* holder = engine::GameObject::Create("GameDataSystemListener");
    engine::DontDestroyOnLoad(holder);
    listener = holder->AddComponent<ApplicationEventsListener>(this);
}

void GameDataSystem::StopListening() {
    if (!listener) {
        return;
    }
    // The member is cleared before the object is destroyed, so nothing that runs during the
    // destruction finds a listener still registered here.
    ApplicationEventsListener* going = listener;
    listener = nullptr;
    going->Detach();
    // The holder may already be gone with its scene, and must not be destroyed twice.
    if (engine::GameObject* holder = going->gameObject(); holder && !holder->isDestroyed()) {
        engine::Destroy(holder);
    }
}

}  // namespace game
