/*
 * Implements an axis-aligned box that stores only centre and half-size and derives its corners on
 * demand. Edits phrased in corners, including growing to hold a point, go through SetMinMax, which
 * converts back to the stored form. The queries compare corners axis by axis and expect extents
 * that are not negative.
 */
#include "engine/math/Bounds.h"

namespace engine {

Bounds::Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

Vector3 Bounds::size() const {
    return extents * 2.0f;
}
Vector3 Bounds::min() const {
    return center - extents;
}
Vector3 Bounds::max() const {
    return center + extents;
}
void Bounds::SetSize(const Vector3& size) {
    extents = size * 0.5f;
}
void Bounds::SetMin(const Vector3& newMin) {
    SetMinMax(newMin, max());
}
void Bounds::SetMax(const Vector3& newMax) {
    SetMinMax(min(), newMax);
}

void Bounds::SetMinMax(const Vector3& newMin, const Vector3& newMax) {
    // Extents come first because the centre is built from them: 2 to 6 on an axis gives extent 2,
    // centre 4. newMin must not exceed newMax on any axis, or that extent turns negative and
    // Contains rejects every point.
    extents = (newMax - newMin) * 0.5f;
    center = newMin + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
    // Two opposite corners are enough, since the box grows on each axis separately.
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
}

void Bounds::Expand(float amount) {
    // Half goes to each side: an amount of 2 moves every face out by 1 and leaves the centre in
    // place.
    extents += Vector3(amount, amount, amount) * 0.5f;
}
void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& bounds) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = bounds.min();
    const Vector3 otherHi = bounds.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    // Raises each coordinate to the lower face, then caps it at the upper one. An inside point
    // passes through unchanged, which is why SqrDistance is 0 there.
    return Vector3::Min(Vector3::Max(point, min()), max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

}  // namespace engine
