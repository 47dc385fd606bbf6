/*
 * Runs the player's car change against small levels listed road by road: a level is built, the
 * race usually started and stepped, and then a change is asked for, either directly with
 * ChangeCarToType or as a Tap that is also judged for timing. The outcome is read from the active
 * car, its body and its components, and from recorders for the hint form and the race camera,
 * which are put into the race before the first change they must see. Road numbers passed to
 * DrivePlayerTo are places in the list given to BuildLevel, with the start segment as 0.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "game/car/PlayerCar.h"
#include "game/car/RaceContext.h"
#include "game/car/detectors/PlayerInfoCollector.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarFixedAtStart.h"
#include "game/core/Exceptions.h"
#include "game/data/settings/CarSetting.h"
#include "support/ExpectError.h"
#include "tests/game/car/change/ChangeTestSupport.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Compares axis by axis, so a failure names the axis that is off. The tolerance is absolute, not
// relative: fine for positions, while the swap test widens it to 1e-3 for velocities.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Records what the hint form is asked to show; stands for the open PerfectChangeCarForm.
class RecordingHint final : public IPerfectChangeCarHint {
public:
    // Folds the verdict and the index into one word, such as "perfect1" or "wrong0", so a table
    // row can hold the whole expected call as a single string.
    void SetChangeCarHintImagePosition(bool isPerfect, int index) override {
        calls.push_back(fmt::format("{}{}", isPerfect ? "perfect" : "wrong", index));
    }
    void ChangeCarHintHide() override { calls.push_back("hide"); }

    // One instance lives for the whole test program, so calls recorded by an earlier user are
    // still there; a test must clear the list before it reads it.
    static RecordingHint& Open() {
        static RecordingHint hint;
        return hint;
    }
    std::vector<std::string> calls;
};

// Counts what the race camera is asked to do.
struct CountingCamera final : IRaceCamera {
    void UpdateRaceCameraTarget() override { ++targetUpdates; }
    void ResetRaceCameraNoise() override {}
    // Read as a difference around a single change, so updates made while the race was starting
    // don't count.
    int targetUpdates = 0;
};

class PlayerCarChangeSystemTest : public ChangeFixture {};

// The test sets only the player's start type. The opponent's SportsCar comes from the fixture's
// level, so the two sides start with different types and a mix-up between them would show.
TEST_F(PlayerCarChangeSystemTest, EnablingPlacesEachSidesFirstCarAtItsSpawnPointStrippedAndAsleep) {
    level.playerCarStartType = CarType::Train;
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish}, false);
    struct Side {
        const char* name;
        const CarChangeSystem* system;
        const LevelCarSystem::CarMap& cars;
        CarType first;
        engine::Transform* spawn;
    };
    const Side sides[] = {
        {"player", player, cars->LoadedPlayerCars(), CarType::Train, Start()->PlayerInitTransform()},
        {"opponent", npc, cars->LoadedAiCars(), CarType::SportsCar, Start()->NpcInitTransform()},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        CarEntity* car = side.system->CurrentActiveCar();
        // Fatal, because the checks below read through this pointer. It leaves the whole test, not
        // just this turn of the loop.
        ASSERT_EQ(car, side.cars.at(side.first));
        EXPECT_TRUE(car->gameObject()->activeSelf());
        EXPECT_EQ(car->LinkedComponentCount(), 0);
        ExpectNear(car->Rigidbody()->position(), side.spawn->position());
        EXPECT_EQ(car->Rigidbody()->rotation(), engine::Quaternion::identity());
        EXPECT_TRUE(car->Rigidbody()->IsSleeping());
        for (const auto& [type, other] : side.cars) {
            // The expected value is true for the first car and false for the others, so one line
            // checks both that it is shown and that the rest stay parked.
            EXPECT_EQ(other->gameObject()->activeSelf(), other == car) << CarTypeName(type);
        }
    }
}

// Builds road and cars by hand instead of with BuildLevel, because creating the change systems is
// the very step that has to throw.
TEST_F(PlayerCarChangeSystemTest, AFirstRoadEntryThatIsNoStartSegmentRaisesTheErrorOnBothSides) {
    level.playerCarStartType = CarType::Train;
    level.npcCarStartType = CarType::Train;
    level.mainRoadIds = {Roads::Highway, Roads::Rails, Roads::Rails, Roads::Finish};
    road = LoadLevelRoad(level);
    auto* levelCars = LoadLevelCars();
    // The message carries the name of the road found at place 0, here the highway, and is the same
    // for both sides.
    const std::string expected = "第一个道路模块" + RoadAt(0)->Name() + "不是StartRoadEntity";
    test::ExpectThrowWithMessage<GameLogicException>(
        [&] { SystemBase::Create<PlayerCarChangeSystem>(levelCars->Race()); }, expected);
    test::ExpectThrowWithMessage<GameLogicException>([&] { SystemBase::Create<AiCarChangeSystem>(levelCars->Race()); },
                                                     expected);
    // The spawn point is read before anything changes: the first cars stay parked.
    for (const auto& [type, car] : LevelCarSystem::Get()->LoadedPlayerCars()) {
        EXPECT_FALSE(car->gameObject()->activeSelf()) << CarTypeName(type);
    }
}

TEST_F(PlayerCarChangeSystemTest, TheSwapKeepsPlaceAndVelocityLiftsToTheStartHeightAndAssemblesTheNewCar) {
    CountingCamera camera;
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    Race().raceCamera = &camera;
    StartRace();
    // 90 race frames are 1.5 s, so the first swap happens during the race and not at the moment of
    // the start.
    Step(90, kRaceFrame);
    // Both cases give their heights relative to this one, so the test doesn't depend on how high
    // the start segment places its cars.
    const float startHeight = Start()->PlayerInitTransform()->position().y;
    struct Case {
        const char* name;
        CarType from;
        CarType to;
        float height;  // of the old car, relative to the start height
        Vector3 velocity;
        float expectedHeight;  // relative to the start height
    };
    // The order matters: the first case leaves the player in the Train from which the second one
    // begins. The new height is the larger of the old car's and the start height: -0.4 becomes 0,
    // while 2.0 stays 2.0.
    const Case cases[] = {
        {"below the start height: lifted to it", CarType::SportsCar, CarType::Train, -0.4f, {0, 1.5f, 20}, 0.0f},
        {"airborne: kept, vertical speed too", CarType::Train, CarType::SportsCar, 2.0f, {0, -3, 25}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarEntity* old = player->CurrentActiveCar();
        ASSERT_EQ(old->CarType(), c.from);
        // Only the height is forced; x and z stay where the race has brought the car, and the new
        // car must turn up there.
        const Vector3 at(old->Rigidbody()->position().x, startHeight + c.height, old->Rigidbody()->position().z);
        old->Rigidbody()->SetPosition(at);
        old->Rigidbody()->SetVelocity(c.velocity);
        const int updatesBefore = camera.targetUpdates;

        // No frame is stepped between this call and the checks, so the whole swap has to be
        // finished when it returns.
        player->ChangeCarToType(c.to);

        CarEntity* now = player->CurrentActiveCar();
        ASSERT_EQ(now, cars->LoadedPlayerCars().at(c.to));
        EXPECT_FALSE(old->gameObject()->activeSelf());
        EXPECT_FALSE(old->ContainComponent(CarEngine::UniqueId()));
        EXPECT_TRUE(now->gameObject()->activeSelf());
        ExpectNear(now->Rigidbody()->position(), {at.x, startHeight + c.expectedHeight, at.z});
        // The transform is checked beside the body because no physics step has run since that
        // could have carried the position from one to the other.
        ExpectNear(now->transform()->position(), {at.x, startHeight + c.expectedHeight, at.z});
        ExpectNear(now->Rigidbody()->velocity(), c.velocity, 1e-3f);
        EXPECT_EQ(now->Rigidbody()->rotation(), engine::Quaternion::identity());
        // Ready and race components at once; the start hold is gone.
        for (int id : {PlayerCar::UniqueId(), CarRoadDetector::UniqueId(), CarEngine::UniqueId(),
                       PlayerInfoCollector::UniqueId()}) {
            EXPECT_TRUE(now->ContainComponent(id)) << id;
        }
        EXPECT_FALSE(now->ContainComponent(CarFixedAtStart::UniqueId()));
        // Exactly one update for each change: none would leave the camera on the parked car.
        EXPECT_EQ(camera.targetUpdates, updatesBefore + 1);
    }
}

TEST_F(PlayerCarChangeSystemTest, ChangingToTheCurrentTypeLeavesCarAndComponentsAlone) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    StartRace();
    Step(30, kRaceFrame);
    CarEntity* car = player->CurrentActiveCar();
    // Kept to be compared by address: an engine that was removed and added again would normally be
    // another object, even with equal values.
    const auto* engine = car->GetComponent<CarEngine>(CarEngine::UniqueId());
    const Vector3 velocity = car->Rigidbody()->velocity();
    // SportsCar is the type already being driven, as the fixture's level starts the player with
    // it.
    player->ChangeCarToType(CarType::SportsCar);
    EXPECT_EQ(player->CurrentActiveCar(), car);
    EXPECT_EQ(car->GetComponent<CarEngine>(CarEngine::UniqueId()), engine);
    ExpectNear(car->Rigidbody()->velocity(), velocity);
}

// One row per tap of the player, in race order. Road: the entry the car drives to first (-1: stay).
struct TapStep {
    const char* name;
    int road;
    float waitSeconds;  // after reaching the road, before the tap
    CarType tap;
    // Grows by 0.1 with each perfect change, stays as it is after a late one and falls to 0 after
    // a wrong one.
    float bonus;         // the perfect-change bonus after the tap
    // Unlike the bonus this never goes down: it is still 2 after the wrong tap.
    int perfectChanges;  // judged perfect so far
    const char* hint;    // the hint form's last call ("" for none)
};

TEST_F(PlayerCarChangeSystemTest, PerfectWrongAndTooLateChangesSetTheBonusAndTheHint) {
    // The recorder is shared by the whole program; without this, an old last call could be taken
    // for this test's.
    RecordingHint::Open().calls.clear();
    // By place: 0 start, 1 highway, 2 rails, 3 highway, 4 and 5 rails, 6 highway, 7 finish. The
    // rows drive to 2, 3, 4 and 6, the places after the start area where the best type changes; 5
    // continues the rails.
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Highway, Roads::Rails, Roads::Rails, Roads::Highway,
                Roads::Finish});
    Race().perfectChangeCarHint = &RecordingHint::Open();
    StartRace();
    // Each row starts from the car, bonus and count left by the row before, so rows can't be
    // reordered or dropped alone. The number in the hint is one less than the length of the
    // current run of perfect changes: "perfect0" at 0.1, "perfect1" at 0.2, and "perfect0" again
    // in the last row, although that is the third perfect change overall.
    const TapStep steps[] = {
        {"right type inside the window, but before the second segment's end", -1, 0, CarType::SportsCar, 0, 0, "hide"},
        {"right type just after the rails began: perfect", 2, 0.2f, CarType::Train, 0.1f, 1, "perfect0"},
        {"again right after the highway began: perfect", 3, 0.2f, CarType::SportsCar, 0.2f, 2, "perfect1"},
        {"the current type once more, too late: bonus kept", -1, 1.2f, CarType::SportsCar, 0.2f, 2, "hide"},
        {"wrong type on the highway: bonus dropped", -1, 0, CarType::Train, 0, 2, "wrong0"},
        {"right type too late on the rails", 4, 1.5f, CarType::Train, 0, 2, "hide"},
        {"right type in time on the highway (8 entries: the hint counts to 5)", 6, 0.1f, CarType::SportsCar, 0.1f, 3,
         "perfect0"},
    };
    for (const TapStep& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.road >= 0) {
            // Fatal, since a tap made on another road would be judged by other rules and the later
            // rows would fail with it.
            ASSERT_TRUE(DrivePlayerTo(s.road));
        }
        // The cast drops any part of a frame: 0.2 s is about 12 frames and 0 s steps none. The
        // waits keep clear of the edge of the time window, so a lost frame doesn't alter the
        // verdict.
        Step(static_cast<int>(s.waitSeconds / kRaceFrame), kRaceFrame);
        Tap(s.tap);
        // Holds for wrong and late taps too: the verdict decides bonus and hint, not whether the
        // player gets the car.
        EXPECT_EQ(player->CurrentActiveCar()->CarType(), s.tap);
        EXPECT_NEAR(player->PlayerPerfectChangeCarSpeedUpTotalRate(), s.bonus, 1e-6f);
        EXPECT_EQ(player->PerfectChangeCount(), s.perfectChanges);
        // Guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(RecordingHint::Open().calls.empty());
        EXPECT_EQ(RecordingHint::Open().calls.back(), s.hint);
    }
}

TEST_F(PlayerCarChangeSystemTest, TwoPerfectChangesWithStep01RaiseTheTargetTo12TimesTheBaseSpeed) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Highway, Roads::Finish});
    StartRace();
    ASSERT_TRUE(DrivePlayerTo(2));
    Tap(CarType::Train);
    ASSERT_TRUE(DrivePlayerTo(3));
    Tap(CarType::SportsCar);
    // Fetched after the second tap, because the swap puts another car, with its own engine, in the
    // first one's place.
    const auto* engine = player->CurrentActiveCar()->GetComponent<CarEngine>(CarEngine::UniqueId());
    ASSERT_NE(engine->SpeedProperty(), nullptr);
    const float base = engine->SpeedProperty()->BaseSpeed();
    // Two perfect changes at 0.1 each give 1 + 0.2 = 1.2 times the base speed of the car now
    // driven.
    EXPECT_FLOAT_EQ(*engine->TargetSpeed(), 1.2f * base);

    Tap(CarType::Train);  // wrong: the bonus goes, the new car's target is its own base
    const auto* after = player->CurrentActiveCar()->GetComponent<CarEngine>(CarEngine::UniqueId());
    EXPECT_FLOAT_EQ(*after->TargetSpeed(), after->SpeedProperty()->BaseSpeed());
}

TEST_F(PlayerCarChangeSystemTest, ChangeSmokeBurstsAtEveryAnchorAndTheRightChangeEffectPlaysAfterHalfASecond) {
    // Comes before the level is built. The next test leaves this out and gets no bursts.
    UseChangeSmoke();
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    StartRace();
    ASSERT_TRUE(DrivePlayerTo(2));
    player->ChangeCarToType(CarType::Train);
    CarEntity* train = player->CurrentActiveCar();
    engine::Transform* anchors = train->ChangeCarFxRoot();
    // Without an anchor the loop below would pass without checking anything.
    ASSERT_GT(anchors->childCount(), 0);
    const ParticleEffectSystem::FxPool* pool = ParticleEffectSystem::Get()->CarChangeSmokeFxPool();
    // One burst per anchor, in the anchor's place (the opponent's changes take bursts of their own).
    for (int i = 0; i < anchors->childCount(); ++i) {
        int bursts = 0;
        for (engine::ParticleSystem* burst : pool->ObtainedObjectSet()) {
            if (burst->transform()->parent() == anchors->GetChild(i)) {
                ++bursts;
                ExpectNear(burst->transform()->localPosition(), Vector3::zero());
                EXPECT_TRUE(burst->isPlaying());
            }
        }
        EXPECT_EQ(bursts, 1) << "anchor " << i;
    }
    engine::ParticleSystem* correct = train->ChangeCarCorrectFxs();
    ASSERT_NE(correct, nullptr);
    // The steps straddle the half second: 27 frames are 0.45 s, 6 more make 0.55 s, and 100 more
    // bring the total to 133 frames, about 2.2 s.
    Step(27, kRaceFrame);  // 0.45 s
    EXPECT_FALSE(correct->isPlaying());
    Step(6, kRaceFrame);  // 0.55 s
    EXPECT_TRUE(correct->isPlaying());
    Step(100, kRaceFrame);  // 2.2 s
    EXPECT_FALSE(correct->isEmitting());
    // The bursts went back to the pool once they stopped.
    EXPECT_EQ(pool->ObtainedCount(), 0u);
}

TEST_F(PlayerCarChangeSystemTest, WithoutASmokeTemplateAChangeMakesNoBurstAndNoError) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    StartRace();
    player->ChangeCarToType(CarType::Train);
    // The pool can be asked even when no template was set; it simply has nothing handed out.
    EXPECT_EQ(ParticleEffectSystem::Get()->CarChangeSmokeFxPool()->ObtainedCount(), 0u);
    EXPECT_EQ(ErrorsMentioning(), 0);
}

}  // namespace
}  // namespace game::testing
