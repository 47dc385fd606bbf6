/*
 * Moves a tween to a given time and fires its callbacks. Advance turns frame time into elapsed
 * time; Render starts the tween on first use, ends the loops it passes, applies the new position
 * and finishes the tween at its end. A sequence applies a position by calling Render on its
 * children. Setters and callbacks can kill the tween, so t.killed is tested before going on;
 * callers must hold a TweenRegistry::Scope, or the kill would recycle the object before that test.
 */
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/tween/TweenRegistry.h"

namespace engine::detail {
namespace {

// Frame times are floats: fifty steps of 0.02 f must end a one-second tween.
constexpr double kTimeTolerance = 1e-6;

bool IsFinite(const TweenObject& t) {
    return t.loops >= 0;
}
int LoopCount(const TweenObject& t) {
    return std::max(1, t.loops);
}

}  // namespace

// The tolerance ends a loop slightly early: with duration 1, an elapsed of 0.9999995 gives 1. A
// zero duration cannot be divided by, so the complete flag decides.
int CompletedLoops(const TweenObject& t, double elapsed) {
    if (t.duration <= 0.0f) {
        return t.complete ? LoopCount(t) : 0;
    }
    const int loops = static_cast<int>(std::floor((elapsed + kTimeTolerance) / t.duration));
    return IsFinite(t) ? std::min(loops, LoopCount(t)) : loops;
}

LoopPosition PositionAt(const TweenObject& t, double elapsed) {
    if (t.duration <= 0.0f) {
        return {0, 0.0};
    }
    // The end belongs to the last loop: duration 2 with 3 loops at 6 s gives {2, 2.0}, where the
    // code below would give {3, 0.0}.
    if (IsFinite(t) && elapsed >= TotalDuration(t)) {
        return {LoopCount(t) - 1, t.duration};
    }
    const int loop = CompletedLoops(t, elapsed);
    // Rounding up in CompletedLoops can leave the difference just below zero.
    return {loop, std::max(0.0, elapsed - loop * static_cast<double>(t.duration))};
}

namespace {

float Progress(const TweenObject& t, float fraction) {
    if (t.curve) {
        return EaseFunction::Evaluate(*t.curve, fraction);
    }
    if (std::isnan(t.overshootOrAmplitude)) {
        return EaseFunction::Evaluate(t.ease, fraction);
    }
    return EaseFunction::Evaluate(t.ease, fraction, t.overshootOrAmplitude, t.period);
}

void KillAfterFailure(TweenObject& t) {
    Debug::LogException(std::current_exception());
    TweenRegistry::Kill(t, false);
}

void RewindItems(TweenObject& seq);

// Moves the sequence's timeline to `p`: forward in start order, firing callbacks; backward in
// reverse order, so the earliest tween of a property writes last. `tieBackwards` decides a move to
// the same position.
void DriveItems(TweenObject& seq, double p, bool tieBackwards) {
    const bool forward = p > seq.lastPosition || (p == seq.lastPosition && !tieBackwards);
    seq.lastPosition = p;
    auto& items = seq.items;
    if (forward) {
        for (auto& item : items) {
            if (p + kTimeTolerance < item.start) {
                break;  // sorted by start
            }
            if (!item.child) {
                if (item.local < 0.0) {
                    item.local = 0.0;
                    InvokeCallback(item.callback);
                }
            } else {
                // An item at 1 s lasting 2 s is at 1.5 for p = 2.5 and stays at 2 for p = 5, so a
                // finished child is not rendered again.
                const double local = std::clamp(p - item.start, 0.0, item.length);
                if (item.local < 0.0 || local != item.local) {
                    item.local = local;
                    Render(*item.child, local);
                }
            }
            if (seq.killed) {
                return;
            }
        }
        return;
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        SequenceItem& item = *it;
        if (item.local < 0.0) {
            continue;
        }
        const bool left = p <= item.start + kTimeTolerance;  // back before the item: at its start
        const double local = left ? 0.0 : std::clamp(p - item.start, 0.0, item.length);
        // A zero-length child already sits at local 0, so only the second test makes it undo its
        // jump.
        if (item.child && (local != item.local || (left && item.length <= 0.0))) {
            Render(*item.child, local, true);
        }
        item.local = left ? -1.0 : local;  // reached again going forward
        if (seq.killed) {
            return;
        }
    }
}

// Puts reached children back at their starts, last first, without firing the items' callbacks. The
// -1 lets those callbacks fire in the next pass.
void RewindItems(TweenObject& seq) {
    for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it) {
        if (it->local < 0.0) {
            continue;
        }
        if (it->child && (it->local != 0.0 || it->length <= 0.0)) {
            Render(*it->child, 0.0, true);
        }
        it->local = -1.0;
        if (seq.killed) {
            return;
        }
    }
    seq.lastPosition = 0.0;
}

void ApplyAt(TweenObject& t, LoopPosition at, bool backwards) {
    float fraction = backwards ? 0.0f : 1.0f;  // zero-length tweens jump
    if (t.duration > 0.0f) {
        fraction = static_cast<float>(std::clamp(at.position / t.duration, 0.0, 1.0));
    }
    // Odd loops run back: a quarter into loop 1 gives 0.75, and a zero-length tween of two loops
    // ends on fraction 0.
    if (t.loopType == LoopType::Yoyo && at.loop % 2 == 1) {
        fraction = 1.0f - fraction;
    }
    const float progress = Progress(t, fraction);
    if (t.value) {
        try {
            // Going from 0 to 10, incremental loop 2 at progress 0.5 writes 25, as both ends shift
            // by 20.
            t.value->Apply(progress, t.loopType == LoopType::Incremental ? at.loop : 0);
        } catch (...) {
            KillAfterFailure(t);
        }
        return;
    }
    if (t.isSequence) {
        if (at.loop != t.lastLoop) {
            // Yoyo leaves its items in place, since the next loop walks the same timeline the
            // other way.
            if (t.loopType != LoopType::Yoyo) {
                RewindItems(t);  // a restarting loop begins from the sequence's start state
            }
            t.lastLoop = at.loop;
        }
        if (!t.killed) {
            DriveItems(t, static_cast<double>(progress) * t.duration, backwards);
        }
    }
}

// Start values are read at the first Render, not at creation, so the tween sets out from the value
// as it is by then.
void Startup(TweenObject& t) {
    t.started = true;
    if (t.value) {
        try {
            t.value->Capture(t.relative);
        } catch (...) {
            KillAfterFailure(t);
            return;
        }
    }
    // DriveItems stops at the first item not yet due, so the list must be in order before it first
    // runs.
    if (t.isSequence) {
        // Ties keep their insertion order; a stable sort would take a buffer from the heap.
        std::sort(t.items.begin(), t.items.end(), [](const SequenceItem& a, const SequenceItem& b) {
            return a.start < b.start || (a.start == b.start && a.order < b.order);
        });
    }
    InvokeCallback(t.onStart);
}

// Fires the end of the last loop once.
void Finish(TweenObject& t) {
    t.complete = true;
    InvokeCallback(t.onStepComplete);
    if (t.killed) {
        return;
    }
    InvokeCallback(t.onComplete);
    // A nested tween stays alive, as its sequence may rewind it or loop.
    if (!t.killed && t.autoKill && !t.parent) {
        TweenRegistry::Kill(t, false);
    }
}

// Loops ended between `from` and `to` (not the last one): end of loop, then OnStepComplete.
bool CrossLoops(TweenObject& t, double from, double to) {
    // With duration 1 and 3 loops, a step from 0.5 to 2.5 ends loops 0 and 1 here; the end of loop
    // 2 is left to Finish. For infinite loops, -1 matches no k.
    const int last = IsFinite(t) ? LoopCount(t) - 1 : -1;
    for (int k = CompletedLoops(t, from); k < CompletedLoops(t, to) && k != last; ++k) {
        // Landing on the exact end lets a sequence run its remaining items before the next loop
        // rewinds them.
        ApplyAt(t, {k, t.duration}, false);
        if (t.killed) {
            return false;
        }
        t.elapsed = (k + 1) * static_cast<double>(t.duration);
        InvokeCallback(t.onStepComplete);
        if (t.killed) {
            return false;
        }
    }
    return true;
}

// Without a duration, direction alone picks the state: forward jumps to the last loop's end,
// backward returns to the start of loop 0 and lets the tween finish again.
void RenderInstant(TweenObject& t, bool forward) {
    const int loop = IsFinite(t) ? LoopCount(t) - 1 : 0;
    ApplyAt(t, {forward ? loop : 0, 0.0}, !forward);
    if (t.killed || !forward) {
        t.complete = false;
        return;
    }
    InvokeCallback(t.onUpdate);
    if (t.killed) {
        return;
    }
    if (!IsFinite(t)) {
        InvokeCallback(t.onStepComplete);  // one loop per step
    } else if (!t.complete) {
        Finish(t);
    }
}

}  // namespace

