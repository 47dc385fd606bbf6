#pragma once

// Internal to engine/tween: the tween objects and the manager that owns and steps them.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/memory/BlockPool.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenValue.h"

namespace engine {

namespace detail {

using TweenId = std::variant<std::monostate, int, std::string>;

struct TweenObject;

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double start = 0.0;   // seconds into one loop of the sequence
    double length = 0.0;  // the nested tween's whole duration; 0 for callbacks
    TweenObject* child = nullptr;
    std::function<void()> callback;
    int order = 0;        // insertion order, to keep ties stable
    double local = -1.0;  // where the item was last rendered; -1: not reached in this pass
};

struct TweenObject {
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool inUse = false;

    // What it animates.
    std::unique_ptr<TweenValue> value;  // value tweens
    bool isSequence = false;
    PooledVector<SequenceItem> items;  // sequences; pooled: effects build them in races
    double lastItemStart = 0.0;        // where Join places the next item
    double lastPosition = 0.0;         // sequence position last rendered, within the loop
    int lastLoop = 0;
    TweenObject* parent = nullptr;  // the sequence driving this tween

    // Options.
    float duration = 0.0f;  // one loop, seconds
    int loops = 1;          // -1: infinite
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN();  // NaN: the ease's default
    float period = 0.0f;
    std::unique_ptr<AnimationCurve> curve;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool autoKill = true;
    TweenId id;
    const void* target = nullptr;
    GameObject* link = nullptr;
    TweenHandle::Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool killed = false;
    bool playing = true;
    bool started = false;  // start values read, OnStart fired
    bool stepped = false;  // has been stepped at least once (so it can no longer join a sequence)
    bool complete = false;
    bool delayDone = false;
    double delayElapsed = 0.0;
    double elapsed = 0.0;  // after the delay, 0 .. duration * loops
};

struct LoopPosition {
    int loop;
    double position;  // seconds into that loop
};

// Playback (TweenPlayback.cpp). All return early once the tween (or its sequence) is killed.
double TotalDuration(const TweenObject& tween);  // infinity with infinite loops
int CompletedLoops(const TweenObject& tween, double elapsed);
LoopPosition PositionAt(const TweenObject& tween, double elapsed);  // the last loop's end at the end
void Advance(TweenObject& tween, double deltaSeconds);
// Moves the tween to `elapsed` (after the delay). Forward moves fire the callbacks; `backwards`
// decides the direction when `elapsed` equals the current time.
void Render(TweenObject& tween, double elapsed, bool backwards = false);
void CompleteTween(TweenObject& tween);
void RestartTween(TweenObject& tween, bool includeDelay);
// Runs a user callback; an exception is logged, as for behaviour callbacks.
void InvokeCallback(const TweenHandle::Callback& callback);

}  // namespace detail

// Owns every tween and steps them from main-loop hooks: Normal tweens at LoopStage::Update after the
// behaviours, Late tweens at LoopStage::LateUpdate after the behaviours. Objects are only freed
// between steps, so killing (even from a tween's own callback) never invalidates a walk.
class TweenRegistry {
public:
    static TweenHandle CreateValue(std::unique_ptr<detail::TweenValue> value, float duration);
    static TweenHandle CreateSequence();
    static detail::TweenObject* Find(TweenHandle handle);  // nullptr when killed or stale
    static TweenHandle HandleOf(const detail::TweenObject& tween);

    // With `callbacks` false nothing of the user runs (used when the callbacks' targets are gone).
    static void Kill(detail::TweenObject& tween, bool complete, bool callbacks = true);
    static void Step(UpdateType updateType);
    // Kills (or counts) every live tween outside a sequence that `match` accepts; returns the count.
    static int KillWhere(const std::function<bool(const detail::TweenObject&)>& match, bool complete);
    static int CountWhere(const std::function<bool(const detail::TweenObject&)>& match);
    static void Reset();

    // Keeps objects alive while user callbacks run outside a step.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace engine
