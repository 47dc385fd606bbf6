/*
 * Tests the roads that deform under cars: snow-like surfaces and rows of parked cars, each with a
 * depth camera whose picture drives the deformation. Small scenes are built from JSON, and the
 * road callbacks are called by hand in the order init, show or deploy, update, hide. Results are
 * read from the elements, from the render features that pick up their cameras and from the null
 * device's list of draws. That device reports the frame before, so tests that count draws run one
 * frame more than they look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"
#include "game/core/GameRendererIndex.h"
#include "game/effects/DeformableCarsRenderFeature.h"
#include "game/effects/DeformableCarsRoadElement.h"
#include "game/effects/DeformableSurfaceRenderFeature.h"
#include "game/effects/DeformableSurfaceRoadElement.h"
#include "game/effects/DepthCapture.h"
#include "game/effects/EffectsTypes.h"
#include "game/services/quality/UICameraRenderFeature.h"
#include "support/RaceWorld.h"

namespace game::testing {
namespace {

using test::Json;

// The camera the game is told is the main one. It is a global because CameraLocator is given the
// address of a plain function, which can carry no state of its own.
engine::Camera* mainCameraForTest = nullptr;
engine::Camera* LocateTestMainCamera() {
    return mainCameraForTest;
}

// Adds the effect types, the render pipeline with its features, a cube mesh and two materials to
// the race world, so that the JSON scenes below can refer to them by name.
class DeformableRoadTest : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        // Has to come before any scene is built, because the JSON names the road elements by type.
        RegisterEffectsTypes();
        InstallGameRenderPipeline();
        InstallEffectRenderFeatures();
        engine::Graphics::SetRenderWithoutDevice(true);  // the captures are made only for drawn frames
        engine::MeshBuilder cube;
        cube.Box({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, engine::Color::white());
        engine::MeshLibrary::Register("Cube", cube.Build("Cube"));
        // Cleared for each test, since a camera left from the test before would belong to a world
        // that is gone.
        mainCameraForTest = nullptr;
        CameraLocator::mainCamera = &LocateTestMainCamera;
        WriteContent("Assets/Test/Ground.mat", R"({"shader": "Racer/DeformableGround"})");
        WriteContent("Assets/Test/Parked.mat", R"({"shader": "Racer/Crushable"})");
    }
    void TearDown() override {
        // Unhooks the lookup before the world is taken down, so nothing asks for a camera while
        // objects are being destroyed.
        CameraLocator::mainCamera = nullptr;
        RaceWorld::TearDown();
    }

    // A snow surface of `size` (X, depth, Z) with `meshes` ground meshes.
    DeformableSurfaceRoadElement* Surface(const engine::Vector3& size, int meshes = 1) {
        // The child named Volume marks out the region by its scale alone: a scale of 20, 2, 80 is
        // a volume 20 m wide, 2 m deep and 80 m long around the origin.
        Json children = Json::array({{{"name", "Volume"}, {"localScale", {size.x, size.y, size.z}}}});
        Json filters = Json::array();
        for (int i = 0; i < meshes; ++i) {
            // The id ties the two lists together: the mesh filter carries it, and the road element
            // refers to the filter by it.
            const std::string id = "ground" + std::to_string(i);
            children.push_back(
                {{"name", "Ground" + std::to_string(i)},
                 {"components", Json::array({{{"type", "MeshFilter"}, {"id", id}, {"mesh", "Cube"}},
                                             {{"type", "MeshRenderer"}, {"materials", {"Assets/Test/Ground.mat"}}}})}});
            // With no meshes the list stays empty, which the test of elements without a camera
            // relies on.
            filters.push_back(id);
        }
        engine::GameObject* object = Build(Json{{"name", "Snow"},
                                                {"components", Json::array({{{"type", "DeformableSurfaceRoadElement"},
                                                                             {"surfaceVolume", {{"path", "Volume"}}},
                                                                             {"surfaceMeshFilters", filters}}})},
                                                {"children", children}});
        return object->GetComponent<DeformableSurfaceRoadElement>();
    }

    // A road of `count` parked cars in a 20 x 2 x 100 volume.
    DeformableCarsRoadElement* ParkedCars(int count) {
        Json children = Json::array({{{"name", "Volume"}, {"localScale", {20, 2, 100}}}});
        Json renderers = Json::array();
        for (int i = 0; i < count; ++i) {
            // Cars stand one metre apart along Z from -50 to 49 and start over after every
            // hundred: car 7 is at -43, and so is car 107. Here the id belongs to the renderer,
            // not to the mesh filter.
            const std::string id = "car" + std::to_string(i);
            children.push_back(
                {{"name", "Car" + std::to_string(i)},
                 {"localPosition", {0, 0, static_cast<float>(i % 100) - 50.0f}},
                 {"components",
                  Json::array({{{"type", "MeshFilter"}, {"mesh", "Cube"}},
                               {{"type", "MeshRenderer"}, {"id", id}, {"materials", {"Assets/Test/Parked.mat"}}}})}});
            renderers.push_back(id);
        }
        engine::GameObject* object =
            Build(Json{{"name", "Parked"},
                       {"components", Json::array({{{"type", "DeformableCarsRoadElement"},
                                                    {"bodyVolume", {{"path", "Volume"}}},
                                                    {"deformableMeshRenderers", renderers},
                                                    {"instancedDrawParameters", {{"drawMesh", "Cube"}}}}})},
                       {"children", children}});
        return object->GetComponent<DeformableCarsRoadElement>();
    }

    // Looks up the pipeline's renderer by its fixed index, where the render features are
    // installed.
    static engine::RendererData& Renderer(int index) {
        return *engine::GraphicsSettings::currentRenderPipeline()->renderers[static_cast<std::size_t>(index)];
    }
};

TEST_F(DeformableRoadTest, TexturesHaveFourTexelsAMetreAndAtMost1024ASide) {
    struct Case {
        engine::Vector3 size;
        int width, height;
    };
    // At four texels a metre, 100 x 40 m gives 400 x 160. A side of 300 m would need 1200 texels,
    // so it is held at 1024 and the other side shrinks in proportion: 1024 * 40 / 300 rounds to
    // 137, and 1024 * 20 / 300 to 68.
    for (const Case& c : {Case{{100, 2, 40}, 400, 160}, Case{{40, 2, 100}, 160, 400},
                          Case{{300, 2, 40}, 1024, static_cast<int>(std::lround(1024.0 * 40.0 / 300.0))},
                          Case{{20, 2, 300}, static_cast<int>(std::lround(1024.0 * 20.0 / 300.0)), 1024}}) {
        DeformableSurfaceRoadElement* surface = Surface(c.size);
        surface->OnRoadInit(nullptr);
        // All four textures share one size, so the same coordinates reach the same spot of road in
        // each.
        for (engine::RenderTexture* t : {surface->SurfaceBaseDepthTexture(), surface->SurfaceDepthTexture(),
                                         surface->CameraDepthTexture(), surface->DeformTexture()}) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->width(), c.width) << c.size.x << " x " << c.size.z;
            EXPECT_EQ(t->height(), c.height) << c.size.x << " x " << c.size.z;
            EXPECT_EQ(t->depth(), 0);
        }
        engine::Camera* camera = surface->DepthCamera();
        EXPECT_TRUE(camera->orthographic());
        // The orthographic size is half the height of the view, so a volume 40 m long needs 20.
        // The far plane equals the volume's depth, so the camera sees exactly from its bottom to
        // its top.
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size.z / 2);
        EXPECT_FLOAT_EQ(camera->farClipPlane(), c.size.y);
        // Initialised but not deployed, the camera stays off. Its culling mask is empty as well,
        // so it draws no layer on its own account.
        EXPECT_FALSE(camera->enabled());
        EXPECT_EQ(camera->cullingMask(), 0);
        EXPECT_EQ(camera->cameraData().rendererIndex, GameRendererIndex::DeformableSurfaceRenderer);
        EXPECT_EQ(camera->targetTexture(), surface->CameraDepthTexture());
        // It looks straight up from the volume's bottom face, +Z up on its picture.
        EXPECT_NEAR(camera->transform()->position().y, -c.size.y / 2, 1e-4f);
        EXPECT_NEAR(camera->transform()->forward().y, 1.0f, 1e-4f);
        EXPECT_NEAR(camera->transform()->up().z, 1.0f, 1e-4f);
    }
}

TEST_F(DeformableRoadTest, TheUvMatrixMapsTheVolumeOntoTheWholeTexture) {
    DeformableSurfaceRoadElement* surface = Surface({20, 2, 80});
    surface->OnRoadInit(nullptr);
    // Deploying hands the matrix, the depth and the texture to the ground materials that are
    // checked below.
    surface->OnRoadDeployed();
    ASSERT_EQ(surface->SurfaceMaterials().size(), 1u);
    const engine::Matrix4x4 m = surface->SurfaceMaterials()[0]->GetMatrix("WorldToDeformTextureUv");
    // The volume is centred on the origin, so its middle must land in the middle of the texture.
    const engine::Vector3 centre = m.MultiplyPoint3x4({0, 0, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
    const engine::Vector3 farCorner = m.MultiplyPoint3x4({-10, 0, 40});  // +Z is up, the camera's right is -X
    EXPECT_NEAR(farCorner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(farCorner.y, 1.0f, 1e-4f);
    // The volume is 2 m deep, so the camera sits at -1 and the road at 0 is 1 m in front of it.
    // View space counts forward as negative, hence the minus sign.
    EXPECT_NEAR(-farCorner.z, 1.0f, 1e-4f) << "the road's level is one metre above the camera";
    EXPECT_FLOAT_EQ(surface->SurfaceMaterials()[0]->GetFloat("MaxDepth"), 2.0f);
    EXPECT_EQ(surface->SurfaceMaterials()[0]->GetRenderTexture("DeformTexture"), surface->DeformTexture());
    EXPECT_TRUE(surface->IsSurfaceBaseDepthDrawed());
    EXPECT_TRUE(surface->DepthCamera()->enabled());
}

// A road deployed under the loading cover makes its depth textures before the first frame drawn
// after the cover goes, not during the load; one hidden again before that never makes them.
TEST_F(DeformableRoadTest, UnderTheCoverTheDepthTexturesWaitForTheFirstDrawnFrame) {
    DeformableSurfaceRoadElement* surface = Surface({20, 2, 80});
    surface->OnRoadInit(nullptr);
    DeformableSurfaceRoadElement* hidden = Surface({20, 2, 80});
    hidden->OnRoadInit(nullptr);
    // From here on frames run without drawing the scene, as they do while a level loads.
    engine::Graphics::SetScreenCover(engine::Color::black());
    surface->OnRoadDeployed();
    hidden->OnRoadDeployed();
    // Deploying still switches the camera on at once; only the drawing of the base depth is put
    // off.
    EXPECT_TRUE(surface->DepthCamera()->enabled());
    EXPECT_FALSE(surface->IsSurfaceBaseDepthDrawed());
    engine::MainLoop::Step(2);
    EXPECT_FALSE(surface->IsSurfaceBaseDepthDrawed()) << "nothing is drawn under the cover";
    // Hidden while its drawing is still waiting, so the waiting work must be dropped and not
    // carried out when the cover goes.
    hidden->OnRoadHide();
    engine::Graphics::SetScreenCover(std::nullopt);
    auto& device = static_cast<engine::NullRenderDevice&>(engine::RenderDevice::Current());
    // Counts the draws of the reported frame that went into this surface's base depth texture,
    // matched by the texture's instance id.
    const auto baseDraws = [&] {
        int draws = 0;
        for (const auto& draw : device.lastFrameDraws()) {
            draws += draw.target == surface->SurfaceBaseDepthTexture()->GetInstanceID() ? 1 : 0;
        }
        return draws;
    };
    engine::MainLoop::Step(1);  // made ahead of the frame's render: the device's frame before holds them
    EXPECT_TRUE(surface->IsSurfaceBaseDepthDrawed());
    EXPECT_FALSE(hidden->IsSurfaceBaseDepthDrawed());
    EXPECT_EQ(baseDraws(), 1);
    engine::MainLoop::Step(1);
    // The base depth shows the undisturbed ground, so a second frame must not draw it again.
    EXPECT_EQ(baseDraws(), 0) << "drawn once";
}

TEST_F(DeformableRoadTest, OnlyDeployedDepthCamerasGetTheirFeaturesPassAndOthersPassUntouched) {
    DeformableSurfaceRoadElement* surface = Surface({20, 2, 80});
    surface->OnRoadInit(nullptr);
    DeformableCarsRoadElement* cars = ParkedCars(3);
    cars->OnRoadInit(nullptr);
    auto* surfaceFeature =
        Renderer(GameRendererIndex::DeformableSurfaceRenderer).GetFeature<DeformableSurfaceRenderFeature>();
    auto* carsFeature = Renderer(GameRendererIndex::DeformableCarsRenderer).GetFeature<DeformableCarsRenderFeature>();
    ASSERT_NE(surfaceFeature, nullptr);
    ASSERT_NE(carsFeature, nullptr);
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
    // Asks a feature directly which passes it would add for a camera. A new queue each time means
    // the count belongs to that one call.
    auto queued = [](engine::RendererFeature& feature, engine::Camera* camera) {
        engine::RenderingData data;
        data.camera = camera;
        engine::PassQueue queue;
        feature.AddRenderPasses(queue, data);
        return queue.passes().size();
    };
    EXPECT_EQ(queued(*surfaceFeature, other), 0u);
    EXPECT_EQ(queued(*surfaceFeature, surface->DepthCamera()), 0u) << "not deployed yet";
    surface->OnRoadDeployed();
    // The cars need only be shown to get their pass, while the surface gets its own on deploy.
    cars->OnRoadShow();
    EXPECT_EQ(queued(*surfaceFeature, surface->DepthCamera()), 1u);
    EXPECT_EQ(queued(*carsFeature, cars->DepthCamera()), 1u);
    // Each feature knows only the cameras of its own kind of element, so a surface's camera gets
    // nothing from the cars' feature even while deployed.
    EXPECT_EQ(queued(*carsFeature, surface->DepthCamera()), 0u);
    EXPECT_EQ(queued(*surfaceFeature, other), 0u);

    // Asked directly, the pass leaves another camera's target alone.
    engine::RenderTexture* target = engine::RenderTexture::New(8, 8, 0);
    // Filled with white so that anything the pass drew or cleared would show in the pixel read
    // below.
    target->Clear(true, true, engine::Color::white());
    engine::RenderingData data;
    data.camera = other;
    data.colorTarget = target;
    engine::RenderContext context(data);
    // The feature hands out its pass as const, but Execute and its counter need a pass that can be
    // changed.
    auto& pass = const_cast<DeformableSurfaceRenderFeature::Pass&>(surfaceFeature->RenderPass());
    const int runs = pass.executions;
    pass.Execute(context, data);
    EXPECT_EQ(pass.executions, runs);
    EXPECT_EQ(target->GetPixel(3, 3), engine::Color::white());

    surface->OnRoadHide();
    cars->OnRoadHide();
    EXPECT_EQ(queued(*surfaceFeature, surface->DepthCamera()), 0u);
    EXPECT_FALSE(surface->DepthCamera()->enabled());
    // The maps from camera to element are static and shared by all roads. An entry left after
    // hiding would keep pointing at an element that may soon be destroyed.
    EXPECT_TRUE(DeformableSurfaceRoadElement::DeformableSurfaceCameraToElementMap().empty());
    EXPECT_TRUE(DeformableCarsRoadElement::DeformableCarsCameraToElementMap().empty());
}

TEST_F(DeformableRoadTest, ARenderedFrameCapturesTheCarLayerIntoTheDepthCamerasTarget) {
    DeformableSurfaceRoadElement* surface = Surface({20, 2, 80});
    surface->OnRoadInit(nullptr);
    surface->OnRoadDeployed();
    engine::GameObject* car = engine::GameObject::Create("CarBody");
    // Puts this body on the layer the capture looks for; the scenery below keeps the default layer
    // and must be left out.
    car->SetLayer(8);
    car->AddComponent<engine::MeshFilter>()->SetMeshName("Cube");
    car->AddComponent<engine::MeshRenderer>();
    engine::GameObject* scenery = engine::GameObject::Create("Scenery");
    scenery->AddComponent<engine::MeshFilter>()->SetMeshName("Cube");
    scenery->AddComponent<engine::MeshRenderer>();
    engine::Graphics::RenderFrame();
    engine::Graphics::RenderFrame();  // the null device shows the frame before
    auto& device = static_cast<engine::NullRenderDevice&>(engine::RenderDevice::Current());
    int carDraws = 0, sceneryDraws = 0;
    for (const auto& draw : device.lastFrameDraws()) {
        if (draw.target == surface->CameraDepthTexture()->GetInstanceID()) {
            (draw.material.find("DrawDepth") != std::string::npos ? carDraws : sceneryDraws) += 1;
        }
    }
    // The two objects use the same mesh, so exactly one draw shows that the layer made the
    // difference. Scenery drawn with the depth material would raise this count to 2.
    EXPECT_EQ(carDraws, 1);
    EXPECT_EQ(sceneryDraws, 0);
    // The mask is widened for the capture alone. Left open, the camera would draw that layer again
    // in its ordinary rendering.
    EXPECT_EQ(surface->DepthCamera()->cullingMask(), 0) << "restored after the capture";
    // Every command buffer taken from the pool during the frames has been given back.
    EXPECT_EQ(engine::CommandBufferPool::activeCount(), 0);
}

TEST_F(DeformableRoadTest, ElementsWithoutMeshesOrVehiclesHaveNoCameraAndGoThroughTheirLifeQuietly) {
    DeformableSurfaceRoadElement* surface = Surface({20, 2, 80}, 0);
    DeformableCarsRoadElement* cars = ParkedCars(0);
    // Counted after building and before init, so a texture made by any of the callbacks would show
    // up as a difference.
    const int textures = engine::RenderTexture::liveCount();
    for (RoadElement* element : {static_cast<RoadElement*>(surface), static_cast<RoadElement*>(cars)}) {
        // The full run of callbacks, each of which has to cope with a camera that was never made.
        element->OnRoadInit(nullptr);
        element->OnRoadShow();
        element->OnRoadDeployed();
        element->OnRoadUpdate(0.1f, 0.1f);
        element->OnRoadHide();
    }
    EXPECT_EQ(surface->DepthCamera(), nullptr);
    EXPECT_EQ(cars->DepthCamera(), nullptr);
    EXPECT_EQ(engine::RenderTexture::liveCount(), textures);
    engine::Destroy(surface->gameObject());
    engine::Destroy(cars->gameObject());
    // Runs a frame after both objects are destroyed, so that their end is covered too.
    Step();
}

TEST_F(DeformableRoadTest, AMissingVolumeNamesTheSegmentAndTheElement) {
    // The element has neither a Volume child nor a reference to one, so init has nothing to
    // measure.
    engine::GameObject* object =
        Build(Json{{"name", "Mud"}, {"components", Json::array({{{"type", "DeformableSurfaceRoadElement"}}})}});
    auto* surface = object->GetComponent<DeformableSurfaceRoadElement>();
    // The inner catch checks the text and throws again, so that the outer check still sees the
    // exception and its type. If nothing were thrown, the outer check would fail.
    EXPECT_THROW(
        {
            try {
                surface->OnRoadInit(nullptr);
            } catch (const std::runtime_error& e) {
                // The segment passed in is null, so its name is empty and the message begins right
                // where the name would have ended.
                EXPECT_STREQ(e.what(), "的可变形道路Mud没有设置surfaceVolume");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(DeformableRoadTest, UpTo1023ParkedCarsDrawAsOneInstancedBatchAndMoreKeepTheirRenderers) {
    auto* camera = engine::GameObject::Create("Main")->AddComponent<engine::Camera>();
    // The last count that fits into one instanced draw and the first that does not.
    for (const int count : {1023, 1024}) {
        DeformableCarsRoadElement* cars = ParkedCars(count);
        cars->OnRoadInit(nullptr);
        cars->OnRoadShow();
        cars->OnRoadDeployed();
        const bool instanced = count <= DeformableCarsRoadElement::MaxInstancedCount;
        EXPECT_EQ(cars->UseInstancedDraw(), instanced) << count;
        std::vector<engine::MeshRenderer*> renderers;
        cars->gameObject()->GetComponentsInChildren(renderers, true);
        int enabled = 0;
        for (engine::MeshRenderer* r : renderers) {
            enabled += r->enabled() ? 1 : 0;
        }
        // When instanced, the cars' own renderers are switched off, or every car would be drawn
        // twice. Above the limit they stay on and do all the drawing.
        EXPECT_EQ(enabled, instanced ? 0 : count);
        if (instanced) {
            EXPECT_EQ(cars->DrawInstanceMatrixArray().size(), static_cast<std::size_t>(count));
            EXPECT_TRUE(cars->DrawInstancedMaterial()->IsKeywordEnabled("DEFORMABLEEFFECT"));
            // The shared material needs both the keyword and the crushed depth texture for the
            // cars to deform.
            EXPECT_EQ(cars->DrawInstancedMaterial()->GetRenderTexture("CrushedTexture"), cars->CrushedDepthTexture());
            EXPECT_TRUE(cars->DeformableMeshMaterials().empty());
            // Each matrix is its vehicle's place, taken at deploy.
            EXPECT_FLOAT_EQ(cars->DrawInstanceMatrixArray()[7].MultiplyPoint3x4({}).z, -43.0f);
        } else {
            // Without instancing each car has its own material, so keyword and texture must be set
            // on every one of them.
            ASSERT_EQ(cars->DeformableMeshMaterials().size(), static_cast<std::size_t>(count));
            EXPECT_TRUE(cars->DeformableMeshMaterials()[0]->IsKeywordEnabled("DEFORMABLEEFFECT"));
            EXPECT_EQ(cars->DeformableMeshMaterials()[5]->GetRenderTexture("CrushedTexture"),
                      cars->CrushedDepthTexture());
            EXPECT_EQ(cars->DrawInstancedMaterial(), nullptr);
        }

        // The round before left its camera here; without this reset the check for no camera would
        // test nothing in the second round.
        mainCameraForTest = nullptr;
        cars->OnRoadUpdate(0.02f, 0.02f);
        EXPECT_TRUE(engine::Graphics::pendingRequests().empty()) << "no main camera, no draw";
        mainCameraForTest = camera;
        cars->OnRoadUpdate(0.02f, 0.02f);
        const auto& requests = engine::Graphics::pendingRequests();
        // Above the limit no request is made even with a main camera, because the renderers
        // already draw the cars.
        ASSERT_EQ(requests.size(), instanced ? 1u : 0u);
        if (instanced) {
            EXPECT_EQ(requests[0].matrices.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(requests[0].camera, camera) << "for the main camera only";
        }
        cars->OnRoadHide();
        engine::Destroy(cars->gameObject());
        // Lets a frame pass so that the request of this round is used up; the next round begins by
        // expecting none.
        Step();
    }
}

}  // namespace
}  // namespace game::testing
