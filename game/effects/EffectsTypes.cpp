/*
 * Connects the surface effects to the engine at three points: type and kernel registration,
 * placing the render features on their renderers, and a switch for all of them. Installing needs a
 * current pipeline that already has its renderers, and the switch reaches only features that are
 * installed by then.
 */
#include "game/effects/EffectsTypes.h"

#include <memory>

#include "engine/render/RenderPipeline.h"
#include "game/core/GameRendererIndex.h"
#include "game/effects/DeformableCarsRenderFeature.h"
#include "game/effects/DeformableCarsRoadElement.h"
#include "game/effects/DeformableSurfaceRenderFeature.h"
#include "game/effects/DeformableSurfaceRoadElement.h"
#include "game/effects/RippleKernels.h"
#include "game/effects/WaterRippleCompute.h"
#include "game/effects/WaterRippleComputeSetting.h"
#include "game/effects/WaterRoadElement.h"

namespace game {

void RegisterEffectsTypes() {
    WaterRippleComputeSetting::RegisterType();
    WaterRippleCompute::RegisterType();
    WaterRoadElement::RegisterType();
    DeformableSurfaceRoadElement::RegisterType();
    DeformableCarsRoadElement::RegisterType();
    RippleKernels::Register();
}

void InstallEffectRenderFeatures() {
    engine::RenderPipelineAsset* pipeline = engine::GraphicsSettings::currentRenderPipeline();
    // The renderer index must lie below the count: an index of 3 needs at least four renderers.
    // Otherwise nothing is installed.
    if (!pipeline || static_cast<int>(pipeline->renderers.size()) <= GameRendererIndex::DeformableCarsRenderer) {
        return;
    }
    engine::RendererData& surfaces = *pipeline->renderers[GameRendererIndex::DeformableSurfaceRenderer];
    // The lookup keeps a repeated call from adding the feature, and so its passes, a second time.
    if (!surfaces.GetFeature<DeformableSurfaceRenderFeature>()) {
        surfaces.AddFeature(std::make_unique<DeformableSurfaceRenderFeature>());
    }
    engine::RendererData& cars = *pipeline->renderers[GameRendererIndex::DeformableCarsRenderer];
    if (!cars.GetFeature<DeformableCarsRenderFeature>()) {
        cars.AddFeature(std::make_unique<DeformableCarsRenderFeature>());
    }
}

// The features are found by type on every renderer, wherever they were added. Switching on only
// sets their flags again; it does not rebuild a released ripple simulator.
void SetSurfaceEffectsActive(bool active) {
    if (engine::RenderPipelineAsset* pipeline = engine::GraphicsSettings::currentRenderPipeline()) {
        for (const auto& renderer : pipeline->renderers) {
            for (const auto& feature : renderer->features()) {
                if (dynamic_cast<DeformableSurfaceRenderFeature*>(feature.get()) ||
                    dynamic_cast<DeformableCarsRenderFeature*>(feature.get())) {
                    feature->isActive = active;
                }
            }
        }
    }
    if (WaterRippleCompute* ripples = WaterRoadElement::RippleComputeInstance(); ripples && !active) {
        ripples->Release();
    }
}

}  // namespace game
