/*
 * Gives level objects their visible meshes by hanging a child named "Look" under them. OnUpdate
 * walks the loaded cars, the car marker and the road segments in each frame and passes each
 * available entity on once, remembered by instance id. DressCar and DressRoad then test for the
 * "Look" child themselves, so calling either directly on an object that already has one adds no
 * second mesh to it. Obstacles are dressed together with their road segment, by collider, layer
 * and component. Sky and fog are brought up to date at the end of each update.
 */
#include "game/look/LookSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/car/CarEntity.h"
#include "game/car/HarvesterEntity.h"
#include "game/car/wheels/WheelController.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/effects/DeformableSurfaceRoadElement.h"
#include "game/effects/WaterRoadElement.h"
#include "game/level/CropsBehaviour.h"
#include "game/level/FinishRoadBanner.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"
#include "game/look/LookMeshes.h"
#include "game/look/Palette.h"
#include "game/race/LevelCarSystem.h"

namespace game {
namespace {

// Collider layers that DressObstacles chooses a look by; they have to agree with the layers set on
// the road templates.
constexpr int kStopVolumeLayer = 13;
constexpr int kFinishLineLayer = 10;
constexpr int kWaterLayer = 4;

// One material shared by every water surface, made on the first call and kept for the rest of the
// process. A change made to it therefore shows on all of them.
const std::shared_ptr<engine::Material>& WaterMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = engine::Material::Create(engine::shaders::kWater);
        m->SetName("Look/Water");
        m->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.72f));
        return m;
    }();
    return material;
}

// The mark is the child's name, so it belongs to the object and not to this system: a template
// that already has a child of that name counts as dressed and is left alone.
bool Dressed(const engine::Transform& transform) {
    return transform.Find(LookSystem::LookChildName) != nullptr;
}

// A "Look" child of `parent` drawing `mesh`; it casts shadows unless told otherwise.
engine::GameObject* AddLook(engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                            const std::shared_ptr<engine::Material>& material = engine::Material::Default(),
                            bool castShadows = true) {
    engine::GameObject* look = engine::GameObject::Create(LookSystem::LookChildName, parent.gameObject()->scene());
    look->transform()->SetParent(&parent, false);
    // The look takes over its parent's layer, except that layer 2 becomes 0: a parent on 13 gives
    // a look on 13, a parent on 2 gives a look on 0. Callers that need another layer set it
    // afterwards.
    look->SetLayer(parent.gameObject()->layer() == 2 ? 0 : parent.gameObject()->layer());
    look->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = look->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    renderer->SetShadowCastingMode(castShadows ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off);
    return look;
}

// Tests `t` itself first and then its parents, stopping before `root`, which is never tested. The
// test is a plain function pointer, so a lambda passed here cannot capture anything.
bool HasAncestorWith(const engine::Transform* t, const engine::Transform* root,
                     bool (*test)(const engine::GameObject&)) {
    for (; t && t != root; t = t->parent()) {
        if (test(*t->gameObject())) {
            return true;
        }
    }
    return false;
}

