/*
 * Tests the upgrade list of the home form by pressing its cards and reading back coins, levels,
 * texts and analytics reports. The fixture writes a small template and fills the price and car
 * tables, the settings and the level's content with known values, so a test can give its numbers
 * exactly. A test sets saved levels and coins first, then opens the form, since the list is built
 * on opening. Presses go through the event system at computed screen points, and frames are
 * stepped by hand to let icons, flips and the floating message finish. A separate fixture at the
 * end loads the shipped template.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GlobalState.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypeRegistration.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/data/tables/UpgradePriceTable.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/services/analytics/AnalyticsServices.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/ui/UISystem.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/UpgradeButton.h"
#include "game/ui/forms/UpgradeList.h"

namespace test {
namespace {

using game::HomeForm;
using game::UpgradeButton;
using game::table::CarTable;
using game::table::UpgradePriceTable;

// A small home form: a full-screen backdrop (which must not catch touches), a vertical list
// showing three 100-high cards at a time, and the floating message.
constexpr const char* kHomeForm = R"({"name": "HomeForm",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                 {"type": "HomeForm", "allStaticElements": [{"path": "View"}], "upgradeList": {"path": "View"},
                  "notEnoughCoins": {"path": "Message"}, "notEnoughCoinsMovePos": {"path": "MessageTop"}}],
  "children": [
    {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0.3]}]},
    {"name": "View", "components": [
       {"type": "RectTransform", "sizeDelta": [600, 320], "anchoredPosition": [0, -600]}, {"type": "Image"},
       {"type": "ScrollListEnhancement", "itemSize": [600, 100], "space": 10, "scrollViewRoot": {"path": "View"},
        "scrollContentRoot": {"path": "View/Content"}, "listTemplateRectTransform": {"path": "View/Content/Card"}},
       {"type": "UpgradeList", "scrollListEnhancement": {"path": "View"}}],
     "children": [
      {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                          "pivot": [0, 1], "sizeDelta": [600, 320]}],
       "children": [
        {"name": "Card", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "sizeDelta": [600, 100]},
           {"type": "UpgradeButton", "rootRectTransform": {"path": "View/Content/Card"},
            "buttonRoot": {"path": "View/Content/Card/Flip"}, "button": {"path": "View/Content/Card/Flip"},
            "iconImage": {"path": "View/Content/Card/Flip/Icon"}, "carTypeText": {"path": "View/Content/Card/Flip/Name"},
            "levelText": {"path": "View/Content/Card/Flip/Level"}, "priceText": {"path": "View/Content/Card/Flip/Price"}}],
         "children": [
          {"name": "Flip", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Image"}, {"type": "Button"}],
           "children": [
            {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]},
            {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Price", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}]},
    {"name": "Message", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100]},
                                       {"type": "CanvasGroup"}, {"type": "Image"}]},
    {"name": "MessageTop", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300]}]}]})";

// The index is the level minus one: a card at level 3 shows kPrices[2], which is 120. The price is
// for the step up from the level shown, so going from 9 to 10 costs kPrices[8], 570.
constexpr int kPrices[] = {50, 80, 120, 170, 230, 300, 380, 470, 570, 680};  // levels 1..10

// The analytics journal of the upgrade reports.
class RecordingAttribution final : public game::IAttributionService {
public:
    // Keeps a reference to the fixture's vector, because the recorder itself is handed over to the
    // report system and the tests still need to read what it collected. The vector has to outlive
    // the recorder.
    explicit RecordingAttribution(std::vector<game::ReportParameters>& upgrades) : upgrades(upgrades) {}
    void Init(std::string_view, std::string_view) override {}
    void Start() override {}
    void SendEvent(std::string_view name, const game::ReportParameters& values) override {
        // Other events are dropped, so a test can count upgrades by the vector's size whatever
        // else is reported.
        if (name == "qzr_pri_progress_upgrade") {
            upgrades.push_back(values);
        }
    }

private:
    std::vector<game::ReportParameters>& upgrades;
};

// Fills the second service the report system is constructed with and ignores every call, so the
// reports are checked through the attribution service alone.
class QuietSocial final : public game::ISocialService {
public:
    void Init() override {}
    void LogAppEvent(std::string_view, std::optional<double>, const game::ReportParameters&) override {}
};

// Returns the value of the first pair with this key. A missing key gives a text that no
// expectation uses, so the comparison fails with a readable message.
std::string Parameter(const game::ReportParameters& values, const std::string& key) {
    for (const auto& [k, v] : values) {
        if (k == key) {
            return v;
        }
    }
    return "(missing)";
}

// The form under test runs on the small template above instead of the shipped one. Tests change
// the save, and sometimes the settings, between SetUp and Open.
class HomeFormTest : public UiFixture {
protected:
    // The base SetUp comes first, since the icon files are written below its content root. A
    // failed ASSERT in here is fatal, and the test body is then not run.
    void SetUp() override {
        UiFixture::SetUp();
        WriteContent("Assets/Game/UI/Form/HomeForm.prefab", kHomeForm);
        // Icons for two of the three vehicles: the harvester's is missing on purpose.
        const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        for (const char* icon : {"SportsCar", "Train"}) {
            const auto file = contentRoot / "Assets/Game/UI/Sprites/car" / (std::string(icon) + ".png");
            std::filesystem::create_directories(file.parent_path());
            // The buffer holds 4 * 4 * 4 = 64 bytes of 255, four for each pixel of a 4 x 4 image.
            ASSERT_TRUE(engine::SavePng(file.string(), white, 4, 4));
        }
        std::vector<UpgradePriceTable::Value> prices;
        for (int level = 1; level <= 10; ++level) {
            prices.push_back({level, kPrices[level - 1]});
        }
        // Encoding and parsing again fills the table through its own reader, so the rows go the
        // way of real table data.
        UpgradePriceTable::Parse(UpgradePriceTable::Encode(prices));
        // The ids 1, 2 and 7 leave a gap on purpose: the harvester is the third card, at position
        // 2, but has id 7. Code that mixed up ids and positions would show the wrong vehicle.
        CarTable::Parse(CarTable::Encode({
            {1, "SportsCar", "SportsCar", "", "PlayerSportsCar", "NpcSportsCar", "Sports Car", "Sports"},
            {2, "Train", "Train", "", "PlayerTrain", "NpcTrain", "Train", "Train"},
            {7, "Harvester", "Harvester", "", "PlayerHarvester", "NpcHarvester", "Harvester", "Harvest"},
        }));
        // High enough that a test which wins no levels stays within the last level and gets its
        // list from the level's canUpgradeCarIds below.
        setting.maxLevel = 30;
        // Comes back as level_coin in the upgrade report.
        setting.successGainCoin = 100;
        // The settings are passed by address and belong to the fixture. A test may still change
        // them before it opens the form, as the one that lowers maxLevel to 2 does.
        game::SettingUtility::SetGameSetting(&setting);
        game::SettingUtility::SetReportSetting(&reportSetting);
        level.canUpgradeCarIds = {1, 2, 7};
        game::SystemBase::Create<game::LevelContentSettingSystem>()->SetLevelContentSetting(&level);
        data = game::GameDataSystem::Get();
        // Ownership of both services moves into the system. The upgrades stay readable because the
        // recorder writes to the fixture's own vector.
        game::SystemBase::Create<game::ReportEventSystem>(std::make_unique<RecordingAttribution>(upgrades),
                                                          std::make_unique<QuietSocial>());
    }

    // Waits for the form to open and then gives the icons two more frames. It can be called again
    // after a close, and the list is then built from the save as it stands.
    HomeForm* Open() {
        OpenAndWait(HomeForm::UniqueId());
        Step(2);  // the icons arrive
        return ui->GetForm<HomeForm>(HomeForm::UniqueId());
    }

    // Here k is the position among the visible cards, not a vehicle id. After a rebuild the same
    // position can show another vehicle, so fetch the card again then.
    UpgradeButton* Card(HomeForm* form, int k) const { return form->List()->VisibleButton(k); }

    // Reads the ids from the list's rows and not from its cards, so a test can compare the whole
    // offer and its order in one step.
    std::vector<int> Listed(HomeForm* form) const {
        std::vector<int> ids;
        for (const auto& row : form->List()->CanUpgradeCarIds()) {
            ids.push_back(row.Id());
        }
        return ids;
    }

    // The screen point at the centre of a rectangle, the way the input maps it: through the local
    // placements up to its canvas, then the canvas's scale to pixels.
    static engine::Vector2 ScreenCentre(engine::RectTransform* rect) {
        auto* canvas = rect->gameObject()->GetComponentInParent<engine::Canvas>();
        // The layout has to be current before a rectangle is read: the card's button has a
        // sizeDelta of zero and takes its size from its parent through the anchors.
        canvas->UpdateLayout();
        // The centre is taken from the rectangle, not from the origin of the transform, because
        // the two differ when the pivot is not in the middle, as with the card's pivot of (0, 1).
        const engine::Rect r = rect->rect();
        engine::Vector3 point(r.center().x, r.center().y, 0.0f);
        // Each step turns a point in one transform's space into its parent's, so the order from
        // child to parent matters. The walk stops before the canvas, whose scale CanvasToPixel
        // applies; including it here would apply that placement twice.
        for (engine::Transform* t = rect->transform(); t && t->gameObject() != canvas->gameObject(); t = t->parent()) {
            point =
                engine::Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()).MultiplyPoint3x4(point);
        }
        return canvas->CanvasToPixel(engine::Vector2(point.x, point.y));
    }

    // A press through the pointer, as a player makes it.
    void Press(UpgradeButton* card) const { engine::EventSystem::Click(ScreenCentre(card->ButtonRoot())); }

    void BuyAndFlip(HomeForm* form, int k) {
        Press(Card(form, k));
        Step(70);  // the flip takes a second
    }

    // The settings and the level content are handed out by address in SetUp, so they live in the
    // fixture and last for the whole test.
    game::GameSetting setting;
    game::ReportSetting reportSetting;
    game::LevelContentSetting level;
    game::GameDataSystem* data = nullptr;
    // One entry for each upgrade event, in the order sent.
    std::vector<game::ReportParameters> upgrades;
};

// With 1000 coins and level 3 the card asks 120. The buy leaves 880 coins and level 4, and the
// card then asks 170.
TEST_F(HomeFormTest, PricesFollowTheLevelAndABuyPaysThePriceOfTheLevelShown) {
    data->SetUpgradeCarType(1, 3);
    data->IncreaseCoin(1000);
    HomeForm* form = Open();
    UpgradeButton* card = Card(form, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CarTypeText()->text(), "Sports Car");
    EXPECT_EQ(card->LevelText()->text(), "LV.3");
    EXPECT_EQ(card->PriceText()->text(), std::to_string(kPrices[2]));

    Press(card);
    // No frame is stepped between the press and these checks: the payment, the new level and the
    // card's texts must all change within the press, and only the flip takes time.
    EXPECT_EQ(data->Coin(), 1000 - kPrices[2]);
    EXPECT_EQ(data->GetUpgradeCarLevel(1), 4);
    EXPECT_EQ(card->LevelText()->text(), "LV.4");
    EXPECT_EQ(card->PriceText()->text(), std::to_string(kPrices[3]));
    EXPECT_FALSE(card->Button()->interactable()) << "no second buy while the card flips";
    // There are coins enough for a second buy (880 against 170), so only the locked button can
    // keep the level at 4.
    Press(card);
    EXPECT_EQ(data->GetUpgradeCarLevel(1), 4);
    Step(70);
    EXPECT_TRUE(card->Button()->interactable());
    EXPECT_NEAR(card->ButtonRoot()->transform()->localEulerAngles().y, 0.0f, 0.01f) << "flat again";

    // Two presses but one report, as the second press bought nothing.
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(Parameter(upgrades[0], "car"), "SportsCar");
    // The report carries the level reached, not the one paid for, and sum_coin is the balance
    // after the payment, 880.
    EXPECT_EQ(Parameter(upgrades[0], "carlevel"), "4");
    EXPECT_EQ(Parameter(upgrades[0], "level_coin"), "100");
    EXPECT_EQ(Parameter(upgrades[0], "sum_coin"), std::to_string(1000 - kPrices[2]));
}

// The card must stay in place until its flip ends, and only then is the list built again without
// the vehicle.
TEST_F(HomeFormTest, TheStepToTheTopLevelTakesTheVehicleOffTheListAfterItsFlip) {
    data->SetUpgradeCarType(1, 9);
    data->SetUpgradeCarType(2, 10);  // already at the top: never listed
    // Exactly the price of the step from 9 to 10, 570, so the buy also shows that a balance equal
    // to the price is enough and leaves zero.
    data->IncreaseCoin(kPrices[8]);
    HomeForm* form = Open();
    ASSERT_EQ(Listed(form), (std::vector<int>{1, 7}));
    ASSERT_EQ(form->VisibleUpgradeButtonCount(), 2);

    Press(Card(form, 0));
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(Card(form, 0)->LevelText()->text(), "LV.10");
    EXPECT_EQ(Card(form, 0)->PriceText()->text(), std::to_string(kPrices[9])) << "the last row's price";
    EXPECT_EQ(Listed(form), (std::vector<int>{1, 7})) << "still listed while it flips";
    Step(70);
    EXPECT_EQ(Listed(form), (std::vector<int>{7}));
    ASSERT_EQ(form->VisibleUpgradeButtonCount(), 1);
    // Fetched anew, because position 0 now shows the harvester. Its button must be usable,
    // although the card that was at this position had its button locked for the flip.
    UpgradeButton* left = Card(form, 0);
    EXPECT_EQ(left->CarTypeText()->text(), "Harvester");
    EXPECT_EQ(left->LevelText()->text(), "LV.1");
    EXPECT_TRUE(left->Button()->interactable());
}

// Removing one vehicle rebuilds the list, and the cards that remain have to be filled again
// completely, icon included.
TEST_F(HomeFormTest, ARebuiltListShowsEveryCardAfreshWithItsIcon) {
    data->SetUpgradeCarType(7, 9);
    data->IncreaseCoin(kPrices[8]);
    HomeForm* form = Open();
    ASSERT_EQ(form->VisibleUpgradeButtonCount(), 3);
    // Makes sure the icon was there before the rebuild, so that the check after it really tells
    // whether the icon was lost.
    EXPECT_NE(Card(form, 1)->IconImage()->sprite(), nullptr);
    Press(Card(form, 2));  // the harvester to the top
    Step(70);
    ASSERT_EQ(Listed(form), (std::vector<int>{1, 2}));
    // The rebuilt cards load their icons again, which takes the same two frames as in Open.
    Step(2);
    for (int k = 0; k < 2; ++k) {
        UpgradeButton* card = Card(form, k);
        // Works because the remaining ids are 1 and 2, one more than their positions.
        EXPECT_EQ(card->ButtonCarValue()->Id(), k + 1);
        EXPECT_NE(card->IconImage()->sprite(), nullptr) << "card " << k << " lost its icon";
    }
    // The sprite is set before the icon is fully visible, so the fade gets more frames before its
    // alpha is compared with 1.
    Step(40);
    EXPECT_FLOAT_EQ(Card(form, 0)->IconImage()->color().a, 1.0f) << "faded in";
}

// A refused press must leave coins, level and reports alone and show the message from its
// beginning, even while an earlier message is still floating.
TEST_F(HomeFormTest, TooFewCoinsChangeNothingAndEachPressRestartsTheMessage) {
    // One coin short: 49 against a price of 50, the closest balance that must still be refused.
    data->IncreaseCoin(kPrices[0] - 1);
    HomeForm* form = Open();
    engine::CanvasGroup* message = form->NotEnoughCoins();
    EXPECT_EQ(message->alpha(), 0.0f) << "hidden until needed";
    // Taken before the first press, since the message moves away from here as it floats.
    const engine::Vector3 start = message->transform()->localPosition();

    Press(Card(form, 0));
    EXPECT_EQ(data->Coin(), kPrices[0] - 1);
    EXPECT_EQ(data->GetUpgradeCarLevel(1), 1);
    EXPECT_TRUE(upgrades.empty());
    EXPECT_EQ(message->alpha(), 1.0f);
    Step(30);  // past the pause, floating
    EXPECT_LT(message->alpha(), 1.0f);
    EXPECT_GT(message->transform()->localPosition().y, start.y);

    // Pressed while the message is partly faded and has moved up. Both alpha and position must
    // jump back at once, or the second message would start halfway and drift from its place.
    Press(Card(form, 0));
    EXPECT_EQ(message->alpha(), 1.0f);
    EXPECT_EQ(message->transform()->localPosition(), start) << "back at its starting point";
    Step(60);
    EXPECT_EQ(message->alpha(), 0.0f);
    // 300 is the height of MessageTop in the template, the target the message floats to from 100.
    EXPECT_NEAR(message->transform()->localPosition().y, 300.0f, 0.01f);
}

// Opening the form is enough to create the missing entry; nothing is bought here.
TEST_F(HomeFormTest, AVehicleWithNoSavedLevelShowsLevelOneAndGetsAnEntry) {
    // Guards the premise: were an entry already saved, the checks below would prove nothing about
    // creating one.
    ASSERT_FALSE(data->CarLevels().contains(7));
    HomeForm* form = Open();
    EXPECT_EQ(Card(form, 2)->LevelText()->text(), "LV.1");
    EXPECT_EQ(Card(form, 2)->PriceText()->text(), std::to_string(kPrices[0]));
    ASSERT_TRUE(data->CarLevels().contains(7));
    EXPECT_EQ(data->CarLevels().at(7), 1);
    // The harvester is the vehicle without an icon file. Its image must stay at alpha 0 rather
    // than show as a blank coloured square.
    EXPECT_EQ(Card(form, 2)->IconImage()->color().a, 0.0f) << "no icon file: the icon stays clear";
}

// Past maxLevel the offer comes from the saved vehicles. Of 1, 2, 7 and 99, vehicle 2 is at level
// 10 and 99 has no row in the table, which leaves 1 and 7.
TEST_F(HomeFormTest, BeyondTheLastLevelTheSavedVehiclesAreOffered) {
    setting.maxLevel = 2;
    data->SetUpgradeCarType(7, 4);
    data->SetUpgradeCarType(2, 10);
    data->SetUpgradeCarType(1, 2);
    data->SetUpgradeCarType(99, 1);  // a vehicle the table no longer has
    for (int win = 0; win < 3; ++win) {
        data->IncreaseLevel();
    }
    // Checks that three wins really passed the lowered limit of 2, since otherwise the list would
    // come from the level's content.
    ASSERT_GT(data->CurrentLevel(), setting.maxLevel);
    HomeForm* form = Open();
    EXPECT_EQ(Listed(form), (std::vector<int>{1, 7}))
        << "the saved ones in the map's order, the top one and the unknown one left out";
}

// Only the cards may take a touch. The counter on the lower button tells whether a touch passed
// through the form, and the coins tell whether a card took it.
TEST_F(HomeFormTest, ATouchOutsideTheCardsFallsThroughToTheFormBelow) {
    // The control form's touch area stands in here: a full-screen button on a lower canvas.
    engine::GameObject* below = engine::GameObject::Create("Control");
    below->AddComponent<engine::RectTransform>();
    below->AddComponent<engine::Canvas>()->SetSortingOrder(2000);
    engine::GameObject* area = engine::GameObject::Create("TouchArea");
    area->transform()->SetParent(below->transform(), false);
    auto* areaRect = area->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size make the area fill its parent, so it lies
    // under every point clicked below.
    areaRect->SetAnchorMin(engine::Vector2(0, 0));
    areaRect->SetAnchorMax(engine::Vector2(1, 1));
    areaRect->SetSizeDelta(engine::Vector2(0, 0));
    area->AddComponent<engine::Image>();
    int touches = 0;
    area->AddComponent<engine::Button>()->onClick().AddListener([&] { ++touches; });

    data->IncreaseCoin(1000);
    HomeForm* form = Open();
    // The home form has to be above the button, or the touches would reach it without falling
    // through anything.
    ASSERT_GT(form->SortingOrder(), 2000);
    engine::EventSystem::Click(engine::Vector2(270, 100));  // over the backdrop
    EXPECT_EQ(touches, 1);
    // Between two cards, inside the list's own (drawn) window.
    const engine::Vector2 first = ScreenCentre(Card(form, 0)->ButtonRoot());
    const engine::Vector2 second = ScreenCentre(Card(form, 1)->ButtonRoot());
    // Cards are 100 high with a space of 10, so their centres lie 110 apart. The midpoint is 55
    // from each centre, 5 beyond either card's edge and in the middle of the gap.
    engine::EventSystem::Click((first + second) * 0.5f);
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(data->Coin(), 1000);

    // Card 1 is the train. The press buys its step from level 1 to 2 and does not reach the button
    // below.
    engine::EventSystem::Click(ScreenCentre(form->VisibleUpgradeButton(1)->GetComponent<engine::RectTransform>()));
    EXPECT_EQ(touches, 2) << "a card takes its own press";
    EXPECT_EQ(data->GetUpgradeCarLevel(2), 2);
}

// The buy counts at the press, so closing during the flip must not undo it, while the flip itself
// must leave neither a turned card nor a locked button behind.
TEST_F(HomeFormTest, ClosingMidFlipLeavesTheCardsFlatAndTheListEmpty) {
    data->SetUpgradeCarType(1, 9);
    data->IncreaseCoin(1000);
    HomeForm* form = Open();
    UpgradeButton* card = Card(form, 0);
    Press(card);
    Step(20);
    ui->CloseForm(HomeForm::UniqueId());
    // Runs well past the time at which the flip would have ended, to catch anything it still does
    // after the close.
    Step(70);
    EXPECT_EQ(form->VisibleUpgradeButtonCount(), 0) << "a flip ending after the close rebuilds nothing";
    // The card pointer is from before the close, so this looks at the very card that was flipping.
    EXPECT_TRUE(card->Button()->interactable());
    EXPECT_NEAR(card->ButtonRoot()->transform()->localEulerAngles().y, 0.0f, 0.01f);

    // The second opening builds the list from the save, where vehicle 1 now has level 10 and is
    // left out.
    form = Open();
    EXPECT_EQ(Listed(form), (std::vector<int>{2, 7})) << "the sports car reached the top";
}

}  // namespace
}  // namespace test

namespace game {
namespace {

// Works on the shipped content without the small template or the form system. The global state is
// reset before and after, so nothing carries over between tests.
class HomeFormContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        // The types are registered before the prefab is loaded, because its components are named
        // by type and have to be known by then.
        RegisterGameTypes();
    }
    void TearDown() override { engine::ResetGlobalState(); }
};

// The shipped template wires every field of the form, the list and the card template.
TEST_F(HomeFormContentTest, ShippedTemplateIsWired) {
    auto* prefab = engine::AssetDatabase::Load<engine::Prefab>("Assets/Game/UI/Form/HomeForm.prefab");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* root = engine::Instantiate(*prefab);
    auto* form = root->GetComponent<HomeForm>();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->List(), nullptr);
    ASSERT_NE(form->NotEnoughCoins(), nullptr);
    ASSERT_EQ(form->AllStaticElements().size(), 1u);
    // The list is the form's only static element, the same wiring as in the small template.
    EXPECT_EQ(form->AllStaticElements()[0], form->List());
    ASSERT_NE(form->List()->ScrollList(), nullptr);
    std::vector<UpgradeButton*> cards;
    root->GetComponentsInChildren<UpgradeButton>(cards, true);
    ASSERT_EQ(cards.size(), 1u) << "one card template";
    UpgradeButton* card = cards[0];
    EXPECT_NE(card->RootRectTransform(), nullptr);
    EXPECT_NE(card->Button(), nullptr);
    EXPECT_NE(card->IconImage(), nullptr);
    EXPECT_NE(card->ButtonRoot(), nullptr);
    for (engine::Text* text : {card->CarTypeText(), card->LevelText(), card->PriceText()}) {
        // Fatal, as the next two lines use the pointer; the other checks let the test go on and
        // report several missing fields in one run.
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->font(), nullptr);
        EXPECT_GE(text->fontSize(), 48.0f) << "readable at 540 x 960";
    }
    EXPECT_GE(card->RootRectTransform()->sizeDelta().y, 160.0f) << "a large touch target";
}

}  // namespace
}  // namespace game
