/*
 * Builds the row of vehicle buttons for the current level load and marks one as selected. OnOpen
 * takes the types and the selection from LastRow, refilling that record first when it belongs to
 * another load, and starts Rebuild, which adds the buttons one by one, each waiting for its
 * sprite. A click fires an event and moves the selection. Later additions and selections are
 * written back to LastRow, which outlives the controller. Each rebuild has its own token,
 * cancelled when a newer row or the controller's end makes it stale.
 */
#include "game/ui/hud/CarTransformController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/EventComponent.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/core/ResourceUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/events/CarEventArgs.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/ui/hud/CarIcons.h"
#include "game/ui/hud/NoviceGuideSystem.h"
#include "game/ui/hud/TransformCarSlot.h"

namespace game {
namespace {

constexpr float kUnselectedScale = 0.9f;

// What a sprite load left behind; the load's callbacks only write here, so a row cleared meanwhile
// is never touched by them.
struct IconArrival {
    engine::Texture2D* sprite = nullptr;
    // Set on success and on failure alike, so the wait ends either way; after a failure sprite is
    // still null.
    bool done = false;
};

// The row of the level load it was built for. Forms are made anew at every open, so a HUD reopened
// within the level gets its buttons (the guide's additions too) and its selection from here.
struct BuiltRow {
    // Differs from 0, the count OnOpen uses without save data, so even then the first open fills
    // the record.
    int loadTimes = -1;
    std::vector<CarType> types;
    CarType selected = CarType::None;
};

BuiltRow& LastRow() {
    static BuiltRow row;
    return row;
}

// Without this a row from before the reset could pass for the current one once the load counts
// match.
const engine::GlobalResetRegistrar resetLastRow(engine::ResetOrder::Game, [] { LastRow() = BuiltRow{}; });

}  // namespace

CarTransformController::CarTransformController() = default;

CarTransformController::~CarTransformController() {
    // Rebuild's coroutine can outlast the controller, and the cancelled token is how it learns not
    // to touch self again.
    lifetime.Cancel();
}

void CarTransformController::OnDestroy() {
    lifetime.Cancel();
}

void CarTransformController::OnOpen(const std::any& userData) {
    StaticUIElement::OnOpen(userData);
    const GameDataSystem* data = GameDataSystem::Get();
    const int loadCount = data ? data->LoadLevelTimes() : 0;
    // The row for this load is already built or being built, so a repeated open leaves it alone.
    if (loadCount == loadTimes) {
        return;
    }
    loadTimes = loadCount;
    BuiltRow& last = LastRow();
    if (last.loadTimes != loadCount) {
        last.loadTimes = loadCount;
        last.types.clear();
        // The guide's own starting set takes precedence over the road's types; with neither system
        // the row stays empty.
        if (const NoviceGuideSystem* guide = NoviceGuideSystem::Get()) {
            last.types = guide->InitialCarTypeAddIntoUI().Items();
        } else if (const LevelRoadSystem* road = LevelRoadSystem::Get()) {
            last.types = road->LevelCarTypeSet().Items();
        }
        const LevelContentSettingSystem* settings = LevelContentSettingSystem::Get();
        const LevelContentSetting* level = settings ? settings->LevelContentSetting() : nullptr;
        last.selected = level ? level->PlayerCarStartType() : CarType::None;
    }
    // The order matters: the running Rebuild is cancelled before its buttons are destroyed, and a
    // fresh source is needed because a cancelled one stays cancelled. ClearRow comes before
    // Rebuild, since it resets the building flag that Rebuild sets.
    lifetime.Cancel();
    lifetime = engine::CancellationTokenSource();
    ClearRow();
    Rebuild(this, last.types, last.selected, lifetime.Token()).Forget();
}

// The types come by value because the coroutine outlives OnOpen's call, and LastRow's list can
// grow or be replaced while this loop is waiting.
engine::Task<void> CarTransformController::Rebuild(CarTransformController* self, std::vector<CarType> types,
                                                   CarType startType, engine::CancellationToken token) {
    self->building = true;
    for (CarType type : types) {
        TransformCarSlot* slot = nullptr;
        try {
            slot = co_await self->TryAddCarTransformIcon(type);
        } catch (const GameLogicException& e) {
            Log::Error(e.what());  // no table row for it: the row goes on without that button
        }
        // A cancelled run leaves the building flag alone, as it may by now belong to a newer
        // Rebuild.
        if (token.IsCancellationRequested()) {
            co_return;  // a newer row or the form's end: `self` may be gone
        }
        if (slot && type == startType) {
            self->ShowSelected(slot, true);
            self->selectedCarType = type;
        }
    }
    self->building = false;
}

void CarTransformController::ClearRow() {
    engine::Transform* row = CacheTransform();
    const engine::Transform* templateTransform = transformCarSlot ? transformCarSlot->transform() : nullptr;
    // Runs backwards because detaching a child shortens the list; the lower indices still to be
    // visited stay valid. The template is spared, as new buttons are copied from it.
    for (int i = row ? row->childCount() - 1 : -1; i >= 0; --i) {
        engine::Transform* child = row->GetChild(i);
        if (child != templateTransform) {
            engine::Destroy(child->gameObject());
            child->SetParent(nullptr, false);  // gone from the row now, freed at the frame's end
        }
    }
    currentCarTransformIcons.clear();
    loadingTypes.clear();
    selectedCarType = CarType::None;
    building = false;
}

engine::Task<TransformCarSlot*> CarTransformController::TryAddCarTransformIcon(CarType carType) {
    // loadingTypes covers the time between making the copy and listing it, so a second request for
    // the same type during the sprite load adds no duplicate.
    if (GetSlotInIconsList(carType) || loadingTypes.contains(carType) || !transformCarSlot) {
        co_return nullptr;
    }
    // Throws before anything is created, so a type without an icon leaves no copy in the row and
    // no entry in loadingTypes.
    const table::CarTable::Value& row = CarIcons::RowWithIcon(carType);
    // Taken before the wait, since OnOpen may replace lifetime meanwhile and this button belongs
    // to the row of the present one.
    const engine::CancellationToken token = lifetime.Token();
    engine::GameObject* copy = engine::Instantiate(*transformCarSlot->gameObject(), CacheTransform());
    auto* slot = copy->GetComponent<TransformCarSlot>();
    slot->SetIconCarType(carType);
    copy->SetActive(false);
    if (engine::Text* caption = slot->RoadNameText()) {
        caption->SetText(row.ChangeCarButtonShowName());
        caption->SetColor(unSelectTextColor);
    }
    loadingTypes.insert(carType);

    // Shared with the callbacks, so it still exists if the load finishes after this coroutine has
    // ended.
    auto arrival = std::make_shared<IconArrival>();
    const std::string path = CarIcons::IconPath(row);
    ResourceUtility::LoadSprite(
        path,
        [arrival](engine::Texture2D* sprite) {
            arrival->sprite = sprite;
            arrival->done = true;
        },
        [arrival, path] {
            Log::ContentError("UI/Sprites/" + path + ".png", "", "the vehicle icon does not load");
            arrival->done = true;
        });
    const IconArrival* state = arrival.get();
    co_await engine::WaitUntil([state] { return state->done; }, token);

    loadingTypes.erase(carType);
    // After a failed load the button still appears, with the picture it was copied with.
    if (slot->IconImage() && arrival->sprite) {
        slot->IconImage()->SetSprite(arrival->sprite);
    }
    copy->SetActive(true);
    if (engine::Button* button = slot->Button()) {
        button->onClick().AddListener([this, carType] { OnSlotClick(carType); });
    }
    currentCarTransformIcons.push_back(slot);
    // Types from Rebuild are already in the record; this adds those requested later, so a record
    // of two types becomes three. The load check keeps a button out of another level's record.
    if (BuiltRow& last = LastRow();
        last.loadTimes == loadTimes && std::find(last.types.begin(), last.types.end(), carType) == last.types.end()) {
        last.types.push_back(carType);
    }
    // Repeated for each new button, because the count changes both the spacing and the centre.
    LayoutRow();
    co_return slot;
}

void CarTransformController::OnSlotClick(CarType carType) {
    // A click on the selected vehicle changes nothing and fires no event.
    if (carType == selectedCarType) {
        return;
    }
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Fire(this, OnPlayerClickChangeCarEventArgs::Create(carType));
    }
    ResetIconMenuBySelected(carType);
}

