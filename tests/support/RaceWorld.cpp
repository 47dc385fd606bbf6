/*
 * Turns short specs of road segments and cars into JSON templates, builds them with the engine's
 * hierarchy builder and runs them as entities. A spec becomes a template in SegmentJson or
 * CarJson, Build resolves the assets it names from the shelf before the content, and ShowAndTick
 * starts the entity and hands it to the ticker. SetUp must run first: it registers the game's
 * types, fills the shelf and creates the ticker the later calls share. Content prefabs skip the
 * JSON step but join the same path at Show.
 */
#include "support/RaceWorld.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/HierarchyBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraTypes.h"
#include "game/car/CarCommonSetting.h"
#include "game/car/CarRegistration.h"
#include "game/car/PlayerCar.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/GameLayer.h"
#include "game/core/SceneSystem.h"
#include "game/data/DataTypes.h"
#include "game/effects/EffectsTypes.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/LevelTypes.h"
#include "game/level/RoadEntity.h"
#include "game/race/LevelCarSystem.h"

namespace test {

using engine::Vector3;

namespace {

// Both paths are shelf keys: SetUp stores the assets under them and CarJson writes them into
// templates. Build asks the shelf first, so these assets win over content files of the same path.
constexpr const char* kCommonSettingPath = "Assets/Game/Car/CarCommonSetting.asset";
constexpr const char* kSuspensionPath = "Assets/Game/Car/Suspension.asset";

Json ToJson(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// A link between objects of one template, which Build admits through allowObjectReferences. Assets
// are written as bare path strings instead, as carSetting is.
Json Ref(const std::string& path) {
    return {{"path", path}};
}

}  // namespace

game::WheelSuspensionSetting CarLikeSuspension() {
    game::WheelSuspensionSetting s;
    s.springMaxLength = 0.5f;
    // With gravity at 9.81, 1200 kg over four wheels is about 2943 N each, and 5500 / 2943 is
    // about 1.87, so the resting car stays below the springs' full force.
    s.springMaxForce = 5500.0f;  // about 1.9 x a wheel's share of 1.2 t
    s.damperBumpForce = 55000.0f;
    s.damperReboundForce = 55000.0f;
    return s;
}

game::Wheel CarLikeWheel() {
    game::Wheel w;
    w.radius = 0.4f;
    w.raycastCount = 24;  // 8 rays, two of them vertical
    return w;
}

game::WheelController* AddWheel(engine::Rigidbody* body, const Vector3& localPosition,
                                const game::WheelSuspensionSetting* setting, const game::Wheel& wheel,
                                const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    // Switched off before the component is added and on again as the last step, so the controller
    // does not wake without its body, wheel and suspension. The wheel's values are copied in,
    // while the setting goes in as a pointer and has to outlive the wheel.
    object->SetActive(false);
    object->transform()->SetParent(body->transform(), false);
    object->transform()->SetLocalPosition(localPosition);
    auto* controller = object->AddComponent<game::WheelController>();
    controller->SetParentRigidbody(body);
    controller->Wheel() = wheel;
    controller->Suspension().suspensionSetting = setting;
    object->SetActive(true);
    return controller;
}

// Made by hand, without a template or the ticker. The body has to exist before the loop because
// each wheel is parented to it, and all four wheels share the one `setting`, which the caller
// keeps alive.
WheeledBox CreateWheeledBox(const Vector3& position, const game::WheelSuspensionSetting* setting) {
    engine::GameObject* object = engine::GameObject::Create("WheeledBox");
    object->SetLayer(game::GameLayer::Car);
    object->transform()->SetPosition(position);
    object->AddComponent<engine::BoxCollider>()->SetSize(kCarSize);
    WheeledBox car;
    car.body = object->AddComponent<engine::Rigidbody>();
    car.body->SetMass(kCarMass);
    for (std::size_t i = 0; i < kWheelMounts.size(); ++i) {
        car.wheels[i] = AddWheel(car.body, kWheelMounts[i], setting, CarLikeWheel(), "Wheel" + std::to_string(i));
    }
    return car;
}

game::CarSpeedProperty SpeedSet(float baseSpeed, float maxTorqueForce) {
    game::CarSpeedProperty set;
    set.baseSpeed = baseSpeed;
    set.maxTorqueForce = maxTorqueForce;
    return set;
}

// Templates, AddCarSetting and FindCarSetting all take their path from here; a path spelled
// differently in one of them would miss the shelf entry.
std::string CarSettingPath(const std::string& name) {
    return "Assets/Game/Setting/CarSetting/" + name + ".asset";
}

// The root stands at the middle of the segment and the children are placed around it. With startZ
// 100 and length 100, half is 50: the root goes to z = 150, the entrance to 100 and the exit to
// 200.
Json SegmentJson(const std::string& name, const SegmentSpec& spec, const std::string& volumeName) {
    const float half = spec.length / 2;
    Json road = {{"type", spec.start ? "StartRoadEntity" : "RoadEntity"},
                 {"entrance", Ref("Entrance")},
                 {"exit", Ref("Exit")},
                 {"bestCarType", std::string(game::CarTypeName(spec.bestCarType))}};
    // An empty name leaves the field out instead of writing a path that ends in "/.asset".
    if (!spec.carSetting.empty()) {
        road["carSetting"] = CarSettingPath(spec.carSetting);
    }
    // entranceX moves the entrance point alone; the exit, the surface and the volume stay centred
    // on the root.
    Json children = Json::array({
        {{"name", "Entrance"}, {"localPosition", {spec.entranceX, 0, -half}}},
        {{"name", "Exit"}, {"localPosition", {0, 0, half}}, {"localRotation", {0, spec.exitYaw, 0}}},
    });
    if (spec.start) {
        road["playerInitTransform"] = Ref("Player");
        road["npcInitTransform"] = Ref("Npc");
        // These offsets do not scale with the length. At length 100 the spawn points lie 50 - 20 =
        // 30 m past the entrance; with a length under 40 they would lie in front of it.
        children.push_back({{"name", "Player"}, {"localPosition", {-4, 1, -20}}});
        children.push_back({{"name", "Npc"}, {"localPosition", {4, 1, -20}}});
    }
    if (spec.ground) {
        Json volume = {{"name", volumeName},
                       {"layer", game::GameLayer::RoadVolume},
                       {"components",
                        Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {20, 4, spec.length}}}})}};
        // Three states come out of the two flags: no link component, a link with a null owner, and
        // a link that names the segment. linkOwner counts only when link is set, and both count
        // only with ground.
        if (spec.link) {
            volume["components"].push_back(
                {{"type", "RoadColliderLink"}, {"ownerRoad", spec.linkOwner ? Ref("") : Json(nullptr)}});
        }
        // A centre at -0.5 and a height of 1 put the driving surface at y = 0. The volume is 4
        // high around y = 0, so it reaches 2 m above the surface.
        children.push_back({{"name", "Surface"},
                            {"layer", game::GameLayer::Road},
                            {"localPosition", {0, -0.5f, 0}},
                            {"components", Json::array({{{"type", "BoxCollider"}, {"size", {20, 1, spec.length}}}})}});
        // push_back copies the volume, so its link has to be added before this point.
        children.push_back(volume);
    }
    // Element i goes onto a child of its own called Element<i>, and allRoadElements lists the
    // children in the order of the spec.
    if (!spec.elements.empty()) {
        road["allRoadElements"] = Json::array();
        for (std::size_t i = 0; i < spec.elements.size(); ++i) {
            const std::string child = "Element" + std::to_string(i);
            road["allRoadElements"].push_back(Ref(child));
            children.push_back({{"name", child}, {"components", Json::array({spec.elements[i]})}});
        }
    }
    return {{"name", name},
            {"localPosition", {0, 0, spec.startZ + half}},
            {"components", Json::array({road})},
            {"children", children}};
}

