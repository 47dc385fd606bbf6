// The difficulty curve of the shipped content, at four levels along it: the perfect autopilot wins
// at the level's longest winning reaction delay and loses one step (0.1 s) later. (Level 1 has no
// such delay: its guide stops the race at every new terrain until the right vehicle is chosen.) A content edit
// that moves the curve fails here; `make balance` shows the whole curve (content/README.md).
#include <gtest/gtest.h>

#include <ostream>

#include "app/race/HeadlessRace.h"

namespace app::race {
namespace {

struct Boundary {
    int level;
    float longestWin;  // s
    float firstLoss;   // s, one step later; written out, as racer-balance races it, not summed
};

void PrintTo(const Boundary& b, std::ostream* out) {
    *out << "level " << b.level << " wins at " << b.longestWin << " s, loses at " << b.firstLoss << " s";
}

class DifficultyCurveTest : public ::testing::TestWithParam<Boundary> {};

RaceResult RaceAt(int level, float reaction) {
    RaceOptions options;
    options.level = level;
    options.reactionSeconds = reaction;
    return RunHeadlessRace(options);
}

TEST_P(DifficultyCurveTest, WinsAtTheLongestWinningDelayAndLosesOneStepLater) {
    const Boundary b = GetParam();
    const RaceResult atBoundary = RaceAt(b.level, b.longestWin);
    EXPECT_EQ(atBoundary.error, "");
    EXPECT_TRUE(atBoundary.win) << atBoundary.ToJsonLine();
    const RaceResult later = RaceAt(b.level, b.firstLoss);
    EXPECT_EQ(later.error, "");
    EXPECT_FALSE(later.win) << later.ToJsonLine();
}

INSTANTIATE_TEST_SUITE_P(ShippedContent, DifficultyCurveTest,
                         ::testing::Values(Boundary{2, 0.9f, 1.0f}, Boundary{10, 0.8f, 0.9f}, Boundary{20, 0.6f, 0.7f},
                                           Boundary{30, 0.5f, 0.6f}),
                         [](const ::testing::TestParamInfo<Boundary>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace app::race
