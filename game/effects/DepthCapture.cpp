/*
 * Builds the camera, textures and passes that turn opaque renderers on the car layer into a depth
 * picture seen from under a box volume. The size from TextureSize goes to NewCaptureTexture, and
 * CreateDepthCamera fits an orthographic view to the same box. Each frame DrawCarDepth must fill
 * the camera's target before the commands of RecordCombine run, because they read that picture and
 * fold it into the kept one. The functions share no state beyond the camera, material and textures
 * passed in.
 */
#include "game/effects/DepthCapture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

// A volume of 400 by 100 at 4 texels per unit gives 1600 by 400, which the factor 0.64 brings to
// 1024 by 256. Both sides shrink together, so the texture keeps the volume's proportions. The
// absolute values let a mirrored, negative scale work.
engine::Vector2 DepthCapture::TextureSize(const engine::Vector3& scale, int texelCountToUnit) {
    engine::Vector2 size(std::abs(scale.x) * static_cast<float>(texelCountToUnit),
                         std::abs(scale.z) * static_cast<float>(texelCountToUnit));
    const float larger = std::max(size.x, size.y);
    if (larger > static_cast<float>(MaxTextureSize)) {
        size = size * (static_cast<float>(MaxTextureSize) / larger);
    }
    return size;
}

engine::Camera* DepthCapture::CreateDepthCamera(engine::Transform& parent, const engine::Transform& volume,
                                                int rendererIndex) {
    engine::GameObject* object = engine::GameObject::Create("DepthCamera", parent.gameObject()->scene());
    engine::Transform* t = object->transform();
    t->SetParent(&parent, false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
    const engine::Vector3 s = volume.lossyScale();
    // World position and rotation are set after parenting, so the parent's own turn does not tilt
    // the view. A volume centred at height 2 and 4 high puts the camera at height 0, with a far
    // plane at 4.
    t->SetPositionAndRotation(volume.position() - engine::Vector3(0.0f, std::abs(s.y) * 0.5f, 0.0f),
                              engine::Quaternion::LookRotation(engine::Vector3::up(), engine::Vector3::forward()));
    auto* camera = object->AddComponent<engine::Camera>();
    // The cars' lowest points are at the bottom face itself: nothing in front of the camera is cut.
    camera->SetNearClipPlane(0.001f);
    camera->SetFarClipPlane(std::abs(s.y));
    camera->cameraData().renderType = engine::CameraRenderType::Base;
    camera->SetOrthographic(true);
    // Half the Z extent is half the view's height, as +Z is up in the picture; the width follows
    // from the camera's aspect.
    camera->SetOrthographicSize(std::abs(s.z) * 0.5f);
    camera->SetEnabled(false);
    camera->SetCullingMask(0);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::clear());
    camera->cameraData().rendererIndex = rendererIndex;
    return camera;
}

// Read from right to left: into camera space, scaled by the view's full width and height, then
// moved by one half. With size 5 and aspect 2 the view is 20 wide, so a point 10 right of the axis
// gets u = 1.
engine::Matrix4x4 DepthCapture::WorldToTextureUv(const engine::Camera& camera) {
    const float size = camera.orthographicSize();
    return engine::Matrix4x4::Translate({0.5f, 0.5f, 0.0f}) *
           engine::Matrix4x4::Scale({1.0f / (2.0f * size * camera.aspect()), 1.0f / (2.0f * size), 1.0f}) *
           camera.worldToCameraMatrix();
}

engine::RenderTexture* DepthCapture::NewCaptureTexture(engine::Vector2 size, const std::string& name) {
    engine::RenderTexture* texture =
        engine::RenderTexture::New(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), 0,
                                   engine::RenderTextureFormat::ARGB32, engine::RenderTextureReadWrite::Linear);
    texture->SetName(name);
    return texture;
}

void DepthCapture::DrawCarDepth(engine::RenderContext& context, engine::Camera& camera, engine::Material& drawDepth) {
    const int mask = camera.cullingMask();
    // The car mask is needed only while culling; the camera's own mask is put back straight after.
    camera.SetCullingMask(CarLayerMask);
    const engine::CullingResults culling = context.Cull(camera);
    camera.SetCullingMask(mask);
    drawDepth.SetFloat("MaxDepth", camera.farClipPlane());
    engine::DrawingSettings drawing;
    drawing.passTags = {"SRPDefaultUnlit", "UniversalForward", "UniversalForwardOnly"};
    drawing.overrideMaterial = &drawDepth;
    drawing.overrideMaterialPassIndex = 0;
    context.DrawRenderers(culling, drawing, engine::FilteringSettings::Opaque(CarLayerMask));
}

void DepthCapture::RecordCombine(engine::CommandBuffer& buffer, engine::Material* combine,
                                 engine::RenderTexture& cameraDepth, engine::RenderTexture& kept) {
    // The result goes through a temporary texture because `kept` is an input of the first blit and
    // cannot be its target as well.
    static const int temp = engine::Shader::PropertyToID(TempTextureName);
    buffer.GetTemporaryRT(temp, kept.width(), kept.height(), 0);
    if (combine) {
        combine->SetTexture("_PrevTex", &kept);
    }
    buffer.Blit(&cameraDepth, engine::RenderTargetIdentifier::Temporary(temp), combine);
    buffer.Blit(engine::RenderTargetIdentifier::Temporary(temp), &kept);
    buffer.ReleaseTemporaryRT(temp);
}

}  // namespace game
