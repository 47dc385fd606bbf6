/*
 * Shows a copy of the HUD's vehicle row in which the guided vehicle pulses, and passes a press on
 * it to the HUD's own button. Opening stores the guide's parameters and rebuilds the row: HideRow
 * frees the copies of the last opening, TakeCopy hands them out again or creates new ones, and the
 * HUD's slots supply order, pictures, scale and position. A press restores the time scale, counts
 * the guide, runs the callback, presses the HUD's button and closes the form. Closing ends the
 * pulse and brings back the HUD caption hidden under it.
 */
#include "game/ui/hud/NoviceGuidanceForm.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/data/save/GameDataSystem.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/CarIcons.h"
#include "game/ui/hud/CarTransformController.h"
#include "game/ui/hud/NoviceGuideSystem.h"
#include "game/ui/hud/TransformCarSlot.h"

namespace game {
namespace {

constexpr std::size_t kReservedCopies = 8;

// Looked up at each use instead of being kept; null without an open HUD form or its row, and
// callers then skip their HUD work.
CarTransformController* HudRow() {
    auto* hud = UIUtility::GetForm<BattleForm>(BattleForm::UniqueId());
    return hud ? hud->CarTransformMenu() : nullptr;
}

// The HUD's caption of a vehicle shown or hidden: under the pulsing copy, which grows past it, it would
// show as a second caption.
void ShowHudCaption(CarType type, bool shown) {
    const CarTransformController* hud = HudRow();
    const TransformCarSlot* slot = hud ? hud->GetSlotInIconsList(type) : nullptr;
    if (slot && slot->RoadNameText()) {
        slot->RoadNameText()->SetEnabled(shown);
    }
}

// The source's sprite when both have an image, else the template's.
void CopySprite(engine::Image* copy, const engine::Image* source, const engine::Image* model) {
    // With neither a source nor a template image, the copy keeps the sprite it has.
    if (copy && source) {
        copy->SetSprite(source->sprite());
    } else if (copy && model) {
        copy->SetSprite(model->sprite());
    }
}

CarType PlayerCarType() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    const CarEntity* car = player ? player->CurrentActiveCar() : nullptr;
    return car ? car->CarType() : CarType::None;
}

}  // namespace

// Null when the guided vehicle is not in the row, for example after a rebuild without a HUD.
engine::Button* NoviceGuidanceForm::HighlightedButton() const {
    const auto it = currentCarTransformIcons.find(openParameter.guideType);
    return it == currentCarTransformIcons.end() ? nullptr : it->second->Button();
}

void NoviceGuidanceForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    rowCopies.reserve(kReservedCopies);  // a vehicle each: the list never grows in a race
}

void NoviceGuidanceForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    // The pointer form of any_cast gives null for empty or differently typed data instead of
    // throwing, so the form then opens with default parameters.
    const auto* parameter = std::any_cast<OpenParameter>(&userData);
    openParameter = parameter ? *parameter : OpenParameter{};
    // Must follow the assignment of openParameter, whose guideType decides which copy is the
    // guided one.
    RebuildRow();
    if (guideText) {
        const NoviceGuideSystem* guide = NoviceGuideSystem::Get();
        guideText->SetText(guide ? guide->GetCurrentGuideText() : std::string());
    }
    if (const auto it = currentCarTransformIcons.find(openParameter.guideType); it != currentCarTransformIcons.end()) {
        // Swings endlessly between the scale copied from the HUD and selectScale, on unscaled
        // time. It does not end by itself, so the id is needed to kill it.
        engine::DOScale(it->second->transform(), selectScale, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetId(GuideTweenId)
            .SetUpdate(true);
    }
}

