#pragma once

// A small race world for the engine and detector tests: road segments and cars built from
// templates in memory (no content files), shown by hand and ticked every frame, on top of the
// game's entry objects (event bus, Framework's passes, the kernel).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/HierarchyBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/CarCommonSetting.h"
#include "game/car/CarEntity.h"
#include "game/car/CarRegistration.h"
#include "game/car/PlayerCar.h"
#include "game/car/wheels/WheelSuspensionSetting.h"
#include "game/core/GameLayer.h"
#include "game/data/settings/CarSetting.h"
#include "game/level/LevelTypes.h"
#include "game/level/RoadEntity.h"
#include "support/GameFixture.h"

namespace game::motiontest {

using Json = nlohmann::json;
using engine::Vector3;

// Settings assets the templates name by path; they live as long as the shelf.
class AssetShelf {
public:
    template <class T>
    T& Add(const std::string& path) {
        auto asset = std::make_unique<engine::SettingsAsset<T>>();
        T& value = asset->value();
        assets[path] = std::move(asset);
        return value;
    }
    template <class A>
    A& AddAsset(const std::string& path) {
        auto asset = std::make_unique<A>();
        A& value = *asset;
        assets[path] = std::move(asset);
        return value;
    }
    engine::Asset* Load(const std::string& path) const {
        auto it = assets.find(path);
        if (it == assets.end()) {
            throw std::runtime_error("no test asset " + path);
        }
        return it->second.get();
    }

private:
    std::map<std::string, std::unique_ptr<engine::Asset>> assets;
};

// Calls each shown entity's per-frame update, as the entity manager does for the entities it shows.
class EntityTicker final : public engine::Behaviour {
public:
    std::vector<GameEntityLogic*> entities;

protected:
    void Update() override {
        for (GameEntityLogic* entity : entities) {
            entity->OnUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        }
    }
};

// A speed set with the default (straight, fading) curves.
inline CarSpeedProperty SpeedSet(float baseSpeed, float maxTorqueForce) {
    CarSpeedProperty set;
    set.baseSpeed = baseSpeed;
    set.maxTorqueForce = maxTorqueForce;
    return set;
}

struct SegmentSpec {
    CarType bestCarType = CarType::SportsCar;
    float startZ = 0.0f;
    float length = 100.0f;
    std::string carSetting = "Road";  // a CarSetting added with AddCarSetting
    bool link = true;                 // the road volume carries its RoadColliderLink
    bool linkOwner = true;            // ... which names the segment
};

struct CarSpec {
    std::string type = "SportsCarEntity";
    Vector3 position{0, 1.2f, 10};
    bool wheels = false;  // four ray wheels on springs; else a body without gravity
    bool player = false;
    // Local positions of a hovercraft's buoyancy points, each pushing along the body's up.
    std::vector<Vector3> buoyancyPoints;
    // Last word on the template: the entity's component and the root's children.
    std::function<void(Json& entity, Json& children)> customize;
};

inline constexpr float kMass = 1200.0f;  // kg, every test car

// The world of one test. Frames last one physics step (0.02 s) unless told otherwise.
class MotionFixture : public test::GameFixture {
protected:
    static constexpr double kFrame = 0.02;

    void SetUp() override {
        test::GameFixture::SetUp();
        RegisterCarTypes();
        RegisterLevelTypes();
        shelf.Add<CarCommonSetting>("Assets/Game/Car/CarCommonSetting.asset");
        WheelSuspensionSetting& suspension = shelf.Add<WheelSuspensionSetting>("Assets/Game/Car/Suspension.asset");
        suspension.springMaxLength = 0.5f;
        suspension.springMaxForce = 5500.0f;
        suspension.damperBumpForce = 55000.0f;
        suspension.damperReboundForce = 55000.0f;
        AddCarSetting("Road", SpeedSet(30, 30000), SpeedSet(12, 30000));
        ticker = engine::GameObject::Create("EntityTicker")->AddComponent<EntityTicker>();
    }

