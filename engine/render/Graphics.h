#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class CommandBuffer;
class Material;
class Mesh;
class RenderTexture;
struct RenderingData;

// A draw asked for this frame outside any renderer: the mesh once per matrix, by every camera
// whose culling mask holds the layer. Requests are drawn at the frame's render and then dropped.
struct InstancedDrawRequest {
    const Mesh* mesh = nullptr;
    std::shared_ptr<Material> material;  // kept alive until drawn
    std::vector<Matrix4x4> matrices;
    ShadowCastingMode castShadows = ShadowCastingMode::On;
    bool receiveShadows = true;
    int layer = 0;
    const Camera* camera = nullptr;  // drawn by this camera only; nullptr: every camera
};

// Immediate-mode entry points of the render layer.
class Graphics {
public:
    // Draws `mesh` once per matrix this frame, by `camera` only when one is given. count is clamped
    // to the matrices given; a null mesh or material or a count below one records nothing.
    static void DrawMeshInstanced(const Mesh* mesh, int submesh, std::shared_ptr<Material> material,
                                  const Matrix4x4* matrices, int count,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int layer = 0, const Camera* camera = nullptr);
    static void DrawMeshInstanced(const Mesh* mesh, int submesh, std::shared_ptr<Material> material,
                                  const std::vector<Matrix4x4>& matrices,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int layer = 0, const Camera* camera = nullptr);
    static void DrawMesh(const Mesh* mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material, int layer = 0);
    // The requests recorded since the last render.
    static const std::vector<InstancedDrawRequest>& pendingRequests();

    // Runs the buffer now: against `camera`'s target when given (render passes), else against the
    // screen.
    static void ExecuteCommandBuffer(const CommandBuffer& buffer, const RenderingData* camera = nullptr);
    // Copies source onto destination (nullptr: the screen), through `material` when given.
    static void Blit(const RenderTexture* source, RenderTexture* destination, const Material* material = nullptr);

    // Draws every camera now; the main loop does this once per frame at its render stage.
    static void RenderFrame();
    static const FrameStats& lastFrameStats();
    // Makes the main loop render each frame (idempotent; cameras call it when enabled). On the null
    // device the frame only drops its draw requests unless SetRenderWithoutDevice(true): headless
    // races spend nothing on pictures nobody sees.
    static void InstallFrameHook();
    static void SetRenderWithoutDevice(bool render);
    // Whether the frames are drawn at all: false on the null device unless told to render. Work that
    // only feeds pictures (textures a shader samples) can be skipped while it is false.
    static bool framesDrawn();
    // An opaque colour over the whole screen, drawn above everything (a loading cover): while set, no
    // camera draws and the screen is only cleared to it, since nothing under it can be seen (cameras
    // drawing into textures only feed pictures too). Cleared by Reset.
    static void SetScreenCover(std::optional<Color> color);
    static std::optional<Color> screenCover();

    static void Reset();
};

// The device's capability queries, under the engine's usual names.
class SystemInfo {
public:
    static bool supportsComputeShaders();
    static int maxComputeWorkGroupSize();
    static bool SupportsRandomWriteOnRGBA8();
    static bool supportsInstancing();
    static const std::string& graphicsDeviceName();
};

}  // namespace engine
