/*
 * Answers which car type a level unlocks and how far the player is towards the next unlock. The
 * rules work on any UnlockTable and take levels as arguments; the short overloads at the end feed
 * them from the save data, the game setting and the level table. Every rule reads rows through
 * UnlockOf, whose lenient flag decides whether unreadable text throws or counts as no unlock.
 */
#include "game/level/UnlockRules.h"

#include <optional>

#include "game/core/Exceptions.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/LevelTable.h"

namespace game::GameUtility {
namespace {

constexpr const char* kParseError = "从LevelTable中解析unlockCarType出错";
constexpr const char* kNoUnlockError = "从level表中未找到要解锁的车辆";

// Holds no rows of its own: each call goes to LevelTable afresh.
class LevelTableAdapter final : public UnlockTable {
public:
    bool HasRow(int levelId) const override { return table::LevelTable::valueDic().contains(levelId); }
    std::string UnlockCarType(int levelId) const override {
        return table::LevelTable::GetValueOrThrErr(levelId).UnlockCarType();
    }
};

// The type a row unlocks: nothing for an empty text, the type for a name (any case), and for any
// other text nothing when `lenient`, else the parse error.
std::optional<CarType> UnlockOf(const UnlockTable& table, int levelId, bool lenient) {
    const std::string text = table.UnlockCarType(levelId);
    if (text.empty()) {
        return std::nullopt;
    }
    std::optional<CarType> type = ParseCarType(text, true);
    if (!type && !lenient) {
        throw GameLogicException(kParseError);
    }
    // Empty here means unreadable text in lenient mode, which callers cannot tell from a row
    // without an unlock.
    return type;
}

const GameDataSystem& SaveData() {
    const GameDataSystem* data = GameDataSystem::Get();
    if (!data) {
        throw GameLogicException("没有GameDataSystem,无法读取关卡进度");
    }
    return *data;
}

int MaxLevel() {
    const GameSetting* setting = SettingUtility::GameSetting();
    if (!setting) {
        throw GameLogicException("没有载入GameSetting,无法读取MaxLevel");
    }
    return setting->MaxLevel();
}

}  // namespace

const UnlockTable& LevelTableUnlocks() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const LevelTableAdapter adapter;
    return adapter;
}

bool IsInNewCarUnlockLevel(int level, const UnlockTable& table, CarType& newCarType) {
    newCarType = CarType::None;
    if (level <= 1) {
        return false;
    }
    // A level is new-car level when the row before it unlocks something: level 4 reads row 3.
    // Unreadable text throws, with newCarType already None.
    const std::optional<CarType> unlocked = UnlockOf(table, level - 1, false);
    if (!unlocked) {
        return false;
    }
    newCarType = *unlocked;
    return true;
}

CarType GetFirstUnlockCar(int maxLevel, const UnlockTable& table) {
    // Both ends count, so a maxLevel below 1 reads no row and ends in the exception.
    for (int id = 1; id <= maxLevel; ++id) {
        if (const std::optional<CarType> unlocked = UnlockOf(table, id, false)) {
            return *unlocked;
        }
    }
    throw GameLogicException(kNoUnlockError);
}

void GetLevelPassUnlockCarProgress(int currentLevel, int maxLevel, const UnlockTable& table, CarType& nextUnlockCarType,
                                   float& progress, float& lastProgress) {
    nextUnlockCarType = CarType::None;
    int prev = 0;
    for (int id = currentLevel - 1; id >= 1; --id) {
        // The current level may lie beyond maxLevel, where rows need not exist; those gaps are
        // stepped over instead of being read.
        if (id > maxLevel && !table.HasRow(id)) {
            continue;
        }
        if (UnlockOf(table, id, true)) {
            prev = id;
            break;
        }
    }
    int next = 0;
    // The search starts at the current level itself, so a level that unlocks a car is its own next
    // unlock and gives progress 1.
    for (int id = currentLevel; id <= maxLevel; ++id) {
        if (const std::optional<CarType> unlocked = UnlockOf(table, id, true)) {
            next = id;
            nextUnlockCarType = *unlocked;
            break;
        }
    }
    // For levels from 1 up, prev lies below the current level and next at or above it, so they are
    // equal only when both stayed 0; this also keeps the span from being zero.
    if (prev == next) {
        progress = 0.0f;
        lastProgress = 0.0f;
        return;
    }
    // With unlocks at 3 and 6 and current level 5, the span is 3, progress 2/3 and lastProgress
    // 1/3.
    const float span = static_cast<float>(next - prev);
    progress = static_cast<float>(currentLevel - prev) / span;
    lastProgress = static_cast<float>(currentLevel - 1 - prev) / span;
}

bool IsInNewCarUnlockLevel(CarType& newCarType) {
    return IsInNewCarUnlockLevel(SaveData().Level(), LevelTableUnlocks(), newCarType);
}

CarType GetFirstUnlockCar() {
    return GetFirstUnlockCar(MaxLevel(), LevelTableUnlocks());
}

void GetLevelPassUnlockCarProgress(CarType& nextUnlockCarType, float& progress, float& lastProgress) {
    GetLevelPassUnlockCarProgress(SaveData().CurrentLevel(), MaxLevel(), LevelTableUnlocks(), nextUnlockCarType,
                                  progress, lastProgress);
}

}  // namespace game::GameUtility
