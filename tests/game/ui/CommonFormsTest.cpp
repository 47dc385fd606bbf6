/*
 * Opens the loading, coin and black mask forms through the UI fixture and checks both what they
 * show and what they do to shared state. Each test waits for its form to open before fetching it,
 * then advances frames by hand, because fades, counting and flying coins progress only as frames
 * are stepped. Coins are checked in the save data as well as on the counter, which hears of a
 * change a little later. The mask is driven through UIUtility and observed on the form's image and
 * in the renderer's screen cover.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameDataSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/ui/widgets/BurstItemAnimator.h"

namespace test {
namespace {

using game::BlackForm;
using game::CommonForm;
using game::LoadingForm;

class CommonFormsTest : public UiFixture {};

TEST_F(CommonFormsTest, LoadingTextHasAtLeastTwoDigits) {
    OpenAndWait(LoadingForm::UniqueId());
    auto* form = ui->GetForm<LoadingForm>(LoadingForm::UniqueId());
    EXPECT_EQ(form->ProgressText()->text(), "00%") << "opens at 0";
    struct Case {
        int p;
        const char* shown;
    };
    // A duration of 0 applies the value without a step. 150 and -3 are clamped to 100 and 0, and 5
    // is padded to two digits. 42 has to stay last, as the timed count below starts from it.
    for (const Case& c : {Case{150, "100%"}, Case{5, "05%"}, Case{-3, "00%"}, Case{42, "42%"}}) {
        form->UpdateProgress(c.p, 0.0f);
        EXPECT_EQ(form->ProgressText()->text(), c.shown) << c.p;
    }
    form->UpdateProgress(100, 0.5f);  // counts from 42
    // After 15 frames the count must still be on its way; 30 more are enough to finish it.
    Step(15);
    EXPECT_GT(form->CurrentProgress(), 42);
    EXPECT_LT(form->CurrentProgress(), 100);
    Step(30);
    EXPECT_EQ(form->ProgressText()->text(), "100%");
}

TEST_F(CommonFormsTest, CoinRewardOfZeroCompletesAtOnceAndABurstPaysWhenTheCoinsLand) {
    OpenAndWait(CommonForm::UniqueId());
    auto* form = ui->GetForm<CommonForm>(CommonForm::UniqueId());
    auto* data = game::GameDataSystem::Get();
    const int before = data->Coin();
    EXPECT_EQ(form->CoinCountText()->text(), std::to_string(before));

    bool done = false;
    // With nothing to fly, the callback runs inside the call itself, so a caller waiting on it is
    // not left waiting for coins that never land.
    form->BurstCoinAndDiamondAnimation(0, 0, engine::Vector3::zero(), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(data->Coin(), before);

    done = false;
    form->BurstCoinAndDiamondAnimation(100, 0, engine::Vector3::zero(), [&] { done = true; });
    Step(30);
    EXPECT_FALSE(done);
    EXPECT_GT(form->BurstCoinAnimator()->ActiveItemCount(), 0u) << "coins in flight";
    EXPECT_EQ(data->Coin(), before) << "paid on landing";
    // By the time the callback runs the reward is already in the save data, so code that continues
    // from it can read the new balance.
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(data->Coin(), before + 100);
    Step(2);  // the coin event reaches the counter through the bus
    EXPECT_EQ(form->CoinCountText()->text(), std::to_string(before + 100));
    EXPECT_LT(form->CoinCountText()->transform()->localScale().x, 1.0f) << "the counter jumps down and grows back";
    Step(40);
    EXPECT_FLOAT_EQ(form->CoinCountText()->transform()->localScale().x, 1.0f);
}

// The reward is the player's whatever the form does while the coins fly: a second burst or the
// form closing mid-burst pays what was on its way.
TEST_F(CommonFormsTest, ABurstCutShortByASecondBurstOrByClosingStillPays) {
    OpenAndWait(CommonForm::UniqueId());
    auto* form = ui->GetForm<CommonForm>(CommonForm::UniqueId());
    auto* data = game::GameDataSystem::Get();
    const int before = data->Coin();
    // A counter and not a flag, so that a callback run twice for one burst would show.
    int completed = 0;
    form->BurstCoinAndDiamondAnimation(100, 0, engine::Vector3::zero(), [&] { ++completed; });
    Step(10);
    // Starting the second burst settles the first within this call: 100 is paid and its callback
    // run before any frame is stepped. Only the 40 is then in flight.
    form->BurstCoinAndDiamondAnimation(40, 0, engine::Vector3::zero(), [&] { ++completed; });
    EXPECT_EQ(data->Coin(), before + 100) << "the first burst is paid when the second starts";
    EXPECT_EQ(completed, 1);
    Step(10);
    // Without coins still flying, closing the form would interrupt nothing and the check below
    // would pass for the wrong reason.
    ASSERT_GT(form->BurstCoinAnimator()->ActiveItemCount(), 0u) << "coins in flight";
    ui->CloseForm(CommonForm::UniqueId());
    Step(2);
    // 100 from the first burst and 40 from the second, each paid once.
    EXPECT_EQ(data->Coin(), before + 140);
    EXPECT_EQ(completed, 2);
}

// Balances of any length stay inside the counter's box; short ones keep the template's size.
TEST_F(CommonFormsTest, ALongCoinBalanceShrinksToItsBoxBesideTheIcon) {
    OpenAndWait(CommonForm::UniqueId());
    auto* form = ui->GetForm<CommonForm>(CommonForm::UniqueId());
    engine::Text* count = form->CoinCountText();
    auto* box = count->GetComponent<engine::RectTransform>();
    ASSERT_NE(box, nullptr);
    box->SetSizeDelta({100, 100});  // room for four digits of the template's size
    const float templateSize = count->fontSize();
    auto* data = game::GameDataSystem::Get();
    for (int balance : {999, 123456, 12345678}) {
        // Adding the difference sets the balance exactly, whatever it was before. Further down the
        // same call takes it from 12345678 to 7 with a negative amount.
        data->IncreaseCoin(balance - data->Coin());
        Step(2);
        EXPECT_EQ(count->text(), std::to_string(balance));
        EXPECT_LE(count->PreferredSize().x, box->rect().width + 0.5f) << balance;
        // Compares two truths: 999 must keep the template's size, while 123456 and 12345678 must
        // both be drawn smaller.
        EXPECT_EQ(count->fontSize() < templateSize, balance > 9999) << balance;
    }
    // Going back to one digit shows that the size is worked out from the template's each time;
    // shrinking from the last size used would leave the text small.
    data->IncreaseCoin(7 - data->Coin());
    Step(2);
    EXPECT_FLOAT_EQ(count->fontSize(), templateSize);
}

TEST_F(CommonFormsTest, BlackFormBlockerStopsTouchesAndTheMaskShowsBlackAtOnceAfterAnInstantHide) {
    // A button on a form below the black form.
    engine::GameObject* below = engine::GameObject::Create("Below");
    below->AddComponent<engine::RectTransform>();
    auto* canvas = below->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(3100);
    engine::GameObject* buttonObject = engine::GameObject::Create("Button");
    buttonObject->transform()->SetParent(below->transform(), false);
    buttonObject->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(400, 200));
    buttonObject->AddComponent<engine::Image>();
    int clicks = 0;
    buttonObject->AddComponent<engine::Button>()->onClick().AddListener([&] { ++clicks; });

    OpenAndWait(BlackForm::UniqueId());
    auto* black = ui->GetForm<BlackForm>(BlackForm::UniqueId());
    EXPECT_FALSE(black->BlackImage()->enabled()) << "opens uncovered";
    const engine::Vector2 centre(270, 480);
    // This first click proves the button can be reached with the black form open. Otherwise the
    // blocked click below would prove nothing.
    engine::EventSystem::Click(centre);
    EXPECT_EQ(clicks, 1);

    game::UIUtility::EnableFullScreenUIBlock(true);
    engine::EventSystem::Click(centre);
    EXPECT_EQ(clicks, 1) << "the blocker takes every touch";
    game::UIUtility::EnableFullScreenUIBlock(false);
    engine::EventSystem::Click(centre);
    EXPECT_EQ(clicks, 2);

    game::UIUtility::ShowBlackMask(0.0f);
    EXPECT_EQ(black->BlackImage()->color(), engine::Color::black());
    game::UIUtility::HideBlackMask(0.0f);
    EXPECT_FALSE(black->BlackImage()->enabled());
    // The instant hide switched the image off without fading it to transparent, so this show
    // starts from black and is opaque after one frame despite its 0.5 duration.
    game::UIUtility::ShowBlackMask(0.5f);
    Step(1);
    EXPECT_TRUE(black->BlackImage()->enabled());
    EXPECT_EQ(black->BlackImage()->color(), engine::Color::black()) << "black to black";

    auto hide = game::UIUtility::HideBlackMaskAsync(0.3f);
    Step(10);
    EXPECT_LT(black->BlackImage()->color().a, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return hide.IsCompleted(); }));
    Step(2);
    EXPECT_FALSE(black->BlackImage()->enabled());
}

// While the mask is opaque nothing under it shows, and the renderer is told so: it draws only the
// mask's colour. Any transparency, or the form closing, lifts that.
TEST_F(CommonFormsTest, TheScreenIsCoveredExactlyWhileTheMaskIsOpaque) {
    OpenAndWait(BlackForm::UniqueId());
    auto* black = ui->GetForm<BlackForm>(BlackForm::UniqueId());
    // The cover is empty when nothing hides the screen and holds the mask's colour when something
    // does, hence the checks both as a truth value and against a colour.
    EXPECT_FALSE(engine::Graphics::screenCover());
    game::UIUtility::ShowBlackMask(0.0f);
    EXPECT_EQ(engine::Graphics::screenCover(), engine::Color::black());

    auto hide = game::UIUtility::HideBlackMaskAsync(0.3f);
    Step(1);
    EXPECT_FALSE(engine::Graphics::screenCover()) << "fading out";
    ASSERT_TRUE(StepUntil([&] { return hide.IsCompleted(); }));
    Step(2);
    EXPECT_FALSE(engine::Graphics::screenCover());

    // The timed hide has left the mask transparent, so unlike a show after an instant hide this
    // one really fades in.
    game::UIUtility::ShowBlackMask(0.3f);  // from transparent
    Step(1);
    EXPECT_LT(black->BlackImage()->color().a, 1.0f);
    EXPECT_FALSE(engine::Graphics::screenCover()) << "fading in";
    // Waiting on the alpha itself checks the cover in the frame where the mask becomes opaque, not
    // some frames later.
    ASSERT_TRUE(StepUntil([&] { return black->BlackImage()->color().a >= 1.0f; }));
    EXPECT_EQ(engine::Graphics::screenCover(), engine::Color::black());

    // The form is closed while its mask is opaque. The cover lives in the renderer and not in the
    // form, so if it were left set the screen would stay black with no mask to lift it.
    game::UIUtility::CloseForm(BlackForm::UniqueId());
    Step(2);
    EXPECT_FALSE(engine::Graphics::screenCover());
}

}  // namespace
}  // namespace test