// Chooses a mesh for each box collider below the road. The order of the branches matters: a solid
// box with a rigidbody becomes a brick or banner whatever its layer, and only the others are
// sorted by layer. The mark sits on the object, so of several boxes on one object the first that
// gets a look is the only one drawn. A box that fits no branch stays without a look.
void DressObstacles(RoadEntity& road) {
    std::vector<engine::BoxCollider*> boxes;
    road.gameObject()->GetComponentsInChildren(boxes, true);
    engine::Transform* root = road.transform();
    for (engine::BoxCollider* box : boxes) {
        engine::GameObject* object = box->gameObject();
        engine::Transform* t = object->transform();
        if (Dressed(*t)) {
            continue;
        }
        const engine::Vector3 size = box->size();
        if (object->GetComponent<CropsBehaviour>()) {
            // A crop brings its plant, posed by its animator and drawn by its field.
            continue;
        }
        if (object->GetComponent<engine::Rigidbody>() && !box->isTrigger()) {
            const bool banner = HasAncestorWith(
                t, root, [](const engine::GameObject& o) { return o.GetComponent<FinishRoadBanner>() != nullptr; });
            engine::GameObject* look = AddLook(
                *t, banner ? LookMeshes::Banner(size.x, size.y, size.z) : LookMeshes::Brick(size.x, size.y, size.z));
            // The collider may be offset from its object's origin; the mesh has to move by the
            // same offset to cover the shape that is hit.
            look->transform()->SetLocalPosition(box->center());
        } else if (object->layer() == kStopVolumeLayer && !box->isTrigger()) {
            engine::GameObject* look = AddLook(*t, LookMeshes::Boulder(size.x, size.y, size.z));
            look->transform()->SetLocalPosition(box->center());
        } else if (object->layer() == kFinishLineLayer) {
            // The finish line painted across the road.
            engine::GameObject* look =
                AddLook(*t, LookMeshes::Banner(size.x, 2.0f, 0.02f), engine::Material::Default(), false);
            // The banner mesh is built upright, 2.0 high and 0.02 deep. The quarter turn about X
            // lays its height along the road and leaves the thin side vertical, while the 0.03
            // lift raises it off the plane of the object's origin.
            look->transform()->SetLocalPosition({0.0f, 0.03f, 0.0f});
            look->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
        } else if (object->layer() == kWaterLayer && box->isTrigger() && box->center().y + size.y * 0.5f > 0.0f) {
            // A surface above the road bed; the water-layer floors deep under dry segments are not drawn.
            engine::GameObject* look = AddLook(*t, LookMeshes::WaterSurface(size.z, size.x), WaterMaterial(), false);
            // The surface lies 0.2 below the top of the box. With a centre at y = -0.5 and a
            // height of 2 the top is at 0.5 and the water is drawn at 0.3; with a centre at -5 the
            // top is at -4, and the condition above has already turned the box away.
            look->transform()->SetLocalPosition(
                {box->center().x, box->center().y + size.y * 0.5f - 0.2f, box->center().z});
            auto* renderer = look->GetComponent<engine::MeshRenderer>();
            renderer->SetReceiveShadows(true);
            // The segment's ripples sample through the surface's own material.
            for (RoadElement* element : road.AllRoadElements()) {
                // Only an element without a renderer takes this one, so with several water boxes
                // in a segment the first surface dressed stays the one in use.
                if (auto* water = dynamic_cast<WaterRoadElement*>(element); water && !water->WaterMeshRenderer()) {
                    water->SetWaterMeshRenderer(renderer);
                }
            }
        }
    }
}

}  // namespace

void LookSystem::OnEnable() {
    SystemOf::OnEnable();
    LookMeshes::Register();
}

// Adds body, reel and wheels in one go. A shell that is already dressed ends the call at once, so
// its reel and wheels are not looked at either.
void LookSystem::DressCar(CarEntity& car, bool player) {
    engine::Transform* shell = car.CarShell() ? car.CarShell() : car.transform();
    if (Dressed(*shell)) {
        return;
    }
    const auto& wheels = car.AllWheelControllers();
    const auto& views = car.AllWheelViewTransforms();
    // Ground height in the car's root frame, taken from the first wheel: its view's centre less
    // its radius. A view at y = 0.1 with a radius of 0.4 gives -0.3. The -0.5 stands in when the
    // car has no first wheel or no view for it.
    float groundY = -0.5f;
    if (!wheels.empty() && !views.empty() && wheels[0] && views[0]) {
        groundY = car.transform()->InverseTransformPoint(views[0]->position()).y - wheels[0]->Wheel().Radius();
    }
    // The shell may sit off the root; the body is built in the root's frame.
    engine::GameObject* body = AddLook(*shell, LookMeshes::Vehicle(car.CarType(), player, groundY));
    // Cancels the shell's own offset: for a shell 0.2 above the root the body goes 0.2 down, which
    // brings its origin back to the root's, the frame `groundY` was measured in.
    body->transform()->SetLocalPosition(-shell->localPosition());
    // On the car's layer: the soft ground and the parked cars capture that layer from below.
    const int carLayer = car.gameObject()->layer();
    // AddLook gave the body the shell's layer, which need not be the layer of the car's root
    // object.
    body->SetLayer(carLayer);
    // The reel hangs on the harvester's wheel root, so whatever turns that root turns the mesh
    // with it. It has its own check because the mark on the shell says nothing about this
    // transform.
    if (const auto* harvester = dynamic_cast<const HarvesterEntity*>(&car);
        harvester && harvester->HarvesterWheelRoot() && !Dressed(*harvester->HarvesterWheelRoot())) {
        AddLook(*harvester->HarvesterWheelRoot(), LookMeshes::Reel(player));
    }
    // The snow bike runs on its skis and tracks; its wheels are only for the physics.
    const std::size_t drawnWheels = car.CarType() == CarType::SnowBike ? 0 : views.size();
    // Views and controllers are paired by index, so the shorter list sets the limit: four views
    // with two controllers give two drawn wheels. An empty entry on either side skips that pair
    // only.
    for (std::size_t i = 0; i < drawnWheels && i < wheels.size(); ++i) {
        if (views[i] && wheels[i] && !Dressed(*views[i])) {
            AddLook(*views[i], LookMeshes::Wheel(car.CarType(), player, wheels[i]->Wheel().Radius()))
                ->SetLayer(carLayer);
        }
    }
}

