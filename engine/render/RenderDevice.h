#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
struct DrawList2D;

// The work-group size the CPU compute layer runs (kernels are C++, so any size works; this is what
// devices report).
inline constexpr int kCpuComputeWorkGroupSize = 1024;

// What the device can do (the engine's system-info queries).
struct DeviceCapabilities {
    std::string deviceName = "Null";
    bool supportsComputeShaders = false;
    int maxComputeWorkGroupSize = 0;
    bool supportsRandomWriteRGBA8 = false;
    bool supportsInstancing = true;
    int maxTextureSize = 4096;
};

// The view a camera draws with.
struct CameraView {
    Matrix4x4 view;        // world to camera
    Matrix4x4 projection;  // camera to clip
    Vector3 position;
    bool orthographic = false;
    bool hdr = false;  // highlights tone-mapped instead of clipped
};

// The sun and its shadow map for one camera.
struct MainLightState {
    bool enabled = false;
    Vector3 direction{0.0f, -1.0f, 0.0f};  // the light travels along this
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 1.0f;
    Matrix4x4 worldToShadow;  // world to the shadow map's clip space
    int shadowResolution = 2048;
};

// One draw: a mesh with a material, once per matrix (instanced when more than one).
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const Matrix4x4* matrices = nullptr;
    int count = 1;
    bool receiveShadows = true;
};

struct QuadVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv;
};

// Counters of the last rendered frame.
struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int instancedDraws = 0;
    int shadowDrawCalls = 0;
    int cameras = 0;
    int batches2D = 0;
    int blits = 0;
};

// The graphics API under the render layer. The render layer decides what is drawn (cameras,
// culling, passes, order); a device only turns those calls into pixels. The null device keeps the
// pixels of render textures on the CPU for clears and copies and draws nothing else.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual const DeviceCapabilities& capabilities() const = 0;
    virtual bool isNull() const { return false; }

    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    // Presents the frame.
    virtual void EndFrame() = 0;

    // Renders into `target` (nullptr: the screen, drawn at `renderScale` and stretched at the end of
    // the frame) within the pixel viewport.
    virtual void SetTarget(RenderTexture* target, const Rect& pixelViewport, float renderScale) = 0;
    virtual void Clear(bool clearDepth, bool clearColor, const Color& color) = 0;
    // Clears a texture outside any camera (GL.Clear with a texture active).
    virtual void ClearTexture(RenderTexture& texture, bool clearDepth, bool clearColor, const Color& color,
                              float depth) = 0;
    virtual void SetView(const CameraView& view, const MainLightState& light) = 0;
    // Culls front faces instead of back faces until set back.
    virtual void SetInvertCulling(bool /*invert*/) {}

    // Fills the sun's shadow map from the casters; the next opaque draws sample it.
    virtual void RenderShadowMap(const MainLightState& light, const std::vector<DrawItem>& casters) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    virtual void DrawSky(const Material& skybox) = 0;
    // Alpha-blended world-space quads, four vertices each (particles facing the camera, ribbon
    // pieces); uv runs -1..1 across a quad, and softDiscs fades each quad to a round soft disc.
    virtual void DrawQuads(const std::vector<QuadVertex>& vertices, bool softDiscs, const Material* material) = 0;
    virtual void Draw2D(const DrawList2D& list, int targetWidth, int targetHeight) = 0;
    // Copies source onto destination (nullptr: the viewport of the screen target set last),
    // stretched, through `material` when given.
    virtual void Blit(const RenderTexture* source, RenderTexture* destination, const Material* material) = 0;

    // The last presented frame as RGBA8 rows from the top; false when the device has no pixels.
    virtual bool ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // A render texture's pixels as RGBA8 rows from the top.
    virtual bool ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) = 0;

    // The device the render layer draws with: the null device until a window installs another.
    static RenderDevice& Current();
    // nullptr puts the null device back.
    static void SetCurrent(std::unique_ptr<RenderDevice> device);
};

}  // namespace engine
