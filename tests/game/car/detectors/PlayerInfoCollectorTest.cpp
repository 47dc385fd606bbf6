/*
 * Checks what is noted about a player's request to change cars: how far the car is from the nearer
 * road joint, which type would suit there, and whether the car now driven is right for its road. A
 * train is moved along three segments and the collector is asked directly; the last test instead
 * fires the tap on the event bus and follows it to the parameters handed to the attribution
 * service. The collector depends on the car's road detector and on the list of roads, both set up
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/events/EventComponent.h"
#include "game/car/RaceContext.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/detectors/PlayerInfoCollector.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/events/CarEventArgs.h"
#include "game/level/LevelRoadSystem.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

// The level's road list, as the level road system keeps it.
class TestRoadSystem final : public RoadSystem {
public:
    // Fills the inherited list directly, so neighbours can be found by order without loading a
    // level.
    explicit TestRoadSystem(std::vector<RoadEntity*> roads) { allRoadEntities = std::move(roads); }
};

// Kept outside the service because the report system takes ownership of that object; the test has
// no other way to see what was sent.
std::vector<ReportParameters> sentEvents;

class RecordingAttribution final : public IAttributionService {
public:
    void Init(std::string_view, std::string_view) override {}
    void Start() override {}
    void SendEvent(std::string_view name, const ReportParameters& values) override {
        // Other events are dropped, so the size of the list counts taps alone.
        if (name == "qzr_pri_progress_change") {
            sentEvents.push_back(values);
        }
    }
};

class SilentSocial final : public ISocialService {
public:
    void Init() override {}
    void LogAppEvent(std::string_view, std::optional<double>, const ReportParameters&) override {}
};

class PlayerInfoCollectorTest : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        sentEvents.clear();
        SystemBase::Create<TestRoadSystem>(CreateRoad({CarType::SportsCar, CarType::Train, CarType::SnowBike}));
        car = CreateCar({.type = "TrainEntity", .position = {0, 1, 120}, .player = true});
        // The road detector is on the car before the collector, which needs its current road.
        car->AddComponent<CarRoadDetector>();
        collector = Attach<PlayerInfoCollector>(car);
    }

    void MoveTo(float z) {
        car->Rigidbody()->SetPosition(Vector3(0, 1, z));
        // The frame lets the road detector take in the road at the new place; without it the
        // collector would still work with the old one.
        Frames(1);
    }

    CarEntity* car = nullptr;
    PlayerInfoCollector* collector = nullptr;
};

struct RequestCase {
    const char* name;
    float z;  // the train's position on the road [highway 0-100, rails 100-200, snow 200-300]
    // Whether the train suits the road it is on, not whether the requested type does: asking for a
    // Hovercraft on the rails still gives true.
    bool right;
    // Positive when counted from the entrance, negative when counted to the exit. On the rails,
    // 120 gives 120 - 100 = 20 and 180 gives 180 - 200 = -20; at 150 both are 50 away and the
    // entrance wins. Rounded to two decimals: 23.456 becomes 23.46.
    float distance;
    CarType rightCar;
};

TEST_F(PlayerInfoCollectorTest, ARequestIsMeasuredFromTheNearerJointAndAimedAtThatNeighbour) {
    const RequestCase cases[] = {
        {"first half of the rails: from the entrance, the previous road", 120, true, 20, CarType::SportsCar},
        {"second half: to the exit (negative), the next road", 180, true, -20, CarType::SnowBike},
        {"exactly half way counts as the first half", 150, true, 50, CarType::SportsCar},
        {"two decimals", 123.456f, true, 23.46f, CarType::SportsCar},
        {"on the highway the train is wrong", 70, false, -30, CarType::Train},
        {"first half of the first road: no previous, its own type", 30, false, 30, CarType::SportsCar},
        {"second half of the last road: no next, its own type", 280, false, -20, CarType::SnowBike},
    };
    for (const RequestCase& c : cases) {
        MoveTo(c.z);
        // No road here asks for a Hovercraft, so if the requested type leaked into the right car,
        // the rows would fail.
        const std::optional<PlayerChangeCarInfo> info = collector->Collect(CarType::Hovercraft);
        ASSERT_TRUE(info.has_value()) << c.name;
        EXPECT_EQ(info->playerChangeCarType, CarType::Hovercraft) << c.name;
        EXPECT_EQ(info->rightChange, c.right) << c.name;
        EXPECT_FLOAT_EQ(info->playerChangeCarDistance, c.distance) << c.name;
        EXPECT_EQ(info->playerChangeRightCar, c.rightCar) << c.name;
    }
}

TEST_F(PlayerInfoCollectorTest, WithoutARoadDetectorNothingIsCollected) {
    // The result must then be empty, not a record filled with default values.
    car->RemoveComponent(CarRoadDetector::UniqueId());
    EXPECT_FALSE(collector->Collect(CarType::Train).has_value());
}

TEST_F(PlayerInfoCollectorTest, EachTapOnTheBusBecomesOneAnalyticsEvent) {
    ReportSetting reportSetting;
    SettingUtility::SetReportSetting(&reportSetting);
    const GameDataSystem* data = SystemBase::Create<GameDataSystem>();
    SystemBase::Create<ReportEventSystem>(std::make_unique<RecordingAttribution>(), std::make_unique<SilentSocial>());
    RaceContext race;
    // Turns up below as "change_time"; the collector reaches it through the race set on the car.
    race.playerChangeCarTime = 0.75f;
    car->SetRace(&race);
    MoveTo(180);

    eventBus->Fire(nullptr, OnPlayerClickChangeCarEventArgs::Create(CarType::SnowBike));
    // Fire only queues the event; this frame delivers it to the collector and on to the report.
    Frames(1);
    ASSERT_EQ(sentEvents.size(), 1u);
    // Only the last seven parameters are compared, in order; whatever is sent before them is left
    // open. The values are text without padding zeros, so -20 is "-20" and not "-20.00".
    const ReportParameters expectedTail = {
        {"level", std::to_string(data->CurrentLevel())},
        {"game", std::to_string(data->LoadLevelTimes())},
        {"change_car", "SnowBike"},
        {"change_result", "right"},
        {"change_distance", "-20"},
        {"change_time", "0.75"},
        {"right_car", "SnowBike"},
    };
    const ReportParameters& sent = sentEvents.front();
    // Must hold before the subtraction below, or the range would begin before the first element.
    ASSERT_GE(sent.size(), expectedTail.size());
    EXPECT_EQ(ReportParameters(sent.end() - static_cast<std::ptrdiff_t>(expectedTail.size()), sent.end()),
              expectedTail);

    // Detached, the collector no longer listens.
    car->RemoveComponent(PlayerInfoCollector::UniqueId());
    eventBus->Fire(nullptr, OnPlayerClickChangeCarEventArgs::Create(CarType::Train));
    Frames(1);
    EXPECT_EQ(sentEvents.size(), 1u);
}

}  // namespace
}  // namespace game
