#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"
#include "engine/scene/Component.h"

namespace engine {

// A ribbon left behind a moving object. While emitting, a point is added wherever the object has
// moved at least `minVertexDistance` from the last one; every point fades out over `time` seconds
// (scaled time, stepped once per frame after the late update) and is then dropped. The points, their
// ages and the width and colour along the ribbon are public so that a renderer can draw it.
class TrailRenderer : public Component {
public:
    struct Point {
        Vector3 position;  // world
        float birthTime;   // trail clock (seconds) when the point was laid
    };

    // Made with the level: the frame step and its lists are ready before a trail first emits.
    TrailRenderer();
    ~TrailRenderer() override;

    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float metres) { minVertexDistance_ = metres; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float metres) { startWidth_ = metres; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float metres) { endWidth_ = metres; }
    const Color& startColor() const { return startColor_; }
    void SetStartColor(const Color& color) { startColor_ = color; }
    const Color& endColor() const { return endColor_; }
    void SetEndColor(const Color& color) { endColor_ = color; }

    // Stopping emission keeps the laid points, which fade out on their own.
    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting);
    // Drops every point at once.
    void Clear() { points_.clear(); }

    // Oldest first; the newest point is the last one.
    using Points = std::vector<Point, PoolAllocator<Point>>;
    const Points& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<std::size_t>(index)).position; }
    // 0 for a point just laid, 1 for one about to be dropped.
    float AgeFraction(int index) const;
    // Width and colour at a point: start values at the head (newest), end values at the tail.
    float WidthAt(int index) const;
    Color ColorAt(int index) const;
    float clock() const { return clock_; }

    // Advances this trail alone by `seconds` (the per-frame step does the same).
    void Simulate(float seconds);

    // Steps every trail that is emitting or still has points; the engine calls it once per frame.
    static void SimulateAll(float deltaSeconds);
    // Trails that are emitting or still have points (the renderer draws these).
    static const std::vector<TrailRenderer*>& Live();
    static void Reset();
    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Track();
    void Untrack();

    float time_ = 0.5f;
    float minVertexDistance_ = 0.1f;
    float startWidth_ = 0.2f;
    float endWidth_ = 0.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color(1.0f, 1.0f, 1.0f, 0.0f);
    bool emitting_ = true;
    float clock_ = 0.0f;
    Points points_;
    bool tracked_ = false;
};

}  // namespace engine
