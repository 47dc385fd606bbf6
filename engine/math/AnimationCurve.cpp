/*
 * Stores keyframes sorted by time and interpolates between neighbours with cubic Hermite segments.
 * SetKeys sorts, while AddKey and MoveKey insert at a position found by binary search, so each
 * depends on the order the others leave behind. Evaluate relies on the same order to find the two
 * keys around a time and passes them to EvaluateSegment. The factory functions differ only in the
 * tangents and values they give their keys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range("AnimationCurve key index out of range");
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope below divide by zero, so the curve collapses to a single
    // key holding valueStart.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Only the tangents facing the segment carry the slope. The outer two are not used for
    // evaluation, which clamps outside the key range.
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    // lower_bound gives the first key that is not earlier, so this one comparison is enough to
    // detect a duplicate time.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);  // may reallocate: measure after
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index, length());
    // The old key must go first, so that the search runs over the remaining sorted keys and the
    // returned index is the final one. Unlike AddKey, a time already in use is accepted:
    // upper_bound puts the moved key after those sharing it.
    keys_.erase(keys_.begin() + index);
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    const auto inserted = keys_.insert(at, key);  // may reallocate: measure after
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index, length());
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    // Keys with equal times are kept, in the order given.
    std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index, length());
    return keys_[index];
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // The negated test also sends NaN to the first value.
    if (!(time > keys_.front().time)) return keys_.front().value;
    // Past this test time lies strictly between the first and last key, so upper_bound can return
    // neither begin() nor end() and both neighbours exist. Since next is strictly later than time
    // and next - 1 is not, the segment's duration is above zero even when keys share a time.
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time}, EarlierThan);
    return EvaluateSegment(*(next - 1), *next, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
    // Holds the earlier value for the whole segment; the jump comes when time reaches the next
    // key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // step
    const float duration = b.time - a.time;
    const float s = (time - a.time) / duration;
    const float delta = b.value - a.value;
    // Hermite written as the chord plus corrections, so tangents equal to the chord's slope
    // give an exactly linear segment.
    const float m0 = a.outTangent * duration - delta;
    // Both weights below are zero at s = 0 and s = 1, so the segment meets its keys whatever the
    // tangents. With flat tangents from (0, 0) to (1, 1), m0 = m1 = -1; at s = 0.25, h10 =
    // 0.140625 and h11 = -0.046875, giving 0.25 - 0.140625 + 0.046875 = 0.15625, a slow start.
    const float m1 = b.inTangent * duration - delta;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h11 = s3 - s2;
    return a.value + s * delta + h10 * m0 + h11 * m1;
}

}  // namespace engine
