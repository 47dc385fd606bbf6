/*
 * Tests the rules for changing cars as plain functions, with no world, level or frames. Player
 * changes go through two steps: a situation is judged as perfect, neutral or wrong, and the
 * judgement is then applied to a state that carries the speed bonus and the count for the hint.
 * The opponent's mode and the distances at which it acts are checked with values on and just
 * beside each limit, because whether a limit itself counts is part of the rule.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/car/change/CarChangeRules.h"

namespace game {
namespace {

using Judgement = PlayerChangeJudgement;
using Hint = PerfectChangeHint;

constexpr float kWindow = 1.0f;        // s
constexpr float kSecondExit = 300.0f;  // m

// One row of the judging table. The second exit and the length of the window are the same for all
// rows, so they are constants outside it.
struct JudgeCase {
    const char* name;
    float carZ;
    CarType road;
    CarType requested;
    float sinceNewRoad;  // s
    Judgement expected;
};

TEST(CarChangeRulesTest, JudgesPerfectWrongAndTooLate) {
    // The position limit is inclusive and the time limit is not: with the exit at 300, z = 299 is
    // perfect and 298.5 neutral, while a change at exactly 1 s is already neutral. A wrong type is
    // wrong wherever and whenever it is chosen, even 5 s after the new road.
    const JudgeCase cases[] = {
        {"right type early in the window, past the second segment", 400, CarType::Train, CarType::Train, 0.2f,
         Judgement::Perfect},
        {"right type exactly 1 m short of the second exit", kSecondExit - 1, CarType::Train, CarType::Train, 0,
         Judgement::Perfect},
        {"right type 1.5 m short of the second exit: neutral", kSecondExit - 1.5f, CarType::Train, CarType::Train, 0,
         Judgement::Neutral},
        {"right type with the window just closed (strict)", 400, CarType::Train, CarType::Train, kWindow,
         Judgement::Neutral},
        {"right type too late", 400, CarType::Train, CarType::Train, 3, Judgement::Neutral},
        {"wrong type in the window", 400, CarType::Train, CarType::SportsCar, 0.2f, Judgement::Wrong},
        {"wrong type on the first segments", 10, CarType::Train, CarType::Tank, 0.2f, Judgement::Wrong},
        {"wrong type too late", 400, CarType::MudCar, CarType::Train, 5, Judgement::Wrong},
    };
    for (const JudgeCase& c : cases) {
        // Filled by position, and several neighbouring fields are floats, so swapping two of them
        // would compile and quietly test something else.
        const PlayerChangeSituation situation{c.carZ, kSecondExit, c.road, c.requested, c.sinceNewRoad, kWindow};
        EXPECT_EQ(JudgePlayerChange(situation), c.expected) << c.name;
    }
}

TEST(CarChangeRulesTest, TwoPerfectChangesWithStep01GiveOnePointTwoAndAWrongOneDropsTheBonus) {
    PerfectChangeState state;
    ApplyPlayerChange(state, Judgement::Perfect, 0.1f, false, 10);
    ApplyPlayerChange(state, Judgement::Perfect, 0.1f, false, 10);
    // Two steps of 0.1 add up to 0.2, and a base speed of 40 becomes 40 * 1.2 = 48. The steps are
    // added, not multiplied, which would give 48.4.
    EXPECT_FLOAT_EQ(40.0f * (1.0f + state.totalRate), 48.0f);
    ApplyPlayerChange(state, Judgement::Neutral, 0.1f, false, 10);  // too late: bonus kept
    EXPECT_FLOAT_EQ(state.totalRate, 0.2f);
    ApplyPlayerChange(state, Judgement::Wrong, 0.1f, false, 10);
    EXPECT_FLOAT_EQ(state.totalRate, 0.0f);
    EXPECT_EQ(state.perfectCount, 0);  // without the form nothing is counted
}

TEST(CarChangeRulesTest, HintCounterWithTheFormOpenStopsAtEntriesLessThree) {
    struct Step {
        Judgement judgement;
        Hint hint;
        int count;
    };
    // The rows form a sequence, since the state carries over from one to the next. The hint's
    // position is the count less one. With 5 entries the count stops at 5 - 3 = 2, a neutral
    // change hides the hint but keeps the count, and a wrong one sets it back to 0.
    const Step steps[] = {
        {Judgement::Perfect, {Hint::Kind::Position, true, 0}, 1},
        {Judgement::Perfect, {Hint::Kind::Position, true, 1}, 2},
        {Judgement::Perfect, {Hint::Kind::Position, true, 1}, 2},  // 5 entries: stops at 2
        {Judgement::Neutral, {Hint::Kind::Hide, false, 0}, 2},
        {Judgement::Wrong, {Hint::Kind::Position, false, 0}, 0},
        {Judgement::Perfect, {Hint::Kind::Position, true, 0}, 1},
    };
    PerfectChangeState state;
    int row = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(ApplyPlayerChange(state, s.judgement, 0.05f, true, 5), s.hint) << "step " << row;
        EXPECT_EQ(state.perfectCount, s.count) << "step " << row;
        ++row;
    }
    // Four perfect changes of 0.05 would make 0.2; only the last one remains because the wrong
    // change before it cleared the rest.
    EXPECT_FLOAT_EQ(state.totalRate, 0.05f);
}

TEST(CarChangeRulesTest, FormClosedLeavesTheCountAlone) {
    // Starts from a count of 4 so that a reset would be visible. With the form closed, both
    // judgements return the default hint.
    PerfectChangeState state{0.3f, 4};
    EXPECT_EQ(ApplyPlayerChange(state, Judgement::Wrong, 0.1f, false, 10), Hint{});
    EXPECT_EQ(state.perfectCount, 4);
    EXPECT_EQ(ApplyPlayerChange(state, Judgement::Neutral, 0.1f, false, 10), Hint{});
}

TEST(CarChangeRulesTest, ChangedCarIsLiftedToTheStartHeightOnly) {
    // The height becomes the larger of the car's own and the start height: 0.2 is raised to 1, 4.5
    // is kept, and x and z pass through unchanged.
    EXPECT_EQ(ChangedCarPosition({-3, 0.2f, 120}, 1.0f), engine::Vector3(-3, 1.0f, 120));
    EXPECT_EQ(ChangedCarPosition({-3, 4.5f, 120}, 1.0f), engine::Vector3(-3, 4.5f, 120));  // airborne
}

// An empty playerZ means that the player has no car; the opponent then keeps the mode it is in.
struct ModeCase {
    const char* name;
    std::optional<float> playerZ;
    float opponentZ;
    AiBehaviourType current;
    AiBehaviourType expected;
};

TEST(CarChangeRulesTest, OpponentModeAtTheExactThresholds) {
    constexpr float R = 50.0f;
    // The first four rows start in the opposite of the expected mode, so a function that simply
    // returned the current one would fail. The lead is opponentZ less playerZ, and 150 - 100 = 50
    // already counts as far ahead.
    const ModeCase cases[] = {
        {"exactly R ahead: stupid", 100.0f, 150.0f, AiBehaviourType::Smart, AiBehaviourType::Stupid},
        {"1 cm less than R ahead: smart", 100.0f, 149.99f, AiBehaviourType::Stupid, AiBehaviourType::Smart},
        {"far ahead: stupid", 0.0f, 500.0f, AiBehaviourType::Smart, AiBehaviourType::Stupid},
        {"behind the player: smart", 300.0f, 100.0f, AiBehaviourType::Stupid, AiBehaviourType::Smart},
        {"no player car: stays stupid", std::nullopt, 0.0f, AiBehaviourType::Stupid, AiBehaviourType::Stupid},
        {"no player car: stays smart", std::nullopt, 900.0f, AiBehaviourType::Smart, AiBehaviourType::Smart},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(NextAiBehaviour(c.current, c.playerZ, c.opponentZ, R), c.expected) << c.name;
    }
}

TEST(CarChangeRulesTest, OpponentActsOnlyWithinROfTheStartExitAndStupidWaitsStrictly) {
    // start exit at 100, R = 30: acting begins strictly after Z 70
    EXPECT_FALSE(AiActsAt(60.0f, 100.0f, 30.0f));
    EXPECT_FALSE(AiActsAt(70.0f, 100.0f, 30.0f));
    EXPECT_TRUE(AiActsAt(70.01f, 100.0f, 30.0f));
    // segment entrance at 400, distance 25
    EXPECT_FALSE(StupidAiChangesAt(410.0f, 400.0f, 25.0f));
    EXPECT_FALSE(StupidAiChangesAt(425.0f, 400.0f, 25.0f));  // exactly the distance: not yet
    // The limit is 400 + 25 = 425, and one centimetre past it is enough.
    EXPECT_TRUE(StupidAiChangesAt(425.01f, 400.0f, 25.0f));
}

}  // namespace
}  // namespace game
