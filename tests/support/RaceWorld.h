#pragma once

// The shared car-and-road test world, on the game's entry objects (GameFixture): the car, level,
// data and camera types registered; content from the shipped folder or the test's own; settings
// assets held in memory; road segments and cars built from templates, shown as the entity manager
// shows them and updated every frame. Options choose the content and the level's systems.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "game/car/CarEntity.h"
#include "game/car/wheels/Wheel.h"
#include "game/car/wheels/WheelSuspensionSetting.h"
#include "game/core/CarType.h"
#include "game/core/GameLayer.h"
#include "game/data/settings/CarSetting.h"
#include "game/entity/GameEntityLogic.h"
#include "game/level/CropsRoadElement.h"
#include "game/level/RoadEntity.h"
#include "support/GameFixture.h"

namespace game {
class LevelCarSystem;
class LevelContentSetting;
class LevelRoadSystem;
class WheelController;
}  // namespace game

namespace test {

using engine::Json;

// ---- The test car: a 1.2 t box of 2 x 0.8 x 4 m on four wheels of radius 0.4, tuned as the
// shipped cars are.

inline constexpr float kCarMass = 1200.0f;
inline constexpr engine::Vector3 kCarSize{2, 0.8f, 4};
inline constexpr std::array<engine::Vector3, 4> kWheelMounts{
    engine::Vector3{-0.9f, -0.2f, 1.4f}, engine::Vector3{0.9f, -0.2f, 1.4f}, engine::Vector3{-0.9f, -0.2f, -1.4f},
    engine::Vector3{0.9f, -0.2f, -1.4f}};

game::WheelSuspensionSetting CarLikeSuspension();
game::Wheel CarLikeWheel();

// A wheel under `body` at `localPosition`, woken after its fields are set (as a template does).
game::WheelController* AddWheel(engine::Rigidbody* body, const engine::Vector3& localPosition,
                                const game::WheelSuspensionSetting* setting, const game::Wheel& wheel = game::Wheel{},
                                const std::string& name = "Wheel");

// The test car's body and wheels without a car entity, on layer Car.
struct WheeledBox {
    engine::Rigidbody* body = nullptr;
    std::array<game::WheelController*, 4> wheels{};
};
WheeledBox CreateWheeledBox(const engine::Vector3& position, const game::WheelSuspensionSetting* setting);

// ---- Templates

// A speed set with the default (straight, fading) curves.
game::CarSpeedProperty SpeedSet(float baseSpeed, float maxTorqueForce);
// The asset path of the CarSetting called `name`.
std::string CarSettingPath(const std::string& name);

// A straight road segment along +Z whose entrance and exit sit at its two ends.
struct SegmentSpec {
    game::CarType bestCarType = game::CarType::SportsCar;
    float startZ = 0.0f;  // where the entrance stands (the level road places its segments itself)
    float length = 100.0f;
    bool start = false;               // a start segment, with the player's and the opponent's spawn points
    float exitYaw = 0.0f;             // degrees the exit is turned
    float entranceX = 0.0f;           // the entrance shifted sideways
    std::string carSetting = "Road";  // a CarSetting by name (CarSettingPath); none when empty
    bool ground = true;     // a road surface (layer Road) and a road volume (layer RoadVolume, a trigger), 20 m wide
    bool link = true;       // the road volume carries its RoadColliderLink
    bool linkOwner = true;  // ... which names the segment
    Json elements = Json::array();  // road element components, each on a child listed in allRoadElements
};
// The root is called `name`, the road volume `volumeName`.
Json SegmentJson(const std::string& name, const SegmentSpec& spec, const std::string& volumeName = "Volume");

struct CarSpec {
    std::string type = "SportsCarEntity";
    engine::Vector3 position{0, 1.2f, 10};
    bool wheels = false;  // the test car's four wheels on springs; else a body without gravity
    bool player = false;  // named PlayerCar, and marked when shown
    // Local positions of a hovercraft's buoyancy points, each pushing along the body's up.
    std::vector<engine::Vector3> buoyancyPoints;
    // Last word on the template: the entity's component and the root's children.
    std::function<void(Json& entity, Json& children)> customize;
};
// The test car (its body volume is the body's box) with the world's common car setting.
Json CarJson(const CarSpec& spec);

// ---- The world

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
    // Null when the shelf has no asset at `path`.
    engine::Asset* Find(const std::string& path) const {
        auto it = assets.find(path);
        return it == assets.end() ? nullptr : it->second.get();
    }

private:
    std::map<std::string, std::unique_ptr<engine::Asset>> assets;
};

