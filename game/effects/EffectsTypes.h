#pragma once

namespace game {

// The surface effects' components, settings and compute programs.
void RegisterEffectsTypes();
// Puts the surface effects' features on the game pipeline's deformable-surface and deformable-cars
// renderers (once; the pipeline must have them).
void InstallEffectRenderFeatures();

}  // namespace game
