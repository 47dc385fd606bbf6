/*
 * Blends a transform between a rest pose and a list of states chosen by bool parameters. A changed
 * parameter triggers Select, which picks the target and puts the animator on a shared list of
 * running blends; a hook in the main loop's Update stage steps that list and drops blends that
 * have arrived, so idle animators are not visited. The list holds raw pointers and active_ is an
 * animator's index in it, -1 when absent, so both must change together.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/memory/ReservedVector.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr std::size_t kReservedBlending = 1024;

std::vector<Animator*>& Blending() {
    // Room for every crop of a field from the start, so that a harvest never grows it.
    static std::vector<Animator*> animators = ReservedVector<Animator*>(kReservedBlending);
    return animators;
}

// Before the behaviours' Update (and after the physics step that usually flips the parameters), so a
// crop field reading its plants' poses this frame sees them moved.
constexpr int kStepHookOrder = -100;

void InstallFrameStep() {
    // Hooks outlive global resets, so the step is added once per process.
    static const bool installed = [] {
        MainLoop::AddHook(LoopStage::Update, kStepHookOrder, [] { Animator::StepAll(Time::deltaTime()); });
        return true;
    }();
    (void)installed;
}

GlobalResetRegistrar resetAnimators(ResetOrder::Engine, [] { Animator::Reset(); });

// Out-back ease: 0 at 0, 1 at 1, rising past 1 by about overshoot / 10 on the way when overshoot > 0.
float EaseOut(float t, float overshoot) {
    // At t = 0.5 an overshoot of 0 gives 0.875, while 1.7 gives 1.0875, already past the target.
    const float u = t - 1.0f;
    return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
}

}  // namespace

Animator::~Animator() {
    Untrack();
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // FNV-1a in 32 bits; going through unsigned char gives bytes above 127 the same hash
        // whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetBool(int id, bool value) {
    for (Parameter& p : parameters_) {
        if (p.id == id) {
            if (p.value != value) {
                p.value = value;
                ++changeCount_;
                Select();
            }
            return;
        }
    }
    // An unknown id already reads as false, so adding it as false is no change and starts no
    // blend.
    parameters_.push_back(Parameter{id, value});
    if (value) {
        ++changeCount_;
        Select();
    }
}

bool Animator::GetBool(int id) const {
    for (const Parameter& p : parameters_) {
        if (p.id == id) {
            return p.value;
        }
    }
    return false;
}

Transform* Animator::target() const {
    return target_ ? target_ : transform();
}

void Animator::Awake() {
    InstallFrameStep();
}

void Animator::Select() {
    if (states_.empty()) {
        return;
    }
    int next = -1;
    // The first state whose parameter is true wins, so list order is priority; with none true,
    // next stays -1, the rest pose.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (GetBool(StringToHash(states_[i].parameter))) {
            next = static_cast<int>(i);
            break;
        }
    }
    if (next == current_) {
        return;
    }
    Transform* t = target();
    if (!t) {
        return;
    }
    // Starts from the pose as it stands, so a blend cut short goes on from there without a jump.
    from_ = Pose{t->localPosition(), t->localRotation(), t->localScale()};
    // The rest pose is taken once, at the first transition, because later ones may start from a
    // state or halfway through a blend.
    if (!restKnown_) {
        rest_ = from_;
        restKnown_ = true;
    }
    current_ = next;
    elapsed_ = 0.0f;
    if (active_ < 0) {
        InstallFrameStep();
        active_ = static_cast<int>(Blending().size());
        Blending().push_back(this);
    }
}

void Animator::Step(float deltaSeconds) {
    Transform* t = target();
    if (!t) {
        return;
    }
    const bool rest = current_ < 0;
    const AnimatorState* state = rest ? nullptr : &states_[static_cast<std::size_t>(current_)];
    const Pose to = rest ? rest_ : Pose{state->localPosition, state->localRotation, state->localScale};
    const float seconds = rest ? restSeconds_ : state->seconds;
    const float overshoot = rest ? restOvershoot_ : state->overshoot;
    elapsed_ += deltaSeconds;
    const float s = seconds > 0.0f ? std::min(1.0f, elapsed_ / seconds) : 1.0f;
    // Lands on the exact target instead of an eased value; a duration of zero gets here on the
    // first step.
    if (s >= 1.0f) {
        t->SetLocalPosition(to.position);
        t->SetLocalRotation(to.rotation);
        t->SetLocalScale(to.scale);
        Untrack();
        return;
    }
    const float k = EaseOut(s, overshoot);
    // Unclamped, because k rises past 1 when there is overshoot.
    t->SetLocalPosition(Vector3::LerpUnclamped(from_.position, to.position, k));
    t->SetLocalRotation(Quaternion::SlerpUnclamped(from_.rotation, to.rotation, k));
    t->SetLocalScale(Vector3::LerpUnclamped(from_.scale, to.scale, k));
}

void Animator::Untrack() {
    if (active_ < 0) {
        return;
    }
    auto& list = Blending();
    // Swap-and-pop: the order of independent blends does not matter.
    list[static_cast<std::size_t>(active_)] = list.back();
    // The moved animator must learn its new slot. When this one is last it is swapped with itself,
    // so active_ may be set to -1 only after this line.
    list[static_cast<std::size_t>(active_)]->active_ = active_;
    list.pop_back();
    active_ = -1;
}

void Animator::StepAll(float deltaSeconds) {
    auto& list = Blending();
    // Walked backwards: a finished blend leaves by swapping the last one into its slot.
    for (std::size_t i = list.size(); i-- > 0;) {
        // An animator swapped into slot i came from a higher index and has had its step in this
        // pass. The check covers a step that takes more than one blend off the list.
        if (i < list.size()) {
            list[i]->Step(deltaSeconds);
        }
    }
}

void Animator::Reset() {
    // Animators that live on must not keep an index into the emptied list, since Untrack would use
    // it.
    for (Animator* animator : Blending()) {
        animator->active_ = -1;
    }
    Blending().clear();
}

void AnimatorState::RegisterType() {
    TypeRegistry::Register<AnimatorState>("AnimatorState")
        .Field("parameter", &AnimatorState::parameter)
        .Field("localPosition", &AnimatorState::localPosition)
        .Field("localRotation", &AnimatorState::localRotation)
        .Field("localScale", &AnimatorState::localScale)
        .Field("seconds", &AnimatorState::seconds, FieldRange{0.0, 60.0})
        .Field("overshoot", &AnimatorState::overshoot, FieldRange{0.0, 10.0});
}

void Animator::RegisterType() {
    AnimatorState::RegisterType();
    TypeRegistry::Register<Animator>("Animator")
        .Field("target", &Animator::target_)
        .Field("states", &Animator::states_)
        .Field("restSeconds", &Animator::restSeconds_, FieldRange{0.0, 60.0})
        .Field("restOvershoot", &Animator::restOvershoot_, FieldRange{0.0, 10.0});
}

}  // namespace engine
