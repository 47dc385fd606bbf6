/*
 * Works out where a virtual camera stands, looks and shakes, and keeps the list of enabled cameras
 * that CameraBrain picks from. Each update finds a target position, eases the last unshaken
 * position towards it, aims from there and adds noise last. Enabling a camera clears its damping
 * history, so the next update jumps straight to the target; a negative time step does the same.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/SmoothPath.h"

namespace engine {
namespace {

std::vector<VirtualCamera*>& ActiveCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

std::uint64_t& NextStamp() {
    static std::uint64_t stamp = 0;
    return stamp;
}

// Fraction of a gap closed in dt by a damping time: most of it (99%) within `damping` seconds.
float DampFraction(float damping, float dt) {
    // A negative dt asks for a jump, so the whole gap closes. With damping 0.5 and dt 0.1 the
    // result is 1 - exp(-0.92), about 0.6.
    if (damping <= 0.0f || dt < 0.0f) {
        return 1.0f;
    }
    return 1.0f - std::exp(-4.6f * dt / damping);
}

}  // namespace

VirtualCamera::~VirtualCamera() {
    Untrack();
}

const std::vector<VirtualCamera*>& VirtualCamera::Active() {
    return ActiveCameras();
}

void VirtualCamera::SetPriority(int priority) {
    // Only a raise takes a new stamp, which wins ties in CameraBrain::Pick against cameras already
    // at that priority.
    if (priority > priority_) {
        activationStamp_ = ++NextStamp();
    }
    priority_ = priority;
}

void VirtualCamera::OnEnable() {
    if (!tracked_) {
        ActiveCameras().push_back(this);
        tracked_ = true;
    }
    activationStamp_ = ++NextStamp();
    hasPrevious_ = false;
}

void VirtualCamera::OnDisable() {
    Untrack();
}

void VirtualCamera::Untrack() {
    // Guards the erase, which must not be given end(): OnDisable and the destructor both come
    // here.
    if (tracked_) {
        auto& cameras = ActiveCameras();
        cameras.erase(std::find(cameras.begin(), cameras.end(), this));
        tracked_ = false;
    }
}

void VirtualCamera::UpdateState(float deltaTime) {
    const Transform* self = transform();
    Vector3 target = self->position();
    switch (body) {
        case CameraBody::None:
            break;
        case CameraBody::Transposer:
            if (follow_) {
                // The offset turns with the target's heading only, so a car's pitch and roll do not
                // swing the camera.
                const Vector3 forward = follow_->forward();
                // A forward of (1, 0, 0) gives 90 degrees, so an offset along z ends up along
                // world x.
                const float yaw = std::atan2(forward.x, forward.z) * 57.29578f;
                target = follow_->position() + Quaternion::Euler(0.0f, yaw, 0.0f) * followOffset;
            }
            break;
        case CameraBody::TrackedDolly:
            if (path) {
                target = path->EvaluatePosition(pathPosition) + pathOffset;
            }
            break;
    }
    Vector3 position = target;
    if (hasPrevious_ && deltaTime >= 0.0f && body != CameraBody::TrackedDolly) {
        position = Vector3(dampedPosition_.x + (target.x - dampedPosition_.x) * DampFraction(damping.x, deltaTime),
                           dampedPosition_.y + (target.y - dampedPosition_.y) * DampFraction(damping.y, deltaTime),
                           dampedPosition_.z + (target.z - dampedPosition_.z) * DampFraction(damping.z, deltaTime));
    }
    // Stored before the shake is added, so noise never feeds into the next step's damping.
    dampedPosition_ = position;

    Quaternion rotation = self->rotation();
    state_.hasLookAt = lookAt_ != nullptr;
    if (lookAt_) {
        const Vector3 aimPoint = lookAt_->position() + lookAt_->rotation() * trackedObjectOffset;
        state_.lookAtPoint = aimPoint;
        const Vector3 direction = aimPoint - position;
        // Almost on top of the aim point there is no usable direction, so the Transform's own
        // rotation stands in.
        if (direction.sqrMagnitude() > 1e-6f) {
            rotation = Quaternion::LookRotation(direction);
        }
        if (hasPrevious_ && deltaTime >= 0.0f) {
            rotation = Quaternion::Slerp(dampedRotation_, rotation, DampFraction(aimDamping, deltaTime));
        }
    }
    dampedRotation_ = rotation;
    hasPrevious_ = true;

    Vector3 shakePosition, shakeRotation;
    if (noise.profile) {
        // A jump passes a negative step, which must not turn the noise time back.
        noiseTime_ += std::max(0.0f, deltaTime);
        noise.profile->Evaluate(noiseTime_, noise.amplitudeGain, noise.frequencyGain,
                                static_cast<float>(GetInstanceID() % 97), shakePosition, shakeRotation);
    }
    state_.position = position + rotation * shakePosition;
    state_.rotation = rotation * Quaternion::Euler(shakeRotation.x, shakeRotation.y, shakeRotation.z);
    state_.fieldOfView = fieldOfView;
}

}  // namespace engine
