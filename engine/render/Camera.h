#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class CameraRenderType { Base, Overlay };

// The forward pipeline's per-camera data. A base camera renders its own target and then, onto the
// same target, the overlay cameras of its stack in order; an overlay camera renders only from a stack.
struct CameraData {
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<Camera*> cameraStack;  // destroyed cameras leave every stack
    int rendererIndex = -1;            // -1: the pipeline's default renderer
};

// A view into the scene. It looks along its transform's +Z; the projection follows the GL
// convention (view space looks down -Z, clip z from -1 at near to +1 at far).
//
// Coordinate spaces: viewport (0, 0) bottom-left to (1, 1) top-right of the camera's own rectangle,
// z = distance in front of the camera in world units; screen = pixels of the target (the screen or
// the target texture) from its bottom-left corner, same z.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Normalised viewport rectangle on the target.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& rect) { rect_ = rect; }
    // Pixel rectangle of the viewport on the target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle; 1 when the rectangle is empty.
    float aspect() const;

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    float orthographicSize() const { return orthographicSize_; }  // half the view height, world units
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    float depth() const { return depth_; }  // cameras draw in increasing depth order
    void SetDepth(float depth) { depth_ = depth; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    CameraData& cameraData() { return data_; }
    const CameraData& cameraData() const { return data_; }

    // Enabled cameras on active objects, in enable order.
    static const std::vector<Camera*>& allCameras();

    // The texture drawn to instead of the screen; nullptr also once that texture was destroyed.
    RenderTexture* targetTexture() const;
    void SetTargetTexture(RenderTexture* texture);

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    // z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 TargetSize() const;
    void Untrack();

    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    int targetTextureId_ = 0;  // 0: the screen
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    CameraData data_;
    bool tracked_ = false;
};

}  // namespace engine
