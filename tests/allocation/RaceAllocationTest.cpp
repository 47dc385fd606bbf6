// Whole headless races with the counting allocator linked in: once a race runs, its steady frames
// (no vehicle change in the last seconds) and its vehicle changes (the change's frame and the seconds
// its effects play) allocate nothing, Bullet's memory included. Frames in which the guide holds the
// race for a prompt are the prompt's, counted apart. RACER_ALLOC_TRACE=1 prints the call stacks of
// what was counted.
#include <gtest/gtest.h>

#include <string>

#include "app/race/HeadlessRace.h"
#include "counting/CountingAllocator.h"
#include "engine/core/Time.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"

namespace app::race {
namespace {

// A change's smoke and right-change effect play for 2 s of real time; a little margin on top.
constexpr double kChangeEffectsSeconds = 2.5;

struct Counted {
    RaceResult result;
    long steadyFrames = 0;
    long steadyAllocations = 0;
    long changes = 0;  // either side's
    long changeAllocations = 0;
    long promptFrames = 0;  // the guide holds the race (time scale 0) for a prompt
    long promptAllocations = 0;
};

// Which frames a race frame's allocations are charged to.
class FrameSorter {
public:
    explicit FrameSorter(double frameSeconds) : frameSeconds(frameSeconds) {}

    // Charges `made` to the frame just stepped, `frame` frames after the race's first.
    void Charge(long frame, long made, Counted& counted) {
        if (engine::Time::timeScale() == 0.0f) {
            ++counted.promptFrames;
            counted.promptAllocations += made;
            counting::EndFrameTrace(true);
            return;
        }
        const game::CarEntity* p = game::PlayerCarChangeSystem::Get()->CurrentActiveCar();
        const game::CarEntity* n = game::AiCarChangeSystem::Get()->CurrentActiveCar();
        const bool first = frame == 0;
        if (p != player || n != npc) {
            player = p;
            npc = n;
            lastChange = frame;
            changed = changed || !first;
            counted.changes += first ? 0 : 1;
            counted.changeAllocations += first ? 0 : made;
            counting::EndFrameTrace(!first);
        } else if (static_cast<double>(frame - lastChange) * frameSeconds > kChangeEffectsSeconds) {
            ++counted.steadyFrames;
            counted.steadyAllocations += made;
            counting::EndFrameTrace(true);
        } else {
            // The race's first seconds belong to its start, not to a change.
            counted.changeAllocations += changed ? made : 0;
            counting::EndFrameTrace(changed);
        }
    }

private:
    double frameSeconds;
    const game::CarEntity* player = nullptr;
    const game::CarEntity* npc = nullptr;
    long lastChange = 0;
    bool changed = false;
};

Counted CountRace(int level, Autoplay autoplay) {
    RaceOptions options;
    options.level = level;
    options.autoplay = autoplay;
    HeadlessRace race(options);
    Counted counted;
    if (!race.Load()) {
        counted.result = race.Result();
        return counted;
    }
    FrameSorter sorter(options.frameSeconds);
    counting::SetCounting(true);
    for (long frame = 0;; ++frame) {
        const long before = counting::Allocations();
        const bool running = race.StepFrame();
        const long made = counting::Allocations() - before;
        if (!running) {
            counting::EndFrameTrace(false);
            break;
        }
        sorter.Charge(frame, made, counted);
    }
    counting::SetCounting(false);
    if (counting::Tracing()) {
        counting::PrintAllocationSites();
    }
    race.Evaluate();
    counted.result = race.Result();
    return counted;
}

struct Case {
    int level;
    Autoplay autoplay;
    // What the guide's prompts of the race allocate in all, measured (0 for a race without one); see
    // below.
    long promptCeiling;
};

class RaceAllocationTest : public ::testing::TestWithParam<Case> {};

// Steady frames and vehicle changes (their frames and the seconds their effects play) allocate
// nothing, in the first race of a level as in the next. A guide prompt still allocates: its form is
// made at the level's start and kept, but the race's first prompt instantiates the copy of the HUD's
// row it shows (later prompts only the button the row lacks), and every prompt instantiates the
// vehicle button it adds to the HUD and loads that button's icon. The second race of the level is held
// to exactly what that cost when measured, so the figure does not hang on what ran before it in the
// process.
TEST_P(RaceAllocationTest, SteadyFramesAndChangesAllocateNothing) {
    const int races = GetParam().promptCeiling > 0 ? 2 : 1;
    for (int run = 1; run <= races; ++run) {
        const Counted counted = CountRace(GetParam().level, GetParam().autoplay);
        SCOPED_TRACE("race " + std::to_string(run) + ": " + counted.result.ToJsonLine());
        ASSERT_EQ(counted.result.error, "");
        ASSERT_TRUE(counted.result.finished);
        EXPECT_GT(counted.steadyFrames, 0);
        EXPECT_GT(counted.changes, 0);
        EXPECT_EQ(counted.steadyAllocations, 0) << "in " << counted.steadyFrames << " steady frames";
        EXPECT_EQ(counted.changeAllocations, 0) << "in " << counted.changes << " changes";
        if (GetParam().promptCeiling == 0) {
            EXPECT_EQ(counted.promptFrames, 0) << "a race without the guide's prompts";
        } else if (run == races) {
            EXPECT_GT(counted.promptFrames, 0);
            EXPECT_LE(counted.promptAllocations, GetParam().promptCeiling)
                << "in " << counted.promptFrames << " prompt frames";
        }
    }
}

// Every terrain and scene, the guide's prompts (levels 1, 11 and 14), and each way of playing.
INSTANTIATE_TEST_SUITE_P(Races, RaceAllocationTest,
                         ::testing::Values(Case{1, Autoplay::Perfect, 1376}, Case{11, Autoplay::Wrong, 2584},
                                           Case{14, Autoplay::Perfect, 2921}, Case{17, Autoplay::Wrong, 0},
                                           Case{29, Autoplay::Idle, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    std::string(AutoplayName(info.param.autoplay));
                         });

}  // namespace
}  // namespace app::race