void NoviceGuidanceForm::OnClose(bool isShutdown, const std::any& userData) {
    engine::Tweens::Kill(GuideTweenId);
    // Relies on openParameter still holding the type whose caption RebuildRow hid.
    ShowHudCaption(openParameter.guideType, true);
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void NoviceGuidanceForm::HideRow() {
    // The copy is kept for later openings, so its listener has to go; otherwise a reused button
    // would run OnGuideButtonClick once for each opening so far.
    if (listenedButton) {
        listenedButton->onClick().RemoveListener(guideListener);
        listenedButton = nullptr;
    }
    for (RowCopy& copy : rowCopies) {
        copy.inUse = false;
        // Switched off instead of destroyed, ready for TakeCopy to hand out again.
        copy.slot->gameObject()->SetActive(false);
    }
    if (!carTransformMenu) {
        return;
    }
    // Whatever else the row holds (the template's own children) goes.
    engine::Transform* row = carTransformMenu->transform();
    // Runs backwards because detaching a child shifts the indices of those after it. The two slot
    // templates must not be direct children of the row, or they would be removed here as well.
    for (int i = row->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = row->GetChild(i);
        const auto kept = std::find_if(rowCopies.begin(), rowCopies.end(),
                                       [child](const RowCopy& copy) { return copy.slot->transform() == child; });
        if (kept == rowCopies.end()) {
            engine::Destroy(child->gameObject());
            // Detached at once, so the row no longer counts the child, whenever its destruction
            // takes effect.
            child->SetParent(nullptr, false);
        }
    }
}

// Guided and plain copies come from different templates, so a free copy is reused only for its own
// kind. A new one needs the row and both templates, which RebuildRow checks before calling.
TransformCarSlot* NoviceGuidanceForm::TakeCopy(bool guided) {
    for (RowCopy& copy : rowCopies) {
        if (copy.guided == guided && !copy.inUse) {
            copy.inUse = true;
            copy.slot->transform()->SetAsLastSibling();  // in the HUD's order, as new copies are
            return copy.slot;
        }
    }
    engine::GameObject* object = engine::Instantiate(*(guided ? transformCarGuideSlot : transformCarSlot)->gameObject(),
                                                     carTransformMenu->transform());
    auto* slot = object->GetComponent<TransformCarSlot>();
    rowCopies.push_back(RowCopy{slot, guided, true});
    return slot;
}

void NoviceGuidanceForm::RebuildRow() {
    // Comes before any copy is reused, since a pulse still running would keep changing the scale
    // set below.
    engine::Tweens::Kill(GuideTweenId);
    HideRow();
    currentCarTransformIcons.clear();
    const CarTransformController* hud = HudRow();
    // Checked after the old row is hidden and the map cleared, so without a HUD the prompt shows
    // an empty row and not a stale one.
    if (!hud || !carTransformMenu || !transformCarSlot || !transformCarGuideSlot) {
        return;
    }
    const CarType current = PlayerCarType();
    for (const TransformCarSlot* source : hud->CurrentCarTransformIcons()) {
        const CarType type = source->IconCarType();
        const bool guided = type == openParameter.guideType;
        const TransformCarSlot* model = guided ? transformCarGuideSlot : transformCarSlot;
        TransformCarSlot* copy = TakeCopy(guided);
        engine::GameObject* object = copy->gameObject();
        object->SetActive(true);
        copy->SetIconCarType(type);
        // A kept copy gets back what the template gives a new one.
        if (engine::Text* caption = copy->RoadNameText()) {
            const table::CarTable::Value* row = CarIcons::FindRow(type);
            caption->SetText(row ? row->ChangeCarButtonShowName() : std::string(CarTypeName(type)));
            if (model->RoadNameText()) {
                caption->SetColor(model->RoadNameText()->color());
            }
            // The vehicle being driven gets a white caption, except on the guided copy, which
            // keeps its template's colour.
            if (!guided && type == current) {
                caption->SetColor(engine::Color::white());
            }
        }
        CopySprite(copy->BackgroundImage(), source->BackgroundImage(), model->BackgroundImage());
        CopySprite(copy->IconImage(), source->IconImage(), model->IconImage());
        // Also undoes what an earlier pulse left: a copy stopped halfway gets the HUD button's
        // scale again, and the new pulse starts from there.
        object->transform()->SetLocalScale(source->transform()->localScale());
        // Over the HUD's own button: the rows share their layout.
        auto* copyRect = object->GetComponent<engine::RectTransform>();
        auto* sourceRect = source->GetComponent<engine::RectTransform>();
        if (copyRect && sourceRect) {
            copyRect->SetAnchoredPosition(sourceRect->anchoredPosition());
        }
        currentCarTransformIcons[type] = copy;
        if (guided && copy->Button()) {
            // Button and listener are remembered together, as HideRow needs both to remove the
            // listener.
            listenedButton = copy->Button();
            guideListener = listenedButton->onClick().AddListener([this] { OnGuideButtonClick(); });
        }
        if (guided) {
            ShowHudCaption(type, false);
        }
    }
}

void NoviceGuidanceForm::OnGuideButtonClick() {
    // Normal speed returns first, so the callback and the vehicle change already run at it.
    engine::Time::SetTimeScale(1.0f);
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        if (const GameDataSystem* data = GameDataSystem::Get()) {
            // Reported before the counter goes up, so the event carries the number of the guide
            // just finished: at 2 it reports 2, and the counter then becomes 3. The counter rises
            // even when nothing can be reported.
            report->ReportGuideEnd(data->CurrentLevel(), data->LoadLevelTimes(), NoviceGuideSystem::GuideTimes());
        }
    }
    NoviceGuideSystem::SetGuideTimes(NoviceGuideSystem::GuideTimes() + 1);
    // Taken before the callback, which may end its guide and with it this prompt.
    const CarType guideType = openParameter.guideType;
    // Copied, so the function stays alive while it runs even if openParameter is overwritten
    // meanwhile.
    const std::function<void()> callback = openParameter.onGuideButtonClick;
    if (callback) {
        callback();
    }
    if (CarTransformController* hud = HudRow()) {
        if (TransformCarSlot* slot = hud->GetSlotInIconsList(guideType); slot && slot->Button()) {
            // Goes through the HUD button's own click listeners, so the change of vehicle takes
            // the same path as a direct press on the HUD.
            slot->Button()->onClick().Invoke();
        }
    }
    // The callback or the HUD press may have closed the form already; it is then not closed a
    // second time.
    if (UIUtility::IsFormOpened(FormType())) {
        CloseSelf();
    }
}

void NoviceGuidanceForm::RegisterType() {
    engine::TypeRegistry::Register<NoviceGuidanceForm>("NoviceGuidanceForm")
        .Base<GameUIFormLogic>()
        .Field("transformCarSlot", &NoviceGuidanceForm::transformCarSlot)
        .Field("transformCarGuideSlot", &NoviceGuidanceForm::transformCarGuideSlot)
        .Field("carTransformMenu", &NoviceGuidanceForm::carTransformMenu)
        .Field("guideText", &NoviceGuidanceForm::guideText)
        .Field("selectScale", &NoviceGuidanceForm::selectScale);
}

}  // namespace game