// The wheel list is written even when it stays empty, while buoyancyForcePoints appears only when
// the spec has points.
Json CarJson(const CarSpec& spec) {
    Json car = {{"type", spec.type},
                {"rigidbody", Ref("")},
                {"bodyVolume", Ref("BodyVolume")},
                {"carCommonSetting", kCommonSettingPath},
                {"allWheelControllers", Json::array()}};
    Json children = Json::array({{{"name", "BodyVolume"}, {"localScale", ToJson(kCarSize)}}});
    if (spec.wheels) {
        // The mounts and wheel values are those of CreateWheeledBox, so a change to them reaches
        // both kinds of test car.
        const game::Wheel wheel = CarLikeWheel();
        for (std::size_t i = 0; i < kWheelMounts.size(); ++i) {
            const std::string name = "Wheel" + std::to_string(i);
            car["allWheelControllers"].push_back(Ref(name));
            children.push_back(
                {{"name", name},
                 {"localPosition", ToJson(kWheelMounts[i])},
                 {"components",
                  Json::array({{{"type", "WheelController"},
                                {"parentRigidbody", Ref("")},
                                {"wheel", {{"radius", wheel.radius}, {"raycastCount", wheel.raycastCount}}},
                                {"suspension", {{"suspensionSetting", kSuspensionPath}}}}})}});
        }
    }
    if (!spec.buoyancyPoints.empty()) {
        car["buoyancyForcePoints"] = Json::array();
        for (std::size_t i = 0; i < spec.buoyancyPoints.size(); ++i) {
            const std::string name = "Buoyancy" + std::to_string(i);
            car["buoyancyForcePoints"].push_back(Ref(name));
            children.push_back({{"name", name}, {"localPosition", ToJson(spec.buoyancyPoints[i])}});
        }
    }
    // Runs after the fields and children above are written, so it can change or drop any of them,
    // and before they are copied into the root. The root's collider, body and position are out of
    // its reach.
    if (spec.customize) {
        spec.customize(car, children);
    }
    // Gravity follows spec.wheels: a car without wheels has no springs to carry it and would
    // otherwise drop from its start height.
    return {{"name", spec.player ? "PlayerCar" : "OpponentCar"},
            {"layer", game::GameLayer::Car},
            {"localPosition", ToJson(spec.position)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", ToJson(kCarSize)}},
                                        {{"type", "Rigidbody"}, {"mass", kCarMass}, {"useGravity", spec.wheels}},
                                        car})},
            {"children", children}};
}

