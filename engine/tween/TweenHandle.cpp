/*
 * Turns calls on a tween handle into changes to the live TweenObject behind it. Each call looks
 * the tween up again through TweenRegistry::Find, and setters write fields that playback reads
 * later, so the moment of a call decides whether it still has an effect. Sequence building works
 * on a timeline in seconds: CanBuild and CanNest check the tweens, then PlaceChild or
 * PlaceCallback stores an item and extends the duration. lastItemStart carries the position of the
 * latest addition over to a following Join.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenLink.h"
#include "engine/tween/TweenRegistry.h"

namespace engine {
namespace {

using detail::TweenObject;

// Applies `change` to the live tween, if any, and returns the handle for chaining.
template <class F>
TweenHandle With(const TweenHandle& handle, F&& change) {
    if (TweenObject* t = TweenRegistry::Find(handle)) {
        change(*t);
    }
    return handle;
}

// Controls of tweens inside a sequence are ignored: the sequence drives them.
TweenObject* FindRoot(const TweenHandle& handle) {
    TweenObject* t = TweenRegistry::Find(handle);
    return t && !t->parent ? t : nullptr;
}

// A null sequence is refused silently, the other cases with a warning. Callers must test this
// first in their && chain, since it is what makes *seq valid for CanNest.
bool CanBuild(const TweenObject* seq, const char* operation) {
    if (!seq) {
        return false;
    }
    if (!seq->isSequence) {
        Debug::LogWarning(std::string(operation) + " is only for sequences; ignored.");
        return false;
    }
    // Startup sorts the items once and a parent copies this sequence's length when it is nested,
    // so a later addition would fit neither.
    if (seq->started || seq->stepped || seq->parent) {
        Debug::LogWarning(std::string(operation) + " on a sequence that already started or is nested; ignored.");
        return false;
    }
    return true;
}

bool CanNest(const TweenObject& seq, const TweenObject* child, const char* operation) {
    if (!child) {
        Debug::LogWarning(std::string(operation) + " of an inactive tween; ignored.");
        return false;
    }
    // The sequence has no parent at this point, so refusing itself and any child that has a parent
    // is enough to keep the nesting free of cycles.
    if (child == &seq || child->parent || child->started || child->stepped) {
        Debug::LogWarning(std::string(operation) + " needs a new tween outside any sequence; ignored.");
        return false;
    }
    return true;
}

// Moves the items and the end together to make room at the front: with items at 0 and 2 and a
// duration of 3, a shift of 1 gives 1, 3 and 4. lastItemStart is left alone, so the caller must
// set it afterwards.
void ShiftItems(TweenObject& seq, double by) {
    for (auto& item : seq.items) {
        item.start += by;
    }
    seq.duration += static_cast<float>(by);
}

void PlaceChild(TweenObject& seq, TweenObject& child, double at) {
    // An endless child would have an infinite TotalDuration, so this must come before the length
    // is taken.
    if (child.loops < 0) {
        Debug::LogWarning("Infinite loops are not allowed inside a sequence: the tween plays once.");
        child.loops = 1;
    }
    detail::SequenceItem item;
    // Appending a one-second tween with a delay of 0.5 to a sequence of 2 seconds gives start 2.5,
    // length 1 and a new duration of 3.5.
    item.start = at + child.delay;
    item.length = detail::TotalDuration(child);
    item.child = &child;
    item.order = static_cast<int>(seq.items.size());
    child.parent = &seq;
    // The delay now lives in item.start; clearing it after that read keeps it from counting twice.
    child.delay = 0.0f;
    child.delayDone = true;
    seq.items.push_back(std::move(item));
    // Keeps the position before the delay, so a joined tween lines up with the slot and adds its
    // own delay.
    seq.lastItemStart = at;
    seq.duration = std::max(seq.duration, static_cast<float>(seq.items.back().start + seq.items.back().length));
}

// Stores an item without a child, which DriveItems takes as a callback. Having no length, it
// extends the sequence only when it lies past the current end.
void PlaceCallback(TweenObject& seq, double at, TweenHandle::Callback callback) {
    detail::SequenceItem item;
    item.start = at;
    item.callback = std::move(callback);
    item.order = static_cast<int>(seq.items.size());
    seq.items.push_back(std::move(item));
    seq.lastItemStart = at;
    seq.duration = std::max(seq.duration, static_cast<float>(at));
}

}  // namespace

TweenHandle TweenHandle::SetEase(Ease ease) const {
    return With(*this, [ease](TweenObject& t) {
        t.ease = ease;
        // NaN tells Progress to evaluate the ease without extra parameters.
        t.overshootOrAmplitude = std::nanf("");
        t.period = 0.0f;
        // A curve takes precedence in Progress, so one set earlier has to go for the ease to
        // count.
        t.curve.reset();
    });
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    return With(*this, [=](TweenObject& t) {
        t.ease = ease;
        t.overshootOrAmplitude = overshootOrAmplitude;
        t.period = period;
        t.curve.reset();
    });
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
    // The tween owns a copy, so the caller's curve need not outlive the call.
    return With(*this, [&curve](TweenObject& t) { t.curve = std::make_unique<AnimationCurve>(curve); });
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    return With(*this, [seconds](TweenObject& t) {
        if (!t.parent) {
            t.delay = std::max(0.0f, seconds);
        }
    });
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType loopType) const {
    return With(*this, [=](TweenObject& t) {
        t.loops = loops < 0 ? -1 : std::max(1, loops);
        t.loopType = loopType;
    });
}

TweenHandle TweenHandle::SetId(int id) const {
    return With(*this, [id](TweenObject& t) { t.id = id; });
}

TweenHandle TweenHandle::SetId(std::string id) const {
    return With(*this, [&id](TweenObject& t) { t.id = std::move(id); });
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
    return With(*this, [target](TweenObject& t) { t.target = target; });
}

// Leaving out the second argument turns unscaled time off again, even if an earlier call had
// turned it on.
TweenHandle TweenHandle::SetUpdate(UpdateType updateType, bool ignoreTimeScale) const {
    return With(*this, [=](TweenObject& t) {
        t.updateType = updateType;
        t.ignoreTimeScale = ignoreTimeScale;
    });
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const {
    return With(*this, [=](TweenObject& t) { t.ignoreTimeScale = ignoreTimeScale; });
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    // Startup passes this to Capture once, so a change after the tween has started has no effect,
    // not even on a restart.
    return With(*this, [=](TweenObject& t) { t.relative = relative; });
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
    return With(*this, [=](TweenObject& t) { t.autoKill = autoKill; });
}

TweenHandle TweenHandle::SetLink(GameObject* gameObject) const {
    return With(*this, [&](TweenObject& t) {
        if (!gameObject) {
            return;
        }
        // The link is held twice: Step checks this pointer before it advances the tween, while the
        // TweenLink component reacts to the object's own destruction.
        t.link = gameObject;
        auto* link = gameObject->GetComponent<TweenLink>();
        if (!link) {
            link = gameObject->AddComponent<TweenLink>();
        }
        link->Add(*this);
    });
}

// This and the other four callback setters replace the earlier callback, and an empty one removes
// it.
TweenHandle TweenHandle::OnStart(Callback callback) const {
    return With(*this, [&](TweenObject& t) { t.onStart = std::move(callback); });
}
TweenHandle TweenHandle::OnUpdate(Callback callback) const {
    return With(*this, [&](TweenObject& t) { t.onUpdate = std::move(callback); });
}
TweenHandle TweenHandle::OnStepComplete(Callback callback) const {
    return With(*this, [&](TweenObject& t) { t.onStepComplete = std::move(callback); });
}
TweenHandle TweenHandle::OnComplete(Callback callback) const {
    return With(*this, [&](TweenObject& t) { t.onComplete = std::move(callback); });
}
TweenHandle TweenHandle::OnKill(Callback callback) const {
    return With(*this, [&](TweenObject& t) { t.onKill = std::move(callback); });
}

TweenHandle TweenHandle::Append(TweenHandle tween) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    TweenObject* child = TweenRegistry::Find(tween);
    if (CanBuild(seq, "Append") && CanNest(*seq, child, "Append")) {
        PlaceChild(*seq, *child, seq->duration);
    }
    return *this;
}

TweenHandle TweenHandle::Prepend(TweenHandle tween) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    TweenObject* child = TweenRegistry::Find(tween);
    if (CanBuild(seq, "Prepend") && CanNest(*seq, child, "Prepend")) {
        // The room must be made first: PlaceChild clears the delay read here, and a later shift
        // would move the new child too.
        ShiftItems(*seq, child->delay + detail::TotalDuration(*child));
        PlaceChild(*seq, *child, 0.0);
    }
    return *this;
}

TweenHandle TweenHandle::Join(TweenHandle tween) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    TweenObject* child = TweenRegistry::Find(tween);
    if (CanBuild(seq, "Join") && CanNest(*seq, child, "Join")) {
        PlaceChild(*seq, *child, seq->lastItemStart);
    }
    return *this;
}

TweenHandle TweenHandle::Insert(float atPosition, TweenHandle tween) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    TweenObject* child = TweenRegistry::Find(tween);
    if (CanBuild(seq, "Insert") && CanNest(*seq, child, "Insert")) {
        PlaceChild(*seq, *child, std::max(0.0f, atPosition));
    }
    return *this;
}

TweenHandle TweenHandle::AppendInterval(float seconds) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    if (CanBuild(seq, "AppendInterval")) {
        // No item is stored for a pause; only the end moves. From a duration of 2, an interval of
        // 1 makes Join start at 2 and Append at 3.
        seq->lastItemStart = seq->duration;
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle TweenHandle::PrependInterval(float seconds) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    if (CanBuild(seq, "PrependInterval")) {
        ShiftItems(*seq, std::max(0.0f, seconds));
        seq->lastItemStart = 0.0;
    }
    return *this;
}

TweenHandle TweenHandle::AppendCallback(Callback callback) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    if (CanBuild(seq, "AppendCallback")) {
        PlaceCallback(*seq, seq->duration, std::move(callback));
    }
    return *this;
}

TweenHandle TweenHandle::PrependCallback(Callback callback) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    if (CanBuild(seq, "PrependCallback")) {
        // Nothing is shifted. Items added earlier that also start at 0 stay ahead, because the
        // sort at startup is stable.
        PlaceCallback(*seq, 0.0, std::move(callback));
    }
    return *this;
}

TweenHandle TweenHandle::InsertCallback(float atPosition, Callback callback) const {
    TweenObject* seq = TweenRegistry::Find(*this);
    if (CanBuild(seq, "InsertCallback")) {
        PlaceCallback(*seq, std::max(0.0f, atPosition), std::move(callback));
    }
    return *this;
}

void TweenHandle::Play() const {
    if (TweenObject* t = FindRoot(*this)) {
        t->playing = true;
    }
}

void TweenHandle::Pause() const {
    if (TweenObject* t = FindRoot(*this)) {
        t->playing = false;
    }
}

void TweenHandle::Restart(bool includeDelay) const {
    if (TweenObject* t = FindRoot(*this)) {
        // The rewind can kill the tween. The scope puts off the sweep, so the object stays valid
        // until RestartTween returns; Complete needs the same for auto-kill.
        TweenRegistry::Scope scope;
        detail::RestartTween(*t, includeDelay);
    }
}

void TweenHandle::Complete() const {
    if (TweenObject* t = FindRoot(*this)) {
        TweenRegistry::Scope scope;
        detail::CompleteTween(*t);
    }
}

void TweenHandle::Kill(bool complete) const {
    if (TweenObject* t = FindRoot(*this)) {
        TweenRegistry::Kill(*t, complete);
    }
}

bool TweenHandle::IsActive() const {
    return TweenRegistry::Find(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenObject* t = TweenRegistry::Find(*this);
    return t && t->playing && !t->complete;
}

bool TweenHandle::IsComplete() const {
    const TweenObject* t = TweenRegistry::Find(*this);
    return t && t->complete;
}

bool TweenHandle::IsSequence() const {
    const TweenObject* t = TweenRegistry::Find(*this);
    return t && t->isSequence;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const TweenObject* t = TweenRegistry::Find(*this);
    if (!t) {
        return 0.0f;
    }
    // With a duration of 2, three loops and 5 elapsed seconds this gives 5 or, for the current
    // loop, 1. At the very end the loop position is 2, not 0.
    return static_cast<float>(includeLoops ? t->elapsed : detail::PositionAt(*t, t->elapsed).position);
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    const TweenObject* t = TweenRegistry::Find(*this);
    if (!t) {
        return 0.0f;
    }
    if (t->duration <= 0.0f) {
        return t->complete ? 1.0f : 0.0f;
    }
    if (includeLoops && t->loops >= 0) {
        return static_cast<float>(std::min(1.0, t->elapsed / detail::TotalDuration(*t)));
    }
    return static_cast<float>(detail::PositionAt(*t, t->elapsed).position / t->duration);
}

float TweenHandle::Duration(bool includeLoops) const {
    const TweenObject* t = TweenRegistry::Find(*this);
    if (!t) {
        return 0.0f;
    }
    if (!includeLoops) {
        return t->duration;
    }
    // -1 stands in for the infinity that TotalDuration returns.
    return t->loops < 0 ? -1.0f : static_cast<float>(detail::TotalDuration(*t));
}

int TweenHandle::CompletedLoops() const {
    const TweenObject* t = TweenRegistry::Find(*this);
    return t ? detail::CompletedLoops(*t, t->elapsed) : 0;
}

int TweenHandle::Loops() const {
    const TweenObject* t = TweenRegistry::Find(*this);
    return t ? t->loops : 0;
}

}  // namespace engine
