#pragma once

#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class CommandBuffer;
class Material;
class RenderContext;
class RenderTexture;
class Transform;
struct RenderingData;
}  // namespace engine

namespace game {

// The pieces the deformable surfaces and the parked vehicles share: an orthographic camera under a
// box volume that captures the racing cars from below, and the pass that draws their depth and
// keeps the nearest of every frame.
struct DepthCapture {
    static constexpr int MaxTextureSize = 1024;
    static constexpr int CarLayerMask = 1 << 8;
    static constexpr const char* TempTextureName = "TempRenderTexture";

    // Texels of a volume of world scale `scale`: X and Z times texels per metre, both scaled down
    // together when one side passes 1024.
    static engine::Vector2 TextureSize(const engine::Vector3& scale, int texelCountToUnit);
    // A "DepthCamera" child of `parent` at the bottom face of `volume`, looking up with +Z as its up,
    // seeing the volume's depth; disabled, culling nothing, cleared to transparent.
    static engine::Camera* CreateDepthCamera(engine::Transform& parent, const engine::Transform& volume,
                                             int rendererIndex);
    // World point to (u, v) of the camera's target and its depth along the camera axis.
    static engine::Matrix4x4 WorldToTextureUv(const engine::Camera& camera);
    // A texture of the captures: no depth buffer, 8-bit RGBA, linear.
    static engine::RenderTexture* NewCaptureTexture(engine::Vector2 size, const std::string& name);

    // The pass's first step: this frame's opaque car renderers, culled by `camera` with the car layer
    // as its mask, drawn through `drawDepth` ("MaxDepth" = far clip) into the camera's target.
    static void DrawCarDepth(engine::RenderContext& context, engine::Camera& camera, engine::Material& drawDepth);
    // The second: the nearest of this frame's depth and `kept`, through `combine`, back into `kept`.
    static void RecordCombine(engine::CommandBuffer& buffer, engine::Material* combine,
                              engine::RenderTexture& cameraDepth, engine::RenderTexture& kept);
};

}  // namespace game