double TotalDuration(const TweenObject& t) {
    if (!IsFinite(t)) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(t.duration) * LoopCount(t);
}

void InvokeCallback(const TweenHandle::Callback& callback) {
    if (callback) {
        auto copy = callback;  // the callback may replace itself
        SceneRuntime::GuardCall(copy);
    }
}

void Render(TweenObject& t, double to, bool backwards) {
    if (t.killed) {
        return;
    }
    if (!t.started) {
        Startup(t);
        if (t.killed) {
            return;
        }
    }
    const double total = TotalDuration(t);
    // Snapping to the end makes the `to >= total` test below hold despite rounding. With infinite
    // loops only the lower bound applies.
    to = total - to < kTimeTolerance ? total : std::max(0.0, to);
    const double from = t.elapsed;
    const bool forward = to > from || (to == from && !backwards);
    if (t.duration <= 0.0f) {
        RenderInstant(t, forward);
        return;
    }
    if (forward && !CrossLoops(t, from, to)) {
        return;
    }
    t.elapsed = to;
    if (to < total) {
        t.complete = false;
    }
    ApplyAt(t, PositionAt(t, to), !forward);
    if (t.killed || !forward) {
        return;
    }
    InvokeCallback(t.onUpdate);
    if (!t.killed && to >= total && !t.complete) {
        Finish(t);
    }
}

