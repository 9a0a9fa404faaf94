// gfx_math_test.cpp -- known answers of the row-vector matrix, vector and plane functions
#include "platform/gfx/gfx_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The tests call the matrix, vector and plane functions with inputs whose answers can be worked
// out by hand, and compare the results within a small tolerance. Points are rows multiplied from
// the left, so in a product the left matrix acts first, and several tests depend on that order.
// Two comparison helpers and a point transform carry most of the checks. Degenerate input is
// covered too: a singular matrix, a zero vector, an eye placed on its target, a parallel line and
// points on one line.
constexpr float EPS = 1e-5f;

void Expect_Near(const Gfx_Vector3 &v, float x, float y, float z, float eps = EPS)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

// The tolerance is absolute, not relative to the element's size. Passing 0 demands exactly equal
// elements, which is used to show that an output was left alone.
void Expect_Matrix_Near(const Gfx_Matrix &a, const Gfx_Matrix &b, float eps = EPS)
{
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << "element " << i << "," << j;
    }
}

// The point is taken by value so that a test can write it as a braced list, while the library
// function wants an address. The result is already divided by w.
Gfx_Vector3 Transform(const Gfx_Matrix &m, Gfx_Vector3 p)
{
    Gfx_Vector3 out;
    Vec3_Transform_Coord(&out, &p, &m);
    return out;
}

// Rotations turn left-handed: x towards y about z, y towards z about x, z towards x about y.
struct Rotation_Case {
    const char *name;
    // The three rotation functions share this signature, so a row can name the one it tests.
    Gfx_Matrix *(*rotate)(Gfx_Matrix *, float);
    Gfx_Vector3 in, out;
};

const Rotation_Case ROTATION_CASES[] = {
    {"ZTurnsXToY", Matrix_Rotation_Z, {1, 0, 0}, {0, 1, 0}},
    {"ZTurnsYToMinusX", Matrix_Rotation_Z, {0, 1, 0}, {-1, 0, 0}},
    {"XTurnsYToZ", Matrix_Rotation_X, {0, 1, 0}, {0, 0, 1}},
    {"XTurnsZToMinusY", Matrix_Rotation_X, {0, 0, 1}, {0, -1, 0}},
    {"YTurnsZToX", Matrix_Rotation_Y, {0, 0, 1}, {1, 0, 0}},
    {"YTurnsXToMinusZ", Matrix_Rotation_Y, {1, 0, 0}, {0, 0, -1}},
};

class MatrixRotation : public testing::TestWithParam<Rotation_Case> {};

TEST_P(MatrixRotation, QuarterTurnMovesAxes)
{
    const Rotation_Case &c = GetParam();
    Gfx_Matrix m;
    // The float cosine of HALF_PI isn't exactly zero, so the turned axes are compared within EPS.
    c.rotate(&m, HALF_PI);
    Expect_Near(Transform(m, c.in), c.out.x, c.out.y, c.out.z);
}

