#include "game/race/LevelCarSystem.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/camera/PlayerCarIndicatorBehaviour.h"
#include "game/car/CarEntity.h"
#include "game/core/Exceptions.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/level/LevelRoadSystem.h"

namespace game {
namespace {

// Shows one car of `race` and deactivates it at once: it waits for a change system to place it.
engine::Task<CarEntity*> ShowInactiveCar(std::string loadCar, RaceContext* race) {
    const std::string path = "Car/" + loadCar;
    CarEntity* car = co_await EntityUtility::ShowEntityAsync<CarEntity>(path, EntityGroupName::Car);
    if (!car) {
        throw GameLogicException("实体" + path + "不是CarEntity");
    }
    car->gameObject()->SetActive(false);
    car->SetRace(race);
    co_return car;
}

// An entity the entity manager already hid (all entities at shutdown) is not hidden twice.
void HideIfShown(GameEntityLogic* entity) {
    if (entity && entity->Available()) {
        EntityUtility::HideEntity(entity);
    }
}

}  // namespace

LevelCarSystem::LevelCarSystem() : race(std::make_shared<RaceContext>()) {}

engine::Task<void> LevelCarSystem::LoadAsync() {
    LevelRoadSystem* road = LevelRoadSystem::Get();
    if (!road) {
        throw GameLogicException("没有LevelRoadSystem,无法载入关卡车辆");
    }
    // A copy: the loads take frames, and the set must not be read while it might change. The cars'
    // assembly reads it from the race too.
    race->levelCarTypes = road->LevelCarTypeSet();
    for (CarType type : race->levelCarTypes) {
        for (const table::CarTable::Value& row : table::CarTable::values()) {
            if (row.CarType() != CarTypeName(type)) {
                continue;
            }
            race->playerCars[type] = co_await ShowInactiveCar(row.PlayerLoadCar(), race.get());
            race->opponentCars[type] = co_await ShowInactiveCar(row.NpcLoadCar(), race.get());
        }
    }
    const GameSetting* setting = SettingUtility::GameSetting();
    const std::string indicator = setting ? setting->IndicatorProperty().CarIndicator() : std::string();
    carIndicator = co_await EntityUtility::ShowEntityAsync<CarIndicatorEntity>("CarIndicator/" + indicator,
                                                                               EntityGroupName::CarIndicator);
    if (!carIndicator) {
        throw GameLogicException("实体CarIndicator/" + indicator + "不是CarIndicatorEntity");
    }
    carIndicator->AddComponent<PlayerCarIndicatorBehaviour>(race);
}

void LevelCarSystem::OnDisable() {
    SystemOf::OnDisable();
    HideIfShown(carIndicator);
    carIndicator = nullptr;
    for (RaceContext::CarMap* cars : {&race->playerCars, &race->opponentCars}) {
        for (auto& [type, car] : *cars) {
            if (car) {
                car->SetRace(nullptr);
            }
            HideIfShown(car);
        }
        cars->clear();
    }
}

}  // namespace game
