/*
 * Shows and hides a black cover image and, separately, switches an input blocker. Fading the cover
 * never touches the blocker, so a caller that wants input held during a fade must also call
 * EnableBlock. Fades are tweens keyed on the image, which lets a later show or hide replace the
 * one in progress.
 */
#include "game/ui/forms/BlackForm.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

void FadeTo(engine::Image* image, const engine::Color& end, float duration, bool disableAtEnd) {
    // A hide still running would otherwise keep pulling the colour towards clear and switch the
    // image off in the middle of a new show.
    engine::Tweens::KillTarget(image);
    engine::TweenHandle tween = engine::Tweens::To([image] { return image->color(); },
                                                   [image](engine::Color c) { image->SetColor(c); }, end, duration)
                                    .SetTarget(image)
                                    .SetLink(image->gameObject());
    if (disableAtEnd) {
        tween.OnComplete([image] { image->SetEnabled(false); });
    }
}

}  // namespace

void BlackForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (blackImage) {
        blackImage->SetEnabled(false);
    }
    if (blocker) {
        blocker->SetActive(false);
    }
}

void BlackForm::ShowBlackMask(float duration) {
    if (!blackImage) {
        return;
    }
    // A finished hide leaves the image disabled, so it has to be enabled before any colour change
    // can be seen.
    blackImage->SetEnabled(true);
    if (duration <= 0.0f) {
        engine::Tweens::KillTarget(blackImage);
        blackImage->SetColor(engine::Color::black());
        return;
    }
    FadeTo(blackImage, engine::Color::black(), duration, false);
}

void BlackForm::HideBlackMask(float duration) {
    if (!blackImage) {
        return;
    }
    if (duration <= 0.0f) {
        engine::Tweens::KillTarget(blackImage);
        blackImage->SetEnabled(false);
        return;
    }
    FadeTo(blackImage, engine::Color::clear(), duration, true);
}

void BlackForm::EnableBlock(bool isEnable) {
    if (blocker) {
        blocker->SetActive(isEnable);
    }
}

bool BlackForm::IsBlocking() const {
    return blocker && blocker->activeSelf();
}

void BlackForm::RegisterType() {
    engine::TypeRegistry::Register<BlackForm>("BlackForm")
        .Base<GameUIFormLogic>()
        .Field("blackImage", &BlackForm::blackImage)
        .Field("blocker", &BlackForm::blocker);
}

}  // namespace game
