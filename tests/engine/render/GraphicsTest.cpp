/*
 * Renders small scenes on the null device and judges each frame by its statistics, the draws the
 * device recorded and the texels of render textures. The fixture starts from a clean global state
 * with one camera at z = -10, and AddRenderer puts objects into the scene. Tests call
 * Graphics::RenderFrame to render at once, or MainLoop::Step where the loop itself decides whether
 * to render. TraceFeature and Square plug into the renderer and note how it calls them.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Each mesh is a single triangle, so a frame's triangle count equals the number of instances
// drawn.
std::shared_ptr<Mesh> Triangle(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        // With no device set, Current() gives the null device. The unchecked cast in device()
        // depends on this.
        RenderDevice::SetCurrent(nullptr);
        cameraObject = GameObject::Create("camera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
    }
    void TearDown() override { ResetGlobalState(); }

    NullRenderDevice& device() { return static_cast<NullRenderDevice&>(RenderDevice::Current()); }

    // Objects given the same mesh and material pointers can share one draw; passing new ones keeps
    // them apart.
    MeshRenderer* AddRenderer(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                              const Vector3& position) {
        GameObject* go = GameObject::Create("thing");
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

TEST_F(GraphicsTest, SameMeshAndMaterialBatchIntoOneInstancedDrawAndCullingDropsWhatIsBehind) {
    auto crop = Triangle("crop");
    auto material = Material::Create(shaders::kLit);
    for (int i = 0; i < 40; ++i) {
        // A grid 5 wide and 8 deep, with z from 0 to 7, all ahead of the camera.
        AddRenderer(crop, material, {static_cast<float>(i % 5), 0, static_cast<float>(i / 5)});
    }
    // The camera at z = -10 looks along +z, so z = -50 is behind it.
    MeshRenderer* behind = AddRenderer(Triangle("behind"), material, {0, 0, -50});
    AddRenderer(Triangle("rock"), Material::Create(shaders::kLit), {2, 0, 2});

    Graphics::RenderFrame();
    const FrameStats& stats = Graphics::lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 2);  // 40 crops in one instanced draw, one rock; no sky material set
    EXPECT_EQ(stats.instancedDraws, 1);
    EXPECT_EQ(stats.triangles, 41);
    EXPECT_FALSE(behind->isVisible());
    MainLoop::Step(1);  // headless: the render stage draws nothing
    EXPECT_EQ(device().lastFrameDraws().size(), 0u);
    Graphics::SetRenderWithoutDevice(true);
    // The device reports the draws of the frame before, so it takes a second step for them to
    // show.
    MainLoop::Step(2);  // the render stage runs each frame
    ASSERT_EQ(device().lastFrameDraws().size(), 2u);
}

// Under a cover over the whole screen nothing can be seen: no camera draws, until the cover goes.
TEST_F(GraphicsTest, AScreenCoverSkipsEveryCameraUntilItIsLifted) {
    AddRenderer(Triangle("rock"), Material::Create(shaders::kLit), {0, 0, 0});
    GameObject* depthObject = GameObject::Create("depth camera");
    depthObject->transform()->SetPosition({0, 0, -10});
    auto* depthCamera = depthObject->AddComponent<Camera>();
    RenderTexture* target = RenderTexture::New(16, 16, 24);
    // This camera draws into a texture instead of the screen, and the cover must stop it too.
    depthCamera->SetTargetTexture(target);
    Graphics::SetRenderWithoutDevice(true);

    Graphics::SetScreenCover(Color::black());
    MainLoop::Step(2);  // the device shows the draws of the frame before
    EXPECT_EQ(Graphics::lastFrameStats().cameras, 0);
    EXPECT_EQ(Graphics::lastFrameStats().drawCalls, 0);
    EXPECT_EQ(device().lastFrameDraws().size(), 0u);

    Graphics::SetScreenCover(std::nullopt);
    MainLoop::Step(2);
    EXPECT_EQ(Graphics::lastFrameStats().cameras, 2);
    EXPECT_EQ(device().lastFrameDraws().size(), 2u) << "the rock, by each camera";
    // Covered again so that the reset has something to lift.
    Graphics::SetScreenCover(Color::black());
    ResetGlobalState();
    EXPECT_FALSE(Graphics::screenCover()) << "a reset lifts it";
}

TEST_F(GraphicsTest, InstancedRequestsAreRecordedThenDrawnOnceAndDropped) {
    // Centred on the grid's x range of 0 to 9 and pulled back, so that all 30 rows lie ahead.
    cameraObject->transform()->SetPosition({4.5f, 0, -40});
    auto mesh = Triangle("wheat");
    auto material = Material::Create(shaders::kLit);
    std::vector<Matrix4x4> matrices;
    for (int i = 0; i < 300; ++i) {
        matrices.push_back(Matrix4x4::Translate({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}));
    }
    Graphics::DrawMeshInstanced(mesh.get(), 0, material, matrices);
    Graphics::DrawMeshInstanced(nullptr, 0, material, matrices);  // ignored
    // A count of zero records nothing either, which leaves the first call's request alone in the
    // list.
    Graphics::DrawMeshInstanced(mesh.get(), 0, material, matrices.data(), 0);
    ASSERT_EQ(Graphics::pendingRequests().size(), 1u);
    EXPECT_EQ(Graphics::pendingRequests()[0].matrices.size(), 300u);

    Graphics::RenderFrame();
    EXPECT_TRUE(Graphics::pendingRequests().empty());
    // The split is 256 + 44.
    EXPECT_EQ(Graphics::lastFrameStats().drawCalls, 2);  // 300 instances in chunks of 256
    EXPECT_EQ(Graphics::lastFrameStats().triangles, 300);
    // A request lasts one frame, so a caller has to record it again for each frame it should
    // appear in.
    Graphics::RenderFrame();
    EXPECT_EQ(Graphics::lastFrameStats().drawCalls, 0);
}

TEST_F(GraphicsTest, CommandBufferClearsBlitsAndUsesTemporaries) {
    RenderTexture* source = RenderTexture::New(4, 4);
    RenderTexture* destination = RenderTexture::New(2, 2);
    CommandBuffer buffer("copy");
    const int temp = Shader::PropertyToID("_Temp");
    buffer.SetRenderTarget(source);
    buffer.ClearRenderTarget(true, true, Color::green());
    buffer.GetTemporaryRT(temp, 8, 8);
    // The temporary is named by its id, not by a pointer, because the commands are recorded before
    // the run that provides the texture.
    buffer.Blit(source, RenderTargetIdentifier::Temporary(temp));
    buffer.Blit(RenderTargetIdentifier::Temporary(temp), destination);
    buffer.ReleaseTemporaryRT(temp);
    EXPECT_EQ(buffer.sizeInCommands(), 6);
    Graphics::ExecuteCommandBuffer(buffer);
    // The green goes from 4 x 4 through 8 x 8 to 2 x 2; a single flat colour comes through the
    // scaling unchanged.
    EXPECT_EQ(source->GetPixel(3, 3), Color::green());
    EXPECT_EQ(destination->GetPixel(1, 0), Color::green());
    // Counted after the first run, which had to make the temporary, so a second run that made
    // another would raise it.
    const int texturesAfter = RenderTexture::liveCount();
    Graphics::ExecuteCommandBuffer(buffer);  // the released temporary is reused
    EXPECT_EQ(RenderTexture::liveCount(), texturesAfter);
}

// A feature whose passes note when they ran, around the opaque draws.
class TraceFeature final : public RendererFeature {
public:
    struct TracePass final : RenderPass {
        std::vector<std::string>* log = nullptr;
        std::string label;
        void Execute(RenderContext& context, const RenderingData& data) override {
            // An entry reads label:camera:draws, with the draw calls counted so far in the frame.
            log->push_back(label + ":" + data.camera->name() + ":" +
                           std::to_string(Graphics::lastFrameStats().drawCalls));
            CommandBuffer buffer(label);
            buffer.ClearRenderTarget(false, true, Color::black());
            context.ExecuteCommandBuffer(buffer);
        }
    };
    std::vector<std::string> log;
    // Members rather than locals, because AddRenderPasses gives the queue their addresses. The log
    // they point to belongs to the same feature, so it lives as long as they do.
    TracePass before, after;
    int created = 0;
    void Create() override {
        ++created;
        before.log = after.log = &log;
        before.label = "before";
        before.renderPassEvent = RenderPassEvent::BeforeRenderingOpaques;
        after.label = "after";
        after.renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    }
    void AddRenderPasses(PassQueue& queue, const RenderingData&) override {
        // Queued in reverse on purpose: the log comes out right only if the queue orders passes by
        // renderPassEvent and not by arrival.
        queue.EnqueuePass(&after);
        queue.EnqueuePass(&before);
    }
};

TEST_F(GraphicsTest, FeaturePassesRunInEventOrderPerCameraOfTheirRenderer) {
    auto pipeline = std::make_shared<RenderPipelineAsset>();
    pipeline->renderers.push_back(std::make_unique<RendererData>());
    // A new asset already has renderer 0, so the one pushed above is number 1. AddFeature takes
    // ownership and returns the same object, which makes the cast back to TraceFeature valid.
    auto* feature = static_cast<TraceFeature*>(pipeline->renderers[1]->AddFeature(std::make_unique<TraceFeature>()));
    GraphicsSettings::SetRenderPipeline(pipeline);
    EXPECT_EQ(feature->created, 1);

    Graphics::RenderFrame();
    EXPECT_TRUE(feature->log.empty());  // the camera uses renderer 0
    camera->cameraData().rendererIndex = 1;
    Graphics::RenderFrame();
    // The scene holds no renderers, so the opaque stage between the two passes adds no draws and
    // both counts are 0.
    EXPECT_EQ(feature->log, (std::vector<std::string>{"before:camera:0", "after:camera:0"}));
}

TEST_F(GraphicsTest, OverlayCamerasDrawOnlyFromAStackAndOntoTheBaseTarget) {
    GameObject* uiObject = GameObject::Create("ui");
    auto* ui = uiObject->AddComponent<Camera>();
    ui->cameraData().renderType = CameraRenderType::Overlay;
    Graphics::RenderFrame();
    // The overlay camera is in the scene but in no stack, so the base camera alone is counted.
    EXPECT_EQ(Graphics::lastFrameStats().cameras, 1);
    camera->cameraData().cameraStack.push_back(ui);
    Graphics::RenderFrame();
    EXPECT_EQ(Graphics::lastFrameStats().cameras, 2);
    // Destroying the object must also take its camera out of the stack, as nothing here removes it
    // by hand.
    DestroyImmediate(uiObject);
    EXPECT_TRUE(camera->cameraData().cameraStack.empty());
}

// Keeps the size it was asked to build for and adds one empty batch, enough for the frame to count
// a 2D batch.
struct Square final : IDraw2DSource {
    const Camera* camera = nullptr;
    int width = 0, height = 0;
    const Camera* Draw2DCamera() const override { return camera; }
    int Draw2DSortingOrder() const override { return 0; }
    void BuildDrawList2D(int w, int h, DrawList2D& out) override {
        width = w;
        height = h;
        out.batches.emplace_back();
    }
};

TEST_F(GraphicsTest, TwoDimensionalListsAreBuiltForTheTargetSize) {
    // The camera has no target texture, so the list is built for the screen size set here.
    Screen::SetResolution(540, 960);
    Square square;
    square.camera = camera;
    Draw2DSources::Add(&square);
    Graphics::RenderFrame();
    EXPECT_EQ(square.width, 540);
    EXPECT_EQ(square.height, 960);
    EXPECT_EQ(Graphics::lastFrameStats().batches2D, 1);
    // The source list was given the address of a local, so it must be removed before the function
    // ends. The checks above are EXPECTs, which do not return early, so this line is reached.
    Draw2DSources::Remove(&square);
}

TEST_F(GraphicsTest, TheSunIsTheBrightestDirectionalLightAndTheNullDeviceRunsCompute) {
    // The type is not set on this light or the next, so both rely on directional being the
    // default.
    auto* dim = GameObject::Create("dim")->AddComponent<Light>();
    dim->SetIntensity(0.5f);
    auto* bright = GameObject::Create("bright")->AddComponent<Light>();
    bright->SetIntensity(1.2f);
    auto* lamp = GameObject::Create("lamp")->AddComponent<Light>();
    lamp->SetType(LightType::Point);
    // The strongest of the three, but a point light, so it must not be picked as the sun.
    lamp->SetIntensity(5.0f);
    EXPECT_EQ(Light::Sun(), bright);
    // A disabled light drops out of the choice, which leaves the one at 0.5.
    bright->SetEnabled(false);
    EXPECT_EQ(Light::Sun(), dim);
    EXPECT_TRUE(SystemInfo::supportsComputeShaders());
    EXPECT_GE(SystemInfo::maxComputeWorkGroupSize(), 512);
    EXPECT_TRUE(SystemInfo::SupportsRandomWriteOnRGBA8());
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Null");
}

}  // namespace
}  // namespace engine
