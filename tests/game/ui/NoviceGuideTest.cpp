// The novice guide over a level of the shipped content: its prompts stop the race, add the HUD's
// button, show their texts and restart the race at the highlighted button's press.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/tables/LevelTable.h"
#include "game/ui/hud/NoviceGuidanceForm.h"
#include "game/ui/hud/NoviceGuideSystem.h"

namespace game::testing {
namespace {

// Used as a road id next to the Roads constants when a level is built.
constexpr int kSnow = 301;

// Adds the shipped level table and helpers for the prompt. Tests either drive the car to a new
// road or tell the guide about one directly.
class NoviceGuideTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Runs after the base SetUp, as the asset is loaded from the content prepared there.
        table::LevelTable::Parse(
            engine::AssetDatabase::Load<engine::TextAsset>("Assets/Game/Table/Level.bytes")->bytes());
    }

    // True only once the prompt is fully open. To show that none was even asked for, the tests use
    // IsFormOpenedOrOpening instead.
    bool PromptOpen() const { return ui->IsFormOpened(NoviceGuidanceForm::UniqueId()); }
    NoviceGuidanceForm* Prompt() const { return ui->GetForm<NoviceGuidanceForm>(NoviceGuidanceForm::UniqueId()); }
    // Presses the pulsing button, then lets the bus deliver the change.
    void PressHighlighted() {
        // A failed ASSERT leaves only this helper, so the checks after the call still run.
        ASSERT_NE(Prompt()->HighlightedButton(), nullptr);
        Prompt()->HighlightedButton()->onClick().Invoke();
        // The press only queues the change request; the bus delivers it on its update.
        Step(2, kRaceFrame);
    }
    CarType PlayerType() const { return player->CurrentActiveCar()->CarType(); }
};

// Three roads use three turns. The first needs no prompt, the rails show texts[1] and the second
// highway texts[2], so the text follows the turn and not the number of prompts shown.
TEST_F(NoviceGuideTest, TheFirstLevelGuidePromptsEachNewRoadWithItsTurnsText) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Highway, Roads::Finish});
    // A known start: each answered prompt adds one, giving 2 and then 3, while the turn without a
    // prompt adds nothing.
    NoviceGuideSystem::SetGuideTimes(1);
    NoviceGuideSystem::TryOpenNoviceGuideSystem();  // the save's level is 1
    // The cast shows that the first-level kind of guide was chosen, and gives access to its turn
    // counters.
    auto* guide = dynamic_cast<NoviceGuideFirstLevelSystem*>(NoviceGuideSystem::Get());
    ASSERT_NE(guide, nullptr);
    BattleForm* hud = OpenHud();
    EXPECT_EQ(RowTypes(hud), std::vector<CarType>{CarType::SportsCar}) << "only the start vehicle";
    const auto& texts = gameSetting.guideProperty.firstLevelGuideTexts;

    guide->PlayerCarMoveInNewRoad(CarType::SportsCar);  // already the right vehicle
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(NoviceGuidanceForm::UniqueId()));
    EXPECT_EQ(guide->GuideTimesCount(), 1) << "the turn and its text are used up all the same";
    EXPECT_EQ(guide->RemainedGuideTimes(), 3);

    StartRace();
    ASSERT_TRUE(StepUntil([&] { return PromptOpen(); }, 3000, kRaceFrame)) << "the rails";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(RowTypes(hud), (std::vector<CarType>{CarType::SportsCar, CarType::Train})) << "the guide's button";
    EXPECT_EQ(Prompt()->GuideText()->text(), texts[1]);
    // Time is stopped by a scale of 0, yet frames still run. Thirty of them must not move the car.
    const float stoppedAt = player->CurrentActiveCar()->Rigidbody()->position().z;
    Step(30, kRaceFrame);
    EXPECT_FLOAT_EQ(player->CurrentActiveCar()->Rigidbody()->position().z, stoppedAt) << "the race waits";
    // Kept to check that the next prompt is the same form object, reused after being hidden.
    NoviceGuidanceForm* firstPrompt = Prompt();
    PressHighlighted();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(PromptOpen());
    EXPECT_FALSE(firstPrompt->gameObject()->activeSelf()) << "kept hidden for the next prompt";
    EXPECT_EQ(PlayerType(), CarType::Train) << "through the HUD's own button";
    EXPECT_EQ(requests, std::vector<CarType>{CarType::Train});
    EXPECT_EQ(NoviceGuideSystem::GuideTimes(), 2);

    ASSERT_TRUE(StepUntil([&] { return PromptOpen(); }, 3000, kRaceFrame)) << "the highway again";
    EXPECT_EQ(Prompt(), firstPrompt) << "the closed prompt opens again, not a new copy";
    EXPECT_EQ(Prompt()->GuideText()->text(), texts[2]);
    // The reused form still had its icons from the first prompt. Adding to them instead of
    // rebuilding would give more than two.
    EXPECT_EQ(Prompt()->CurrentCarTransformIcons().size(), 2u) << "the row is rebuilt, not added to";
    PressHighlighted();
    EXPECT_EQ(PlayerType(), CarType::SportsCar);
    EXPECT_EQ(guide->GuideTimesCount(), 3);
    EXPECT_EQ(guide->RemainedGuideTimes(), 1);
    EXPECT_EQ(NoviceGuideSystem::GuideTimes(), 3);
}

