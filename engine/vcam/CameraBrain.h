#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

class Camera;

enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

struct CameraBlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds

    // 0..1 blend weight at fraction t of the time.
    static float Weight(BlendStyle style, float t);
};

// On the real camera: each frame after the late update (and its tweens) it steps the virtual
// cameras, takes the live one and moves the camera to it, blending from the previous shot with the
// default blend when the live camera changes.
class CameraBrain : public Behaviour {
public:
    CameraBlendDefinition defaultBlend;
    // Scaled time (false: unscaled).
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return live_; }
    bool isBlending() const { return blendTime_ > 0.0f && blendElapsed_ < blendTime_; }
    // Steps the shots and the camera by `deltaTime`; the frame hook calls it.
    void ManualUpdate(float deltaTime);

    static CameraBrain* Current();
    // The camera a fraction w (0..1) of the way from one shot to the other.
    static CameraState Blend(const CameraState& from, const CameraState& to, float w);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static VirtualCamera* Pick();
    void Apply(const CameraState& state);

    VirtualCamera* live_ = nullptr;
    VirtualCamera* fromCamera_ = nullptr;  // the outgoing shot while a blend runs
    CameraState from_;
    CameraState output_;
    bool hasOutput_ = false;
    BlendStyle blendStyle_ = BlendStyle::Cut;
    float blendTime_ = 0.0f;
    float blendElapsed_ = 0.0f;
};

}  // namespace engine