    CarSetting& AddCarSetting(const std::string& name, const CarSpeedProperty& fast, const CarSpeedProperty& slow) {
        CarSetting& setting = shelf.Add<CarSetting>(CarSettingPath(name));
        setting.fastProperty = fast;
        setting.slowProperty = slow;
        return setting;
    }
    const CarSetting* FindCarSetting(const std::string& name) const {
        return engine::AssetAs<CarSetting>(shelf.Load(CarSettingPath(name)));
    }

    engine::GameObject* Build(const Json& json) {
        engine::ReadContext context;
        context.allowObjectReferences = true;
        context.loadAsset = [this](const std::string& path) { return shelf.Load(path); };
        const engine::ObjectTemplate root = engine::ObjectTemplate::Parse(json, context);
        engine::HierarchyBuilder builder(nullptr, [this](const std::string& path) { return shelf.Load(path); });
        engine::GameObject* object = builder.Build({&root}, nullptr, false).front();
        builder.Activate();
        return object;
    }

    // Shows the logic (init, then show) and ticks it every frame.
    template <class T>
    T* Show(engine::GameObject* object) {
        T* logic = object->GetComponent<T>();
        logic->OnInit({});
        logic->OnShow({});
        ticker->entities.push_back(logic);
        return logic;
    }

    // A straight piece of road along +Z: a road surface (layer Road) and a road volume (layer
    // RoadVolume, a trigger) over its whole length, 20 m wide.
    RoadEntity* CreateSegment(const SegmentSpec& spec) {
        const float half = spec.length / 2;
        Json volume = {{"name", "Volume" + std::to_string(++segments)},
                       {"layer", GameLayer::RoadVolume},
                       {"components",
                        Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {20, 4, spec.length}}}})}};
        if (spec.link) {
            Json link = {{"type", "RoadColliderLink"}};
            link["ownerRoad"] = spec.linkOwner ? Json{{"path", ""}} : Json(nullptr);
            volume["components"].push_back(link);
        }
        const Json json = {
            {"name", "Road" + std::to_string(segments)},
            {"localPosition", {0, 0, spec.startZ + half}},
            {"components", Json::array({{{"type", "RoadEntity"},
                                         {"entrance", {{"path", "Entrance"}}},
                                         {"exit", {{"path", "Exit"}}},
                                         {"bestCarType", std::string(CarTypeName(spec.bestCarType))},
                                         {"carSetting", CarSettingPath(spec.carSetting)}}})},
            {"children", Json::array({
                             {{"name", "Entrance"}, {"localPosition", {0, 0, -half}}},
                             {{"name", "Exit"}, {"localPosition", {0, 0, half}}},
                             {{"name", "Surface"},
                              {"layer", GameLayer::Road},
                              {"localPosition", {0, -0.5f, 0}},
                              {"components", Json::array({{{"type", "BoxCollider"}, {"size", {20, 1, spec.length}}}})}},
                             volume,
                         })},
        };
        return Show<RoadEntity>(Build(json));
    }

    // Segments end to end from z = 0, one per best type.
    std::vector<RoadEntity*> CreateRoad(const std::vector<CarType>& types, float length = 100.0f) {
        std::vector<RoadEntity*> road;
        for (std::size_t i = 0; i < types.size(); ++i) {
            road.push_back(
                CreateSegment({.bestCarType = types[i], .startZ = static_cast<float>(i) * length, .length = length}));
        }
        return road;
    }

    // A 1.2 t car (2 x 0.8 x 4 m) whose body volume is the body's box.
    CarEntity* CreateCar(const CarSpec& spec) {
        Json car = {{"type", spec.type},
                    {"rigidbody", {{"path", ""}}},
                    {"bodyVolume", {{"path", "BodyVolume"}}},
                    {"carCommonSetting", "Assets/Game/Car/CarCommonSetting.asset"},
                    {"allWheelControllers", Json::array()}};
        Json children = Json::array({{{"name", "BodyVolume"}, {"localScale", {2, 0.8f, 4}}}});
        if (spec.wheels) {
            const float mounts[4][3] = {
                {-0.9f, -0.2f, 1.4f}, {0.9f, -0.2f, 1.4f}, {-0.9f, -0.2f, -1.4f}, {0.9f, -0.2f, -1.4f}};
            for (int i = 0; i < 4; ++i) {
                const std::string name = "Wheel" + std::to_string(i);
                car["allWheelControllers"].push_back({{"path", name}});
                children.push_back(
                    {{"name", name},
                     {"localPosition", {mounts[i][0], mounts[i][1], mounts[i][2]}},
                     {"components",
                      Json::array({{{"type", "WheelController"},
                                    {"parentRigidbody", {{"path", ""}}},
                                    {"wheel", {{"radius", 0.4f}, {"raycastCount", 24}}},
                                    {"suspension", {{"suspensionSetting", "Assets/Game/Car/Suspension.asset"}}}}})}});
            }
        }
        if (!spec.buoyancyPoints.empty()) {
            car["buoyancyForcePoints"] = Json::array();
            for (std::size_t i = 0; i < spec.buoyancyPoints.size(); ++i) {
                const std::string name = "Buoyancy" + std::to_string(i);
                const Vector3& p = spec.buoyancyPoints[i];
                car["buoyancyForcePoints"].push_back({{"path", name}});
                children.push_back({{"name", name}, {"localPosition", {p.x, p.y, p.z}}});
            }
        }
        if (spec.customize) {
            spec.customize(car, children);
        }
        const Json json = {
            {"name", spec.player ? "PlayerCar" : "OpponentCar"},
            {"layer", GameLayer::Car},
            {"localPosition", {spec.position.x, spec.position.y, spec.position.z}},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", {2, 0.8f, 4}}},
                                        {{"type", "Rigidbody"}, {"mass", kMass}, {"useGravity", spec.wheels}},
                                        car})},
            {"children", children},
        };
        CarEntity* entity = Show<CarEntity>(Build(json));
        if (spec.player) {
            entity->AddComponent<PlayerCar>();
        }
        return entity;
    }

    // Attaches `component` and lets the car join Framework's passes at once (the entity manager
    // would do that at the car's next frame update).
    template <class T, class... Args>
    T* Attach(CarEntity* car, Args&&... args) {
        T* component = car->AddComponent<T>(std::forward<Args>(args)...);
        car->OnUpdate(0.0f, 0.0f);
        return component;
    }

    static void Frames(int frames) { Step(frames, kFrame); }

    // A crop field of `count` plants named Crop0.., plant i at position(i) with the components
    // components(name) lists, on `layer`; `field` holds the CropsRoadElement's fields besides its
    // crops. Initialised (OnRoadInit) and returned. (Field is the element class, which this world
    // does not include.)
    template <class Field>
    Field* CreateCropField(int count, const std::function<Vector3(int)>& position,
                           const std::function<Json(const std::string&)>& components, int layer = 0,
                           Json field = Json::object()) {
        Json crops = Json::array();
        field["type"] = "CropsRoadElement";
        field["crops"] = Json::array();
        for (int i = 0; i < count; ++i) {
            const std::string name = "Crop" + std::to_string(i);
            const Vector3 p = position(i);
            field["crops"].push_back({{"path", name}});
            crops.push_back({{"name", name},
                             {"layer", layer},
                             {"localPosition", {p.x, p.y, p.z}},
                             {"components", components(name)}});
        }
        auto* element = Build({{"name", "Field"}, {"components", Json::array({field})}, {"children", crops}})
                            ->template GetComponent<Field>();
        element->OnRoadInit(nullptr);
        return element;
    }

    AssetShelf shelf;
    EntityTicker* ticker = nullptr;
    int segments = 0;

private:
    static std::string CarSettingPath(const std::string& name) {
        return "Assets/Game/Setting/CarSetting/" + name + ".asset";
    }
};

}  // namespace game::motiontest
