/*
 * Shows a percentage that either jumps or counts to its target. Both ways go through Show, which
 * keeps currentProgress equal to the number last displayed, so a new count starts from what the
 * player sees. One tween at a time, keyed on the text, drives the number.
 */
#include "game/ui/forms/LoadingForm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace game {

void LoadingForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    UpdateProgress(0, 0.0f);
}

void LoadingForm::Show(std::int32_t p) {
    currentProgress = p;
    if (progressText) {
        // Pads to at least two digits: 5 gives "05%", 100 gives "100%".
        progressText->SetText(fmt::format("{:02}%", p));
    }
}

void LoadingForm::UpdateProgress(std::int32_t p, float duration) {
    p = std::clamp(p, 0, 100);
    if (duration <= 0.0f || !progressText) {
        if (progressText) {
            // A count still running would overwrite the number set below on its next step.
            engine::Tweens::KillTarget(progressText);
        }
        Show(p);
        return;
    }
    engine::Tweens::KillTarget(progressText);
    // The tween needs its own float because currentProgress holds only whole numbers. It is shared
    // because the getter and setter both use it after this method has returned. If a count to 80
    // is cut short at 50, the next one starts from 50.
    auto value = std::make_shared<float>(static_cast<float>(currentProgress));
    engine::Tweens::To([value] { return *value; },
                       [this, value](float v) {
                           *value = v;
                           Show(static_cast<std::int32_t>(std::lround(v)));
                       },
                       static_cast<float>(p), duration)
        .SetTarget(progressText)
        .SetLink(progressText->gameObject());
}

void LoadingForm::RegisterType() {
    engine::TypeRegistry::Register<LoadingForm>("LoadingForm")
        .Base<GameUIFormLogic>()
        .Field("progressText", &LoadingForm::progressText);
}

}  // namespace game