INSTANTIATE_TEST_SUITE_P(Axes, MatrixRotation, testing::ValuesIn(ROTATION_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MatrixMultiply, LeftOperandAppliesFirst)
{
    Gfx_Matrix t, r, tr, rt;
    Matrix_Translation(&t, 1, 0, 0);
    Matrix_Rotation_Z(&r, HALF_PI);
    Matrix_Multiply(&tr, &t, &r);   // move, then turn
    Matrix_Multiply(&rt, &r, &t);   // turn, then move
    // The origin moves to (1, 0, 0) and the quarter turn carries it to (0, 1, 0). In the other
    // order the turn leaves the origin alone and the move ends at (1, 0, 0).
    Expect_Near(Transform(tr, {0, 0, 0}), 0, 1, 0);
    Expect_Near(Transform(rt, {0, 0, 0}), 1, 0, 0);
    // The output may be one of the inputs.
    Matrix_Multiply(&t, &t, &r);
    // The earlier product went to a separate output, so it serves as the reference for the
    // in-place one. An implementation that wrote elements before reading all inputs would differ
    // here.
    Expect_Matrix_Near(t, tr);
}

TEST(MatrixRotationYawPitchRoll, AppliesRollThenPitchThenYaw)
{
    Gfx_Matrix m;
    // roll keeps +z; pitch turns +z to -y; yaw keeps -y.
    Matrix_Rotation_Yaw_Pitch_Roll(&m, HALF_PI, HALF_PI, HALF_PI);
    Expect_Near(Transform(m, {0, 0, 1}), 0, -1, 0);

    // Each row is yaw, pitch, roll. The last two rows turn about one axis only, so swapped
    // arguments would show.
    const float angles[][3] = {{0.3f, -1.2f, 2.0f}, {-2.5f, 0.7f, -0.4f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f}};
    for (const auto &a : angles) {
        Gfx_Matrix ypr, rz, rx, ry, zx, expected;
        Matrix_Rotation_Yaw_Pitch_Roll(&ypr, a[0], a[1], a[2]);
        Matrix_Rotation_Z(&rz, a[2]);
        Matrix_Rotation_X(&rx, a[1]);
        Matrix_Rotation_Y(&ry, a[0]);
        // The inner product is written to zx and its address returned, which lets the calls nest.
        // With the left operand first, this is roll, then pitch, then yaw.
        Matrix_Multiply(&expected, Matrix_Multiply(&zx, &rz, &rx), &ry);
        Expect_Matrix_Near(ypr, expected);
    }
}

TEST(MatrixLookAt, PutsTargetOnTheViewAxis)
{
    const Gfx_Vector3 up = {0, 1, 0}, origin = {0, 0, 0};
    Gfx_Matrix lh, rh;
    // The two eyes sit on opposite sides of the origin, so each view looks along its own forward
    // direction and the target ends up 10 units away.
    const Gfx_Vector3 eye_lh = {0, 0, -10}, eye_rh = {0, 0, 10};
    Matrix_Look_At_LH(&lh, &eye_lh, &origin, &up);
    Matrix_Look_At_RH(&rh, &eye_rh, &origin, &up);
    // Left-handed views look down +z, right-handed down -z; x stays to the right.
    Expect_Near(Transform(lh, {0, 0, 0}), 0, 0, 10);
    Expect_Near(Transform(lh, {1, 2, 0}), 1, 2, 10);
    Expect_Near(Transform(rh, {0, 0, 0}), 0, 0, -10);
    Expect_Near(Transform(rh, {1, 2, 0}), 1, 2, -10);

    // The battle camera: an eye above and in front of the stage line.
    const Gfx_Vector3 eye = {100, 818, 2042}, at = {100, 815, 2000};
    Matrix_Look_At_RH(&rh, &eye, &at, &up);
    // Coordinates near 2042 are about 0.0001 apart in float, coarser than EPS, so a wider
    // tolerance is needed here.
    Expect_Near(Transform(rh, eye), 0, 0, 0, 1e-3f);
    const Gfx_Vector3 on_axis = Transform(rh, at);
    EXPECT_NEAR(on_axis.x, 0, 1e-3f);
    EXPECT_NEAR(on_axis.y, 0, 1e-3f);
    // The target lies sqrt(3 * 3 + 42 * 42), about 42.1, in front of the eye, and in a
    // right-handed view that is negative z.
    EXPECT_LT(on_axis.z, 0);
}

TEST(MatrixLookAt, EyeOnTargetGivesIdentityRotationAtTheEye)
{
    // Passing the eye as its own target leaves a viewing direction of zero length, and dividing by
    // that length would give NaN. The functions must return a plain move by minus the eye instead.
    const Gfx_Vector3 eye = {3, 4, 5}, up = {0, 1, 0};
    Gfx_Matrix lh, rh, expected;
    Matrix_Translation(&expected, -3, -4, -5);
    Matrix_Look_At_LH(&lh, &eye, &eye, &up);
    Matrix_Look_At_RH(&rh, &eye, &eye, &up);
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            EXPECT_FALSE(std::isnan(lh.m[i][j]));
            EXPECT_FALSE(std::isnan(rh.m[i][j]));
        }
    }
    Expect_Matrix_Near(lh, expected);
    Expect_Matrix_Near(rh, expected);
}

TEST(MatrixPerspectiveFov, MapsNearToZeroAndFarToOne)
{
    Gfx_Matrix lh, rh;
    // The arguments are the vertical field, the aspect, near and far. Depth comes out as 100 / 99
    // * (z - 1) / z, which is 0 at z = 1 and 1 at z = 100.
    Matrix_Perspective_Fov_LH(&lh, HALF_PI, 2.0f, 1.0f, 100.0f);
    Matrix_Perspective_Fov_RH(&rh, HALF_PI, 2.0f, 1.0f, 100.0f);
    Expect_Near(Transform(lh, {0, 0, 1}), 0, 0, 0);
    Expect_Near(Transform(lh, {0, 0, 100}), 0, 0, 1);
    Expect_Near(Transform(rh, {0, 0, -1}), 0, 0, 0);
    Expect_Near(Transform(rh, {0, 0, -100}), 0, 0, 1);
    // A 90-degree field: y = z lands on the top edge; aspect 2 halves x.
    Expect_Near(Transform(lh, {2, 1, 1}), 1, 1, 0);
    // The right-handed w is -z, so z = -1 divides by 1 and the signs of x and y are kept.
    Expect_Near(Transform(rh, {-2, -1, -1}), -1, -1, 0);
}

