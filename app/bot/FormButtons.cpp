/*
 * Turns the forms open right now into rectangles a tap can aim at. Each button query looks its
 * form up anew and passes the button through one filter for enabled, active and grown buttons, so
 * callers get null or an empty list where a press would make no sense. The start point is searched
 * by raycasts instead. Nothing is kept between calls, so an answer holds for the moment of asking.
 */
#include "app/bot/FormButtons.h"

#include "app/bot/ScreenTap.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/UpgradeButton.h"
#include "game/ui/forms/UpgradeList.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/CarTransformController.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/ControlForm.h"
#include "game/ui/hud/NoviceGuidanceForm.h"
#include "game/ui/hud/TransformCarSlot.h"

namespace app::bot {
namespace {

// Asks whether the form is open before fetching it, so callers test one pointer for both a closed
// and an absent form.
template <class TForm>
TForm* Open() {
    return game::UIUtility::IsFormOpened(TForm::UniqueId()) ? game::UIUtility::GetForm<TForm>(TForm::UniqueId())
                                                            : nullptr;
}

// A button growing in is not there for a person until it is most of its size (the race HUD shows
// the buttons not selected at 0.9).
constexpr float kShownScale = 0.8f;

// Its size against the one it is laid out at.
float ShownScale(const engine::Transform* transform) {
    // Multiplies the x scales from the button up to the nearest canvas, whose own scale is left
    // out. A button at 0.9 in a parent at 0.85 gives 0.765, below 0.8, and counts as not shown.
    float scale = 1.0f;
    for (const engine::Transform* t = transform; t && !t->gameObject()->GetComponent<engine::Canvas>();
         t = t->parent()) {
        scale *= t->localScale().x;
    }
    return scale;
}

// A button a person would press: there, shown at its full size and enabled.
const engine::RectTransform* Pressable(const engine::Button* button) {
    if (!button || !button->interactable() || !button->isActiveAndEnabled() ||
        ShownScale(button->transform()) < kShownScale) {
        return nullptr;
    }
    return button->gameObject()->GetComponent<engine::RectTransform>();
}

}  // namespace

std::vector<VehicleButton> VehicleButtons() {
    std::vector<VehicleButton> buttons;
    const auto* battle = Open<game::BattleForm>();
    const game::CarTransformController* menu = battle ? battle->CarTransformMenu() : nullptr;
    if (!menu) {
        return buttons;
    }
    // Slots that cannot be pressed are left out, so a position in the list is not a slot number:
    // with the second of three still growing, the third comes at index 1.
    for (const game::TransformCarSlot* slot : menu->CurrentCarTransformIcons()) {
        if (const engine::RectTransform* rect = Pressable(slot->Button())) {
            buttons.push_back({slot->IconCarType(), rect});
        }
    }
    return buttons;
}

const engine::RectTransform* VehicleButtonOf(game::CarType type) {
    const auto* battle = Open<game::BattleForm>();
    const game::CarTransformController* menu = battle ? battle->CarTransformMenu() : nullptr;
    if (!menu) {
        return nullptr;
    }
    for (const game::TransformCarSlot* slot : menu->CurrentCarTransformIcons()) {
        // A slot of the right type that cannot be pressed does not end the search; a later one of
        // the same type may still answer.
        if (slot->IconCarType() == type) {
            if (const engine::RectTransform* rect = Pressable(slot->Button())) {
                return rect;
            }
        }
    }
    return nullptr;
}

const engine::RectTransform* GuideButton() {
    const auto* guide = Open<game::NoviceGuidanceForm>();
    return guide ? Pressable(guide->HighlightedButton()) : nullptr;
}

// The first open form decides alone. While its button cannot be pressed the answer is null, even
// if a form further down the chain is open too.
const engine::RectTransform* DialogButton() {
    // Topmost first: the new vehicle's presentation opens over the win screen.
    if (const auto* unlock = Open<game::WinNewCarUnlockingForm>()) {
        return Pressable(unlock->GetCarButton());
    }
    if (const auto* win = Open<game::WinForm>()) {
        return Pressable(win->RewardButton());
    }
    if (const auto* lose = Open<game::LoseForm>()) {
        return Pressable(lose->TryAgainButton());
    }
    if (const auto* choose = Open<game::ChooseCarTypeForm>()) {
        return Pressable(choose->AcceptButton());
    }
    return nullptr;
}

std::vector<UpgradeCard> UpgradeCards() {
    std::vector<UpgradeCard> cards;
    const auto* home = Open<game::HomeForm>();
    const game::UpgradeList* list = home ? home->List() : nullptr;
    if (!list) {
        return cards;
    }
    for (int k = 0; k < list->VisibleButtonCount(); ++k) {
        const game::UpgradeButton* card = list->VisibleButton(k);
        // Cards that cannot be afforded stay in the list with the flag false; only those missing
        // or not pressable are dropped.
        if (const engine::RectTransform* rect = card ? Pressable(card->Button()) : nullptr) {
            cards.push_back({rect, card->CanUpgradeByCoin()});
        }
    }
    return cards;
}

bool HomeOpen() {
    return Open<game::HomeForm>() != nullptr;
}

std::optional<engine::Vector2> StartPoint() {
    const auto* control = Open<game::ControlForm>();
    const engine::RectTransform* area = control ? control->TouchRectTransform() : nullptr;
    // A null area gives no centre, so past the next test the area is known to be set.
    const std::optional<engine::Vector2> centre = ScreenCentreOf(area);
    if (!centre) {
        return std::nullopt;
    }
    // Where the touch area shows through the home screen: its centre, else a point of a coarse grid
    // over the screen, from the middle outwards.
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // Offsets are shares of the screen, counted from the area's centre: at 1000 pixels wide, dx
    // 0.25 is 250 pixels to the right. Each row is tried across before the next, 35 points at
    // most, and the first whose raycast hits the area or something inside it wins.
    for (float dy : {0.0f, 0.15f, -0.15f, 0.3f, -0.3f, 0.45f, -0.45f}) {
        for (float dx : {0.0f, 0.25f, -0.25f, 0.45f, -0.45f}) {
            const engine::Vector2 point(centre->x + dx * width, centre->y + dy * height);
            if (IsWithin(engine::EventSystem::Raycast(point), area->gameObject())) {
                return point;
            }
        }
    }
    return std::nullopt;
}

}  // namespace app::bot
