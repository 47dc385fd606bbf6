#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box given by its centre and half-size (extents).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size);

    Vector3 size() const;
    Vector3 min() const;
    Vector3 max() const;
    void SetSize(const Vector3& size);
    void SetMin(const Vector3& min);  // keeps max
    void SetMax(const Vector3& max);  // keeps min
    void SetMinMax(const Vector3& min, const Vector3& max);

    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    void Expand(float amount);  // grows the size (not the extents) by amount on every axis
    void Expand(const Vector3& amount);

    bool Contains(const Vector3& point) const;         // faces included
    bool Intersects(const Bounds& bounds) const;       // touching faces count
    Vector3 ClosestPoint(const Vector3& point) const;  // the point itself when inside
    float SqrDistance(const Vector3& point) const;     // 0 inside
};

bool operator==(const Bounds& a, const Bounds& b);
bool operator!=(const Bounds& a, const Bounds& b);

}  // namespace engine
