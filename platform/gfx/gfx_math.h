// gfx_math.h -- vectors, row-vector 4x4 matrices and planes of the graphics layer
#pragma once

// Conventions (the same as the game's data and effect files):
// - a point p is a row vector and is transformed as p x M;
// - in a product A x B the transform A applies first;
// - the translation lives in the fourth row (_41, _42, _43);
// - angles are radians, rotations turn left-handed (x towards y about z
//   when seen from -z), and yaw-pitch-roll applies roll about z, then pitch
//   about x, then yaw about y.
// Every function writes its result through the out pointer (which may be one
// of the inputs) and returns it, so calls can be chained; the two that can
// fail return nullptr instead. Results are plain float arithmetic with no
// fused operations, so they are the same on every machine.

#include <cstdint>
#include <numbers>

struct Gfx_Vector2 {
    float x, y;
};

struct Gfx_Vector3 {
    float x, y, z;
};

struct Gfx_Vector4 {
    float x, y, z, w;
};

// Plane a x + b y + c z + d = 0; (a, b, c) is its normal.
struct Gfx_Plane {
    float a, b, c, d;
};

// Colour with float channels (lights and materials); 1.0 is full intensity.
struct Gfx_Color_Value {
    float r, g, b, a;
};

// 4x4 matrix, rows first: _11 _12 _13 _14 is row 1, m[0] the same row.
struct Gfx_Matrix {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

// Angles in single precision, the one value of each that every caller shares,
// so that a turn set in one file compares equal to the same turn set in another.
inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float HALF_PI = PI / 2.0f;
inline constexpr float TWO_PI = PI * 2.0f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;

// 32-bit ARGB colour word, alpha in the top byte.
constexpr uint32_t Gfx_Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

// ---------------------------------------------------------------------------
// Vectors

Gfx_Vector3 *Vec3_Add(Gfx_Vector3 *out, const Gfx_Vector3 *a, const Gfx_Vector3 *b);
Gfx_Vector3 *Vec3_Subtract(Gfx_Vector3 *out, const Gfx_Vector3 *a, const Gfx_Vector3 *b);
Gfx_Vector3 *Vec3_Scale(Gfx_Vector3 *out, const Gfx_Vector3 *v, float s);
float Vec3_Dot(const Gfx_Vector3 *a, const Gfx_Vector3 *b);
Gfx_Vector3 *Vec3_Cross(Gfx_Vector3 *out, const Gfx_Vector3 *a, const Gfx_Vector3 *b);
float Vec3_Length(const Gfx_Vector3 *v);
// Unit vector in the direction of v; a zero vector gives the zero vector.
Gfx_Vector3 *Vec3_Normalize(Gfx_Vector3 *out, const Gfx_Vector3 *v);
// (x, y, z, 1) x M, divided by the resulting w (no check for w = 0).
Gfx_Vector3 *Vec3_Transform_Coord(Gfx_Vector3 *out, const Gfx_Vector3 *v, const Gfx_Matrix *m);
// (x, y, z, 0) x M: directions and normals, no translation.
Gfx_Vector3 *Vec3_Transform_Normal(Gfx_Vector3 *out, const Gfx_Vector3 *v, const Gfx_Matrix *m);
// (x, y, z, 1) x M, keeping w.
Gfx_Vector4 *Vec3_Transform(Gfx_Vector4 *out, const Gfx_Vector3 *v, const Gfx_Matrix *m);
Gfx_Vector4 *Vec4_Transform(Gfx_Vector4 *out, const Gfx_Vector4 *v, const Gfx_Matrix *m);

// ---------------------------------------------------------------------------
// Matrices

Gfx_Matrix *Matrix_Identity(Gfx_Matrix *out);
// A x B: A applies first.
Gfx_Matrix *Matrix_Multiply(Gfx_Matrix *out, const Gfx_Matrix *a, const Gfx_Matrix *b);
Gfx_Matrix *Matrix_Transpose(Gfx_Matrix *out, const Gfx_Matrix *m);
// nullptr (out untouched) when m is singular; the determinant goes to
// determinant when that is not null.
Gfx_Matrix *Matrix_Inverse(Gfx_Matrix *out, float *determinant, const Gfx_Matrix *m);
Gfx_Matrix *Matrix_Translation(Gfx_Matrix *out, float x, float y, float z);
Gfx_Matrix *Matrix_Scaling(Gfx_Matrix *out, float x, float y, float z);
Gfx_Matrix *Matrix_Rotation_X(Gfx_Matrix *out, float angle);
Gfx_Matrix *Matrix_Rotation_Y(Gfx_Matrix *out, float angle);
Gfx_Matrix *Matrix_Rotation_Z(Gfx_Matrix *out, float angle);
// Roll about z, then pitch about x, then yaw about y.
Gfx_Matrix *Matrix_Rotation_Yaw_Pitch_Roll(Gfx_Matrix *out, float yaw, float pitch, float roll);
// View matrices. When the eye equals the target there is no direction to
// look in: the result is the identity rotation placed at the eye (a pure
// translation by -eye), never NaN. An up vector parallel to the view
// direction leaves the x and y axes zero.
Gfx_Matrix *Matrix_Look_At_LH(Gfx_Matrix *out, const Gfx_Vector3 *eye, const Gfx_Vector3 *at, const Gfx_Vector3 *up);
Gfx_Matrix *Matrix_Look_At_RH(Gfx_Matrix *out, const Gfx_Vector3 *eye, const Gfx_Vector3 *at, const Gfx_Vector3 *up);
// Projections with a vertical field of view (radians) and aspect = width / height;
// depth maps near to 0 and far to 1.
Gfx_Matrix *Matrix_Perspective_Fov_LH(Gfx_Matrix *out, float fov_y, float aspect, float near_z, float far_z);
Gfx_Matrix *Matrix_Perspective_Fov_RH(Gfx_Matrix *out, float fov_y, float aspect, float near_z, float far_z);

// ---------------------------------------------------------------------------
// Planes

// The plane through three points, its normal (p2 - p1) x (p3 - p1) made unit
// length (a zero normal when the points lie on one line).
Gfx_Plane *Plane_From_Points(Gfx_Plane *out, const Gfx_Vector3 *p1, const Gfx_Vector3 *p2, const Gfx_Vector3 *p3);
// Where the infinite line through p1 and p2 meets the plane; nullptr (out
// untouched) when the line is parallel to the plane.
Gfx_Vector3 *Plane_Intersect_Line(Gfx_Vector3 *out, const Gfx_Plane *plane, const Gfx_Vector3 *p1, const Gfx_Vector3 *p2);
// Divides the plane by the length of its normal; a zero normal gives a zero plane.
Gfx_Plane *Plane_Normalize(Gfx_Plane *out, const Gfx_Plane *plane);