// The list holds plain pointers and nothing here removes one, so an entity must live as long as
// the ticker runs; while Available() is false it is merely skipped. An OnUpdate must not show
// another entity through ShowAndTick, since growing the vector would invalidate this loop.
void EntityTicker::Update() {
    for (game::GameEntityLogic* entity : entities) {
        if (entity->Available()) {
            entity->OnUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        }
    }
}

void RaceWorld::SetUp() {
    GameFixture::SetUp();
    if (options.content == Content::Shipped) {
        engine::AssetDatabase::SetContentRoot(std::filesystem::path(RACER_SOURCE_DIR) / "content");
    }
    game::RegisterDataTypes();
    game::RegisterCarTypes();
    game::RegisterLevelTypes();
    game::RegisterCameraTypes();
    game::RegisterEffectsTypes();
    // Segments and cars that come from Build and Show do not pass through the entity manager, so
    // they need none of these groups.
    if (options.levelSystems) {
        entityManager->AddEntityGroup(game::EntityGroupName::Car, 10, 10, 60, 0);
        entityManager->AddEntityGroup(game::EntityGroupName::Road, 10, 30, 60, 0);
        entityManager->AddEntityGroup(game::EntityGroupName::CarIndicator, 10, 20, 60, 0);
        game::SystemBase::Create<game::SceneSystem>();
        game::SystemBase::Create<game::EntitySystem>();
        game::SystemBase::Create<game::CoroutineSystem>();
    }
    shelf.Add<game::CarCommonSetting>(kCommonSettingPath);
    // Add returns a reference to the value inside the stored asset, so the assignment fills the
    // shelf's own copy.
    shelf.Add<game::WheelSuspensionSetting>(kSuspensionPath) = CarLikeSuspension();
    // SegmentSpec names "Road" by default, so it has to be on the shelf before the first
    // CreateSegment.
    AddCarSetting("Road", SpeedSet(30, 30000), SpeedSet(12, 30000));
    ticker = engine::GameObject::Create("EntityTicker")->AddComponent<EntityTicker>();
}

// On a time-out ASSERT_TRUE leaves only this function: the test is marked as failed, GetResult is
// not reached and the caller goes on. The default 600 frames at 1/60 s are 10 s of game time.
void RaceWorld::Await(const engine::Task<void>& task, int maxFrames) {
    ASSERT_TRUE(StepUntil([&task] { return task.IsCompleted(); }, maxFrames, kRaceFrame)) << "never finished";
    task.GetResult();
}

// The setting goes in before the road system loads. It is passed by address, so the caller's
// object must outlive the level.
game::LevelRoadSystem* RaceWorld::LoadLevelRoad(game::LevelContentSetting& setting) {
    game::SystemBase::Create<game::LevelContentSettingSystem>()->SetLevelContentSetting(&setting);
    auto* road = game::SystemBase::Create<game::LevelRoadSystem>();
    Await(road->LoadInitialContentAsync());
    return road;
}