// Gives each shown entity its per-frame update while it is shown, as the entity manager does.
class EntityTicker final : public engine::Behaviour {
public:
    std::vector<game::GameEntityLogic*> entities;

protected:
    void Update() override;
};

enum class Content {
    Empty,    // the test's own folder (GameFixture::WriteContent)
    Shipped,  // the game's content folder
};

struct RaceWorldOptions {
    Content content = Content::Empty;
    // The entity groups of a run (cars, roads, the car marker) and the scene, entity and routine
    // systems the level code stands on.
    bool levelSystems = false;
};

class RaceWorld : public GameFixture {
protected:
    // One physics step: the length of Frames' frames.
    static constexpr double kPhysicsFrame = 0.02;
    // The headless race's fixed frame.
    static constexpr double kRaceFrame = 1.0 / 60.0;

    explicit RaceWorld(RaceWorldOptions options = {}) : options(options) {}
    void SetUp() override;

    // `frames` frames of one physics step each.
    static void Frames(int frames) { Step(frames, kPhysicsFrame); }

    // Race frames until `task` completes, at most `maxFrames`; a failed task fails the test with its
    // error.
    static void Await(const engine::Task<void>& task, int maxFrames = 600);
    // The level build's first loads, each awaited: the content setting system given `setting` and
    // the level road, then the level's cars (which need the road).
    static game::LevelRoadSystem* LoadLevelRoad(game::LevelContentSetting& setting);
    static game::LevelCarSystem* LoadLevelCars();

    // Builds a template written in the test; assets come from the shelf, else from the content.
    engine::GameObject* Build(const Json& json);
    // Shows the object's entity (init, then show) and updates it every frame.
    template <class T>
    T* Show(engine::GameObject* object) {
        T* logic = object->GetComponent<T>();
        EXPECT_NE(logic, nullptr);
        ShowAndTick(*logic);
        return logic;
    }
    // Shows a content template by entity name ("Road/10"), where the template puts it or at
    // `position` with identity rotation.
    template <class T>
    T* ShowEntity(const std::string& entity, std::optional<engine::Vector3> position = std::nullopt) {
        return Show<T>(InstantiateEntity(entity, position));
    }
    // Shows a content car ("PlayerSportsCar" is entity "Car/PlayerSportsCar") at `position`.
    template <class T = game::CarEntity>
    T* ShowCar(const std::string& name, const engine::Vector3& position = engine::Vector3::zero()) {
        return ShowEntity<T>("Car/" + name, position);
    }

    // A segment of the shelf's settings, shown: the n-th is Road<n> with the road volume Volume<n>.
    game::RoadEntity* CreateSegment(const SegmentSpec& spec);
    // Segments end to end from z = 0, one per best type.
    std::vector<game::RoadEntity*> CreateRoad(const std::vector<game::CarType>& types, float length = 100.0f);
    // The test car, shown (and marked when it is the player's).
    game::CarEntity* CreateCar(const CarSpec& spec);

    // Attaches `component` and lets the car join Framework's passes at once (the entity manager
    // would do that at the car's next frame update).
    template <class T, class... Args>
    T* Attach(game::CarEntity* car, Args&&... args) {
        T* component = car->AddComponent<T>(std::forward<Args>(args)...);
        car->OnUpdate(0.0f, 0.0f);
        return component;
    }

    // A CarSetting on the shelf under CarSettingPath(name); "Road" (fast 30 m/s, slow 12 m/s, both
    // 30 kN) is there from the start.
    game::CarSetting& AddCarSetting(const std::string& name, const game::CarSpeedProperty& fast,
                                    const game::CarSpeedProperty& slow);
    const game::CarSetting* FindCarSetting(const std::string& name) const;

    // A crop field of `count` plants named Crop0.., plant i at position(i) with the components
    // components(name) lists, on `layer`; `field` holds the element's fields besides its crops.
    // Initialised (OnRoadInit).
    game::CropsRoadElement* CreateCropField(int count, const std::function<engine::Vector3(int)>& position,
                                            const std::function<Json(const std::string&)>& components, int layer = 0,
                                            Json field = Json::object());

    const RaceWorldOptions options;
    AssetShelf shelf;

private:
    void ShowAndTick(game::GameEntityLogic& logic);
    static engine::GameObject* InstantiateEntity(const std::string& entity,
                                                 const std::optional<engine::Vector3>& position);

    EntityTicker* ticker = nullptr;
    int segments = 0;
};

// The world over the shipped content: the game's cars and segments.
class ShippedRaceWorld : public RaceWorld {
protected:
    ShippedRaceWorld() : RaceWorld({.content = Content::Shipped}) {}
};

}  // namespace test