void Advance(TweenObject& t, double dt) {
    if (!t.delayDone) {
        t.delayElapsed += dt;
        if (t.delayElapsed + kTimeTolerance < t.delay) {
            return;
        }
        // Time beyond the delay goes into the tween: a 0.5 s delay and two steps of 0.3 s start it
        // at 0.1 s.
        dt = std::max(0.0, t.delayElapsed - t.delay);
        t.delayDone = true;
    }
    Render(t, t.elapsed + dt);
}

void CompleteTween(TweenObject& t) {
    if (!IsFinite(t) || t.complete) {
        return;
    }
    // Skips the rest of the delay; Render still fires OnStepComplete for each loop left.
    t.delayDone = true;
    Render(t, TotalDuration(t));
}

// The started flag stays set, so the captured start values are kept and OnStart does not fire
// again.
void RestartTween(TweenObject& t, bool includeDelay) {
    if (t.started) {
        if (t.isSequence) {
            RewindItems(t);
            t.lastLoop = 0;
        } else {
            ApplyAt(t, {0, 0.0}, true);
        }
    }
    if (t.killed) {
        return;
    }
    t.elapsed = 0.0;
    t.complete = false;
    t.playing = true;
    if (includeDelay) {
        t.delayDone = false;
        t.delayElapsed = 0.0;
    }
}

}  // namespace engine::detail
