#pragma once

namespace game {

// The surface effects' components, settings and compute programs.
void RegisterEffectsTypes();
// Puts the surface effects' features on the game pipeline's deformable-surface and deformable-cars
// renderers (once; the pipeline must have them).
void InstallEffectRenderFeatures();
// Turns the surface effects off or on for side-by-side comparisons (pictures, benchmarks): the
// features' passes stop, so tracks and crush marks stay as they are, and the ripple simulator that
// exists is released (a new one comes with the next level's water).
void SetSurfaceEffectsActive(bool active);

}  // namespace game
