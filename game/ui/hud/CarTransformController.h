#pragma once

#include <set>
#include <vector>

#include "engine/math/Color.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "game/core/CarType.h"
#include "game/ui/StaticUIElement.h"

namespace engine {
class Texture2D;
}

namespace game {

class TransformCarSlot;

// The race HUD's row of vehicle buttons. The row is chosen when the HUD first opens after a level
// load (the save data's load count changed): the guide's start buttons while a guide exists, else
// one per vehicle type of the level's road, the level's start vehicle selected. A HUD reopened
// within the level shows the same row (with the guide's additions) and the same selection. A press on a button of
// another vehicle fires OnPlayerClickChangeCarEventArgs; a press on the selected one does nothing.
class CarTransformController final : public StaticUIElement {
public:
    CarTransformController();
    ~CarTransformController() override;

    // The buttons in row order (keys 1-8 press them in this order; the autopilot taps their
    // Button()). Icons still loading are not in it yet.
    const std::vector<TransformCarSlot*>& CurrentCarTransformIcons() const { return currentCarTransformIcons; }
    CarType SelectedCarType() const { return selectedCarType; }
    // True while a rebuild is still loading icons.
    bool IsBuilding() const { return building; }

    // A button for `carType` once its icon has arrived (or failed to, then without it: the HUD never
    // waits for a picture forever); none when the row has one or one is on its way. Raises
    // "未在CarTable中找到{type}" for a type without a car table row or icon name.
    engine::Task<TransformCarSlot*> TryAddCarTransformIcon(CarType carType);
    // The previous selection back to normal (background 0, scale 0.9), `carType`'s button selected.
    void ResetIconMenuBySelected(CarType carType);
    TransformCarSlot* GetSlotInIconsList(CarType carType) const;

    void OnOpen(const std::any& userData) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    static engine::Task<void> Rebuild(CarTransformController* self, std::vector<CarType> types, CarType startType,
                                      engine::CancellationToken token);
    void ClearRow();
    void OnSlotClick(CarType carType);
    void ShowSelected(TransformCarSlot* slot, bool selected);
    // Spreads the row evenly around the controller's centre.
    void LayoutRow();

    TransformCarSlot* transformCarSlot = nullptr;           // template, outside the row
    std::vector<engine::Texture2D*> iconBackgroundSprites;  // 0 normal, 1 selected
    std::vector<TransformCarSlot*> currentCarTransformIcons;
    CarType selectedCarType = CarType::None;
    int loadTimes = -1;  // the level load the row was built for; none yet
    float selectScale = 1.1f;
    float slotSpacing = 200.0f;  // canvas units between button centres, less when the row is full
    engine::Color selectTextColor = engine::Color::white();
    engine::Color unSelectTextColor{0.8f, 0.85f, 0.95f, 1.0f};

    std::set<CarType> loadingTypes;
    bool building = false;
    engine::CancellationTokenSource lifetime;  // cancelled when the row is rebuilt or destroyed
};

}  // namespace game
