/*
 * Checks 4x4 transforms by applying them to points and comparing with hand-worked results or with
 * quaternion and vector math. Matrices multiply column vectors, so the rightmost factor acts first
 * and translation sits in the last column. One table of position, rotation and scale cases feeds
 * the tests that build, invert and decompose matrices. The projection tests look down negative z
 * and map to a cube from -1 to 1 on each axis.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

// The euler angles are in degrees.
struct TrsCase {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
};

// The scales are all positive. A zero scale would have no inverse, and a negative one is ambiguous
// when decomposed, so both are tested on their own.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 10}, {30, -45, 60}, {2, 3, 0.5f}},
    {{100, -20, 7}, {-80, 10, 170}, {0.1f, 10, 1}},
};

TEST(Matrix4x4Test, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // Element (row, column) is stored at row + 4 * column, so the translation in column 3 starts
    // at index 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.m03(), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_THROW(t.GetColumn(4), std::out_of_range);
    EXPECT_THROW(t[16], std::out_of_range);
    Matrix4x4 m;
    EXPECT_TRUE(m.isIdentity());
    m.SetRow(3, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m(3, 2), 3.0f);
    EXPECT_EQ(m.transpose().GetColumn(3), Vector4(1, 2, 3, 4));
}

TEST(Matrix4x4Test, PointsMoveButVectorsOnlyRotateAndScale) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::zero()), Vector3(1, 2, 3)));
    // Forward (0, 0, 1) turned 90 degrees about y is (1, 0, 0), doubled to (2, 0, 0), then moved
    // by (1, 2, 3) to (3, 2, 3). MultiplyVector leaves out the last step.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward()), Vector3(3, 2, 3)));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::forward()), Vector3(3, 2, 3)));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3(2, 0, 0)));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::zero()), Vector3::zero()));
}

TEST(Matrix4x4Test, TrsMatchesScaleThenRotateThenTranslate) {
    const Vector3 p(0.3f, -1.5f, 2.0f);
    for (const TrsCase& c : kTrsCases) {
        const Quaternion rot = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.pos + rot * Vector3::Scale(c.scale, p)));
        // Written in reverse order of effect: the scale on the right reaches the point first.
        // Swapping factors would, for example, scale the translation too.
        const Matrix4x4 composed = Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale);
        EXPECT_TRUE(Near(composed.MultiplyPoint(p), m.MultiplyPoint(p)));
    }
}

TEST(Matrix4x4Test, InverseUndoesTrs) {
    const Vector3 p(4.0f, -1.0f, 0.25f);
    for (const TrsCase& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
        const Matrix4x4 inv = m.inverse();
        // The looser tolerance allows for rounding error that the inverse of a 0.1 scale magnifies
        // tenfold.
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f)) << c.pos;
        const Matrix4x4 product = m * inv;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4x4::identity().m[i], 1e-4f) << i;
        // Determinants multiply: the third case has 2 * 3 * 0.5 = 3, and its inverse has 1 / 3.
        EXPECT_NEAR(m.determinant() * inv.determinant(), 1.0f, 1e-4f);
    }
}

TEST(Matrix4x4Test, SingularInverseIsZeroAndDeterminantScales) {
    // Flattening y loses information that cannot be restored; the answer is the zero matrix, not
    // an exception.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero());
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
    // Rotation and translation preserve volume, so the determinant is 1; the mirror below flips
    // its sign.
    EXPECT_FLOAT_EQ(Matrix4x4::TRS(Vector3(5, 5, 5), Quaternion::Euler(10, 20, 30), Vector3::one()).determinant(),
                    1.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::Determinant(Matrix4x4::Scale(Vector3(-1, 1, 1))), -1.0f);
}

TEST(Matrix4x4Test, DecomposesTrs) {
    for (const TrsCase& c : kTrsCases) {
        const Quaternion rot = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
        EXPECT_TRUE(Near(m.GetPosition(), c.pos));
        EXPECT_TRUE(Near(m.lossyScale(), c.scale));
        // Decomposition may return the negated quaternion, which is the same rotation, so
        // components are not compared directly.
        EXPECT_TRUE(SameRotation(m.rotation(), rot, 0.05f)) << c.euler;
        EXPECT_TRUE(m.ValidTRS());
    }
    // A mirror shows as a negative x scale and keeps the rotation.
    const Quaternion rot = Quaternion::Euler(0, 30, 0);
    // The same matrix could also be written with a negative y or z scale and another rotation.
    // These inputs come back unchanged only because the sign is assigned to x.
    const Matrix4x4 mirrored = Matrix4x4::TRS(Vector3::zero(), rot, Vector3(-2, 1, 1));
    EXPECT_TRUE(Near(mirrored.lossyScale(), Vector3(-2, 1, 1)));
    EXPECT_TRUE(SameRotation(mirrored.rotation(), rot, 0.05f));
    // A perspective matrix does not have (0, 0, 0, 1) as its last row, so no position, rotation
    // and scale can produce it.
    EXPECT_FALSE(Matrix4x4::Perspective(60, 1, 0.1f, 10).ValidTRS());
}

TEST(Matrix4x4Test, PerspectiveMapsFrustumCornersToClipCube) {
    // 90 degrees vertical, aspect 2: at distance d the half height is d and the half width 2d.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    struct Case {
        Vector3 view, ndc;
    };
    const Case cases[] = {
        {{0, 0, -1}, {0, 0, -1}},       // near plane centre
        {{0, 0, -100}, {0, 0, 1}},      // far plane centre
        {{2, 1, -1}, {1, 1, -1}},       // near top right
        {{-2, -1, -1}, {-1, -1, -1}},   // near bottom left
        {{200, 100, -100}, {1, 1, 1}},  // far top right
        {{-200, 100, -100}, {-1, 1, 1}},
    };
    // MultiplyPoint divides by w, which here is the distance -z. For (200, 100, -100), x is scaled
    // to 200 / 2 = 100 and then divided by 100, giving 1.
    for (const Case& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc)) << c.view;
}

TEST(Matrix4x4Test, OrthoMapsBoxToClipCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    struct Case {
        Vector3 view, ndc;
    };
    // Near and far are passed as positive distances but lie at z = -0.5 and -10. Depth is linear,
    // so their midpoint -5.25 maps to 0.
    const Case cases[] = {
        {{-4, -2, -0.5f}, {-1, -1, -1}},
        {{4, 2, -10}, {1, 1, 1}},
        {{0, 0, -5.25f}, {0, 0, 0}},
        {{4, -2, -0.5f}, {1, -1, -1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(o.MultiplyPoint(c.view), c.ndc)) << c.view;
}

TEST(Matrix4x4Test, LookAtPlacesForwardTowardsTarget) {
    const Vector3 from(1, 2, 3);
    const Vector3 to(4, 2, 7);
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    // The offset (3, 0, 4) has length 5, so five units forward land on the target. The matrix
    // places an object at from; it is not a view matrix.
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::forward() * 5.0f), to));
    // The line of sight is horizontal, so up needs no tilting.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up()), Vector3::up()));
}

}  // namespace
}  // namespace engine
