#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/CommandBuffer.h"

namespace engine {

class Camera;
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

// Runs command buffers against the camera being rendered.
class RenderContext {
public:
    explicit RenderContext(const RenderingData& data) : data_(data) {}
    void ExecuteCommandBuffer(const CommandBuffer& buffer);
    const RenderingData& renderingData() const { return data_; }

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
