#pragma once

#include <string>

#include "game/core/CarType.h"

namespace game::GameUtility {

// The one column of the level table the unlock rules read.
class UnlockTable {
public:
    virtual ~UnlockTable() = default;
    virtual bool HasRow(int levelId) const = 0;
    // The UnlockCarType text of the row (empty: the level unlocks nothing); a missing row raises the
    // table's own error.
    virtual std::string UnlockCarType(int levelId) const = 0;
};

// The level table's rows (LevelTable).
const UnlockTable& LevelTableUnlocks();

// True when the previous level unlocked a vehicle (its type in `newCarType`, else None), that is,
// the level being played is the first one after an unlock. Level 1 and below read nothing. A text
// that is not a vehicle type raises GameLogicException "从LevelTable中解析unlockCarType出错".
bool IsInNewCarUnlockLevel(int level, const UnlockTable& table, CarType& newCarType);
// The same for the save data's content level.
bool IsInNewCarUnlockLevel(CarType& newCarType);

// The first vehicle unlocked by a level from 1 to maxLevel. Raises "从LevelTable中解析unlockCarType出错"
// for a text that does not parse and "从level表中未找到要解锁的车辆" when no level unlocks one.
CarType GetFirstUnlockCar(int maxLevel, const UnlockTable& table);
// The same up to GameSetting.MaxLevel.
CarType GetFirstUnlockCar();

// How far `currentLevel` is between the last level before it that unlocked a vehicle (prev, 0 when
// none) and the next one from it up to maxLevel (next, 0 when none or past maxLevel):
// progress = (c - prev) / (next - prev), lastProgress = (c - 1 - prev) / (next - prev); both 0 when
// prev = next. Texts that do not parse count as unlocking nothing. Levels above maxLevel without a
// row count as unlocking nothing too: the reached level keeps growing after the last designed one.
void GetLevelPassUnlockCarProgress(int currentLevel, int maxLevel, const UnlockTable& table, CarType& nextUnlockCarType,
                                   float& progress, float& lastProgress);
// The same for the save data's reached level and GameSetting.MaxLevel.
void GetLevelPassUnlockCarProgress(CarType& nextUnlockCarType, float& progress, float& lastProgress);

}  // namespace game::GameUtility