// A mark on the segment's root skips the obstacles as well as the terrain. A segment with its own
// soft ground gets no mark on the root; there the obstacles' own marks prevent doubles if this is
// called again.
void LookSystem::DressRoad(RoadEntity& road) {
    engine::Transform* t = road.transform();
    if (!Dressed(*t)) {
        const RoadSetting* setting = SettingUtility::RoadSetting();
        const float width = setting ? setting->RoadWidth() : 20.0f;
        float length = 100.0f;
        float centre = 0.0f;
        if (road.Entrance() && road.Exit()) {
            const float a = t->InverseTransformPoint(road.Entrance()->position()).z;
            const float b = t->InverseTransformPoint(road.Exit()->position()).z;
            // Entrance and exit may lie in either order along Z. With one at -50 and the other at
            // 70 the length is 120 and the centre 10. Without both markers the segment counts as
            // 100 long about its origin.
            length = std::abs(b - a);
            centre = (a + b) * 0.5f;
        }
        // Soft ground brings its own surface in the template.
        const bool ownGround =
            std::any_of(road.AllRoadElements().begin(), road.AllRoadElements().end(), [](const RoadElement* element) {
                return dynamic_cast<const DeformableSurfaceRoadElement*>(element) != nullptr;
            });
        if (!ownGround) {
            engine::GameObject* look = AddLook(*t, LookMeshes::Terrain(road.BestCarType(), length, width, false),
                                               engine::Material::Default(), true);
            // The terrain mesh reaches half its length to each side of its own origin, so it has
            // to be moved to the midpoint between entrance and exit.
            look->transform()->SetLocalPosition({0.0f, 0.0f, centre});
            // This has the last word over the `true` passed to AddLook: the terrain casts no
            // shadow, and neither do the verges and props, which are part of the same mesh.
            look->GetComponent<engine::MeshRenderer>()->SetShadowCastingMode(engine::ShadowCastingMode::Off);
        }
        // The obstacles come with the segment's template: dressed once with it, not searched for
        // every frame.
        DressObstacles(road);
    }
}

// Can be repeated in every frame without piling anything up. A sky is made only when the scene has
// none, and palette colours go only into properties the sky material lacks, so a scene's own sky
// keeps its colours.
void LookSystem::DressScene() {
    const Palette& palette = Palette::Current();
    if (!engine::RenderSettings::skybox()) {
        auto sky = engine::Material::Create(engine::shaders::kSky);
        sky->SetName("Look/Sky");
        engine::RenderSettings::SetSkybox(sky);
    }
    const std::shared_ptr<engine::Material>& sky = engine::RenderSettings::skybox();
    // Looked up once: this runs in every frame, and property ids live as long as the process.
    static const int horizon = engine::Shader::PropertyToID("_HorizonColor");
    static const int zenith = engine::Shader::PropertyToID("_ZenithColor");
    if (!sky->HasProperty(horizon)) sky->SetColor(horizon, palette.Get("SkyHorizon"));
    if (!sky->HasProperty(zenith)) sky->SetColor(zenith, palette.Get("SkyZenith"));
    // Read back from the material and not from the palette, so the fog matches the horizon
    // actually drawn, even when the scene brought its own sky.
    engine::RenderSettings::SetFogColor(sky->GetColor(horizon));
}

void LookSystem::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (const LevelCarSystem* cars = LevelCarSystem::Get()) {
        // Which side a car is on comes from the list it is in: the player's components arrive later.
        for (const bool player : {true, false}) {
            // Both accessors return a reference to the same map type, so the conditional yields a
            // reference too and no map is copied per frame.
            for (const auto& [type, car] : player ? cars->LoadedPlayerCars() : cars->LoadedAiCars()) {
                // The order of the tests matters. The id is inserted last, so an entity that is
                // not available yet is not recorded and gets another try in the next frame; once
                // inserted, `second` is false and the car is passed over.
                if (car && car->Available() && dressed.insert(car->gameObject()->GetInstanceID()).second) {
                    DressCar(*car, player);
                }
            }
        }
        if (CarIndicatorEntity* marker = cars->CarIndicator();
            marker && marker->Available() && dressed.insert(marker->gameObject()->GetInstanceID()).second) {
            // The mesh goes on the child named "Arrow" if the marker has one, so that it follows
            // that child's movement, and otherwise on the marker itself.
            engine::Transform* arrow = marker->transform()->Find("Arrow");
            engine::Transform* target = arrow ? arrow : marker->transform();
            if (!Dressed(*target)) {
                AddLook(*target, LookMeshes::Marker(), engine::Material::Default(), false);
            }
        }
    }
    if (const RoadSystem* roads = RoadSystem::Get()) {
        for (RoadEntity* road : roads->AllRoadEntities()) {
            if (road && road->Available() && dressed.insert(road->gameObject()->GetInstanceID()).second) {
                DressRoad(*road);
            }
        }
    }
    DressScene();
}

}  // namespace game
