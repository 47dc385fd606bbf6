/*
 * Runs the star rating window. OnInit checks the star list and attaches the click handlers; each
 * OnOpen clears the rating and pops the window in. Clicking a star stores the count and recolours
 * the row, and submitting reads that count to decide whether the store opener runs before the form
 * closes.
 */
#include "game/ui/forms/AppScoreForm.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/ui/UIUtility.h"

namespace game {
namespace {

// On a phone this starts the store's view activity; there is no such bridge here.
void LogStorePage(const std::string& uri) {
    // Only the wording of the log line depends on this; no store is started in either case.
    const bool phone =
        engine::Application::platform() == engine::RuntimePlatform::Android && !engine::Application::isEditor();
    Log::Info(std::string(phone ? "AppScoreForm: open the store page " : "AppScoreForm: no store here for ") + uri);
}

}  // namespace

std::string AppScoreForm::StorePageUri() {
    return "market://details?id=" + engine::Application::identifier();
}

void AppScoreForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    // Exactly five slots are required, and the check comes before any handler is attached. A slot
    // may still be null; it is then skipped here and when colouring.
    if (starImages.size() != StarCount) {
        throw GameLogicException(fmt::format("评价窗口的星星数量不正确： {0}", starImages.size()));
    }
    // `k` is the rating and the index is one less: the third star sits at index 2 and sets a count
    // of 3. The lambda copies `k`, so each star keeps its own number.
    for (int k = 1; k <= StarCount; ++k) {
        engine::Image* star = starImages[static_cast<std::size_t>(k - 1)];
        if (star) {
            UIUtility::AddEventListener(star->gameObject(), engine::EventTriggerType::PointerClick,
                                        [this, k](engine::PointerEventData&) { SetActiveStarCount(k); });
        }
    }
    if (cancelText) {
        UIUtility::AddEventListener(cancelText->gameObject(), engine::EventTriggerType::PointerClick,
                                    [this](engine::PointerEventData&) { CloseSelf(); });
    }
    if (submitText) {
        UIUtility::AddEventListener(submitText->gameObject(), engine::EventTriggerType::PointerClick,
                                    [this](engine::PointerEventData&) { OnSubmit(); });
    }
}

void AppScoreForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    SetActiveStarCount(0);
    if (windowRoot) {
        engine::Transform* window = windowRoot->transform();
        // Stops a pop-in left over from an earlier open, which would otherwise fight the new one
        // over the scale.
        engine::Tweens::KillTarget(window);
        window->SetLocalScale(engine::Vector3::zero());
        // OutBack overshoots full size a little before settling. SetUpdate(true) runs it on
        // unscaled time, so it plays even while the game is paused.
        engine::DOScale(window, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

// Lights the indices below `count`: 3 lights 0, 1 and 2. The value is stored unclamped, so 0
// lights none and anything above five lights the whole row.
void AppScoreForm::SetActiveStarCount(int count) {
    currentActiveStarCount = count;
    for (std::size_t i = 0; i < starImages.size(); ++i) {
        if (starImages[i]) {
            starImages[i]->SetColor(static_cast<int>(i) < count ? activeStarColor : deActiveStarColor);
        }
    }
}

void AppScoreForm::OnSubmit() {
    // Only a happy player is sent to the store.
    if (currentActiveStarCount > 3) {
        (storePageOpener ? storePageOpener : StorePageOpener(LogStorePage))(StorePageUri());
    }
    CloseSelf();
}

void AppScoreForm::RegisterType() {
    engine::TypeRegistry::Register<AppScoreForm>("AppScoreForm")
        .Base<GameUIFormLogic>()
        .Field("windowRoot", &AppScoreForm::windowRoot)
        .Field("starImages", &AppScoreForm::starImages)
        .Field("submitText", &AppScoreForm::submitText)
        .Field("cancelText", &AppScoreForm::cancelText)
        .Field("deActiveStarColor", &AppScoreForm::deActiveStarColor)
        .Field("activeStarColor", &AppScoreForm::activeStarColor);
}

}  // namespace game
