/*
 * Turns the static Tweens calls into requests to TweenRegistry, which creates, kills and counts
 * the tweens; no state is kept here. The To overloads, one per value type, funnel into a template
 * that wraps getter, setter and end value in a typed object and passes it on with the duration.
 * DOFade and CubicBezier are built on the float overload, with lambdas that turn one number into a
 * colour or a point. The killing, completing and querying calls hand the registry a predicate that
 * picks tweens by id, target or state.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <string>

#include "engine/memory/BlockPool.h"
#include "engine/tween/TweenRegistry.h"

namespace engine {
namespace {

using detail::TweenObject;

// The getter and setter come in by value so they can be moved on into the typed object, which is
// handed to the registry through the unique_ptr.
template <class V>
TweenHandle Create(std::function<V()> getter, std::function<void(V)> setter, const V& end, float duration) {
    return TweenRegistry::CreateValue(
        std::make_unique<detail::TypedTweenValue<V>>(std::move(getter), std::move(setter), end), duration);
}

// The id is a variant, so a number matches only a tween holding an int: one tagged with the string
// "7" is not found by 7.
bool HasId(const TweenObject& t, int id) {
    const int* own = std::get_if<int>(&t.id);
    return own && *own == id;
}

bool HasId(const TweenObject& t, std::string_view id) {
    const std::string* own = std::get_if<std::string>(&t.id);
    return own && *own == id;
}

// Both flags count: a completed tween is not playing even if its playing flag is still set.
bool Playing(const TweenObject& t) {
    return t.playing && !t.complete;
}

// Gathers the matches first and completes them after the walk, so Complete never runs while the
// registry is iterating. The result is the number of matches.
int CompleteWhere(const std::function<bool(const TweenObject&)>& match) {
    TweenRegistry::Scope scope;
    PooledVector<TweenHandle> matched;
    TweenRegistry::CountWhere([&](const TweenObject& t) {
        if (match(t)) {
            matched.push_back(TweenRegistry::HandleOf(t));
        }
        // The walk serves only to visit the tweens; its own count is dropped.
        return false;
    });
    for (const TweenHandle& h : matched) {
        h.Complete();
    }
    return static_cast<int>(matched.size());
}

}  // namespace

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
    return Create<float>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
                       float duration) {
    return Create<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
                       float duration) {
    return Create<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                       float duration) {
    return Create<Color>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                       const Quaternion& endValue, float duration) {
    return Create<Quaternion>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::DOFade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                           float duration) {
    // The getter is copied into both lambdas because the setter also has to read the colour.
    auto alphaGetter = [getter] { return getter().a; };
    auto alphaSetter = [getter, setter = std::move(setter)](float alpha) {
        // Rereading the colour keeps its other channels: (1, 0.5, 0, 1) with alpha 0.25 is written
        // back as (1, 0.5, 0, 0.25).
        Color c = getter();
        c.a = alpha;
        setter(c);
    };
    return To(std::move(alphaGetter), std::move(alphaSetter), endAlpha, duration);
}

TweenHandle Tweens::CubicBezier(std::function<void(Vector3)> setter, const Vector3& start, const Vector3& controlA,
                                const Vector3& controlB, const Vector3& end, float duration) {
    // Captures the four points by copy, since the lambda outlives the references passed in.
    auto point = [=, setter = std::move(setter)](float s) {
        const float u = 1.0f - s;
        // The weights sum to 1 for any s; at s = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        setter(start * (u * u * u) + controlA * (3.0f * u * u * s) + controlB * (3.0f * u * s * s) + end * (s * s * s));
    };
    // The animated value is the curve parameter, so the motion begins at `start` wherever the
    // object is.
    return To([] { return 0.0f; }, std::move(point), 1.0f, duration);
}

TweenHandle Tweens::Sequence() {
    return TweenRegistry::CreateSequence();
}

int Tweens::Kill(int id, bool complete) {
    return TweenRegistry::KillWhere([id](const TweenObject& t) { return HasId(t, id); }, complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
    return TweenRegistry::KillWhere([id](const TweenObject& t) { return HasId(t, id); }, complete);
}

// Without the null check, a null target would match the tweens whose own target is null.
int Tweens::KillTarget(const void* target, bool complete) {
    return TweenRegistry::KillWhere([target](const TweenObject& t) { return target && t.target == target; }, complete);
}

int Tweens::KillAll(bool complete) {
    return TweenRegistry::KillWhere([](const TweenObject&) { return true; }, complete);
}

int Tweens::Complete(int id) {
    return CompleteWhere([id](const TweenObject& t) { return HasId(t, id); });
}

int Tweens::Complete(std::string_view id) {
    return CompleteWhere([id](const TweenObject& t) { return HasId(t, id); });
}

bool Tweens::IsTweening(int id) {
    return TweenRegistry::CountWhere([id](const TweenObject& t) { return HasId(t, id) && Playing(t); }) > 0;
}

bool Tweens::IsTweening(std::string_view id) {
    return TweenRegistry::CountWhere([id](const TweenObject& t) { return HasId(t, id) && Playing(t); }) > 0;
}

bool Tweens::IsTweeningTarget(const void* target) {
    return TweenRegistry::CountWhere(
               [target](const TweenObject& t) { return target && t.target == target && Playing(t); }) > 0;
}

int Tweens::TotalPlayingTweens() {
    return TweenRegistry::CountWhere(Playing);
}

int Tweens::TotalActiveTweens() {
    return TweenRegistry::CountWhere([](const TweenObject&) { return true; });
}

}  // namespace engine
