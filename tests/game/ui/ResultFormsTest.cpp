/*
 * Drives the win, vehicle-unlock, lose and rating windows from opening to closing, on small
 * prefabs written as JSON. The fixture puts prefabs, a two-row car table and one icon in place
 * first, and lends out the settings object that decides whether the level is beyond the last.
 * Tests then open a form, advance time in steps of 1/60 s, tap through the event system and read
 * back scales, texts, coins and callback counts. When the unlock bar fills, the win form opens the
 * unlock form, and closing that one brings the win form back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Application.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/ui/UISystem.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"

namespace test {
namespace {

using game::AppScoreForm;
using game::CarType;
using game::CommonForm;
using game::LoseForm;
using game::WinForm;
using game::WinNewCarUnlockingForm;

// Component fields name objects by their path from the form's root. Two placements matter to the
// tests: Root sits at y = 40, where the vehicle starts its flight into the unlock window, and
// Reward is a sibling of Back, so it can grow while Back shrinks away. Cover shares its place with
// Picture and is a filled image whose fill falls as progress rises.
constexpr const char* kWinForm = R"({"name": "WinForm",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "WinForm", "rewardButton": {"path": "Reward"}, "rewardCoinText": {"path": "Reward/Amount"},
     "rewardButtonClickEffect": {"canvasGroup": {"path": "Reward"}},
     "unlockPanel": {"path": "Back/Unlock"}, "unlockCarImageRoot": {"path": "Back/Unlock/Root"},
     "unlockCarProcessText": {"path": "Back/Unlock/Text"}, "unlockCarBackImage": {"path": "Back/Unlock/Root/Picture"},
     "unlockCarProcessImage": {"path": "Back/Unlock/Root/Cover"}, "backGroundCanvasGroup": {"path": "Back"}}],
  "children": [
    {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}], "children": [
      {"name": "Unlock", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Root", "components": [{"type": "RectTransform", "sizeDelta": [400, 400],
                                         "anchoredPosition": [0, 40]}], "children": [
          {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Cover", "components": [{"type": "RectTransform"},
                                           {"type": "Image", "imageType": "Filled", "fillOrigin": 1}]}]},
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
    {"name": "Reward", "components": [{"type": "RectTransform", "sizeDelta": [600, 200],
                                       "anchoredPosition": [0, -700]},
                                      {"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Button"}],
     "children": [{"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

// End at (0, 160) is where the flying vehicle has to come to rest. Shade spans the whole canvas by
// its anchors, and Get lies well below the 500 x 500 Root, so a tap on its middle does not meet
// the picture.
constexpr const char* kUnlockForm = R"({"name": "WinNewCarUnlockingForm",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "WinNewCarUnlockingForm", "titleImageRoot": {"path": "Title"}, "unlockCarImageRoot": {"path": "Root"},
     "unlockCarImage": {"path": "Root/Picture"}, "unlockCarAnimEndPoint": {"path": "End"},
     "carDescriptionText": {"path": "Description/Text"}, "carDescriptionRoot": {"path": "Description"},
     "getCarButton": {"path": "Get"}}],
  "children": [
    {"name": "Shade", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [0, 0]}, {"type": "Image"}]},
    {"name": "Title", "components": [{"type": "RectTransform"}]},
    {"name": "End", "components": [{"type": "RectTransform", "anchoredPosition": [0, 160]}]},
    {"name": "Root", "components": [{"type": "RectTransform", "sizeDelta": [500, 500]}],
     "children": [{"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Description", "components": [{"type": "RectTransform"}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Get", "components": [{"type": "RectTransform", "sizeDelta": [600, 200], "anchoredPosition": [0, -640]},
                                   {"type": "Image"}, {"type": "Button"}]}]})";

// The growth of 0.5 s is set here so that the lose test can look at the button after 0.3 s, while
// it is still under way.
constexpr const char* kLoseForm = R"({"name": "LoseForm",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "LoseForm", "tryAgainButton": {"path": "Again"},
     "tryAgainButtonClickEffect": {"canvasGroup": {"path": "Again"}, "scaleUpDuration": 0.5}}],
  "children": [{"name": "Again", "components": [{"type": "RectTransform", "sizeDelta": [600, 200],
                                                 "anchoredPosition": [0, -600]},
                                                {"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Button"}]}]})";

// `stars` star images in a row.
std::string AppScoreTemplate(int stars) {
    // One star goes into two strings: its path for the component's starImages and the object
    // itself for the window's children, and the two must agree on the name. The count is a
    // parameter because the form treats four stars as an error, which takes a second prefab to
    // show.
    std::string list, children;
    for (int k = 0; k < stars; ++k) {
        const std::string name = "Star" + std::to_string(k);
        list += (k ? ", " : "") + std::string(R"({"path": "Window/)") + name + "\"}";
        // Centres are 160 apart from -320, so five stars of width 140 run from -320 to 320 around
        // the middle with gaps of 20, and a tap on the middle of one cannot land on its neighbour.
        // A comma comes before each star but the first.
        children += (k ? ", " : "") + std::string(R"({"name": ")") + name +
                    R"(", "components": [{"type": "RectTransform", "sizeDelta": [140, 140], "anchoredPosition": [)" +
                    std::to_string(-320 + 160 * k) + R"(, 0]}, {"type": "Image"}]})";
    }
    return R"({"name": "AppScoreForm", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "AppScoreForm", "windowRoot": {"path": "Window"}, "starImages": [)" +
           list + R"(], "submitText": {"path": "Window/Submit"}, "cancelText": {"path": "Window/Cancel"},
       "activeStarColor": [1, 0.8, 0.2, 1], "deActiveStarColor": [0.5, 0.5, 0.5, 1]}],
      "children": [{"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [900, 760]}],
        "children": [)" +
           children + (stars ? ", " : "") +
           R"({"name": "Submit", "components": [{"type": "RectTransform", "sizeDelta": [360, 150],
                                  "anchoredPosition": [200, -250]}, {"type": "Text", "text": "RATE"}]},
          {"name": "Cancel", "components": [{"type": "RectTransform", "sizeDelta": [360, 150],
                                  "anchoredPosition": [-200, -250]}, {"type": "Text", "text": "LATER"}]}]}]})";
}

// The type doubles as the icon name, so the Tank row leads to car/Tank.png, the file the fixture
// writes.
game::table::CarTable::Value CarRow(int id, const char* type, const char* description) {
    game::table::CarTable::Value row;
    row.id = id;
    row.carType = type;
    row.iconName = type;
    row.carDescription = description;
    return row;
}

// Taps the middle of a rectangle on screen, as a finger would.
void Tap(const engine::Component* target) {
    // ASSERT_NE leaves only this function when it fails, so the calling test goes on without a
    // tap.
    const auto* rect = target->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    engine::Canvas* canvas = target->gameObject()->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Layout first, as the rectangle read below has to be current. Its middle then goes from its
    // own space to world, to canvas space and to screen pixels, which takes in the position and
    // scale of each parent on the way.
    canvas->UpdateLayout();
    const engine::Vector2 centre = rect->rect().center();
    const engine::Vector3 world = rect->transform()->TransformPoint(engine::Vector3(centre.x, centre.y, 0.0f));
    const engine::Vector3 local = canvas->transform()->InverseTransformPoint(world);
    engine::EventSystem::Click(canvas->CanvasToPixel(engine::Vector2(local.x, local.y)));
}

float ScaleOf(const engine::Component* c) {
    return c->transform()->localScale().x;
}

class ResultFormsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        WriteContent("Assets/Game/UI/Form/WinForm.prefab", kWinForm);
        WriteContent("Assets/Game/UI/Form/WinNewCarUnlockingForm.prefab", kUnlockForm);
        WriteContent("Assets/Game/UI/Form/LoseForm.prefab", kLoseForm);
        // Encoded and parsed again, so the rows go in through the table's own format. Hovercraft
        // has no row, which a later test relies on.
        game::table::CarTable::Parse(game::table::CarTable::Encode(
            {CarRow(1, "SportsCar", "Fast on the highway."), CarRow(6, "Tank", "Breaks through brick walls.")}));
        // The vehicle icon the win screen loads from "car/" + IconName.
        const auto icon = contentRoot / "Assets/Game/UI/Sprites/car/Tank.png";
        std::filesystem::create_directories(icon.parent_path());
        // 8 x 8 pixels of 4 bytes, all 255: an opaque white square is enough, as the tests compare
        // sprites and not pixels.
        ASSERT_TRUE(engine::SavePng(icon.string(), std::vector<std::uint8_t>(8 * 8 * 4, 255), 8, 8));
        // A last level of 30 keeps the current level within range, so the unlock panel shows;
        // tests that want the state beyond the last level set 0.
        setting.maxLevel = 30;
        game::SettingUtility::SetGameSetting(&setting);
        data = game::GameDataSystem::Get();
    }
    void TearDown() override {
        // The settings were lent by address, and the object goes away with the fixture, so the
        // pointer is taken back first.
        game::SettingUtility::SetGameSetting(nullptr);
        game::table::CarTable::Clear();
        UiFixture::TearDown();
    }

    // Opens the win form with a callback that counts completions and notes the coins at that very
    // moment, which lets a test tell payment before the callback from payment after it. An
    // onComplete already in the parameter is overwritten. The wait uses EXPECT_TRUE because
    // ASSERT_TRUE cannot be used in a function that returns a value.
    WinForm* OpenWin(WinForm::OpenParameter parameter) {
        parameter.onComplete = [this] {
            ++completions;
            coinsAtCompletion = data->Coin();
        };
        ui->OpenForm(WinForm::UniqueId(), nullptr, parameter);
        EXPECT_TRUE(StepUntil([&] { return ui->IsFormOpened(WinForm::UniqueId()); }));
        return ui->GetForm<WinForm>(WinForm::UniqueId());
    }
    static WinForm::OpenParameter Unlocking(CarType type, float last, float next, int coins = 100) {
        WinForm::OpenParameter p;
        p.gainCoinCount = coins;
        p.nextUnlockCarType = type;
        p.lastUnlockCarProcess = last;
        p.nextUnlockCarProcess = next;
        return p;
    }
    // Adding 0.5 before the cast rounds to the nearest step: 2.4 s is 144 steps, even if the
    // product falls a hair short of it.
    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    game::GameSetting setting;
    game::GameDataSystem* data = nullptr;
    int completions = 0;
    // Starts at -1 so that a callback that never ran is not taken for a balance of 0.
    int coinsAtCompletion = -1;
};

// The checks sit at 2, 62, 128, 158 and 188 steps after the form is open. By 128 the bar has
// finished, by 158 the pause has too, and by 188 the button is at full size.
TEST_F(ResultFormsTest, UnlockBarRunsFromZeroForANegativeLastProgressAndTheRewardButtonComesAfterIt) {
    WinForm* win = OpenWin(Unlocking(CarType::Tank, -0.2f, 0.4f));
    EXPECT_TRUE(win->UnlockPanel()->activeSelf());
    EXPECT_EQ(win->RewardCoinText()->text(), "+100");
    EXPECT_EQ(ScaleOf(win->RewardButton()), 0.0f) << "the reward waits for the bar";
    Step(2);
    ASSERT_NE(win->UnlockCarBackImage()->sprite(), nullptr) << "the vehicle icon arrived";
    EXPECT_EQ(win->UnlockCarProcessImage()->sprite(), win->UnlockCarBackImage()->sprite());
    // The cover's fill is 1 minus the progress, so a bar at 0 is a full cover and the end at 0.4
    // leaves 0.6.
    EXPECT_NEAR(win->UnlockCarProcessImage()->fillAmount(), 1.0f, 0.02f) << "starts from 0, not from -0.2";

    StepSeconds(1.0);
    const float x = 1.0f - win->UnlockCarProcessImage()->fillAmount();
    EXPECT_GT(x, 0.05f);
    EXPECT_LT(x, 0.4f);
    // The percentage is cut, not rounded, and the 0.001 makes up for float error: a fill of 0.6
    // gives an x just under 0.4, and 39.99999 would be cut to 39 instead of 40.
    EXPECT_EQ(win->UnlockCarProcessText()->text(), std::to_string(static_cast<int>(x * 100.0f + 1e-3f)) + "% PROGRESS");

    StepSeconds(1.1);
    EXPECT_EQ(win->UnlockCarProcessText()->text(), "40% PROGRESS");
    EXPECT_FLOAT_EQ(win->UnlockCarProcessImage()->fillAmount(), 0.6f);
    EXPECT_EQ(ScaleOf(win->RewardButton()), 0.0f) << "half a second's pause after the bar";
    StepSeconds(0.5);
    EXPECT_GT(ScaleOf(win->RewardButton()), 0.0f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(win->RewardButton()), 1.0f);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(WinNewCarUnlockingForm::UniqueId())) << "0.4 unlocks nothing";
}

TEST_F(ResultFormsTest, FullProgressPresentsTheVehicleWhileTheRewardButtonComesIn) {
    WinForm* win = OpenWin(Unlocking(CarType::Tank, 0.5f, 1.0f));
    // 144 steps stop short of the 2.5 s or so that bar and pause take together; the 12 steps
    // allowed next must carry it over.
    StepSeconds(2.4);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(WinNewCarUnlockingForm::UniqueId())) << "bar and pause first";
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(WinNewCarUnlockingForm::UniqueId()); }, 12));
    auto* unlock = ui->GetForm<WinNewCarUnlockingForm>(WinNewCarUnlockingForm::UniqueId());
    EXPECT_EQ(unlock->UnlockCarType(), CarType::Tank);
    EXPECT_EQ(unlock->CarDescriptionText()->text(), "Breaks through brick walls.");
    EXPECT_EQ(unlock->UnlockCarImage()->sprite(), win->UnlockCarBackImage()->sprite());
    // 40 is the y of Root in the win prefab. The margin of 8 allows for the steps the flight may
    // already have made.
    EXPECT_NEAR(unlock->UnlockCarImageRoot()->anchoredPosition().y, 40.0f, 8.0f) << "flies out of the win screen";
    EXPECT_FALSE(win->BackGroundCanvasGroup()->blocksRaycasts());
    Step(2);
    EXPECT_GT(ScaleOf(win->RewardButton()), 0.0f) << "at the same time";

    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(ScaleOf(win->BackGroundCanvasGroup()), 0.0f) << "the win screen shrinks away";
    EXPECT_FALSE(unlock->GetCarButton()->interactable()) << "not before its animation has ended";
    StepSeconds(1.5);
    // The flight must end on the End point of the unlock prefab, and the button is usable by then.
    EXPECT_EQ(unlock->UnlockCarImageRoot()->anchoredPosition(), engine::Vector2(0, 160));
    ASSERT_TRUE(unlock->GetCarButton()->interactable());
    Tap(unlock->GetCarButton());
    EXPECT_FALSE(ui->IsFormOpened(WinNewCarUnlockingForm::UniqueId()));
    EXPECT_FLOAT_EQ(ScaleOf(win->BackGroundCanvasGroup()), 1.0f);
    EXPECT_TRUE(win->BackGroundCanvasGroup()->blocksRaycasts());
    EXPECT_TRUE(win->UnlockCarBackImage()->gameObject()->activeInHierarchy());
    EXPECT_EQ(completions, 0) << "the reward is still to collect";
}

// The reward of one press is paid exactly once, and the caller hears of it once, whatever happens to
// the win screen or the coin counter while the coins fly.
TEST_F(ResultFormsTest, TheRewardIsPaidExactlyOnce) {
    enum class Meanwhile { Nothing, WinClosed, CounterClosed, PressedTwice };
    struct Case {
        const char* what;
        int coins;
        bool counterOpen;
        Meanwhile meanwhile;
    };
    const Case cases[] = {
        {"coins fly to the counter", 100, true, Meanwhile::Nothing},
        {"a second press is ignored", 100, true, Meanwhile::PressedTwice},
        {"the win screen closes mid-flight", 100, true, Meanwhile::WinClosed},
        {"the counter closes mid-flight", 100, true, Meanwhile::CounterClosed},
        {"no counter: paid at once", 100, false, Meanwhile::Nothing},
        {"nothing to pay", 0, true, Meanwhile::Nothing},
    };
    setting.maxLevel = 0;  // beyond the last level: the button is ready at once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completions = 0;
        // The counter's state carries over from case to case. The fourth case leaves it closed,
        // which already suits the fifth, and the sixth opens it again.
        if (c.counterOpen && !ui->IsFormOpened(CommonForm::UniqueId())) {
            OpenAndWait(CommonForm::UniqueId());
        } else if (!c.counterOpen && ui->IsFormOpened(CommonForm::UniqueId())) {
            ui->CloseForm(CommonForm::UniqueId());
        }
        // Read afresh for each case, as the payments add up from one to the next.
        const int before = data->Coin();
        WinForm* win = OpenWin(Unlocking(CarType::None, 0, 0, c.coins));
        StepSeconds(0.5);
        Tap(win->RewardButton());
        EXPECT_FALSE(win->RewardButton()->interactable());
        if (c.meanwhile == Meanwhile::PressedTwice) {
            // The first press has locked the button, so this tap must neither pay nor complete
            // again.
            Tap(win->RewardButton());
        }
        // Ten steps put the close in the middle of the coins' flight; the 2 s after it outlast
        // what is left.
        Step(10);
        if (c.meanwhile == Meanwhile::WinClosed) {
            ui->CloseForm(WinForm::UniqueId());
        } else if (c.meanwhile == Meanwhile::CounterClosed) {
            ui->CloseForm(CommonForm::UniqueId());
        }
        StepSeconds(2.0);
        EXPECT_EQ(data->Coin(), before + c.coins);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(coinsAtCompletion, before + c.coins) << "paid before the caller hears of it";
        EXPECT_FALSE(ui->IsFormOpened(WinForm::UniqueId()));
        Step(2);
    }
    // A burst of an earlier open that lands late does not close the next win screen.
    ASSERT_TRUE(ui->IsFormOpened(CommonForm::UniqueId()));
    WinForm* win = OpenWin(Unlocking(CarType::None, 0, 0, 50));
    StepSeconds(0.5);
    Tap(win->RewardButton());
    Step(5);
    ui->CloseForm(WinForm::UniqueId());
    Step(2);
    win = OpenWin(Unlocking(CarType::None, 0, 0, 50));
    // Long enough for the first burst to land. The new screen must stay open with its button
    // unpressed, so a burst has to be tied to the open it came from.
    StepSeconds(2.0);
    EXPECT_TRUE(ui->IsFormOpened(WinForm::UniqueId()));
    EXPECT_TRUE(win->RewardButton()->interactable());
}

TEST_F(ResultFormsTest, BeyondTheLastLevelThereIsNoUnlockPanelAndOnlyTheRewardButtonAnimates) {
    setting.maxLevel = 0;
    // Asks for a full unlock on purpose: the form itself must drop the type to None. The 3.5 s
    // waited in all go past the 2.5 s or so after which the unlock form opens for a level within
    // range.
    WinForm* win = OpenWin(Unlocking(CarType::Tank, 0.5f, 1.0f));
    EXPECT_EQ(win->NextUnlockCarType(), CarType::None);
    EXPECT_FALSE(win->UnlockPanel()->activeSelf());
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(win->RewardButton()), 1.0f);
    StepSeconds(3.0);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(WinNewCarUnlockingForm::UniqueId()));
}

TEST_F(ResultFormsTest, AVehicleMissingFromTheCarTableIsAnErrorButTheRewardStaysCollectable) {
    OpenAndWait(CommonForm::UniqueId());
    // The tap further down comes with no wait for a bar, so without a table row the button must be
    // usable as soon as the form is open.
    WinForm* win = OpenWin(Unlocking(CarType::Hovercraft, 0.0f, 0.5f));
    EXPECT_EQ(ErrorsMentioning("未在CarTable中找到Hovercraft"), 1);
    ASSERT_NE(win, nullptr);
    Tap(win->RewardButton());
    ASSERT_TRUE(StepUntil([&] { return completions == 1; }, 180));
}

TEST_F(ResultFormsTest, TryAgainCompletesWhenTheButtonHasGrownAndResetsOnClose) {
    int done = 0;
    LoseForm::OpenParameter parameter;
    parameter.onComplete = [&] { ++done; };
    ui->OpenForm(LoseForm::UniqueId(), nullptr, parameter);
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(LoseForm::UniqueId()); }));
    auto* lose = ui->GetForm<LoseForm>(LoseForm::UniqueId());
    const int coins = data->Coin();
    Tap(lose->TryAgainButton());
    // The second tap falls in the growth started by the first; done must still end at 1.
    Tap(lose->TryAgainButton());
    StepSeconds(0.3);
    EXPECT_EQ(done, 0) << "still growing";
    EXPECT_GT(ScaleOf(lose->TryAgainButton()), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return done > 0; }, 30));
    Step(2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ui->IsFormOpened(LoseForm::UniqueId()));
    EXPECT_EQ(data->Coin(), coins) << "a loss pays nothing";

    // Closed while the button grows: the press still counts, once.
    ui->OpenForm(LoseForm::UniqueId(), nullptr, parameter);
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(LoseForm::UniqueId()); }));
    lose = ui->GetForm<LoseForm>(LoseForm::UniqueId());
    EXPECT_FLOAT_EQ(ScaleOf(lose->TryAgainButton()), 1.0f);
    EXPECT_TRUE(lose->TryAgainButton()->interactable());
    Tap(lose->TryAgainButton());
    Step(5);
    ui->CloseForm(LoseForm::UniqueId());
    // A second is enough to bring out an extra call from growth left running after the close. The
    // same counter goes on from the first round, so 2 means one call for each open.
    StepSeconds(1.0);
    EXPECT_EQ(done, 2);
}

TEST_F(ResultFormsTest, RatingWindowSendsOnlyAHappyPlayerToTheStore) {
    WriteContent("Assets/Game/UI/Form/AppScoreForm.prefab", AppScoreTemplate(5));
    // 4 and 3 lie on either side of the limit: four stars lead to the store, three only close the
    // window.
    for (const int stars : {4, 3}) {
        OpenAndWait(AppScoreForm::UniqueId());
        auto* rating = ui->GetForm<AppScoreForm>(AppScoreForm::UniqueId());
        std::vector<std::string> opened;
        // The opener is replaced so that no store page is launched, and set on each pass because
        // it writes to a list that lives for one pass.
        rating->SetStorePageOpener([&](const std::string& uri) { opened.push_back(uri); });
        EXPECT_EQ(rating->CurrentActiveStarCount(), 0);
        StepSeconds(0.4);  // the window has scaled in
        Tap(rating->StarImages()[static_cast<std::size_t>(stars - 1)]);
        EXPECT_EQ(rating->CurrentActiveStarCount(), stars);
        EXPECT_EQ(rating->StarImages()[static_cast<std::size_t>(stars - 1)]->color(), engine::Color(1, 0.8f, 0.2f, 1));
        // The index equal to stars is the first star past the tapped one. It exists for 4 as well,
        // since the fifth star has index 4.
        EXPECT_EQ(rating->StarImages()[static_cast<std::size_t>(stars)]->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
        Tap(rating->SubmitText());
        EXPECT_FALSE(ui->IsFormOpened(AppScoreForm::UniqueId()));
        EXPECT_EQ(opened,
                  stars > 3 ? std::vector<std::string>{AppScoreForm::StorePageUri()} : std::vector<std::string>{})
            << stars;
        Step(2);
    }
    EXPECT_EQ(AppScoreForm::StorePageUri(), "market://details?id=" + engine::Application::identifier());
}

TEST_F(ResultFormsTest, RatingWindowWithOtherThanFiveStarsIsAnError) {
    WriteContent("Assets/Game/UI/Form/AppScoreForm.prefab", AppScoreTemplate(4));
    // Steps a fixed number of frames rather than waiting for the form, since only the error
    // matters here and the test does not say whether the form opens.
    ui->OpenForm(AppScoreForm::UniqueId());
    Step(5);
    EXPECT_EQ(ErrorsMentioning("评价窗口的星星数量不正确： 4"), 1);
}

}  // namespace
}  // namespace test
