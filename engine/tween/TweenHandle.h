#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

class AnimationCurve;
class GameObject;

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // each loop continues from where the last ended (value tweens; sequences restart)
};

// Which frame stage steps the tween: Normal after the behaviours' Update, Late after their LateUpdate.
enum class UpdateType { Normal, Late };

// A checked reference to a tween owned by the tween manager. Once the tween is killed (by Kill, by
// auto-kill on completion, by its link or by a global reset) every handle to it goes inert: setters
// do nothing and queries answer false or 0, so a stale handle is always safe to use.
//
// A tween waits in the manager until the next step of its update type; tweens created during a step
// start in the next one. Start values are read when it starts, after its delay. Configure a tween
// before adding it to a sequence; once inside one, the sequence drives it and its own controls
// (Play, Pause, Kill...) are ignored.
class TweenHandle {
public:
    using Callback = std::function<void()>;

    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) const;
    TweenHandle SetEase(const AnimationCurve& curve) const;
    // Seconds before the start; played once, not before every loop.
    TweenHandle SetDelay(float seconds) const;
    // -1 loops forever (inside a sequence: once).
    TweenHandle SetLoops(int loops, LoopType loopType = LoopType::Restart) const;
    TweenHandle SetId(int id) const;
    TweenHandle SetId(std::string id) const;
    // Anything the tween acts on, for Tweens::KillTarget. Shortcuts set it to the object they animate.
    TweenHandle SetTarget(const void* target) const;
    TweenHandle SetUpdate(UpdateType updateType, bool ignoreTimeScale = false) const;
    // Unscaled time (Time::unscaledDeltaTime) when true: plays on while the game's time scale is 0.
    TweenHandle SetUpdate(bool ignoreTimeScale) const;
    // The end value is an offset from the start value.
    TweenHandle SetRelative(bool relative = true) const;
    // Kill on completion (the default). A kept tween can be restarted.
    TweenHandle SetAutoKill(bool autoKill = true) const;
    // Kills the tween when the object is destroyed, before the object is freed.
    TweenHandle SetLink(GameObject* gameObject) const;

    TweenHandle OnStart(Callback callback) const;         // once, when it starts (after the delay)
    TweenHandle OnUpdate(Callback callback) const;        // after every step that moved it
    TweenHandle OnStepComplete(Callback callback) const;  // at the end of every loop
    TweenHandle OnComplete(Callback callback) const;      // when the last loop ends
    TweenHandle OnKill(Callback callback) const;          // when killed, whatever the reason

    // Sequence building; ignored (with a warning) on value tweens and on started sequences. The
    // added tween must be new (never stepped) and not in another sequence; its delay becomes part of
    // its place in the sequence.
    TweenHandle Append(TweenHandle tween) const;
    TweenHandle Prepend(TweenHandle tween) const;
    TweenHandle Join(TweenHandle tween) const;  // at the start of the last added item
    TweenHandle Insert(float atPosition, TweenHandle tween) const;
    TweenHandle AppendInterval(float seconds) const;
    TweenHandle PrependInterval(float seconds) const;
    TweenHandle AppendCallback(Callback callback) const;
    TweenHandle PrependCallback(Callback callback) const;
    TweenHandle InsertCallback(float atPosition, Callback callback) const;

    void Play() const;
    void Pause() const;
    // Back to the start (start values kept), then playing; with `includeDelay` the delay runs again.
    void Restart(bool includeDelay = true) const;
    // Jumps to the end, firing the callbacks on the way. Ignored for infinite loops.
    void Complete() const;
    void Kill(bool complete = false) const;

    bool IsActive() const;  // not killed
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsSequence() const;
    // Fraction of the whole tween (all loops; the current loop when looping forever or without
    // `includeLoops`), 0 to 1, the delay excluded.
    float ElapsedPercentage(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;  // -1 with infinite loops
    int CompletedLoops() const;
    int Loops() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) = default;

private:
    friend class TweenRegistry;
    TweenHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: never a live tween
};

}  // namespace engine