TEST_F(NoviceGuideTest, TheFirstLevelGuideRemovedMidPromptClosesItAndRestartsTheRace) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    NoviceGuideSystem::TryOpenNoviceGuideSystem();
    OpenHud();
    // Reports the rails directly, so the race need not be started to get a prompt.
    NoviceGuideSystem::Get()->PlayerCarMoveInNewRoad(CarType::Train);
    ASSERT_TRUE(StepUntil([&] { return PromptOpen(); }));
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    // The prompt and the stopped time both have to be undone inside this call, which is why no
    // frame is stepped before the two checks.
    NoviceGuideSystem::Get()->RemoveSelf();  // the level unloads
    EXPECT_FALSE(PromptOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Step(5);
    EXPECT_EQ(Race().noviceGuide, nullptr);
}

// Starts the unlock guide of the snow bike (the game's first unlockable vehicle) on a level with
// snow, and the HUD.
class UnlockGuideTest : public NoviceGuideTest {
protected:
    // The order matters: the level comes first, then the guide, then the HUD, so the row is built
    // while the guide is active and leaves out the snow bike although the level has snow.
    void SetUp() override {
        NoviceGuideTest::SetUp();
        BuildLevel({Roads::Start, Roads::Highway, kSnow, Roads::Rails, Roads::Finish});
        unlock = SystemBase::Create<NoviceGuideUnlockCarSystem>(CarType::SnowBike);
        hud = OpenHud();
    }
    NoviceGuideUnlockCarSystem* unlock = nullptr;
    BattleForm* hud = nullptr;
};

