#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

// A pose the animator holds its target in while the boolean `parameter` is true: a local position,
// rotation and scale, reached in `seconds` with an ease that overshoots by `overshoot` (0: eases
// out without overshooting; about 1.7: a springy 10 % beyond and back).
struct AnimatorState {
    std::string parameter;
    Vector3 localPosition = Vector3::zero();
    Quaternion localRotation = Quaternion::identity();
    Vector3 localScale = Vector3::one();
    float seconds = 0.2f;
    float overshoot = 0.0f;

    static void RegisterType();
};

// Drives an object's animation states through named parameters. Content addresses a parameter by
// name; code hashes the name once (StringToHash) and passes the id. Only boolean parameters exist so
// far; a parameter nobody set reads false.
//
// States are data: the first state whose parameter is true poses the target (the animator's own
// object unless `target` names another); with none true the target blends back to the pose it had
// before its first change, in `restSeconds` with `restOvershoot`. Only animators in the middle of a
// blend cost anything per frame, so a field of plants that nobody touches costs nothing.
class Animator : public Component {
public:
    ~Animator() override;

    // A stable 32-bit hash of the name (FNV-1a), the same in every run.
    static int StringToHash(std::string_view name);

    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    // Times SetBool changed a value: lets a view (or a test) see that the state moved.
    int changeCount() const { return changeCount_; }

    Transform* target() const;
    void SetTarget(Transform* target) { target_ = target; }
    const std::vector<AnimatorState>& states() const { return states_; }
    void SetStates(std::vector<AnimatorState> states) { states_ = std::move(states); }
    float restSeconds() const { return restSeconds_; }
    void SetRestSeconds(float seconds) { restSeconds_ = seconds; }
    float restOvershoot() const { return restOvershoot_; }
    void SetRestOvershoot(float overshoot) { restOvershoot_ = overshoot; }

    // The state posing the target now (-1: the rest pose) and whether a blend is under way.
    int currentState() const { return current_; }
    bool isBlending() const { return active_ >= 0; }
    // Advances every blending animator; the main loop does this each frame before the behaviours'
    // Update, so what reads the poses this frame sees them moved.
    static void StepAll(float deltaSeconds);
    static void Reset();

    static void RegisterType();

protected:
    // Installs the frame's blending step with the level, not at a race's first state change.
    void Awake() override;

private:
    struct Parameter {
        int id;
        bool value;
    };
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    void Select();
    void Step(float deltaSeconds);
    void Untrack();

    std::vector<Parameter, PoolAllocator<Parameter>> parameters_;  // set in races: pooled
    int changeCount_ = 0;

    Transform* target_ = nullptr;
    std::vector<AnimatorState> states_;
    float restSeconds_ = 0.3f;
    float restOvershoot_ = 0.0f;

    bool restKnown_ = false;
    Pose rest_{};
    Pose from_{};
    int current_ = -1;
    float elapsed_ = 0.0f;
    int active_ = -1;  // index in the blending list, -1 when still
};

}  // namespace engine
