// Whole headless races with the counting allocator linked in: once a race runs, its steady frames
// (no vehicle change in the last seconds) allocate nothing, Bullet's memory included, and a vehicle
// change (its frame and the seconds its effects play) no more than it did when its parts were
// pooled. Frames in which the guide holds the race for a prompt are the prompt's. RACER_ALLOC_TRACE=1
// prints the call stacks of what was counted.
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
};

// Which frames a race frame's allocations are charged to.
class FrameSorter {
public:
    explicit FrameSorter(double frameSeconds) : frameSeconds(frameSeconds) {}

    // Charges `made` to the frame just stepped, `frame` frames after the race's first.
    void Charge(long frame, long made, Counted& counted) {
        if (engine::Time::timeScale() == 0.0f) {
            counting::EndFrameTrace(false);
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
    // Allocations per change (either side's) as measured once vehicle parts, effects and events were
    // pooled, with a little room: what is left is the UI's tap handling, tweens and new part lists.
    long changeCeiling;
};

class RaceAllocationTest : public ::testing::TestWithParam<Case> {};

TEST_P(RaceAllocationTest, SteadyFramesAllocateNothingAndChangesNoMoreThanPooled) {
    const Counted counted = CountRace(GetParam().level, GetParam().autoplay);
    SCOPED_TRACE(counted.result.ToJsonLine());
    ASSERT_EQ(counted.result.error, "");
    ASSERT_TRUE(counted.result.finished);
    EXPECT_GT(counted.steadyFrames, 0);
    EXPECT_GT(counted.changes, 0);
    EXPECT_EQ(counted.steadyAllocations, 0) << "in " << counted.steadyFrames << " steady frames";
    EXPECT_LE(counted.changeAllocations, GetParam().changeCeiling * counted.changes)
        << "in " << counted.changes << " changes";
}

// Every terrain and scene, the guide's prompts (levels 1, 11 and 29), and each way of playing.
INSTANTIATE_TEST_SUITE_P(Races, RaceAllocationTest,
                         ::testing::Values(Case{1, Autoplay::Perfect, 68}, Case{11, Autoplay::Wrong, 42},
                                           Case{14, Autoplay::Perfect, 40}, Case{17, Autoplay::Wrong, 22},
                                           Case{29, Autoplay::Idle, 20}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    std::string(AutoplayName(info.param.autoplay));
                         });

}  // namespace
}  // namespace app::race
