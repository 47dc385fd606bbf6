/*
 * Runs the opponent's change system in a built level and checks when it swaps vehicles. Each test
 * adjusts the level's distances first, then builds the level, because the systems are created from
 * it, and starts the race if the opponent has to drive. The tests then step frame by frame and
 * compare the opponent's vehicle type with the segment it is over.
 */
#include <gtest/gtest.h>

#include "game/car/SmartNpc.h"
#include "game/car/engine/CarEngine.h"
#include "tests/game/car/change/ChangeTestSupport.h"

namespace game::testing {
namespace {

class AiCarChangeSystemTest : public ChangeFixture {
protected:
    // The player stays at the start line: its race drive is taken away.
    void HoldPlayer() { player->CurrentActiveCar()->RemoveComponent(CarEngine::UniqueId()); }

    // Asks for the active car on every call, since a change replaces it and a stored pointer would
    // refer to the old one.
    float NpcZ() const { return npc->CurrentActiveCar()->transform()->position().z; }
};

TEST_F(AiCarChangeSystemTest, BeforeTheRaceTheOpponentNeverChanges) {
    level.npcCarStartType = CarType::Train;  // wrong on the start segment
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    // Two seconds without StartRace. The fixture's huge reference distance would allow a change,
    // so it is the missing race start that holds it back.
    Step(120, kRaceFrame);
    EXPECT_EQ(npc->CurrentActiveCar()->CarType(), CarType::Train);
}

TEST_F(AiCarChangeSystemTest, ItActsOnlyOnceWithinTheReferenceDistanceOfTheStartExit) {
    level.npcCarStartType = CarType::Train;
    level.referenceDistance = 0.0f;  // acts only past the start segment's exit
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    StartRace();
    const float exitZ = Start()->Exit()->position().z;
    // The loop ends at the first frame past the exit, and no further step is taken before the type
    // is checked, so the change must have happened in that same update. The frame limit ends the
    // test if the opponent gets stuck.
    for (int frame = 0; NpcZ() <= exitZ; ++frame) {
        EXPECT_EQ(npc->CurrentActiveCar()->CarType(), CarType::Train) << "at z " << NpcZ();
        ASSERT_LT(frame, 3000);
        Step(1, kRaceFrame);
    }
    // Smart: the highway's car in the update that first found the opponent past the exit.
    EXPECT_EQ(npc->CurrentActiveCar()->CarType(), CarType::SportsCar);
}

TEST_F(AiCarChangeSystemTest, ASmartOpponentTakesTheBestVehicleInTheUpdateItReachesTheSegment) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    StartRace();
    // Index 2 is the rails segment, counted from the start segment at 0.
    ASSERT_TRUE(DriveNpcTo(2));
    EXPECT_EQ(npc->CurrentBehaviourType(), AiBehaviourType::Smart);
    EXPECT_EQ(npc->CurrentActiveCar()->CarType(), CarType::Train);
}

TEST_F(AiCarChangeSystemTest, AStupidOpponentDrivesTheChangeDistanceIntoTheSegmentFirst) {
    level.referenceDistance = 20.0f;
    level.stupidNpcChangeCarDistance = 30.0f;
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    StartRace();
    // With the player standing at the start, the opponent is more than 20 m ahead by the time it
    // reaches the rails, which turns it stupid.
    HoldPlayer();
    ASSERT_TRUE(DriveNpcTo(2));
    EXPECT_EQ(npc->CurrentBehaviourType(), AiBehaviourType::Stupid);
    const float entranceZ = RoadAt(2)->Entrance()->position().z;
    float lastSportsCarDistance = 0.0f;
    while (npc->CurrentActiveCar()->CarType() == CarType::SportsCar) {
        // Stored before each step, so after the loop it holds the last distance at which the old
        // car was still in use. Together with the current distance it brackets the change within
        // one frame.
        lastSportsCarDistance = NpcZ() - entranceZ;
        ASSERT_LT(lastSportsCarDistance, 60.0f) << "never changed";
        Step(1, kRaceFrame);
    }
    EXPECT_EQ(npc->CurrentActiveCar()->CarType(), CarType::Train);
    // It changed in the first update at which it was strictly more than 30 m in.
    EXPECT_LE(lastSportsCarDistance, 30.0f);
    EXPECT_GT(NpcZ() - entranceZ, 30.0f);
}

TEST_F(AiCarChangeSystemTest, SmartNpcOnAttachAsksForTheRoadsBestVehicle) {
    level.npcCarStartType = CarType::Train;
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    EXPECT_EQ(Race().opponentCarChange, npc);
    // The race has not started, so the change comes from attaching the component and not from the
    // system's own update.
    npc->CurrentActiveCar()->AddComponent<SmartNpc>();
    EXPECT_EQ(npc->CurrentActiveCar()->CarType(), CarType::SportsCar);
    const auto race = cars->Race();
    npc->RemoveSelf();
    EXPECT_EQ(race->opponentCarChange, nullptr) << "a removed system answers no more";
}

}  // namespace
}  // namespace game::testing
