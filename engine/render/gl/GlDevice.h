#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlFunctions.h"

namespace engine {
class Texture2D;
}

namespace engine::gl {

// The OpenGL 3.3 core device (the calls and shaders port to OpenGL ES 3). Screen cameras draw into
// the window, or below the window's size into an off-screen colour buffer at the render scale,
// stretched onto the window at the end of the frame;
// meshes, textures and render textures get their GPU copies on first use and again when their
// version moves, and copies nobody drew for a while are freed.
class GlDevice final : public RenderDevice {
public:
    using Loader = std::function<void*(const char*)>;
    // Loads the entry points; throws std::runtime_error when the context lacks a function. Programs
    // are built on their first use, which throws std::runtime_error when a shader does not compile.
    explicit GlDevice(const Loader& loader);
    ~GlDevice() override;

    const DeviceCapabilities& capabilities() const override { return capabilities_; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override;
    void SetTarget(RenderTexture* target, const Rect& pixelViewport, float renderScale) override;
    void Clear(bool clearDepth, bool clearColor, const Color& color) override;
    void ClearTexture(RenderTexture& texture, bool clearDepth, bool clearColor, const Color& color,
                      float depth) override;
    void SetView(const CameraView& view, const MainLightState& light) override;
    void SetInvertCulling(bool invert) override;
    void RenderShadowMap(const MainLightState& light, const std::vector<DrawItem>& casters) override;
    void Draw(const DrawItem& item) override;
    void DrawSky(const Material& skybox) override;
    void DrawQuads(const std::vector<QuadVertex>& vertices, bool softDiscs, const Material* material) override;
    void Draw2D(const DrawList2D& list, int targetWidth, int targetHeight) override;
    void Blit(const RenderTexture* source, RenderTexture* destination, const Material* material) override;
    bool ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) override;

private:
    struct Program;
    struct GpuMesh;
    struct GpuTexture;
    struct GpuTarget;

    void UseProgram(Program& program);
    // The world program for a material: its shader's program with the variant its keywords choose.
    // Faceted meshes without vertex effects are lit per vertex (their faces are flat), others per pixel.
    Program& WorldProgramFor(const Material& material, bool textured, bool receiveShadows, bool faceNormals);
    GLuint MainTextureOf(const Material& material);
    // Floats, vectors, matrices and textures a program declares, by their property names.
    void SetMaterialProperties(Program& program, const Material& material, int firstUnit);
    GLuint SampledTexture(const Material& material, int propertyId);
    void DrawDepth(const DrawItem& item, GpuMesh& mesh);
    GpuMesh& MeshOf(const Mesh& mesh);
    GpuTexture* TextureOf(const Texture2D* texture);
    GpuTarget& TargetOf(const RenderTexture& texture);
    void UploadTexels(GpuTarget& target, const RenderTexture& texture);
    void EnsureScreenBuffer(int width, int height);
    // Screen cameras draw at this size: into the window itself, or into the off-screen buffer. The
    // first camera of a frame that covers only part of the window has the window cleared first.
    void UseScreenBuffer(int width, int height, const Rect& viewport);
    void BindTarget(unsigned framebuffer, int width, int height, const Rect& viewport);
    // A camera's clear waits for the first draw that needs it: a copy that covers the whole viewport
    // replaces the colour clear, and a depth buffer nothing tests against is never cleared.
    void IssueClear(bool color, bool depth);
    void IssueClear() { IssueClear(true, true); }
    Program& UiProgram(bool textured, bool gray, bool tinted);
    void SetWorldUniforms(Program& program);
    void SetMaterialUniforms(Program& program, const Material& material, GLuint mainTexture);
    void UploadInstances(const Matrix4x4* matrices, int count);
    void EnsureQuadIndices(int quads);
    // Into `viewport` of the framebuffer (nullptr: all of it).
    void CopyTexture(unsigned sourceTexture, unsigned framebuffer, int width, int height, const Material* material,
                     const Rect* viewport = nullptr);
    void Sweep();

    Functions f_;
    DeviceCapabilities capabilities_;
    std::unique_ptr<Program> shadow_, sky_, blit_, blitTint_, billboard_, drawDepth_, combineDepth_, depthOffset_;
    std::unique_ptr<Program> ui_[8];                                        // by textured, gray and tinted
    std::unordered_map<std::uint32_t, std::unique_ptr<Program>> variants_;  // world programs by variant bits
    Program* current_ = nullptr;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const Texture2D*, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<int, std::unique_ptr<GpuTarget>> targets_;
    unsigned emptyVao_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned dynamicVao_ = 0, dynamicBuffer_ = 0, quadIndexBuffer_ = 0;
    int quadIndexCapacity_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned blackTexture_ = 0;  // samplers a material leaves empty read transparent black
    unsigned cloudTexture_ = 0;  // the sky's cloud noise
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    bool shadowSoft_ = true;  // the shadow map's comparisons are filtered
    unsigned screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;  // the window
    int fboWidth_ = 0, fboHeight_ = 0;        // the off-screen buffer's storage
    unsigned screenFramebuffer_ = 0;          // where screen cameras draw this frame: 0 is the window
    int bufferWidth_ = 0, bufferHeight_ = 0;  // its size
    bool screenDrawn_ = false;                // a screen camera drew this frame
    Rect screenViewport_;                     // of the camera drawn last on the screen buffer, in its pixels
    unsigned boundFbo_ = 0;
    int boundWidth_ = 0, boundHeight_ = 0;
    int boundRect_[4] = {0, 0, 0, 0};  // the bound viewport and scissor: x, y, width, height
    struct PendingClear {
        bool color = false, depth = false;
        Color value;
    };
    PendingClear pending_;  // for the bound framebuffer and rectangle
    CameraView view_;
    MainLightState light_;
    std::uint64_t frame_ = 0;
    float time_ = 0.0f;
};

}  // namespace engine::gl
