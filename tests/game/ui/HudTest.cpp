// The race HUD over a level of the shipped content: the vehicle row, its clicks and the progress.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameDataSystem.h"
#include "game/ui/hud/CurrentLevelProcessUpdater.h"

namespace game::testing {
namespace {

class HudTest : public HudFixture {};

// The row belongs to a level load, not to an opening of the form: closing and reopening keeps the
// vehicles and the selection, and only a new load builds it again.
TEST_F(HudTest, TheRowIsBuiltOncePerLevelLoadWithTheStartVehicleSelected) {
    // Set before the level is built. The train is the second vehicle on the road, so the test can
    // tell the selection from the order of the row.
    level.playerCarStartType = CarType::Train;
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    BattleForm* hud = OpenHud();
    CarTransformController* row = hud->CarTransformMenu();
    ASSERT_EQ(RowTypes(hud), (std::vector<CarType>{CarType::SportsCar, CarType::Train})) << "the road's order";
    EXPECT_EQ(row->SelectedCarType(), CarType::Train);
    const std::vector<TransformCarSlot*> built = row->CurrentCarTransformIcons();
    EXPECT_EQ(built[0]->RoadNameText()->text(), "Sports");
    EXPECT_EQ(built[1]->RoadNameText()->text(), "Train");
    EXPECT_NE(built[0]->IconImage()->sprite(), nullptr) << "car/SportsCar";
    EXPECT_FLOAT_EQ(built[1]->transform()->localScale().x, 1.1f) << "selected";

    // Moves the selection away from the start vehicle, so that a kept selection and a fresh one
    // look different after reopening.
    built[0]->Button()->onClick().Invoke();  // to the sports car
    ui->CloseForm(BattleForm::UniqueId());
    hud = OpenHud();
    EXPECT_EQ(RowTypes(hud), (std::vector<CarType>{CarType::SportsCar, CarType::Train})) << "same level, same row";
    EXPECT_EQ(hud->CarTransformMenu()->SelectedCarType(), CarType::SportsCar) << "and the same selection";
    EXPECT_FLOAT_EQ(hud->CarTransformMenu()->CurrentCarTransformIcons()[0]->transform()->localScale().x, 1.1f);

    ui->CloseForm(BattleForm::UniqueId());
    // This counter is what marks a new load. Without the increase, this reopening would be like
    // the one before and keep the sports car selected.
    GameDataSystem::Get()->IncreaseLoadLevelTimes();
    hud = OpenHud();
    EXPECT_EQ(RowTypes(hud), (std::vector<CarType>{CarType::SportsCar, CarType::Train}));
    EXPECT_EQ(hud->CarTransformMenu()->SelectedCarType(), CarType::Train) << "a new level load starts afresh";
    // The one entry is the click above. Selecting the train again for the new load must not ask
    // for a vehicle change.
    EXPECT_TRUE(requests == std::vector<CarType>{CarType::SportsCar}) << "reopening sends nothing";
}

TEST_F(HudTest, AClickOnTheSelectedVehicleSendsNothingAndAnotherSendsOneRequest) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    CarTransformController* row = OpenHud()->CarTransformMenu();
    TransformCarSlot* sports = row->GetSlotInIconsList(CarType::SportsCar);
    TransformCarSlot* train = row->GetSlotInIconsList(CarType::Train);
    sports->Button()->onClick().Invoke();
    // Requests are delivered on the bus's update, so the empty list means something only after
    // some frames.
    Step(2);
    EXPECT_TRUE(requests.empty()) << "the selected vehicle";
    train->Button()->onClick().Invoke();
    // Pressed again before any frame runs: the selection has to move at the press itself, not when
    // the request is delivered, or two requests would be recorded.
    train->Button()->onClick().Invoke();
    Step(2);
    EXPECT_EQ(requests, std::vector<CarType>{CarType::Train}) << "the second press is on the selected one";
    EXPECT_EQ(row->SelectedCarType(), CarType::Train);
    EXPECT_FLOAT_EQ(sports->transform()->localScale().x, 0.9f);
    EXPECT_EQ(player->CurrentActiveCar()->CarType(), CarType::Train) << "the change system took it";
}

// Regression: a failed icon load never called back, and the HUD waited for it forever.
TEST_F(HudTest, AVehicleWhoseIconDoesNotLoadStillGetsItsButton) {
    // The rows are copied, changed and parsed back before the level is built, so the row is made
    // from the changed table.
    std::vector<table::CarTable::Value> rows = table::CarTable::values();
    rows[1].iconName = "NoSuchIcon";  // the train
    table::CarTable::Parse(table::CarTable::Encode(rows));
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    BattleForm* hud = OpenHud();
    ASSERT_EQ(RowTypes(hud), (std::vector<CarType>{CarType::SportsCar, CarType::Train}));
    EXPECT_GE(ErrorsMentioning("UI/Sprites/car/NoSuchIcon.png"), 1);
}

TEST_F(HudTest, AVehicleWithoutATableRowIsAnErrorAndTheRowIsStillFinished) {
    std::vector<table::CarTable::Value> rows = table::CarTable::values();
    rows.erase(rows.begin() + 1);  // the train
    table::CarTable::Parse(table::CarTable::Encode(rows));
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    BattleForm* hud = OpenHud();  // fails when the row never finishes
    EXPECT_EQ(RowTypes(hud), std::vector<CarType>{CarType::SportsCar});
    // The text is part of the logged message, which says that Train was not found in CarTable, and
    // has to match it exactly.
    EXPECT_GE(ErrorsMentioning("未在CarTable中找到Train"), 1);
}

// Progress is the share of the road between start and end by z. It may be below 0 or above 1, and
// the bar then runs past its ends.
TEST_F(HudTest, TheProgressBarPlacesBothCarsBetweenItsEndsUnclamped) {
    engine::Graphics::SetRenderWithoutDevice(true);                                  // the bars move in drawn frames
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish}, false);  // not held at the start
    CurrentLevelProcessUpdater* progress = OpenHud()->Progress();
    const float start = progress->LevelStartPositionZ();
    const float end = progress->LevelEndPositionZ();
    ASSERT_GT(end, start);
    EXPECT_NEAR(progress->GetPlayerProgress(), 0.0f, 0.01f) << "at the spawn point";
    struct Case {
        float share;  // of the road
    };
    // The bar is expected at -300 + share * 600: 0 for 0.5, -450 for -0.25 and 600 for 1.5.
    for (const Case c : {Case{0.5f}, Case{-0.25f}, Case{1.5f}}) {
        player->CurrentActiveCar()->Rigidbody()->SetPosition(engine::Vector3(0, 1, start + c.share * (end - start)));
        Step(1);
        EXPECT_NEAR(progress->GetPlayerProgress(), c.share, 1e-3f);
        const float barX = progress->PlayerUiBar()->anchoredPosition().x;
        EXPECT_NEAR(barX, -300.0f + c.share * 600.0f, 0.5f) << "the template's ends are at -300 and 300";
    }
    engine::Graphics::SetRenderWithoutDevice(false);
    // The last case left the bar at 600. The car is then put at half the road, where a drawn frame
    // would move the bar to 0, so an unchanged value shows that the update was skipped, while
    // GetPlayerProgress still follows the car.
    const float drawnX = progress->PlayerUiBar()->anchoredPosition().x;
    player->CurrentActiveCar()->Rigidbody()->SetPosition(engine::Vector3(0, 1, start + 0.5f * (end - start)));
    Step(1);
    EXPECT_NEAR(progress->GetPlayerProgress(), 0.5f, 1e-3f);
    EXPECT_EQ(progress->PlayerUiBar()->anchoredPosition().x, drawnX) << "a frame nobody sees leaves the bars";
}

}  // namespace
}  // namespace game::testing
