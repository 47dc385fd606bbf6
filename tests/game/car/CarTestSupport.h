#pragma once

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/car/CarEntity.h"
#include "game/car/CarRegistration.h"
#include "game/core/Framework.h"
#include "game/entity/EntityTypes.h"
#include "game/level/LevelTypes.h"

namespace game::testing {

// Stands in for the entity manager: gives the shown cars their per-frame update.
class CarTicker final : public engine::Behaviour {
public:
    std::vector<CarEntity*> cars;

protected:
    void Update() override {
        for (CarEntity* car : cars) {
            if (car->Available()) {
                car->OnUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
            }
        }
    }
};

// A clean process with the car types registered, the shipped content, Framework's passes and a
// ticker for the cars shown with ShowCar.
class CarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        engine::RegisterEngineTypes();
        RegisterEntityTypes();
        RegisterLevelTypes();
        RegisterCarTypes();
        engine::GameObject::Create("Framework")->AddComponent<Framework>();
        ticker = engine::GameObject::Create("CarTicker")->AddComponent<CarTicker>();
    }
    void TearDown() override { engine::ResetGlobalState(); }

    // Shows a shipped car template (entity "Car/PlayerSportsCar") at `position`, as the entity
    // manager does: instantiated, initialised, shown.
    template <class T = CarEntity>
    T* ShowCar(const std::string& name, const engine::Vector3& position = engine::Vector3::zero()) {
        const auto* prefab = engine::AssetDatabase::Load<engine::Prefab>("Assets/Game/Entity/Car/" + name + ".prefab");
        return Show<T>(engine::Instantiate(*prefab, position, engine::Quaternion::identity()));
    }

    // Shows a car built from template JSON written in the test.
    template <class T = CarEntity>
    T* ShowCarFromJson(const engine::Json& json) {
        engine::ReadContext context;
        context.allowObjectReferences = true;
        templates.push_back(std::make_unique<engine::Prefab>(engine::ObjectTemplate::Parse(json, context)));
        return Show<T>(engine::Instantiate(*templates.back()));
    }

    template <class T>
    T* Show(engine::GameObject* object) {
        auto* car = object->GetComponent<T>();
        EXPECT_NE(car, nullptr);
        car->OnInit(std::any());
        car->OnShow(std::any());
        ticker->cars.push_back(car);
        return car;
    }

    CarTicker* ticker = nullptr;
    std::vector<std::unique_ptr<engine::Prefab>> templates;
};

}  // namespace game::testing
