#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// 2D rectangle from its minimum corner (x, y) and size; +Y is up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    Rect(const Vector2& position, const Vector2& size);

    static constexpr Rect zero() { return {}; }
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax);
    // Point inside the rectangle for normalized coordinates (0,0 = min corner, 1,1 = max),
    // clamped to the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoordinates);
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);  // clamped to 0..1

    float xMin() const;
    float xMax() const;
    float yMin() const;
    float yMax() const;
    Vector2 min() const;
    Vector2 max() const;
    Vector2 center() const;
    Vector2 position() const;
    Vector2 size() const;
    void SetXMin(float value);  // keeps xMax
    void SetXMax(float value);  // keeps xMin
    void SetYMin(float value);
    void SetYMax(float value);
    void SetCenter(const Vector2& value);  // keeps size
    void SetPosition(const Vector2& value);
    void SetSize(const Vector2& value);

    // Min edges inclusive, max edges exclusive. Without allowInverse a rectangle with a
    // negative size contains nothing, as engines usually do.
    bool Contains(const Vector2& point) const;
    bool Contains(const Vector2& point, bool allowInverse) const;
    bool Overlaps(const Rect& other) const;  // positive sizes assumed
    bool Overlaps(const Rect& other, bool allowInverse) const;
};

bool operator==(const Rect& a, const Rect& b);  // exact
bool operator!=(const Rect& a, const Rect& b);

}  // namespace engine
