// The lead at the finish: metres between the cars, and seconds since the leader was where the
// other car is.
#include <gtest/gtest.h>

#include <functional>

#include "app/race/RaceMargin.h"

namespace app::race {
namespace {

RaceMargin Track(const std::function<float(float)>& player, const std::function<float(float)>& npc, float until) {
    RaceMargin margin;
    // 0.4 s apart: most crossings fall between two records
    for (int i = 0; i * 0.4f <= until + 1e-4f; ++i) {
        const float t = static_cast<float>(i) * 0.4f;
        margin.Record(t, player(t), npc(t));
    }
    return margin;
}

TEST(RaceMarginTest, TheLeadInMetresAndInSecondsCarriesTheLeadersSign) {
    struct Case {
        const char* what;
        std::function<float(float)> player;
        std::function<float(float)> npc;
        float metres;
        float seconds;
    };
    const Case cases[] = {
        // at 10 s: 400 m against 300 m; the player passed 300 m at 7.5 s
        {"player ahead", [](float t) { return 40.0f * t; }, [](float t) { return 30.0f * t; }, 100.0f, 2.5f},
        {"opponent ahead", [](float t) { return 30.0f * t; }, [](float t) { return 40.0f * t; }, -100.0f, -2.5f},
        // the opponent never left the line the player crossed at the start
        {"opponent idle", [](float t) { return 40.0f * t; }, [](float) { return 0.0f; }, 400.0f, 10.0f},
        // held at a wall from 4 s to 6 s at 160 m, where the opponent is at 10 s: timed from its first pass
        {"leader held", [](float t) { return t < 4.0f   ? 40.0f * t
                                             : t < 6.0f ? 160.0f
                                                        : 160.0f + 40.0f * (t - 6.0f); },
         [](float t) { return 16.0f * t; }, 160.0f, 6.0f},
        {"level", [](float t) { return 20.0f * t; }, [](float t) { return 20.0f * t; }, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RaceMargin margin = Track(c.player, c.npc, 10.0f);
        EXPECT_NEAR(margin.Metres(), c.metres, 1e-3f);
        EXPECT_NEAR(margin.Seconds(), c.seconds, 1e-3f);
    }
    EXPECT_EQ(RaceMargin().Seconds(), 0.0f);
    EXPECT_EQ(RaceMargin().Metres(), 0.0f);
}

}  // namespace
}  // namespace app::race
