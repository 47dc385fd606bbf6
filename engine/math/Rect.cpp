/*
 * Implements a rectangle held as one corner plus a size; the far edges are computed from these on
 * demand, so there is no second copy to keep in step. Setters for a single edge rewrite the size
 * so that the opposite edge stays put, while those for centre and position move the rectangle
 * without touching its size. A negative width or height is allowed, and the tests take it as it
 * stands unless allowInverse first routes it through OrderMinMax.
 */
#include "engine/math/Rect.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The same rectangle with non-negative width and height.
Rect OrderMinMax(const Rect& r) {
    // Width -4 at x = 10 has edges 10 and 6; sorting them gives x = 6 and width 4.
    return Rect::MinMaxRect(Mathf::Min(r.xMin(), r.xMax()), Mathf::Min(r.yMin(), r.yMax()),
                            Mathf::Max(r.xMin(), r.xMax()), Mathf::Max(r.yMin(), r.yMax()));
}

}  // namespace

Rect::Rect(const Vector2& position, const Vector2& size)
    : x(position.x), y(position.y), width(size.x), height(size.y) {}

// The corners are not sorted: xmin above xmax gives a negative width.
Rect Rect::MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoordinates) {
    return {Mathf::Lerp(rect.x, rect.xMax(), normalizedCoordinates.x),
            Mathf::Lerp(rect.y, rect.yMax(), normalizedCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& point) {
    return {Mathf::InverseLerp(rect.x, rect.xMax(), point.x), Mathf::InverseLerp(rect.y, rect.yMax(), point.y)};
}

float Rect::xMin() const {
    return x;
}
float Rect::xMax() const {
    return x + width;
}
float Rect::yMin() const {
    return y;
}
float Rect::yMax() const {
    return y + height;
}
Vector2 Rect::min() const {
    return {xMin(), yMin()};
}
Vector2 Rect::max() const {
    return {xMax(), yMax()};
}
Vector2 Rect::center() const {
    return {x + width * 0.5f, y + height * 0.5f};
}
Vector2 Rect::position() const {
    return {x, y};
}
Vector2 Rect::size() const {
    return {width, height};
}

void Rect::SetXMin(float value) {
    // Saved before x changes, because xMax() is computed from x. With x = 2 and width 8,
    // SetXMin(5) saves 10 and leaves width 5.
    const float oldXMax = xMax();
    x = value;
    width = oldXMax - x;
}

void Rect::SetXMax(float value) {
    // A value left of x makes the width negative; x does not move.
    width = value - x;
}

void Rect::SetYMin(float value) {
    const float oldYMax = yMax();
    y = value;
    height = oldYMax - y;
}

void Rect::SetYMax(float value) {
    height = value - y;
}

void Rect::SetCenter(const Vector2& value) {
    x = value.x - width * 0.5f;
    y = value.y - height * 0.5f;
}

void Rect::SetPosition(const Vector2& value) {
    x = value.x;
    y = value.y;
}

void Rect::SetSize(const Vector2& value) {
    width = value.x;
    height = value.y;
}

bool Rect::Contains(const Vector2& point) const {
    // A point on an edge shared by two rectangles falls only in the one that starts there. Zero
    // width or height contains nothing.
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(const Vector2& point, bool allowInverse) const {
    return allowInverse ? OrderMinMax(*this).Contains(point) : Contains(point);
}

bool Rect::Overlaps(const Rect& other) const {
    // Strict comparisons, so rectangles that merely touch do not overlap: for 0..2 and 2..4, 2 > 2
    // fails.
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    // Either operand may be inverted, so both are ordered.
    return allowInverse ? OrderMinMax(*this).Overlaps(OrderMinMax(other)) : Overlaps(other);
}

bool operator==(const Rect& a, const Rect& b) {
    // Compares the stored form: an inverted rectangle differs from its ordered twin even though
    // both cover the same area.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

}  // namespace engine
