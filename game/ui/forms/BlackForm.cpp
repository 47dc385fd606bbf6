/*
 * Drives a full-screen image as a fading mask and switches a separate input blocker on and off.
 * Showing and hiding either set the image at once or go through FadeTo, which animates its colour.
 * Each change to the image here is followed by UpdateScreenCover, which tells the renderer whether
 * the mask hides everything. That cover is state outside the form, so OnClose clears it.
 */
#include "game/ui/forms/BlackForm.h"

#include <optional>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

// Callers must have checked blackImage. The fade starts from the current colour, so a hide that
// interrupts a show at alpha 0.5 goes from 0.5 to 0 without a jump, though over the full duration.
void BlackForm::FadeTo(const engine::Color& end, float duration, bool disableAtEnd) {
    engine::Image* image = blackImage;
    engine::Tweens::KillTarget(image);
    engine::TweenHandle tween = engine::Tweens::To([image] { return image->color(); },
                                                   [this, image](engine::Color c) {
                                                       image->SetColor(c);
                                                       UpdateScreenCover();
                                                   },
                                                   end, duration)
                                    .SetTarget(image)
                                    .SetLink(image->gameObject());
    if (disableAtEnd) {
        // The image is disabled only when the fade has finished; doing it earlier would cut the
        // fade off.
        tween.OnComplete([this, image] {
            image->SetEnabled(false);
            UpdateScreenCover();
        });
    }
}

void BlackForm::UpdateScreenCover() {
    // Alpha must reach 1: at 0.99 the scene still shows through and has to be drawn.
    const bool covers = blackImage && blackImage->isActiveAndEnabled() && blackImage->color().a >= 1.0f;
    engine::Graphics::SetScreenCover(covers ? std::optional<engine::Color>(blackImage->color()) : std::nullopt);
}

void BlackForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (blackImage) {
        blackImage->SetEnabled(false);
    }
    if (blocker) {
        blocker->SetActive(false);
    }
    UpdateScreenCover();
}

void BlackForm::OnClose(bool isShutdown, const std::any& userData) {
    // Without this the renderer would go on drawing only the cover colour after the form had
    // closed.
    engine::Graphics::SetScreenCover(std::nullopt);
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void BlackForm::ShowBlackMask(float duration) {
    if (!blackImage) {
        return;
    }
    // Enabled before fading, since a disabled image would not show the colour changes.
    blackImage->SetEnabled(true);
    if (duration <= 0.0f) {
        // A fade still running would overwrite the colour set on the next line.
        engine::Tweens::KillTarget(blackImage);
        blackImage->SetColor(engine::Color::black());
    } else {
        FadeTo(engine::Color::black(), duration, false);
    }
    UpdateScreenCover();
}

void BlackForm::HideBlackMask(float duration) {
    if (!blackImage) {
        return;
    }
    if (duration <= 0.0f) {
        engine::Tweens::KillTarget(blackImage);
        blackImage->SetEnabled(false);
    } else {
        FadeTo(engine::Color::clear(), duration, true);
    }
    UpdateScreenCover();
}

// Independent of the mask: input can be blocked with the screen visible, and showing the mask does
// not block input by itself.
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
