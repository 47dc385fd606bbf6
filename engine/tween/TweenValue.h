#pragma once

#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"

namespace engine::detail {

// How a tweened type interpolates and adds up (relative ends, incremental loops).
template <class V>
struct TweenTraits {
    static constexpr bool kIncremental = true;
    static V Lerp(const V& a, const V& b, float t) { return a + (b - a) * t; }
    static V Add(const V& a, const V& b) { return a + b; }
    static V Change(const V& from, const V& to, int times) { return (to - from) * static_cast<float>(times); }
};

template <>
struct TweenTraits<Quaternion> {
    static constexpr bool kIncremental = false;  // incremental loops restart
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    static Quaternion Change(const Quaternion&, const Quaternion&, int) { return Quaternion::identity(); }
};

// The animated value of a tween: reads the start through the getter when the tween starts and
// writes each step through the setter. Pooled: tweens come and go in frames.
class TweenValue : public PooledObject {
public:
    virtual ~TweenValue() = default;
    virtual void Capture(bool relative) = 0;
    // `progress` is the eased fraction (may overshoot); `loops` completed loops to add for
    // incremental looping.
    virtual void Apply(float progress, int loops) = 0;
};

template <class V>
class TypedTweenValue final : public TweenValue {
public:
    TypedTweenValue(std::function<V()> getter, std::function<void(V)> setter, V end)
        : getter_(std::move(getter)), setter_(std::move(setter)), endInput_(end), start_(end), end_(end) {}

    void Capture(bool relative) override {
        start_ = getter_ ? getter_() : V{};
        end_ = relative ? TweenTraits<V>::Add(start_, endInput_) : endInput_;
    }

    void Apply(float progress, int loops) override {
        V from = start_;
        V to = end_;
        if (loops > 0 && TweenTraits<V>::kIncremental) {
            const V offset = TweenTraits<V>::Change(start_, end_, loops);
            from = TweenTraits<V>::Add(from, offset);
            to = TweenTraits<V>::Add(to, offset);
        }
        // The ends are written exactly, never as a rounded interpolation.
        if (progress == 1.0f) {
            setter_(to);
        } else if (progress == 0.0f) {
            setter_(from);
        } else {
            setter_(TweenTraits<V>::Lerp(from, to, progress));
        }
    }

private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
    V endInput_;
    V start_;
    V end_;
};

}  // namespace engine::detail
