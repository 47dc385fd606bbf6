#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class SmoothPath;
class Transform;
struct NoiseProfile;

// Where a virtual camera puts the real one.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
    // The point the shot aims at, when it has a look-at target: blends keep it in the picture.
    bool hasLookAt = false;
    Vector3 lookAtPoint;
};

// How the camera's position follows its target.
enum class CameraBody {
    None,          // stays where its object is
    Transposer,    // at followOffset from the follow target (in the target's yaw frame), damped
    TrackedDolly,  // on a smooth path at pathPosition
};

// Shake from a noise profile (Perlin noise per axis).
struct CameraNoise {
    const NoiseProfile* profile = nullptr;  // nullptr: no shake
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
};

// A shot: where a camera would stand and look. The brain on the real camera shows the enabled
// virtual camera of highest priority (the latest activated among equals) and blends between shots.
class VirtualCamera : public Behaviour {
public:
    ~VirtualCamera() override;

    int priority() const { return priority_; }
    // A rise to the top priority makes this the live camera at the brain's next update.
    void SetPriority(int priority);
    Transform* follow() const { return follow_; }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* lookAt() const { return lookAt_; }
    void SetLookAt(Transform* target) { lookAt_ = target; }

    float fieldOfView = 60.0f;
    CameraBody body = CameraBody::Transposer;
    Vector3 followOffset{0.0f, 6.0f, -10.0f};
    Vector3 damping{1.0f, 1.0f, 1.0f};  // seconds to close most of a gap, per axis; 0: rigid
    // Tracked dolly.
    SmoothPath* path = nullptr;
    float pathPosition = 0.0f;
    Vector3 pathOffset;
    // Aim: look at the look-at target plus this offset (in the target's frame), turning with the
    // damping below; without a target the camera keeps its object's rotation.
    Vector3 trackedObjectOffset;
    float aimDamping = 0.0f;  // seconds
    CameraNoise noise;

    // The shot's state now; the brain steps it once per frame.
    const CameraState& state() const { return state_; }
    // Moves the shot on by deltaTime (negative: jump to the target without damping).
    void UpdateState(float deltaTime);
    // Drops the damping memory: the next update jumps to the target.
    void ResetDamping() { hasPrevious_ = false; }

    // Enabled virtual cameras, in activation order.
    static const std::vector<VirtualCamera*>& Active();
    std::uint64_t activationStamp() const { return activationStamp_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Untrack();

    int priority_ = 10;
    Transform* follow_ = nullptr;
    Transform* lookAt_ = nullptr;
    CameraState state_;
    Vector3 dampedPosition_;
    Quaternion dampedRotation_ = Quaternion::identity();
    bool hasPrevious_ = false;
    float noiseTime_ = 0.0f;
    std::uint64_t activationStamp_ = 0;
    bool tracked_ = false;
};

}  // namespace engine
