/*
 * Checks what a car learns from the road below it: the road detector's current road and the events
 * it raises when the best car type changes, then the ground detector's forward direction on a
 * slope. Cars are jumped along the track and one frame is run, while three listeners write text
 * logs: the novice guide, a probe component for the car's inner events, and the fixture for the
 * event bus. The guide and the player's probe also note how many bus events are waiting, which
 * shows what was raised before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "framework/events/EventComponent.h"
#include "game/car/RaceContext.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"
#include "game/core/Exceptions.h"
#include "game/events/CarEventArgs.h"
#include "support/ExpectError.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;
using test::SpeedSet;

using Log = std::vector<std::string>;

// Outside the fixture because the guide writes to it without knowing the test. SetUp empties it,
// as it outlives each test.
Log guideLog;
// Set again in SetUp for each test's world; Queued reads through it, so it must not be called
// before that.
framework::EventComponent* bus = nullptr;

// A count of 1 during a callback proves two things: the bus event was fired before the callback,
// and it has not been delivered yet.
std::string Queued() {
    return ", bus queued " + std::to_string(bus->EventCount());
}

// The novice guide as the player's road detector sees it.
struct LoggingGuide final : INoviceGuide {
    void PlayerCarMoveInNewRoad(CarType roadBestCarType) override {
        guideLog.push_back("guide " + std::string(CarTypeName(roadBestCarType)) + Queued());
    }
};

// Writes down the inner events of its car (and, for the player's, how many bus events were queued).
class InnerEventProbe final : public EntityComponentOf<InnerEventProbe, SpecificEntityComponentBase<CarEntity>> {
public:
    // The opponent's probe leaves the count out, since any event waiting there would be the
    // player's.
    InnerEventProbe(Log* log, bool withBus) : log(log), withBus(withBus) {}

    void OnComponentAttach() override {
        SpecificEntityComponentBase::OnComponentAttach();
        SubscribeInnerEvent(OnCarReachNewTypeRoadInnerEventArgs::UniqueId(), this, &InnerEventProbe::OnNewType);
    }

private:
    // The event carries the road the car is now over, whose speed set the engine takes.
    void OnNewType(void*, OnCarReachNewTypeRoadInnerEventArgs& e) {
        // The detector has to store the new road before it raises the event, or CurrentRoad would
        // still be the old one here. A mismatch adds " (other road)" to the entry, so the
        // comparison fails with the reason in its text.
        const bool itsRoad =
            e.Road() && e.Road() == OwnerEntityType()->CurrentRoad() && e.Road()->BestCarType() == e.RoadBestCarType();
        log->push_back("inner " + std::string(CarTypeName(e.RoadBestCarType())) + (itsRoad ? "" : " (other road)") +
                       (withBus ? Queued() : ""));
    }

    // Not owned: the test's local log has to stay alive for as long as frames are run.
    Log* log;
    bool withBus;
};

class CarRoadDetectorTest : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        guideLog.clear();
        bus = eventBus;
        race.noviceGuide = &guide;
        eventBus->Subscribe(OnCarReachNewTypeRoadEventArgs::UniqueId(), this, &CarRoadDetectorTest::OnBusNewType);
    }
    void TearDown() override {
        // Taken back before the world goes, as the bus holds a pointer to this fixture.
        eventBus->Unsubscribe(OnCarReachNewTypeRoadEventArgs::UniqueId(), this, &CarRoadDetectorTest::OnBusNewType);
        RaceWorld::TearDown();
    }

    void OnBusNewType(void* sender, OnCarReachNewTypeRoadEventArgs& e) {
        // The sender is compared by address with the player's detector, so an event fired by
        // another object would be logged as "from elsewhere".
        busLog.push_back(std::string(CarTypeName(e.RoadBestCarType())) +
                         (sender == playerDetector ? " from the player" : " from elsewhere"));
    }

    // The car with a road detector and an inner-event probe.
    CarEntity* Car(const Vector3& position, bool player, Log* log, const char* type = "SportsCarEntity") {
        CarEntity* car = CreateCar({.type = type, .position = position, .player = player});
        car->SetRace(&race);
        auto* detector = car->AddComponent<CarRoadDetector>();
        // Remembered for the sender check in OnBusNewType, which needs the detector itself and not
        // the car.
        if (player) {
            playerDetector = detector;
        }
        Attach<InnerEventProbe>(car, log, player);
        return car;
    }

    static void MoveTo(CarEntity* car, float z) {
        const Vector3 p = car->Rigidbody()->position();
        car->Rigidbody()->SetPosition(Vector3(p.x, p.y, z));
    }

    LoggingGuide guide;
    RaceContext race;
    Log busLog;
    CarRoadDetector* playerDetector = nullptr;
};

struct CrossingCase {
    const char* name;
    float z;
    Log player;  // the guide's calls, then the player's inner events
    Log opponent;
    Log bus;  // delivered at the bus's update, after the physics step
};

TEST_F(CarRoadDetectorTest, ANewBestTypeRaisesTheBusEventForThePlayerThenTheInnerEvents) {
    // Gives the second segment speeds of its own but the same best type, to show that the type
    // alone decides whether an event is raised.
    AddCarSetting("Other", SpeedSet(45, 30000), SpeedSet(10, 30000));
    CreateSegment({.bestCarType = CarType::SportsCar, .startZ = 0});
    CreateSegment({.bestCarType = CarType::SportsCar, .startZ = 100, .carSetting = "Other"});
    CreateSegment({.bestCarType = CarType::Train, .startZ = 200});
    CreateSegment({.bestCarType = CarType::Train, .startZ = 300});
    CreateSegment({.bestCarType = CarType::SportsCar, .startZ = 400});
    Log playerLog;
    Log opponentLog;
    CarEntity* player = Car({-4, 1, 50}, true, &playerLog);
    CarEntity* opponent = Car({4, 1, 50}, false, &opponentLog);
    const auto* detector = player->GetComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
    // The cases run in order and each starts from the road the last one left. At 350 the cars are
    // on rails; 600 lies past the last volume and keeps those rails as the current road, so going
    // to 450 is a change from Train to SportsCar and raises the events again.
    const CrossingCase cases[] = {
        {"same type, other speed settings: nothing", 150, {}, {}, {}},
        {"onto the rails",
         250,
         {"guide Train, bus queued 1", "inner Train, bus queued 1"},
         {"inner Train"},
         {"Train from the player"}},
        {"rails to rails: nothing", 350, {}, {}, {}},
        {"a gap in the road volumes keeps the road: nothing", 600, {}, {}, {}},
        {"back onto the highway",
         450,
         {"guide SportsCar, bus queued 1", "inner SportsCar, bus queued 1"},
         {"inner SportsCar"},
         {"SportsCar from the player"}},
    };
    for (const CrossingCase& c : cases) {
        // Emptied before the jump, so each case sees just what its own move caused.
        playerLog.clear();
        opponentLog.clear();
        guideLog.clear();
        busLog.clear();
        MoveTo(player, c.z);
        MoveTo(opponent, c.z);
        // One frame is enough: the detector works in the physics step and the bus delivers later
        // in the same frame.
        Frames(1);
        // Joined with the guide's entries first, the layout of the player column in the table.
        Log seen = guideLog;
        seen.insert(seen.end(), playerLog.begin(), playerLog.end());
        EXPECT_EQ(seen, c.player) << c.name;
        EXPECT_EQ(opponentLog, c.opponent) << c.name;
        EXPECT_EQ(busLog, c.bus) << c.name;
    }
    EXPECT_EQ(detector->CurrentRoad()->BestCarType(), CarType::SportsCar);
    // The segment starts at 400 and its transform sits in the middle of its 100 units, hence 450.
    EXPECT_EQ(detector->CurrentRoad()->CachedTransform()->position().z, 450.0f);
}

TEST_F(CarRoadDetectorTest, ANewDetectorStartsFromTheRoadUnderItSilently) {
    // Takes the second segment, which covers 100 to 200; the car is placed at 150, over its
    // middle.
    RoadEntity* rails = CreateRoad({CarType::SportsCar, CarType::Train})[1];
    Log log;
    CarEntity* car = Car({0, 1, 150}, true, &log);
    // A second frame leaves time for a late bus event to be delivered, so the empty logs mean that
    // none was raised.
    Frames(2);
    EXPECT_EQ(car->GetComponent<CarRoadDetector>(CarRoadDetector::UniqueId())->CurrentRoad(), rails);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(guideLog.empty());
    EXPECT_TRUE(busLog.empty());
}

TEST_F(CarRoadDetectorTest, ARoadVolumeWithoutItsLinkIsAContentError) {
    CreateSegment({.startZ = 0, .link = false});                       // Road1 / Volume1
    CreateSegment({.startZ = 100, .link = true, .linkOwner = false});  // Road2 / Volume2
    struct Case {
        // Picks the volume: 50 is over the one with no link at all, 150 over the one whose link
        // names no owner.
        float z;
        const char* message;
    } cases[] = {
        {50, "碰撞体Volume1没有添加脚本RoadColliderLink"},
        {150, "碰撞体Volume2脚本RoadColliderLink没有设置OwnerRoad"},
    };
    for (const auto& c : cases) {
        CarEntity* car = CreateCar({.position = {0, 1, c.z}});
        // The error comes out of AddComponent itself, because a new detector looks up its road at
        // once; no frame is needed.
        test::ExpectThrowWithMessage<GameLogicException>([&] { car->AddComponent<CarRoadDetector>(); }, c.message);
    }
}

// The ground forward follows the road under the wheels, seeded with world up.
TEST_F(CarRoadDetectorTest, TheGroundForwardTiltsWithTheSlopeUnderTheWheels) {
    struct Case {
        const char* name;
        float slope;  // degrees, rising along +Z
        bool wheels;
        // One world-up vector is added to the four wheels' ground normals, so the result lags
        // behind the slope. For 30 degrees: 4 x 0.5 = 2 over 1 + 4 x 0.866 = 4.464, and
        // atan(0.448) is about 24.13. Without wheels only the seed is left and the pitch is 0.
        float expectedPitch;  // degrees: atan(4 sin s / (1 + 4 cos s)) with four wheels on it
    } cases[] = {
        {"flat road", 0, true, 0},
        {"a 10 degree ramp", 10, true, 8.0049f},
        {"a 30 degree ramp", 30, true, 24.1333f},
        {"no wheels: world forward", 30, false, 0},
    };
    float x = -60;
    for (const auto& c : cases) {
        // Centres are 30 apart and each ramp is 20 wide, which leaves a gap of 10, so no car finds
        // its neighbour's slope.
        x += 30;  // a ramp of its own for each car
        engine::GameObject* ramp = engine::GameObject::Create("Ramp");
        ramp->SetLayer(GameLayer::Road);
        ramp->transform()->SetPosition(Vector3(x, 0, 0));
        // A negative turn about x lifts the +Z end, which makes the expected pitch positive.
        ramp->transform()->SetRotation(engine::Quaternion::Euler(-c.slope, 0, 0));
        ramp->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20, 1, 40));
        // High enough to start clear of the steepest ramp, whose far end rises to about 10 (half
        // its length of 40, times sin 30).
        CarEntity* car = CreateCar({.position = {x, 30, 0}, .wheels = c.wheels});
        auto* ground = Attach<CarGroundSurfaceDetector>(car);
        EXPECT_EQ(ground->GroundSurfaceForward(), Vector3::forward()) << c.name;  // before the first step
        Frames(1);
        const Vector3 forward = ground->GroundSurfaceForward();
        EXPECT_NEAR(forward.magnitude(), 1.0f, 1e-4f) << c.name;
        EXPECT_NEAR(forward.x, 0.0f, 1e-5f) << c.name;
        // The angle of forward above the horizontal in the YZ plane; the x check before it makes
        // sure nothing is lost by leaving x out.
        EXPECT_NEAR(engine::Mathf::Atan2(forward.y, forward.z) * engine::Mathf::Rad2Deg, c.expectedPitch, 1e-2f)
            << c.name;
    }
}

}  // namespace
}  // namespace game
