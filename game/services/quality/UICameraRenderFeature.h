#pragma once

#include "engine/render/RenderPipeline.h"

namespace game {

// On the UI camera's renderer: before the UI camera's opaque pass it copies the main game camera's
// reduced-size picture onto the UI camera's colour target, so the scene shows stretched behind the
// forms. Does nothing while the main camera renders straight to the screen.
class UICameraRenderFeature final : public engine::RendererFeature {
public:
    class Pass final : public engine::RenderPass {
    public:
        static constexpr const char* PassName = "MainGameCameraBlit";
        engine::RenderTexture* destination = nullptr;  // nullptr: the screen
        void Execute(engine::RenderContext& context, const engine::RenderingData& data) override;
    };

    void Create() override;
    void AddRenderPasses(engine::PassQueue& queue, const engine::RenderingData& data) override;

private:
    Pass pass;
};

// The game's pipeline: the default, UI, deformable-surface and deformable-cars renderers, the UI one
// carrying UICameraRenderFeature. Installed once per run by the start-up.
void InstallGameRenderPipeline();

}  // namespace game
