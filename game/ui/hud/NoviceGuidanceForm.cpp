#include "game/ui/hud/NoviceGuidanceForm.h"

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

CarType PlayerCarType() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    const CarEntity* car = player ? player->CurrentActiveCar() : nullptr;
    return car ? car->CarType() : CarType::None;
}

}  // namespace

engine::Button* NoviceGuidanceForm::HighlightedButton() const {
    const auto it = currentCarTransformIcons.find(openParameter.guideType);
    return it == currentCarTransformIcons.end() ? nullptr : it->second->Button();
}

void NoviceGuidanceForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    const auto* parameter = std::any_cast<OpenParameter>(&userData);
    openParameter = parameter ? *parameter : OpenParameter{};
    RebuildRow();
    if (guideText) {
        const NoviceGuideSystem* guide = NoviceGuideSystem::Get();
        guideText->SetText(guide ? guide->GetCurrentGuideText() : std::string());
    }
    if (const auto it = currentCarTransformIcons.find(openParameter.guideType); it != currentCarTransformIcons.end()) {
        engine::DOScale(it->second->transform(), selectScale, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetId(GuideTweenId)
            .SetUpdate(true);
    }
}

void NoviceGuidanceForm::OnClose(bool isShutdown, const std::any& userData) {
    engine::Tweens::Kill(GuideTweenId);
    ShowHudCaption(openParameter.guideType, true);
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void NoviceGuidanceForm::RebuildRow() {
    engine::Tweens::Kill(GuideTweenId);
    if (carTransformMenu) {
        engine::Transform* row = carTransformMenu->transform();
        for (int i = row->childCount() - 1; i >= 0; --i) {
            engine::Transform* child = row->GetChild(i);
            engine::Destroy(child->gameObject());
            child->SetParent(nullptr, false);
        }
    }
    currentCarTransformIcons.clear();
    const CarTransformController* hud = HudRow();
    if (!hud || !carTransformMenu || !transformCarSlot || !transformCarGuideSlot) {
        return;
    }
    const CarType current = PlayerCarType();
    for (const TransformCarSlot* source : hud->CurrentCarTransformIcons()) {
        const CarType type = source->IconCarType();
        const bool guided = type == openParameter.guideType;
        engine::GameObject* object = engine::Instantiate(
            *(guided ? transformCarGuideSlot : transformCarSlot)->gameObject(), carTransformMenu->transform());
        object->SetActive(true);
        auto* copy = object->GetComponent<TransformCarSlot>();
        copy->SetIconCarType(type);
        if (engine::Text* caption = copy->RoadNameText()) {
            const table::CarTable::Value* row = CarIcons::FindRow(type);
            caption->SetText(row ? row->ChangeCarButtonShowName() : std::string(CarTypeName(type)));
            if (!guided && type == current) {
                caption->SetColor(engine::Color::white());
            }
        }
        if (copy->BackgroundImage() && source->BackgroundImage()) {
            copy->BackgroundImage()->SetSprite(source->BackgroundImage()->sprite());
        }
        if (copy->IconImage() && source->IconImage()) {
            copy->IconImage()->SetSprite(source->IconImage()->sprite());
        }
        object->transform()->SetLocalScale(source->transform()->localScale());
        // Over the HUD's own button: the rows share their layout.
        auto* copyRect = object->GetComponent<engine::RectTransform>();
        auto* sourceRect = source->GetComponent<engine::RectTransform>();
        if (copyRect && sourceRect) {
            copyRect->SetAnchoredPosition(sourceRect->anchoredPosition());
        }
        currentCarTransformIcons[type] = copy;
        if (guided && copy->Button()) {
            copy->Button()->onClick().AddListener([this] { OnGuideButtonClick(); });
        }
        if (guided) {
            ShowHudCaption(type, false);
        }
    }
}

void NoviceGuidanceForm::OnGuideButtonClick() {
    engine::Time::SetTimeScale(1.0f);
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        if (const GameDataSystem* data = GameDataSystem::Get()) {
            report->ReportGuideEnd(data->CurrentLevel(), data->LoadLevelTimes(), NoviceGuideSystem::GuideTimes());
        }
    }
    NoviceGuideSystem::SetGuideTimes(NoviceGuideSystem::GuideTimes() + 1);
    // Taken before the callback, which may end its guide and with it this prompt.
    const CarType guideType = openParameter.guideType;
    const std::function<void()> callback = openParameter.onGuideButtonClick;
    if (callback) {
        callback();
    }
    if (CarTransformController* hud = HudRow()) {
        if (TransformCarSlot* slot = hud->GetSlotInIconsList(guideType); slot && slot->Button()) {
            slot->Button()->onClick().Invoke();
        }
    }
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