TEST(MatrixInverse, UndoesATransformAndRefusesSingular)
{
    Gfx_Matrix s, r, t, sr, m, inv, product, identity;
    Matrix_Scaling(&s, 2, 3, 4);
    Matrix_Rotation_Yaw_Pitch_Roll(&r, 0.4f, -0.7f, 1.1f);
    Matrix_Translation(&t, 5, -6, 7);
    // The order is scale, turn, move, and all three parts must be undone by the inverse.
    Matrix_Multiply(&m, Matrix_Multiply(&sr, &s, &r), &t);
    float det = 0;
    ASSERT_NE(Matrix_Inverse(&inv, &det, &m), nullptr);
    // The scale gives 2 * 3 * 4 = 24; the rotation and the translation each have determinant 1.
    EXPECT_NEAR(det, 24.0f, 1e-3f);
    Expect_Matrix_Near(*Matrix_Multiply(&product, &m, &inv), *Matrix_Identity(&identity), 1e-5f);

    Gfx_Matrix flat, untouched;
    // A scale of 0 on y flattens space, so the determinant is 0 and no inverse exists.
    Matrix_Scaling(&flat, 1, 0, 1);
    Matrix_Translation(&untouched, 9, 9, 9);
    // Recognisable contents are put in the output first, so the exact comparison below can tell
    // whether a refused call wrote to it.
    Gfx_Matrix out = untouched;
    EXPECT_EQ(Matrix_Inverse(&out, &det, &flat), nullptr);
    // The determinant is reported even when the inverse is refused.
    EXPECT_EQ(det, 0.0f);
    Expect_Matrix_Near(out, untouched, 0);
}

TEST(MatrixTranspose, SwapsRowsAndColumns)
{
    Gfx_Matrix m, t;
    for (int i = 0; i < 4; i++) {
        // The sixteen elements all differ, so an element taken from the wrong place can't match by
        // chance. Row 2, column 3 holds 11 and its mirror holds 14.
        for (int j = 0; j < 4; j++)
            m.m[i][j] = static_cast<float>(i * 4 + j);
    }
    Matrix_Transpose(&t, &m);
    // The named members count from 1 and the array from 0: _21 is m[1][0], which holds 4. Values
    // are only copied, so exact equality holds.
    EXPECT_EQ(t._12, m._21);
    EXPECT_EQ(t._41, m._14);
    EXPECT_EQ(t.m[2][3], m.m[3][2]);
}

TEST(Vec3Transform, NormalsIgnoreTranslationAndCoordsDivideByW)
{
    Gfx_Matrix t, r, m;
    Matrix_Translation(&t, 10, 20, 30);
    Matrix_Rotation_Z(&r, HALF_PI);
    // The product turns first and then moves, so (1, 0, 0) becomes (0, 1, 0) as a normal and (10,
    // 21, 30) as a point.
    Matrix_Multiply(&m, &r, &t);
    const Gfx_Vector3 v = {1, 0, 0};
    Gfx_Vector3 n;
    Expect_Near(*Vec3_Transform_Normal(&n, &v, &m), 0, 1, 0);
    Expect_Near(Transform(m, v), 10, 21, 30);
    Gfx_Vector4 w;
    Vec3_Transform(&w, &v, &m);
    EXPECT_NEAR(w.w, 1.0f, EPS);

    Gfx_Matrix half;
    Matrix_Identity(&half);
    // With this element at 2, a point's w comes out as 2 and its coordinates are halved by the
    // division.
    half._44 = 2.0f;
    Expect_Near(Transform(half, {4, 6, 8}), 2, 3, 4);
    const Gfx_Vector4 light = {1, 1, 1, 0};
    Gfx_Vector4 moved;
    Vec4_Transform(&moved, &light, &m);   // w = 0: a direction, untouched by the translation
    // The quarter turn takes (1, 1) to (-1, 1), and the move by (10, 20, 30) is multiplied by w =
    // 0.
    EXPECT_NEAR(moved.x, -1, EPS);
    EXPECT_NEAR(moved.y, 1, EPS);
    EXPECT_NEAR(moved.w, 0, EPS);
}

