#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/CommandBuffer.h"

namespace engine {

class Camera;
class Material;
class Renderer;
class RenderTexture;

// When a pass of a renderer feature runs within a camera's rendering.
enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingShadows = 50,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingSkybox = 350,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

// What a pass sees of the camera being rendered.
struct RenderingData {
    Camera* camera = nullptr;
    RenderTexture* colorTarget = nullptr;  // nullptr: the screen's back buffer
    int targetWidth = 0;                   // pixels of the colour target
    int targetHeight = 0;
    bool isBaseCamera = true;
};

// The renderers a camera sees: on a layer of its culling mask, inside its frustum.
struct CullingResults {
    Camera* camera = nullptr;
    std::vector<Renderer*> visibleRenderers;
};

// Which culled renderers a filtered draw takes: by layer, render queue (inclusive) and rendering layer.
struct FilteringSettings {
    static constexpr int kOpaqueQueueMax = 2500;
    int layerMask = -1;
    int renderQueueMin = 0;
    int renderQueueMax = 5000;
    unsigned renderingLayerMask = ~0u;
    static FilteringSettings Opaque(int layerMask) { return {layerMask, 0, kOpaqueQueueMax, ~0u}; }
};

// How a filtered draw draws: the shader pass tags it accepts and the material that replaces the
// renderers' own (null: their own), with the pass of it to use.
struct DrawingSettings {
    std::vector<std::string> passTags;
    Material* overrideMaterial = nullptr;
    int overrideMaterialPassIndex = 0;
};

// Runs command buffers and filtered draws against the camera being rendered.
class RenderContext {
public:
    explicit RenderContext(const RenderingData& data) : data_(data) {}
    void ExecuteCommandBuffer(const CommandBuffer& buffer);
    const RenderingData& renderingData() const { return data_; }
    // The camera's visible renderers under its current culling mask.
    CullingResults Cull(Camera& camera) const;
    // Draws the culled renderers the filter takes, whose shader carries one of the pass tags, front
    // to back, with the camera's view into the camera's target.
    void DrawRenderers(const CullingResults& culling, const DrawingSettings& drawing,
                       const FilteringSettings& filtering);

private:
    RenderingData data_;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    virtual void Execute(RenderContext& context, const RenderingData& data) = 0;
};

// The passes enqueued for one camera; a feature adds its passes while the camera is set up.
class PassQueue {
public:
    void EnqueuePass(RenderPass* pass) {
        if (pass) {
            passes_.push_back(pass);
        }
    }
    const std::vector<RenderPass*>& passes() const { return passes_; }

private:
    std::vector<RenderPass*> passes_;
};

// A piece added to a renderer: builds its passes once (Create) and enqueues them per camera.
class RendererFeature {
public:
    virtual ~RendererFeature() = default;
    std::string name;
    bool isActive = true;
    virtual void Create() = 0;
    virtual void AddRenderPasses(PassQueue& queue, const RenderingData& data) = 0;
};

// One renderer of the pipeline: its features, in order.
class RendererData {
public:
    // Calls the feature's Create.
    RendererFeature* AddFeature(std::unique_ptr<RendererFeature> feature);
    const std::vector<std::unique_ptr<RendererFeature>>& features() const { return features_; }
    // The first feature of type T, or nullptr.
    template <class T>
    T* GetFeature() const {
        for (const auto& f : features_) {
            if (auto* typed = dynamic_cast<T*>(f.get())) {
                return typed;
            }
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<RendererFeature>> features_;
};

// The forward pipeline's settings and renderers.
class RenderPipelineAsset {
public:
    float renderScale = 1.0f;  // screen cameras draw at this fraction of the screen, then stretch
    bool supportsHDR = true;
    bool supportsMainLightShadows = true;
    bool supportsSoftShadows = true;
    float shadowDistance = 70.0f;  // world units covered by the sun's shadow map
    int shadowResolution = 1024;   // texels per side
    int defaultRendererIndex = 0;

    // Renderer 0 exists from the start.
    RenderPipelineAsset() { renderers.push_back(std::make_unique<RendererData>()); }
    std::vector<std::unique_ptr<RendererData>> renderers;

    // The renderer at index, or the default one for -1 or an index out of range.
    RendererData* Renderer(int index) const;
};

// The pipeline asset in use; one is created with the defaults. Reset by the global reset.
class GraphicsSettings {
public:
    static RenderPipelineAsset* currentRenderPipeline();
    static void SetRenderPipeline(std::shared_ptr<RenderPipelineAsset> asset);
};

}  // namespace engine
