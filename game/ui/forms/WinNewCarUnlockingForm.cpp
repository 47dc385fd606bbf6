/*
 * Presents the unlocked vehicle through a single tween sequence. OnOpen stores the opener's data,
 * puts the bound parts into their starting state and then starts the sequence, which moves the
 * picture, shows the description, grows the title and the button, and at its end lets the button
 * be pressed. A press closes the form and then runs the opener's callback. Parts that are not
 * bound are skipped, but their share of the time still passes.
 */
#include "game/ui/forms/WinNewCarUnlockingForm.h"

#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIUtility.h"

namespace game {
namespace {

// With no rect an empty interval of the same length takes the step's place, so the later steps
// keep their timing.
engine::TweenHandle ScaleTo(engine::RectTransform* rect, float scale, float duration) {
    return rect ? engine::DOScale(rect->transform(), scale, duration)
                : engine::Tweens::Sequence().AppendInterval(duration);
}

void SetScale(engine::RectTransform* rect, float scale) {
    if (rect) {
        rect->transform()->SetLocalScale(engine::Vector3::one() * scale);
    }
}

}  // namespace

void WinNewCarUnlockingForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (getCarButton) {
        getCarButton->onClick().AddListener([this] { OnGetCarClicked(); });
    }
}

void WinNewCarUnlockingForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the data has another type;
    // parameter then keeps what it held.
    if (const auto* given = std::any_cast<OpenParameter>(&userData)) {
        parameter = *given;
    }
    SetScale(titleImageRoot, 0.0f);
    if (carDescriptionRoot) {
        carDescriptionRoot->SetActive(false);
    }
    if (carDescriptionText) {
        carDescriptionText->SetText(parameter.unlockCarDescription);
    }
    if (getCarButton) {
        getCarButton->transform()->SetLocalScale(engine::Vector3::zero());
        // Stays off until the sequence's last callback; OnGetCarClicked checks the same flag.
        getCarButton->SetInteractable(false);
    }
    if (unlockCarImage) {
        unlockCarImage->SetSprite(parameter.unlockCarSprite);
        unlockCarImage->SetEnabled(parameter.unlockCarSprite != nullptr);
    }
    if (unlockCarImageRoot) {
        unlockCarImageRoot->SetAnchoredPosition(parameter.unlockImageInitialAnchoredPosition);
    }
    PlayOpenAnimation();
}

void WinNewCarUnlockingForm::PlayOpenAnimation() {
    engine::TweenHandle sequence = engine::Tweens::Sequence();
    if (unlockCarImageRoot && unlockCarAnimEndPoint) {
        engine::RectTransform* root = unlockCarImageRoot;
        engine::Transform* parent = root->transform()->parent();
        const engine::Vector3 world = unlockCarAnimEndPoint->transform()->position();
        // The end point may sit under another parent, so its world position is converted to the
        // space in which the root's localPosition is measured.
        const engine::Vector3 target = parent ? parent->InverseTransformPoint(world) : world;
        // The anchored position that puts the root's pivot on the end point.
        const engine::Vector3 local = root->transform()->localPosition();
        // Local and anchored positions differ by a fixed offset, so a distance measured in one can
        // be added to the other. With anchored y -200, local y -100 and target y 50, the end is
        // -200 + 150 = -50.
        const engine::Vector2 end = root->anchoredPosition() + engine::Vector2(target.x - local.x, target.y - local.y);
        sequence.Append(engine::Tweens::To([root] { return root->anchoredPosition(); },
                                           [root](engine::Vector2 p) { root->SetAnchoredPosition(p); }, end, 1.0f)
                            .SetLink(root->gameObject()));
    } else {
        sequence.AppendInterval(1.0f);
    }
    sequence.AppendCallback([this] {
        if (carDescriptionRoot) {
            carDescriptionRoot->SetActive(true);
        }
    });
    sequence.Append(ScaleTo(titleImageRoot, 1.0f, 0.5f));
    sequence.Append(getCarButton ? engine::DOScale(getCarButton->transform(), 1.0f, 0.5f)
                                 : engine::Tweens::Sequence().AppendInterval(0.5f));
    sequence.AppendCallback([this] {
        if (getCarButton) {
            getCarButton->SetInteractable(true);
        }
    });
    // The steps add up to 1 + 0.5 + 0.5 = 2 seconds before the button reacts. The id is what
    // OnClose uses to stop them.
    sequence.SetId(OpenAnimId).SetUpdate(true).SetLink(gameObject());
}

void WinNewCarUnlockingForm::OnClose(bool isShutdown, const std::any& userData) {
    // The sequence's callbacks hold this form's pointer, so they are stopped before the base class
    // closes it.
    engine::Tweens::Kill(OpenAnimId);
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void WinNewCarUnlockingForm::OnGetCarClicked() {
    // The first press switches the button off, so a second one ends here and onClose runs once per
    // open.
    if (!Available() || !getCarButton || !getCarButton->interactable()) {
        return;
    }
    getCarButton->SetInteractable(false);
    // Copied first, so that nothing after CloseForm has to read the form's members.
    std::function<void()> onClose = parameter.onClose;
    UIUtility::CloseForm(UniqueId());
    if (onClose) {
        onClose();
    }
}

void WinNewCarUnlockingForm::RegisterType() {
    engine::TypeRegistry::Register<WinNewCarUnlockingForm>("WinNewCarUnlockingForm")
        .Base<GameUIFormLogic>()
        .Field("titleImageRoot", &WinNewCarUnlockingForm::titleImageRoot)
        .Field("unlockCarImageRoot", &WinNewCarUnlockingForm::unlockCarImageRoot)
        .Field("unlockCarImage", &WinNewCarUnlockingForm::unlockCarImage)
        .Field("unlockCarAnimEndPoint", &WinNewCarUnlockingForm::unlockCarAnimEndPoint)
        .Field("carDescriptionText", &WinNewCarUnlockingForm::carDescriptionText)
        .Field("carDescriptionRoot", &WinNewCarUnlockingForm::carDescriptionRoot)
        .Field("getCarButton", &WinNewCarUnlockingForm::getCarButton);
}

}  // namespace game