TEST(Vec3Normalize, UnitLengthAndZeroStaysZero)
{
    const Gfx_Vector3 v = {-2, -2, -1}, zero = {0, 0, 0};
    Gfx_Vector3 n;
    // The length is sqrt(4 + 4 + 1) = 3. The zero vector has no direction, and dividing by its
    // length would give NaN, so it must come back as zero.
    Expect_Near(*Vec3_Normalize(&n, &v), -2.0f / 3, -2.0f / 3, -1.0f / 3);
    Expect_Near(*Vec3_Normalize(&n, &zero), 0, 0, 0);
    Gfx_Vector3 a = {1, 0, 0}, b = {0, 1, 0}, c;
    Expect_Near(*Vec3_Cross(&c, &a, &b), 0, 0, 1);
    EXPECT_FLOAT_EQ(Vec3_Dot(&a, &b), 0);
    EXPECT_FLOAT_EQ(Vec3_Length(&v), 3);
}

TEST(PlaneIntersectLine, FindsTheCrossingOfAVerticalLine)
{
    // The beam test: a triangle in the plane z = 5 and a line along z.
    const Gfx_Vector3 a = {0, 0, 5}, b = {10, 0, 5}, c = {0, 10, 5};
    Gfx_Plane plane;
    // The edges (10, 0, 0) and (0, 10, 0) have the cross product (0, 0, 100), scaled to a unit
    // normal (0, 0, 1). The plane satisfies z + d = 0, so d is -5.
    Plane_From_Points(&plane, &a, &b, &c);
    EXPECT_NEAR(plane.a, 0, EPS);
    EXPECT_NEAR(plane.b, 0, EPS);
    EXPECT_NEAR(plane.c, 1, EPS);
    EXPECT_NEAR(plane.d, -5, EPS);
    const Gfx_Vector3 top = {2, 3, 1000}, bottom = {2, 3, -1000};
    Gfx_Vector3 q;
    ASSERT_NE(Plane_Intersect_Line(&q, &plane, &top, &bottom), nullptr);
    Expect_Near(q, 2, 3, 5);
    // Outside the segment's ends the line still meets the plane.
    const Gfx_Vector3 far1 = {1, 1, 10}, far2 = {1, 1, 20};
    // The crossing lies half the segment's length before its first point: (5 - 10) / (20 - 10) =
    // -0.5, so z = 10 - 0.5 * 10 = 5.
    ASSERT_NE(Plane_Intersect_Line(&q, &plane, &far1, &far2), nullptr);
    Expect_Near(q, 1, 1, 5);
    // A line in a parallel direction never meets it; out stays as it was.
    const Gfx_Vector3 p1 = {0, 0, 7}, p2 = {5, 5, 7};
    // Known values are stored first to show that a null return leaves the output alone.
    q = {9, 9, 9};
    EXPECT_EQ(Plane_Intersect_Line(&q, &plane, &p1, &p2), nullptr);
    Expect_Near(q, 9, 9, 9);
}

TEST(PlaneNormalize, ScalesByNormalLength)
{
    const Gfx_Plane p = {0, 3, 4, -10}, zero = {0, 0, 0, 5};
    Gfx_Plane n;
    // The normal (0, 3, 4) has length 5, and d is divided by it as well, -10 / 5 = -2, so the
    // plane itself stays where it was.
    Plane_Normalize(&n, &p);
    EXPECT_NEAR(n.b, 0.6f, EPS);
    EXPECT_NEAR(n.c, 0.8f, EPS);
    EXPECT_NEAR(n.d, -2.0f, EPS);
    Plane_Normalize(&n, &zero);
    // With no normal to divide by, the whole plane becomes zero, including the d that was 5.
    EXPECT_EQ(n.a, 0);
    EXPECT_EQ(n.d, 0);
    // Points on one line give no plane, and no NaN.
    const Gfx_Vector3 a = {0, 0, 0}, b = {1, 1, 1}, c = {2, 2, 2};
    Plane_From_Points(&n, &a, &b, &c);
    // The edges (1, 1, 1) and (2, 2, 2) are parallel, so their cross product is zero and must not
    // be divided by its own length.
    EXPECT_FALSE(std::isnan(n.a) || std::isnan(n.d));
}

}  // namespace
