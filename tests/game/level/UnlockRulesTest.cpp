/*
 * Runs the level unlock rules in GameUtility against a small in-memory table instead of the
 * shipped one. A test fills a FakeLevelTable, passes it to one of the rule functions and compares
 * the returned value and the output parameters, or the GameLogicException raised. Three questions
 * are covered: how far the player is towards the next vehicle, whether the level just before
 * unlocked one, and which vehicle comes first. They treat a text that names no vehicle
 * differently: the progress skips over it, while the other two raise an error.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "game/core/Exceptions.h"
#include "game/level/UnlockRules.h"
#include "support/ExpectError.h"

namespace game {
namespace {

using GameUtility::UnlockTable;

// Level rows by id with their UnlockCarType text; records every row read.
class FakeLevelTable final : public UnlockTable {
public:
    // The parameter hides the member of the same name and is moved from in the initialiser, so the
    // loop has to go through this->unlocks. try_emplace leaves the rows given by the test alone
    // and adds an empty text for the other ids: 10 rows with texts at 3 and 6 gain eight empty
    // ones.
    FakeLevelTable(int rowCount, std::map<int, std::string> unlocks) : unlocks(std::move(unlocks)) {
        for (int id = 1; id <= rowCount; ++id) {
            this->unlocks.try_emplace(id, "");
        }
    }
    bool HasRow(int levelId) const override { return unlocks.contains(levelId); }
    std::string UnlockCarType(int levelId) const override {
        // Noted before the lookup, so a read that ends in the exception is recorded too.
        reads.push_back(levelId);
        auto it = unlocks.find(levelId);
        if (it == unlocks.end()) {
            throw GameLogicException("Level表没有id " + std::to_string(levelId) + ",请检查");
        }
        return it->second;
    }

    std::map<int, std::string> unlocks;
    mutable std::vector<int> reads;
};

class UnlockRulesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
};

// Progress is (level - previous unlock) / (next unlock - previous unlock), and lastProgress is the
// same for the level before. With unlocks at 3 and 6, level 5 gives (5 - 3) / 3 = 2/3 and (4 - 3)
// / 3 = 1/3. Before the first unlock the previous one counts as 0. Past the last unlock the next
// one counts as 0, so the divisor is 0 - 6 and the result is negative.
TEST_F(UnlockRulesTest, ProgressBetweenTheUnlockingLevels) {
    // Levels 3 and 6 unlock a vehicle; the last designed level is 10 unless a row says otherwise.
    const FakeLevelTable table(10, {{3, "SnowBike"}, {6, "bigfeetcar"}});
    const FakeLevelTable none(10, {});
    const struct {
        const char* name;
        const FakeLevelTable& table;
        int currentLevel;
        int maxLevel;
        CarType next;
        float progress;
        float lastProgress;
    } cases[] = {
        {"between the unlocks", table, 5, 10, CarType::BigFeetCar, 2.0f / 3.0f, 1.0f / 3.0f},
        {"on the unlocking level", table, 6, 10, CarType::BigFeetCar, 1.0f, 2.0f / 3.0f},
        {"before the first unlock", table, 2, 10, CarType::SnowBike, 2.0f / 3.0f, 1.0f / 3.0f},
        {"past the last unlock", table, 8, 10, CarType::None, (8.0f - 6.0f) / -6.0f, (7.0f - 6.0f) / -6.0f},
        {"above MaxLevel", table, 12, 10, CarType::None, (12.0f - 6.0f) / -6.0f, (11.0f - 6.0f) / -6.0f},
        {"no unlocking level", none, 4, 10, CarType::None, 0.0f, 0.0f},
        // The reached level keeps counting after the last row: missing rows above MaxLevel unlock nothing.
        {"far above the table", table, 40, 10, CarType::None, (40.0f - 6.0f) / -6.0f, (39.0f - 6.0f) / -6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects SportsCar, so a call that leaves the output unwritten fails.
        CarType next = CarType::SportsCar;
        float progress = -1.0f;
        float lastProgress = -1.0f;
        GameUtility::GetLevelPassUnlockCarProgress(c.currentLevel, c.maxLevel, c.table, next, progress, lastProgress);
        EXPECT_EQ(next, c.next);
        EXPECT_FLOAT_EQ(progress, c.progress);
        EXPECT_FLOAT_EQ(lastProgress, c.lastProgress);
    }
}

TEST_F(UnlockRulesTest, ProgressSkipsTextsThatAreNoVehicle) {
    // "Rocket" counts neither as the next unlock nor as the previous one, so level 5 is measured
    // from 0 to 6 and gives 5/6. Had row 3 counted, it would be 2/3.
    const FakeLevelTable table(10, {{3, "Rocket"}, {6, "Tank"}});
    CarType next = CarType::None;
    float progress = 0.0f;
    float lastProgress = 0.0f;
    GameUtility::GetLevelPassUnlockCarProgress(5, 10, table, next, progress, lastProgress);
    EXPECT_EQ(next, CarType::Tank);
    EXPECT_FLOAT_EQ(progress, 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(lastProgress, 4.0f / 6.0f);
}

TEST_F(UnlockRulesTest, AMissingRowWithinTheDesignedLevelsRaisesTheTablesError) {
    // Four rows with MaxLevel 10: the search for an unlock after level 4 meets a missing row that
    // should exist.
    const FakeLevelTable table(4, {{3, "Tank"}});
    CarType next = CarType::None;
    float progress = 0.0f;
    float lastProgress = 0.0f;
    EXPECT_THROW(GameUtility::GetLevelPassUnlockCarProgress(4, 10, table, next, progress, lastProgress),
                 GameLogicException);
}

TEST_F(UnlockRulesTest, NewCarUnlockLevelIsTheOneAfterTheUnlock) {
    // The rule looks at the row before the level asked about: level 3 finds row 2's SnowBike,
    // while levels 2 and 4 find the empty rows 1 and 3. Level 5 lands on "Rocket", which is an
    // error here.
    const FakeLevelTable table(10, {{2, "SnowBike"}, {4, "Rocket"}});
    const struct {
        int level;
        bool result;
        CarType type;
    } cases[] = {{2, false, CarType::None}, {3, true, CarType::SnowBike}, {4, false, CarType::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        CarType type = CarType::Tank;
        EXPECT_EQ(GameUtility::IsInNewCarUnlockLevel(c.level, table, type), c.result);
        EXPECT_EQ(type, c.type);
    }
    CarType type = CarType::Tank;
    test::ExpectThrowWithMessage<GameLogicException>([&] { GameUtility::IsInNewCarUnlockLevel(5, table, type); },
                                                     "从LevelTable中解析unlockCarType出错");
}

TEST_F(UnlockRulesTest, LevelOneIsNoUnlockLevelWithoutReadingTheTable) {
    // With no rows at all, a read would throw, and the reads list would still hold it.
    const FakeLevelTable empty(0, {});
    for (int level : {1, 0, -3}) {
        CarType type = CarType::Tank;
        EXPECT_FALSE(GameUtility::IsInNewCarUnlockLevel(level, empty, type));
        EXPECT_EQ(type, CarType::None);
    }
    EXPECT_TRUE(empty.reads.empty());
}

TEST_F(UnlockRulesTest, FirstUnlockCarAndItsErrors) {
    // The lower-case text shows that vehicle names are matched without regard to case.
    EXPECT_EQ(GameUtility::GetFirstUnlockCar(10, FakeLevelTable(10, {{4, "hovercraft"}, {7, "Tank"}})),
              CarType::Hovercraft);
    const struct {
        const char* name;
        FakeLevelTable table;
        int maxLevel;
        const char* message;
    } failures[] = {
        {"nothing unlocks", FakeLevelTable(10, {}), 10, "从level表中未找到要解锁的车辆"},
        {"the unlock lies past MaxLevel", FakeLevelTable(10, {{8, "Tank"}}), 5, "从level表中未找到要解锁的车辆"},
        {"a text that is no vehicle", FakeLevelTable(10, {{2, "Rocket"}, {3, "Tank"}}), 10,
         "从LevelTable中解析unlockCarType出错"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        // In the last case "Rocket" in row 2 stops the search with an error, although row 3 holds
        // a valid vehicle.
        test::ExpectThrowWithMessage<GameLogicException>([&] { GameUtility::GetFirstUnlockCar(f.maxLevel, f.table); },
                                                         f.message);
    }
}

}  // namespace
}  // namespace game
