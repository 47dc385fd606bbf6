#pragma once

#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time). An infinite tangent makes the segment a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Piecewise cubic Hermite curve through keys sorted by time; clamped outside the key range.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time (stable)

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Inserts in time order and returns the new index; -1 (nothing added) when a key already
    // sits at that time, as engines usually do. AddKey(time, value) uses flat (zero) tangents.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index and re-sorts; returns its new index. Throws std::out_of_range.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);  // throws std::out_of_range
    void SetKeys(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const;  // throws std::out_of_range

    // 0 for an empty curve; the first/last value before/after the key range.
    float Evaluate(float time) const;

private:
    static float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time);

    std::vector<Keyframe> keys_;
};

}  // namespace engine
