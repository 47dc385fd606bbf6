/*
 * Builds, combines, inverts and takes apart 4x4 transforms. The builders start from the identity
 * or zero matrix and fill in elements; rotations come in as quaternions through Rotate, and
 * rotation() turns the columns back into one through Quaternion::LookRotation. Together
 * GetPosition, rotation and lossyScale undo TRS, and the last two must agree on which axis carries
 * a mirror. Element access by row and column is unchecked, while flat, row and column indexes are
 * checked and throw.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

void CheckIndex(int index, int count, const char* what) {
    // Runs before the caller touches the array, so a bad index in a setter leaves the matrix
    // unchanged.
    if (index < 0 || index >= count) throw std::out_of_range(what);
}

// Takes the upper three elements and drops the bottom row: columns 0 to 2 are the images of the
// axes, column 3 is the translation.
Vector3 Column3(const Matrix4x4& mat, int col) {
    return {mat(0, col), mat(1, col), mat(2, col)};
}

float Determinant3x3(const Matrix4x4& mat) {
    // The triple product c0 . (c1 x c2) is the signed volume spanned by the axes. A negative sign
    // means the matrix mirrors, which is how rotation() and lossyScale() use it.
    return Vector3::Dot(Column3(mat, 0), Vector3::Cross(Column3(mat, 1), Column3(mat, 2)));
}

}  // namespace

Matrix4x4::Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3) {
    SetColumn(0, column0);
    SetColumn(1, column1);
    SetColumn(2, column2);
    SetColumn(3, column3);
}

Matrix4x4 Matrix4x4::identity() {
    return Matrix4x4();
}

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 result;
    // A new matrix starts as the identity, so its diagonal must be cleared.
    for (float& e : result.m) e = 0.0f;
    return result;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 result = Rotate(rot);
    // Multiplying by a scale on the right just stretches columns, so this equals Rotate(rot) *
    // Scale(scale) without a full product. A scale.x of 2 doubles column 0, the image of the local
    // x axis. Scaling rows instead would apply the scale after the rotation.
    for (int row = 0; row < 3; ++row) {
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    // The 1 in the last element keeps the bottom row at 0, 0, 0, 1, which MultiplyPoint3x4 and
    // ValidTRS rely on.
    result.SetColumn(3, Vector4(pos, 1.0f));
    return result;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 result;
    result.SetColumn(3, Vector4(v, 1.0f));
    return result;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // Expects a unit quaternion, since nothing here normalizes it; another length would mix scale
    // and skew into the result. The doubled components are shared by the products below. For 90
    // degrees about y, y and w are about 0.7071, so yy and wy are both 1: element (0, 2) becomes
    // 1, (2, 2) becomes 0, and +Z turns to +X.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 result;
    result(0, 0) = 1.0f - (yy + zz);
    result(1, 0) = xy + wz;
    result(2, 0) = xz - wy;
    result(0, 1) = xy - wz;
    result(1, 1) = 1.0f - (xx + zz);
    result(2, 1) = yz + wx;
    result(0, 2) = xz + wy;
    result(1, 2) = yz - wx;
    result(2, 2) = 1.0f - (xx + yy);
    return result;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 result;
    result(0, 0) = v.x;
    result(1, 1) = v.y;
    result(2, 2) = v.z;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 result;
    // Each axis is scaled to a width of 2 and then shifted to centre on 0, so the two limits of an
    // axis must differ. With left 0 and right 800 the scale is 0.0025 and the shift -1, which
    // takes x = 800 to 1.
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    // The minus sign turns the -Z view direction into growing depth. With near 1 and far 101 the
    // scale is -0.02 and the shift -1.02, so z = -1 gives -1 and z = -101 gives 1.
    result(2, 2) = -2.0f / (zFar - zNear);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives a
    // larger value, which magnifies.
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // Starts from zero because element (3, 3) must be 0 here, where the identity has 1.
    Matrix4x4 result = zero();
    result(0, 0) = f / aspect;
    result(1, 1) = f;
    // These two terms give the depth range after the divide by w. With near 1 and far 3 they are
    // -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    result(2, 2) = (zFar + zNear) / (zNear - zFar);
    result(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Puts -z into w, so the later divide shrinks things with distance.
    result(3, 2) = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // The result places an object in the world. To bring world points into that object's space,
    // use its inverse.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& mat) {
    return mat.inverse();
}
Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& mat) {
    return mat.transpose();
}
float Matrix4x4::Determinant(const Matrix4x4& mat) {
    return mat.determinant();
}

float& Matrix4x4::operator[](int index) {
    CheckIndex(index, 16, "Matrix4x4 index out of range");
    return m[index];
}

float Matrix4x4::operator[](int index) const {
    CheckIndex(index, 16, "Matrix4x4 index out of range");
    return m[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, 4, "Matrix4x4 column out of range");
    // A column is four neighbouring floats: column 3 is m[12] to m[15].
    return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, 4, "Matrix4x4 row out of range");
    // A row takes every fourth float: row 1 is m[1], m[5], m[9] and m[13].
    return {m[index], m[index + 4], m[index + 8], m[index + 12]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    CheckIndex(index, 4, "Matrix4x4 column out of range");
    for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    CheckIndex(index, 4, "Matrix4x4 row out of range");
    for (int col = 0; col < 4; ++col) (*this)(index, col) = row[col];
}

void Matrix4x4::SetTRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    *this = TRS(pos, rot, scale);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    // With w set to 1 the translation counts in full. The divide matters for projections; for an
    // affine matrix w stays 1. Nothing guards a w of 0, so such a point yields infinities or NaN.
    const Vector4 r = *this * Vector4(point, 1.0f);
    const float invW = 1.0f / r.w;
    return {r.x * invW, r.y * invW, r.z * invW};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    // Gives the same point as MultiplyPoint when the bottom row is 0, 0, 0, 1, but saves the
    // divide.
    return MultiplyVector(point) + Column3(*this, 3);
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    // Column 3 is left out, so directions and offsets turn and scale but do not shift.
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double: a[] is column-major like m[].
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    double inv[16];
    // inv[] collects the adjugate, the transposed signed cofactors, in the same column-major
    // order; it becomes the inverse once divided by the determinant. For Scale(2, 4, 5) this entry
    // is 4 * 5 * 1 = 20, the determinant is 40, and the result is 0.5.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Column 0 of the matrix times row 0 of the adjugate gives the determinant from cofactors
    // already at hand.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Just an exact zero counts as singular; a nearly singular matrix still gets its very large
    // inverse. Infinite or NaN elements that spoil the determinant also end here.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = static_cast<float>(inv[i] / det);
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) result(row, col) = (*this)(col, row);
    }
    return result;
}

float Matrix4x4::determinant() const {
    // Laplace expansion along the first row, with 2x2 minors of the bottom two rows.
    const Matrix4x4& a = *this;
    // s0 to s5 cover the column pairs 01, 02, 03, 12, 13 and 23. Casting the first factor makes
    // each product run in double, which limits the loss when close products are subtracted.
    const double s0 = double(a(2, 0)) * a(3, 1) - double(a(2, 1)) * a(3, 0);
    const double s1 = double(a(2, 0)) * a(3, 2) - double(a(2, 2)) * a(3, 0);
    const double s2 = double(a(2, 0)) * a(3, 3) - double(a(2, 3)) * a(3, 0);
    const double s3 = double(a(2, 1)) * a(3, 2) - double(a(2, 2)) * a(3, 1);
    const double s4 = double(a(2, 1)) * a(3, 3) - double(a(2, 3)) * a(3, 1);
    const double s5 = double(a(2, 2)) * a(3, 3) - double(a(2, 3)) * a(3, 2);
    // Each c is the 3x3 minor left after removing row 0 and the column of that number; the
    // alternating signs are applied in the return.
    const double c0 = a(1, 1) * s5 - a(1, 2) * s4 + a(1, 3) * s3;
    const double c1 = a(1, 0) * s5 - a(1, 2) * s2 + a(1, 3) * s1;
    const double c2 = a(1, 0) * s4 - a(1, 1) * s2 + a(1, 3) * s0;
    const double c3 = a(1, 0) * s3 - a(1, 1) * s1 + a(1, 2) * s0;
    return static_cast<float>(a(0, 0) * c0 - a(0, 1) * c1 + a(0, 2) * c2 - a(0, 3) * c3);
}

bool Matrix4x4::isIdentity() const {
    // Inherits the tolerance of the Vector4 comparison, so a matrix with slight rounding error can
    // still count as the identity.
    return *this == identity();
}

Vector3 Matrix4x4::GetPosition() const {
    return Column3(*this, 3);
}

Quaternion Matrix4x4::rotation() const {
    Vector3 right = Column3(*this, 0);
    // LookRotation gets just forward and up, so the flipped right matters only when one of them is
    // rebuilt from it.
    if (Determinant3x3(*this) < 0.0f) right = -right;  // a mirror is carried by lossyScale's x
    Vector3 up = Column3(*this, 1);
    Vector3 forward = Column3(*this, 2);
    // A zero scale on one axis loses that column; rebuild it from the other two.
    if (forward.sqrMagnitude() < 1e-20f) forward = Vector3::Cross(right, up);
    // Forward was repaired first, so it can be used here. The order of the factors keeps the basis
    // orientation: +Z x +X gives +Y.
    if (up.sqrMagnitude() < 1e-20f) up = Vector3::Cross(forward, right);
    return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::lossyScale() const {
    // TRS stretches columns, so their lengths give the scale back, but without signs.
    Vector3 scale(Column3(*this, 0).magnitude(), Column3(*this, 1).magnitude(), Column3(*this, 2).magnitude());
    // The determinant shows that an odd number of axes is negative, not which. A scale of (1, -1,
    // 1) reads back as (-1, 1, 1), and rotation() then returns a half turn about z, so the two
    // still multiply to the same matrix.
    if (Determinant3x3(*this) < 0.0f) scale.x = -scale.x;
    return scale;
}

bool Matrix4x4::ValidTRS() const {
    if (GetRow(3) != Vector4(0.0f, 0.0f, 0.0f, 1.0f)) return false;
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) return false;
    }
    // Normalizing makes the dot products below cosines, so the skew test does not depend on the
    // scale.
    const Vector3 c0 = Column3(*this, 0).normalized();
    const Vector3 c1 = Column3(*this, 1).normalized();
    const Vector3 c2 = Column3(*this, 2).normalized();
    // An axis without direction has no angle to test, so a scale of zero is rejected.
    if (c0.sqrMagnitude() == 0.0f || c1.sqrMagnitude() == 0.0f || c2.sqrMagnitude() == 0.0f) return false;
    // As a cosine this allows about 0.006 degrees away from a right angle. Mirrored matrices pass,
    // as no sign is checked.
    constexpr float kSkew = 1e-4f;
    return std::fabs(Vector3::Dot(c0, c1)) < kSkew && std::fabs(Vector3::Dot(c0, c2)) < kSkew &&
           std::fabs(Vector3::Dot(c1, c2)) < kSkew;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result = Matrix4x4::zero();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Row of a times column of b, so a * b applied to a vector applies b first and a
            // second. Swapping the factors changes the transform.
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            result(row, col) = sum;
        }
    }
    return result;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int col = 0; col < 4; ++col) {
        if (a.GetColumn(col) != b.GetColumn(col)) return false;
    }
    return true;
}

bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace engine
