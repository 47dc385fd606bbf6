/*
 * Drives the real camera from whichever virtual camera wins on priority. Enabled brains sit in a
 * shared list, and a single main-loop hook updates them in the order they were enabled. Each
 * update picks a winner, steps it, mixes its state with a frozen starting pose while a blend runs,
 * and writes the result to the transform and the camera. That last output is kept because the next
 * blend starts from it.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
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

}  // namespace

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
            // Starting from the last output, not the old camera's state, keeps a switch in the
            // middle of a blend free of jumps.
            from_ = output_;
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
    // With no virtual camera the real one keeps its last pose. The next shot then cuts in, since
    // live_ is null.
    if (!live_) {
        return;
    }
    CameraState state = live_->state();
    if (blendTime_ > 0.0f && blendElapsed_ < blendTime_) {
        blendElapsed_ += std::max(0.0f, deltaTime);
        // The target keeps moving during the blend; only from_ is fixed. Half a second into a
        // two-second EaseInOut, w is 0.15625, so a field of view going from 60 to 40 reads 56.875.
        const float w = CameraBlendDefinition::Weight(blendStyle_, blendElapsed_ / blendTime_);
        state.position = Vector3::Lerp(from_.position, state.position, w);
        state.rotation = Quaternion::Slerp(from_.rotation, state.rotation, w);
        state.fieldOfView = from_.fieldOfView + (state.fieldOfView - from_.fieldOfView) * w;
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
