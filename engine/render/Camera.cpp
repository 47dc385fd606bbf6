/*
 * Keeps the registries of cameras and converts points between world, viewport and screen space.
 * One process-wide list holds the enabled cameras, the other the living ones, so that a destructor
 * can purge the stacks. The target's size feeds pixelRect, which in turn feeds the aspect, the
 * projection and the screen conversions. No derived value is cached, so a new target or viewport
 * rectangle takes effect on the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Every camera alive, so a destroyed one can leave the stacks that hold it.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() {
    LiveCameras().push_back(this);
}

Camera::~Camera() {
    Untrack();
    auto& live = LiveCameras();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // This camera has already left the live list, so the loop touches only the stacks of the
    // others.
    for (Camera* other : live) {
        auto& stack = other->data_.cameraStack;
        stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    }
}

const std::vector<Camera*>& Camera::allCameras() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    if (!tracked_) {
        EnabledCameras().push_back(this);
        tracked_ = true;
    }
    Graphics::InstallFrameHook();
}

void Camera::OnDisable() {
    Untrack();
}

void Camera::Untrack() {
    // tracked_ is true exactly while this camera is in the enabled list. The guard lets both
    // OnDisable and the destructor come here, and it guarantees that the find below succeeds;
    // erasing end() would be undefined.
    if (tracked_) {
        auto& cameras = EnabledCameras();
        cameras.erase(std::find(cameras.begin(), cameras.end(), this));
        tracked_ = false;
    }
}

RenderTexture* Camera::targetTexture() const {
    // The id is looked up on each call, so no pointer to a texture is kept here.
    return targetTextureId_ ? RenderTexture::Find(targetTextureId_) : nullptr;
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    targetTextureId_ = texture ? texture->GetInstanceID() : 0;
}

Vector2 Camera::TargetSize() const {
    if (const RenderTexture* target = targetTexture()) {
        return {static_cast<float>(target->width()), static_cast<float>(target->height())};
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    // The viewport is clipped to the target, as the engine draws it.
    const float xMin = Mathf::Clamp01(rect_.xMin()) * size.x;
    const float yMin = Mathf::Clamp01(rect_.yMin()) * size.y;
    const float xMax = Mathf::Clamp01(rect_.xMax()) * size.x;
    const float yMax = Mathf::Clamp01(rect_.yMax()) * size.y;
    // Clamping the corners cuts off what lies outside the target: x from -0.25 to 0.5 on 800
    // pixels gives 0 to 400. The Max turns a negative width or height into an empty rectangle.
    return Rect::MinMaxRect(xMin, yMin, Mathf::Max(xMin, xMax), Mathf::Max(yMin, yMax));
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The transform looks along +Z; view space looks down -Z. A camera's view is rigid: the
    // transform's scale does not stretch it.
    const Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    // The inverse pose yields camera space with +Z forward; the scale on the left then negates z,
    // so a point 5 units ahead gets view z -5.
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        const float h = orthographicSize_;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(position, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // A point in the camera's plane has w = 0; keep the result finite.
    const float w = Mathf::Abs(clip.w) < 1e-20f ? 1e-20f : clip.w;
    // Clip coordinates from -1 to 1 become 0 to 1, and negating view z gives a positive distance
    // in front.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    // An empty rectangle gives 0 instead of a division by zero.
    const float x = r.width > 0.0f ? (position.x - r.x) / r.width : 0.0f;
    const float y = r.height > 0.0f ? (position.y - r.y) / r.height : 0.0f;
    return {x, y, position.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const float ndcX = position.x * 2.0f - 1.0f;
    const float ndcY = position.y * 2.0f - 1.0f;
    Vector3 local;  // camera space with +Z forward
    if (orthographic_) {
        const float h = orthographicSize_;
        local = {ndcX * h * aspect(), ndcY * h, position.z};
    } else {
        // Half the view height grows with distance: at 60 degrees and z = 10 it is tan(30 degrees)
        // * 10, about 5.77, so viewport y = 1 lands 5.77 above the axis.
        const float halfHeight = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * position.z;
        local = {ndcX * halfHeight * aspect(), ndcY * halfHeight, position.z};
    }
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

}  // namespace engine