void CarTransformController::ResetIconMenuBySelected(CarType carType) {
    // Needs the old selectedCarType, so it runs before the assignment below. A type with no button
    // gives null, which ShowSelected ignores.
    ShowSelected(GetSlotInIconsList(selectedCarType), false);
    ShowSelected(GetSlotInIconsList(carType), true);
    selectedCarType = carType;
    if (BuiltRow& last = LastRow(); last.loadTimes == loadTimes) {
        last.selected = carType;
    }
}

TransformCarSlot* CarTransformController::GetSlotInIconsList(CarType carType) const {
    const auto it = std::find_if(currentCarTransformIcons.begin(), currentCarTransformIcons.end(),
                                 [carType](const TransformCarSlot* slot) { return slot->IconCarType() == carType; });
    return it == currentCarTransformIcons.end() ? nullptr : *it;
}

void CarTransformController::ShowSelected(TransformCarSlot* slot, bool selected) {
    if (!slot) {
        return;
    }
    // Index 0 is the unselected background and 1 the selected one; if the list is too short, the
    // background stays as it is.
    const std::size_t sprite = selected ? 1 : 0;
    if (slot->BackgroundImage() && sprite < iconBackgroundSprites.size()) {
        slot->BackgroundImage()->SetSprite(iconBackgroundSprites[sprite]);
    }
    slot->transform()->SetLocalScale(engine::Vector3::one() * (selected ? selectScale : kUnselectedScale));
    if (engine::Text* caption = slot->RoadNameText()) {
        caption->SetColor(selected ? selectTextColor : unSelectTextColor);
    }
}