// The guide has a single turn and keeps it for its own vehicle. Other roads neither prompt, nor
// stop the race, nor use it up.
TEST_F(UnlockGuideTest, ItPromptsOnlyForTheNewVehicleAndLeavesGuideTimesAtOne) {
    EXPECT_EQ(RowTypes(hud), (std::vector<CarType>{CarType::SportsCar, CarType::Train})) << "no snow bike yet";
    // Any value other than 1 will do, so that the reset at the end of the guide can be seen.
    NoviceGuideSystem::SetGuideTimes(5);
    for (CarType other : {CarType::Train, CarType::SportsCar, CarType::Tank}) {
        unlock->PlayerCarMoveInNewRoad(other);
    }
    Step(5);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(NoviceGuidanceForm::UniqueId()));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(unlock->RemainedGuideTimes(), 1) << "other roads use no turn";

    unlock->PlayerCarMoveInNewRoad(CarType::SnowBike);
    ASSERT_TRUE(StepUntil([&] { return PromptOpen(); }));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Prompt()->GuideText()->text(), "Snow ahead: tap the snow bike!");
    // The new vehicle is added at the end of the row, although the snow lies before the rails on
    // this road.
    EXPECT_EQ(RowTypes(hud), (std::vector<CarType>{CarType::SportsCar, CarType::Train, CarType::SnowBike}));
    PressHighlighted();
    EXPECT_EQ(PlayerType(), CarType::SnowBike);
    EXPECT_EQ(NoviceGuideSystem::GuideTimes(), 1) << "reset when the unlock guide ends";
    // The press ends the unlock guide, and the current guide must then be the tips system for the
    // same vehicle.
    auto* tips = dynamic_cast<NoviceGuideUnlockCarTipsSystem*>(NoviceGuideSystem::Get());
    ASSERT_NE(tips, nullptr) << "the first unlockable vehicle gets its tips";
    EXPECT_EQ(tips->GuideUnlockType(), CarType::SnowBike);
}

TEST_F(UnlockGuideTest, TheHighlightedVehiclesCaptionIsDrawnOnlyOnTheCopyWhileThePromptShows) {
    unlock->PlayerCarMoveInNewRoad(CarType::SnowBike);
    ASSERT_TRUE(StepUntil([&] { return PromptOpen(); }));
    // Looked up only once the prompt is open, because the snow bike's slot is not in the HUD's row
    // before that.
    const engine::Text* own = hud->CarTransformMenu()->GetSlotInIconsList(CarType::SnowBike)->RoadNameText();
    const engine::Text* copy = Prompt()->CurrentCarTransformIcons().at(CarType::SnowBike)->RoadNameText();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isActiveAndEnabled());
    EXPECT_FALSE(own->isActiveAndEnabled()) << "the copy pulses larger, so the HUD's caption would show beside it";
    const engine::Text* train = hud->CarTransformMenu()->GetSlotInIconsList(CarType::Train)->RoadNameText();
    EXPECT_TRUE(train->isActiveAndEnabled()) << "the other copies cover their captions exactly";
    PressHighlighted();
    EXPECT_TRUE(own->isActiveAndEnabled()) << "back once the prompt closes";
}

// Unlike the other guides, a tip leaves the time scale at 1, so it cannot wait for a press and has
// to be closed by the next road or by the removal of its system.
TEST_F(UnlockGuideTest, ATipRunsWithTheRaceAndClosesAtTheNextNewRoadAndWithItsSystem) {
    unlock->RemoveSelf();  // one guide at a time: the tips take the unlock guide's place
    auto* tips = SystemBase::Create<NoviceGuideUnlockCarTipsSystem>(CarType::SnowBike);
    // The row was built without the snow bike, and the removed guide never prompted to add it. The
    // icon is added asynchronously, hence the wait for its slot.
    hud->CarTransformMenu()->TryAddCarTransformIcon(CarType::SnowBike).Forget();
    ASSERT_TRUE(StepUntil([&] { return hud->CarTransformMenu()->GetSlotInIconsList(CarType::SnowBike) != nullptr; }));

    tips->PlayerCarMoveInNewRoad(CarType::SnowBike);
    ASSERT_TRUE(StepUntil([&] { return PromptOpen(); }));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a tip does not stop the race";
    // The train has no tip of its own here, so the prompt closes within the call and none follows
    // it.
    tips->PlayerCarMoveInNewRoad(CarType::Train);
    EXPECT_FALSE(PromptOpen()) << "a new road type closes the tip first";

    // Opens the tip once more, so that the removal below meets an open prompt.
    tips->PlayerCarMoveInNewRoad(CarType::SnowBike);
    ASSERT_TRUE(StepUntil([&] { return PromptOpen(); }));
    tips->RemoveSelf();  // with the level
    EXPECT_FALSE(PromptOpen()) << "its button would call into a removed system";
}

}  // namespace
}  // namespace game::testing
