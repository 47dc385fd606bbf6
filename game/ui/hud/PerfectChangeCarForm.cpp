/*
 * Pops a sprite up over the player's car after a vehicle change, holds it briefly and hides it
 * again. The form enters itself in the race context as the hint, and its update compares that
 * context with the level's current one so that it follows a change of race. A hint call picks a
 * sprite, converts the car's world position into the form's own space and starts one tween
 * sequence. Closing or destroying the form takes it out of the context, so the race is not left
 * pointing at a form that has gone.
 */
#include "game/ui/hud/PerfectChangeCarForm.h"

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/core/CommonUtility.h"
#include "game/core/Log.h"

namespace game {

void PerfectChangeCarForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (changeCarHint) {
        changeCarHintImage = changeCarHint->GetComponent<engine::Image>();
        changeCarHint->gameObject()->SetActive(false);
    }
    formRect = GetComponent<engine::RectTransform>();
}

void PerfectChangeCarForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    JoinLevelRace();
}

void PerfectChangeCarForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameUIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    JoinLevelRace();  // opened before the change systems, or kept open into the next level
}

// Compares the context pointers first, so the call made on each update does nothing while the race
// stays the same. When the change system has gone, the current race is null and the form lets go
// of its share of the old one.
void PerfectChangeCarForm::JoinLevelRace() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    std::shared_ptr<RaceContext> current = player ? player->SharedRace() : nullptr;
    if (current == race) {
        return;
    }
    // Must run before race is replaced, because LeaveRace works on that member. In the other order
    // the old context would keep pointing at this form.
    LeaveRace();
    race = std::move(current);
    if (race) {
        race->perfectChangeCarHint = this;
    }
}

void PerfectChangeCarForm::LeaveRace() {
    // Clears the entry just when it is still this form's, so another hint registered since then is
    // kept.
    if (race && race->perfectChangeCarHint == this) {
        race->perfectChangeCarHint = nullptr;
    }
    race.reset();
}

void PerfectChangeCarForm::OnClose(bool isShutdown, const std::any& userData) {
    // Leaving comes first, so the race can no longer ask for a new hint once the current one has
    // been hidden.
    LeaveRace();
    ChangeCarHintHide();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

engine::Texture2D* PerfectChangeCarForm::PickSprite(bool isPerfectChange, int changeCount) const {
    const std::vector<engine::Texture2D*>& list =
        isPerfectChange ? perfectChangeCarSpriteList : trashChangeCarSpriteList;
    const char* field = isPerfectChange ? "perfectChangeCarSpriteList" : "trashChangeCarSpriteList";
    // Only a content fault names the asset: a change builds no text.
    const auto asset = [] { return std::string("UI/Form/") + AssetName + ".prefab"; };
    if (list.empty()) {
        Log::ContentError(asset(), field, "no sprites");
        return nullptr;
    }
    if (!isPerfectChange) {
        // A wrong change ignores changeCount. The index must stay below the list size, so this
        // relies on the integer Range leaving out its upper bound.
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    // With 5 sprites, counts 0 to 4 pick their own sprite, while 5 or -1 is logged and falls back
    // to the last one. The empty-list return above is what makes back() valid.
    if (changeCount < 0 || static_cast<std::size_t>(changeCount) >= list.size()) {
        Log::ContentError(
            asset(), field,
            "no sprite " + std::to_string(changeCount) + " (" + std::to_string(list.size()) + " sprites)");
        return list.back();
    }
    return list[static_cast<std::size_t>(changeCount)];
}

void PerfectChangeCarForm::SetChangeCarHintImagePosition(bool isPerfectChange, int changeCount) {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    // PlaceOverPlayerCar uses the change system, its active car and the hint without testing them,
    // so this guard is its precondition.
    if (!player || !player->CurrentActiveCar() || !changeCarHint) {
        return;
    }
    if (changeCarHintImage) {
        changeCarHintImage->SetSprite(PickSprite(isPerfectChange, changeCount));
    }
    PlaceOverPlayerCar();
    engine::Transform* hint = changeCarHint->transform();
    // Ends the sequence of an earlier hint, which lasts 0.3 + 0.8 = 1.1 seconds. If a second
    // change came at 0.9 seconds, the old callback would otherwise hide the new hint after just
    // 0.2 seconds.
    engine::Tweens::KillTarget(hint);
    changeCarHint->gameObject()->SetActive(true);
    // The pop grows from the current scale, and a finished hint is left at 1, so without this a
    // second hint would not grow at all.
    hint->SetLocalScale(engine::Vector3::zero());
    engine::GameObject* hintObject = changeCarHint->gameObject();
    // SetTarget is what lets KillTarget find this sequence later, and SetLink ties it to the hint
    // object that the callback uses. OutBack grows slightly past full size before settling at 1.
    engine::Tweens::Sequence()
        .Append(engine::DOScale(hint, 1.0f, PopSeconds).SetEase(engine::Ease::OutBack))
        .AppendInterval(HoldSeconds)
        .AppendCallback([hintObject] { hintObject->SetActive(false); })
        .SetTarget(hint)
        .SetLink(hintObject);
}

// When a camera, the form's rectangle or the conversion is missing, the hint keeps its previous
// place and tilt and is still shown by the caller.
void PerfectChangeCarForm::PlaceOverPlayerCar() {
    const engine::Camera* world = CameraLocator::MainCamera();
    const CarEntity* car = PlayerCarChangeSystem::Get()->CurrentActiveCar();
    if (!world || !formRect) {
        return;
    }
    // Two cameras are involved: the world camera projects the car to the screen, and the UI camera
    // maps that point into the form's rectangle.
    const engine::Vector3 screen = world->WorldToScreenPoint(car->transform()->position());
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(formRect, engine::Vector2(screen.x, screen.y),
                                                                          CameraLocator::UICamera(), local)) {
        return;
    }
    engine::Transform* hint = changeCarHint->transform();
    // With the default height of 160, a car at local y 40 puts the hint at y 200.
    hint->SetLocalPosition(engine::Vector3(local.x, local.y + changeCarHintHeight, 0.0f));
    const float angle = engine::Random::Range(-changeCarHintRandomAngularLimit, changeCarHintRandomAngularLimit);
    hint->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

void PerfectChangeCarForm::ChangeCarHintHide() {
    if (changeCarHint) {
        // Killing the sequence also drops its pending hide callback, so nothing from this hint
        // acts on the object later.
        engine::Tweens::KillTarget(changeCarHint->transform());
        changeCarHint->gameObject()->SetActive(false);
    }
}

// The two list names are the same strings that PickSprite puts in its content errors, so a renamed
// field has to change in both places. The image and the form's rectangle are not registered, since
// OnInit looks them up.
void PerfectChangeCarForm::RegisterType() {
    engine::TypeRegistry::Register<PerfectChangeCarForm>("PerfectChangeCarForm")
        .Base<GameUIFormLogic>()
        .Field("changeCarHint", &PerfectChangeCarForm::changeCarHint)
        .Field("changeCarHintHeight", &PerfectChangeCarForm::changeCarHintHeight)
        .Field("changeCarHintRandomAngularLimit", &PerfectChangeCarForm::changeCarHintRandomAngularLimit)
        .Field("perfectChangeCarSpriteList", &PerfectChangeCarForm::perfectChangeCarSpriteList)
        .Field("trashChangeCarSpriteList", &PerfectChangeCarForm::trashChangeCarSpriteList);
}

}  // namespace game
