#pragma once

namespace game {

// The ripple simulator's two compute programs:
// - "Effects/RippleUpdate", kernel 0 (512 threads, one per record of "rippleDataBuffer", "bufferSize"
//   records): ages each live ripple by "deltaTime", fades its strength, thickens its ring by
//   "thicknessIncreaseSpeed" slowed by its thickness attenuation, drifts it along its push and lets
//   the push attenuate;
// - "Effects/RippleTextureWrite", kernel 0 "RippleDraw" (32 × 16 threads, one per texel of
//   "rippleTexture", "textureSize" texels): places each texel in the world through
//   "uvToWorldMatrix" and sums the rings over it, each spreading at "minSeparateSpeed" or faster when
//   pushed harder: red and green hold the surface slope along X and Z around one half, blue the foam
//   on the crests.
struct RippleKernels {
    static constexpr const char* UpdateProgram = "Effects/RippleUpdate";
    static constexpr const char* TextureWriteProgram = "Effects/RippleTextureWrite";
    static constexpr const char* DrawKernel = "RippleDraw";

    // Registers both programs (again is harmless).
    static void Register();
    // A ring's radius and half-thickness after its record's age: what the draw kernel uses.
    static float Radius(float elapseSeconds, float forceMagnitude, float minSeparateSpeed);
};

}  // namespace game