void CarTransformController::LayoutRow() {
    const auto* rect = GetComponent<engine::RectTransform>();
    const std::size_t count = currentCarTransformIcons.size();
    if (count == 0) {
        return;
    }
    float spacing = slotSpacing;
    if (rect && rect->rect().width > 0.0f) {
        // Narrows the spacing when the row would not fit: four buttons at 200 in a width of 600
        // get min(200, 150) = 150. A width of 0 keeps slotSpacing.
        spacing = std::min(spacing, rect->rect().width / static_cast<float>(count));
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* slotRect = currentCarTransformIcons[i]->GetComponent<engine::RectTransform>()) {
            // Centres the row on 0: four buttons at spacing 150 land on -225, -75, 75 and 225. The
            // casts come before the subtraction because unsigned values would wrap below zero.
            const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1.0f) / 2.0f) * spacing;
            slotRect->SetAnchoredPosition(engine::Vector2(x, slotRect->anchoredPosition().y));
        }
    }
}

void CarTransformController::RegisterType() {
    engine::TypeRegistry::Register<CarTransformController>("CarTransformController")
        .Base<StaticUIElement>()
        .Field("transformCarSlot", &CarTransformController::transformCarSlot)
        .Field("iconBackgroundSprites", &CarTransformController::iconBackgroundSprites)
        .Field("selectScale", &CarTransformController::selectScale)
        .Field("slotSpacing", &CarTransformController::slotSpacing)
        .Field("selectTextColor", &CarTransformController::selectTextColor)
        .Field("unSelectTextColor", &CarTransformController::unSelectTextColor);
}

}  // namespace game
