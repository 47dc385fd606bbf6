/*
 * Plays and undoes the press animation of a button: a canvas group fades to nothing while the
 * button grows. Both parts use the same duration and so end together, which lets a caller wait on
 * the one handle Play returns. Reset must be called before the button is shown again.
 */
#include "game/ui/forms/ButtonClickEffect.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace game {

engine::TweenHandle ButtonClickEffect::Play(engine::Transform* button) const {
    // The lambdas copy this local pointer instead of capturing `this`, so the tween does not
    // depend on the struct staying where it is.
    if (engine::CanvasGroup* group = canvasGroup) {
        engine::Tweens::KillTarget(group);
        engine::Tweens::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                           scaleUpDuration)
            .SetTarget(group)
            .SetLink(group->gameObject())
            .SetUpdate(true);
    }
    // The fade above has already started by now; without a button the caller gets an empty handle.
    if (!button) {
        return {};
    }
    engine::Tweens::KillTarget(button);
    // The factor is the final scale, not a multiplier: with the defaults a button ends at 1.5
    // after half a second.
    return engine::DOScale(button, scaleUpFactor, scaleUpDuration).SetUpdate(true);
}

void ButtonClickEffect::Reset(engine::Transform* button) const {
    if (canvasGroup) {
        // Stopped first, or a running fade would overwrite the restored alpha.
        engine::Tweens::KillTarget(canvasGroup);
        canvasGroup->SetAlpha(1.0f);
    }
    if (button) {
        engine::Tweens::KillTarget(button);
        button->SetLocalScale(engine::Vector3::one());
    }
}

void ButtonClickEffect::RegisterType() {
    engine::TypeRegistry::Register<ButtonClickEffect>("ButtonClickEffect")
        .Field("canvasGroup", &ButtonClickEffect::canvasGroup)
        .Field("scaleUpFactor", &ButtonClickEffect::scaleUpFactor)
        .Field("scaleUpDuration", &ButtonClickEffect::scaleUpDuration);
}

}  // namespace game
