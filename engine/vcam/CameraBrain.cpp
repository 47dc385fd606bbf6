#include "engine/vcam/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> brains;
    return brains;
}

// The static initialiser runs once, so enabling several brains still adds just one hook.
void InstallHook() {
    // After the late update's behaviours and tweens (order 10), before particles and trails.
    static const bool installed = [] {
        MainLoop::AddHook(LoopStage::LateUpdate, 900, [] {
            // By index: a brain's update never adds or removes brains, and a copy would allocate.
            auto& brains = Brains();
            for (std::size_t i = 0; i < brains.size(); ++i) {
                CameraBrain* brain = brains[i];
                brain->ManualUpdate(brain->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
            }
        });
        return true;
    }();
    (void)installed;
}

// Smoothstep, flat at both ends: 0.25 gives 0.15625 and 0.5 gives 0.5.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

bool IsActive(const VirtualCamera* camera) {
    const auto& active = VirtualCamera::Active();
    return camera && std::find(active.begin(), active.end(), camera) != active.end();
}

// Where a shot's camera stands around its aim point: heading and height angle of the camera seen
// from the point (degrees), distance (metres), and the camera's turn away from looking at the point.
struct Orbit {
    bool valid = false;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float distance = 0.0f;
    Quaternion error = Quaternion::identity();

    static Orbit Of(const CameraState& state) {
        Orbit orbit;
        const Vector3 offset = state.position - state.lookAtPoint;
        orbit.distance = offset.magnitude();
        const float flat = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        // Straight above or below, the heading is undefined.
        orbit.valid = orbit.distance > 1e-3f && flat > 1e-3f;
        if (orbit.valid) {
            orbit.yaw = std::atan2(offset.x, offset.z) * Mathf::Rad2Deg;
            orbit.pitch = std::atan2(offset.y, flat) * Mathf::Rad2Deg;
            orbit.error = Quaternion::Inverse(Quaternion::LookRotation(-offset)) * state.rotation;
        }
        return orbit;
    }
};

}  // namespace

CameraState CameraBrain::Blend(const CameraState& from, const CameraState& to, float w) {
    CameraState state = to;
    state.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
    const Orbit a = Orbit::Of(from);
    const Orbit b = Orbit::Of(to);
    if (!from.hasLookAt || !to.hasLookAt || !a.valid || !b.valid) {
        state.position = Vector3::Lerp(from.position, to.position, w);
        state.rotation = Quaternion::Slerp(from.rotation, to.rotation, w);
        return state;
    }
    // Both shots aim at something (the same car, as a rule): a straight line between cameras on
    // opposite sides of it with a separate turn looks sideways halfway. Instead the camera circles
    // the moving aim point (heading, height angle and distance blended) and keeps looking at it;
    // each shot's own lag or shake is eased across on top. The aim settles on the new shot's point
    // early, so a point far ahead of the car (the follow shot's) does not pull the car out of a
    // narrow portrait picture while the camera is beside it.
    const float aimWeight = 1.0f - (1.0f - w) * (1.0f - w);
    const Vector3 aim = Vector3::Lerp(from.lookAtPoint, to.lookAtPoint, aimWeight);
    const float yaw = a.yaw + Mathf::DeltaAngle(a.yaw, b.yaw) * w;
    const float pitch = a.pitch + (b.pitch - a.pitch) * w;
    const float distance = a.distance + (b.distance - a.distance) * w;
    state.position = aim + Quaternion::Euler(-pitch, yaw, 0.0f) * Vector3::forward() * distance;
    state.lookAtPoint = aim;
    state.rotation = Quaternion::LookRotation(aim - state.position) * Quaternion::Slerp(a.error, b.error, w);
    return state;
}

float CameraBlendDefinition::Weight(BlendStyle style, float t) {
    // The clamp lets callers overshoot the blend time and still land on exactly 1. At t = 0.5,
    // EaseIn gives 0.25, EaseOut 0.75, HardIn 0.125 and HardOut 0.875.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseInOut:
            return Smooth(t);
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case BlendStyle::HardIn:
            return t * t * t;
        case BlendStyle::HardOut:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    }
    return t;
}

CameraBrain* CameraBrain::Current() {
    return Brains().empty() ? nullptr : Brains().front();
}

void CameraBrain::OnEnable() {
    InstallHook();
    Brains().push_back(this);
    // Forgetting the old output makes the first shot after enabling a cut instead of a blend from
    // a stale pose.
    hasOutput_ = false;
    live_ = nullptr;
}

void CameraBrain::OnDisable() {
    auto& brains = Brains();
    brains.erase(std::remove(brains.begin(), brains.end(), this), brains.end());
    live_ = nullptr;
    fromCamera_ = nullptr;
}

VirtualCamera* CameraBrain::Pick() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VirtualCamera::Active()) {
        if (!camera->gameObject()->activeInHierarchy()) {
            continue;
        }
        // Equal priorities go to the higher activation stamp: at priority 10, stamp 7 beats stamp
        // 3.
        if (!best || camera->priority() > best->priority() ||
            (camera->priority() == best->priority() && camera->activationStamp() > best->activationStamp())) {
            best = camera;
        }
    }
    return best;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* next = Pick();
    if (next != live_) {
        const bool wasLive = live_ != nullptr && hasOutput_;
        if (next) {
            next->UpdateState(-1.0f);  // a new shot starts where its target is, undamped
        }
        if (wasLive && next && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0.0f) {
            from_ = output_;
            fromCamera_ = live_;
            blendStyle_ = defaultBlend.style;
            blendTime_ = defaultBlend.time;
            blendElapsed_ = 0.0f;
        } else {
            blendTime_ = 0.0f;
        }
        live_ = next;
    } else if (live_) {
        live_->UpdateState(deltaTime);
    }
    if (!live_) {
        return;
    }
    CameraState state = live_->state();
    if (blendTime_ > 0.0f && blendElapsed_ < blendTime_) {
        blendElapsed_ += std::max(0.0f, deltaTime);
        // The outgoing shot goes on following its target while it fades; one that was switched
        // off stays where it was.
        if (fromCamera_ != live_ && IsActive(fromCamera_)) {
            fromCamera_->UpdateState(deltaTime);
            from_ = fromCamera_->state();
        } else {
            fromCamera_ = nullptr;
        }
        state = Blend(from_, state, CameraBlendDefinition::Weight(blendStyle_, blendElapsed_ / blendTime_));
    }
    Apply(state);
}

void CameraBrain::Apply(const CameraState& state) {
    output_ = state;
    hasOutput_ = true;
    transform()->SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetFieldOfView(state.fieldOfView);
    }
}

}  // namespace engine
