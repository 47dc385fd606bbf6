/*
 * Instantiates the real form prefabs and checks that the parts the form classes rely on are
 * present in them. No form manager is involved: a template is loaded by name, built into an object
 * tree and asked for its form component, whose getters then show whether each field was wired. The
 * coin form is also drawn into a list and measured, since wiring alone does not show that it is
 * visible and laid out properly. The game's types are registered before a template is loaded, and
 * global state is reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypeRegistration.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"

namespace game {
namespace {

class FormContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        RegisterGameTypes();
    }
    void TearDown() override { engine::ResetGlobalState(); }

    // Builds the path from the name, so "WinForm" loads Assets/Game/UI/Form/WinForm.prefab. The
    // form is looked up on the root object and the result is null if the root has no such
    // component, which is why the tests assert it before using it.
    template <class Form>
    Form* Instantiate(const char* name) {
        auto* prefab =
            engine::AssetDatabase::Load<engine::Prefab>(std::string("Assets/Game/UI/Form/") + name + ".prefab");
        engine::GameObject* root = engine::Instantiate(*prefab);
        return root->GetComponent<Form>();
    }
};

// The shipped templates load, wire their fields and draw with their sprites and font.
TEST_F(FormContentTest, CommonFormsLoadWiredAndDrawable) {
    auto* common = Instantiate<CommonForm>("CommonForm");
    ASSERT_NE(common, nullptr);
    ASSERT_NE(common->CoinCountText(), nullptr);
    EXPECT_NE(common->CoinCountText()->font(), nullptr);
    auto* canvas = common->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    engine::DrawList2D list;
    canvas->BuildDrawList2D(540, 960, list);
    int textured = 0;
    for (const auto& batch : list.batches) {
        // A batch without a texture is not counted, so a sprite or font that failed to load lowers
        // the total.
        textured += batch.texture ? 1 : 0;
    }
    EXPECT_GE(textured, 3) << "panel, coin and digits";

    // The balance's box (hung from the panel's right edge) starts right of the coin icon (centred on
    // a point from the panel's left edge), so a shrunk long balance never covers the coin.
    engine::Transform* counter = common->CoinCountText()->transform()->parent();
    const auto* panel = counter->GetComponent<engine::RectTransform>();
    const auto* box = common->CoinCountText()->GetComponent<engine::RectTransform>();
    engine::Transform* iconObject = counter->Find("Icon");
    ASSERT_NE(iconObject, nullptr);
    const auto* icon = iconObject->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(panel && box && icon);
    // The left side is the box's left edge measured from the panel's left, the right side the
    // icon's right edge. For instance, a panel 300 wide with a box 180 wide set 20 in from the
    // right gives 300 - 20 - 180 = 100, which clears an icon centred at 50 and 80 wide, ending at
    // 90.
    EXPECT_GE(panel->rect().width + box->anchoredPosition().x - box->rect().width,
              icon->anchoredPosition().x + icon->rect().width / 2);

    auto* black = Instantiate<BlackForm>("BlackForm");
    ASSERT_NE(black, nullptr);
    EXPECT_NE(black->BlackImage(), nullptr);
    auto* loading = Instantiate<LoadingForm>("LoadingForm");
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(loading->ProgressText(), nullptr);
}

// The result screens' templates wire every field the forms drive, and their buttons are large.
TEST_F(FormContentTest, ResultFormsLoadWired) {
    auto* win = Instantiate<WinForm>("WinForm");
    ASSERT_NE(win, nullptr);
    EXPECT_NE(win->RewardButton(), nullptr);
    EXPECT_NE(win->RewardCoinText(), nullptr);
    EXPECT_NE(win->UnlockPanel(), nullptr);
    EXPECT_NE(win->UnlockCarProcessText(), nullptr);
    EXPECT_NE(win->UnlockCarBackImage(), nullptr);
    ASSERT_NE(win->UnlockCarProcessImage(), nullptr);
    // Presence is not enough here: the unlock progress is shown by filling the picture, which
    // needs the Filled type.
    EXPECT_EQ(win->UnlockCarProcessImage()->type(), engine::Image::Type::Filled);
    EXPECT_NE(win->BackGroundCanvasGroup(), nullptr);
    auto* lose = Instantiate<LoseForm>("LoseForm");
    ASSERT_NE(lose, nullptr);
    EXPECT_NE(lose->TryAgainButton(), nullptr);
    auto* unlock = Instantiate<WinNewCarUnlockingForm>("WinNewCarUnlockingForm");
    ASSERT_NE(unlock, nullptr);
    EXPECT_NE(unlock->GetCarButton(), nullptr);
    EXPECT_NE(unlock->CarDescriptionText(), nullptr);
    EXPECT_NE(unlock->UnlockCarImage(), nullptr);
    auto* rating = Instantiate<AppScoreForm>("AppScoreForm");
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->StarImages().size(), 5u);
    EXPECT_NE(rating->SubmitText(), nullptr);
    EXPECT_NE(rating->CancelText(), nullptr);
    for (const engine::Button* button : {win->RewardButton(), lose->TryAgainButton(), unlock->GetCarButton()}) {
        // The sizes are in template units, two to a pixel at that resolution, so 160 units make 80
        // pixels.
        EXPECT_GE(button->GetComponent<engine::RectTransform>()->sizeDelta().y, 160.0f) << "80 px at 540 x 960";
    }
}

}  // namespace
}  // namespace game