game::LevelCarSystem* RaceWorld::LoadLevelCars() {
    auto* cars = game::SystemBase::Create<game::LevelCarSystem>();
    Await(cars->LoadAsync());
    return cars;
}

// The parse and the builder get the same loader, so both find shelf assets before content ones.
// Activate comes last, once the whole tree has been built.
engine::GameObject* RaceWorld::Build(const Json& json) {
    const auto load = [this](const std::string& path) {
        engine::Asset* asset = shelf.Find(path);
        return asset ? asset : engine::AssetDatabase::Load(path);
    };
    engine::ReadContext context;
    context.allowObjectReferences = true;
    context.loadAsset = load;
    const engine::ObjectTemplate root = engine::ObjectTemplate::Parse(json, context);
    engine::HierarchyBuilder builder(nullptr, load);
    engine::GameObject* object = builder.Build({&root}, nullptr, false).front();
    builder.Activate();
    return object;
}

// The entity joins the ticker after OnShow, so no ticker update reaches it half started. Showing
// the same entity twice would list it twice and update it twice a frame.
void RaceWorld::ShowAndTick(game::GameEntityLogic& logic) {
    logic.OnInit({});
    logic.OnShow({});
    ticker->entities.push_back(&logic);
}

// Reads the content directly, not the shelf, so the prefab must exist under the content root in
// use.
engine::GameObject* RaceWorld::InstantiateEntity(const std::string& entity, const std::optional<Vector3>& position) {
    const auto* prefab = engine::AssetDatabase::Load<engine::Prefab>("Assets/Game/Entity/" + entity + ".prefab");
    return position ? engine::Instantiate(*prefab, *position, engine::Quaternion::identity())
                    : engine::Instantiate(*prefab);
}

game::RoadEntity* RaceWorld::CreateSegment(const SegmentSpec& spec) {
    // Raised before use, so the first segment is Road1. CreateRoad counts here too: after a road
    // of three, the next segment is Road4.
    const std::string n = std::to_string(++segments);
    return Show<game::RoadEntity>(Build(SegmentJson("Road" + n, spec, "Volume" + n)));
}

std::vector<game::RoadEntity*> RaceWorld::CreateRoad(const std::vector<game::CarType>& types, float length) {
    std::vector<game::RoadEntity*> road;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Three types at length 100 start at 0, 100 and 200, each exit meeting the next entrance.
        road.push_back(
            CreateSegment({.bestCarType = types[i], .startZ = static_cast<float>(i) * length, .length = length}));
    }
    return road;
}

game::CarEntity* RaceWorld::CreateCar(const CarSpec& spec) {
    game::CarEntity* car = Show<game::CarEntity>(Build(CarJson(spec)));
    if (spec.player) {
        // Added after Show, so the car's OnInit and OnShow run without this component.
        car->AddComponent<game::PlayerCar>();
    }
    return car;
}

// Adding a name again destroys the earlier asset, which leaves old references and pointers to it
// dangling. To change a setting already in use, write through the returned reference.
game::CarSetting& RaceWorld::AddCarSetting(const std::string& name, const game::CarSpeedProperty& fast,
                                           const game::CarSpeedProperty& slow) {
    game::CarSetting& setting = shelf.Add<game::CarSetting>(CarSettingPath(name));
    setting.fastProperty = fast;
    setting.slowProperty = slow;
    return setting;
}

// Looks on the shelf alone; a CarSetting that exists only in the content is not found.
const game::CarSetting* RaceWorld::FindCarSetting(const std::string& name) const {
    return engine::AssetAs<game::CarSetting>(shelf.Find(CarSettingPath(name)));
}

// `field` is taken by value because it is completed here; a "type" or "crops" the caller put in is
// overwritten. The element is built but not ticked, and it is initialised without a road.
game::CropsRoadElement* RaceWorld::CreateCropField(int count, const std::function<Vector3(int)>& position,
                                                   const std::function<Json(const std::string&)>& components, int layer,
                                                   Json field) {
    Json crops = Json::array();
    field["type"] = "CropsRoadElement";
    field["crops"] = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string name = "Crop" + std::to_string(i);
        field["crops"].push_back(Ref(name));
        crops.push_back({{"name", name},
                         {"layer", layer},
                         {"localPosition", ToJson(position(i))},
                         {"components", components(name)}});
    }
    auto* element = Build({{"name", "Field"}, {"components", Json::array({field})}, {"children", crops}})
                        ->GetComponent<game::CropsRoadElement>();
    element->OnRoadInit(nullptr);
    return element;
}

}  // namespace test
