#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 float matrix stored column-major: element (row, col) is m[col * 4 + row]. Points are
// column vectors: p' = M * p; TRS applies scale, then rotation, then translation.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // default is the identity

    constexpr Matrix4x4() = default;
    // Built from four columns.
    Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

    static Matrix4x4 identity();
    static Matrix4x4 zero();

    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // OpenGL-style clip space: x, y, z in -1..1; near maps to z = -1, far to +1. The camera
    // looks down -Z in view space, as the usual engine GL projection matrices.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // Object at `from` whose +Z faces `to` (a TRS without scale).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    static Matrix4x4 Inverse(const Matrix4x4& mat);
    static Matrix4x4 Transpose(const Matrix4x4& mat);
    static float Determinant(const Matrix4x4& mat);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator[](int index);  // column-major index; throws std::out_of_range outside 0..15
    float operator[](int index) const;

    // Field-like element getters mRC (row R, column C).
    float m00() const { return m[0]; }
    float m10() const { return m[1]; }
    float m20() const { return m[2]; }
    float m30() const { return m[3]; }
    float m01() const { return m[4]; }
    float m11() const { return m[5]; }
    float m21() const { return m[6]; }
    float m31() const { return m[7]; }
    float m02() const { return m[8]; }
    float m12() const { return m[9]; }
    float m22() const { return m[10]; }
    float m32() const { return m[11]; }
    float m03() const { return m[12]; }
    float m13() const { return m[13]; }
    float m23() const { return m[14]; }
    float m33() const { return m[15]; }

    Vector4 GetColumn(int index) const;  // throws std::out_of_range outside 0..3
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);
    void SetTRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);

    Vector3 MultiplyPoint(const Vector3& point) const;     // with the projective divide
    Vector3 MultiplyPoint3x4(const Vector3& point) const;  // affine: ignores the bottom row
    Vector3 MultiplyVector(const Vector3& vector) const;   // upper 3x3 only

    Matrix4x4 inverse() const;  // zero matrix when singular
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    Vector3 GetPosition() const;
    Quaternion rotation() const;  // rotation part of a TRS matrix
    Vector3 lossyScale() const;   // per-axis scale of a TRS matrix; x negative when mirrored
    bool ValidTRS() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Approximate, as engines usually do: every column pair compares equal as Vector4.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
bool operator!=(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
