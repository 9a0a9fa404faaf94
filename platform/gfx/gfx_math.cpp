// gfx_math.cpp -- vectors, row-vector matrices and planes
#include "platform/gfx/gfx_math.h"

#include <cmath>

// Works out vectors, 4x4 matrices and planes in plain float arithmetic, with points as row vectors
// multiplied on the left of a matrix, so translation sits in the fourth row. Results go through
// out, and out is also returned so that calls can nest; the inverse and the line intersection
// return null instead when there is no answer. Results are complete before out is written, so out
// may be one of the inputs. The view and plane builders are made from the vector functions, and
// the rotations and translation start from the identity. No state is kept between calls, and
// angles are in radians.
Gfx_Vector3 *Vec3_Add(Gfx_Vector3 *out, const Gfx_Vector3 *a, const Gfx_Vector3 *b)
{
    *out = {a->x + b->x, a->y + b->y, a->z + b->z};
    return out;
}

Gfx_Vector3 *Vec3_Subtract(Gfx_Vector3 *out, const Gfx_Vector3 *a, const Gfx_Vector3 *b)
{
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}

Gfx_Vector3 *Vec3_Scale(Gfx_Vector3 *out, const Gfx_Vector3 *v, float s)
{
    *out = {v->x * s, v->y * s, v->z * s};
    return out;
}

float Vec3_Dot(const Gfx_Vector3 *a, const Gfx_Vector3 *b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// Follows the order a then b: X cross Y gives +Z, and swapping the arguments flips the sign.
// Build_View and Plane_From_Points depend on that order.
Gfx_Vector3 *Vec3_Cross(Gfx_Vector3 *out, const Gfx_Vector3 *a, const Gfx_Vector3 *b)
{
    const Gfx_Vector3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *out = r;
    return out;
}

float Vec3_Length(const Gfx_Vector3 *v)
{
    return std::sqrt(Vec3_Dot(v, v));
}

Gfx_Vector3 *Vec3_Normalize(Gfx_Vector3 *out, const Gfx_Vector3 *v)
{
    const float len = Vec3_Length(v);
    // A zero vector has no direction, so it comes back as zero instead of dividing by zero.
    // Build_View tests for this result.
    if (len == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f};
        return out;
    }
    *out = {v->x / len, v->y / len, v->z / len};
    return out;
}

// Takes v as a point with w = 1, which is why the fourth row is added whole. The resulting w is
// kept, not divided out.
Gfx_Vector4 *Vec3_Transform(Gfx_Vector4 *out, const Gfx_Vector3 *v, const Gfx_Matrix *m)
{
    const Gfx_Vector4 r = {
        v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
        v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
        v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
        v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44,
    };
    *out = r;
    return out;
}

// Projects back to w = 1 by dividing by the transformed w, which must not be zero. For matrices
// whose last column is 0, 0, 0, 1 the divisor is 1 and nothing changes.
Gfx_Vector3 *Vec3_Transform_Coord(Gfx_Vector3 *out, const Gfx_Vector3 *v, const Gfx_Matrix *m)
{
    Gfx_Vector4 r;
    Vec3_Transform(&r, v, m);
    *out = {r.x / r.w, r.y / r.w, r.z / r.w};
    return out;
}

// Leaves out the fourth row, so translation has no effect on a direction. The length is not
// restored: a scaling matrix scales the result too.
Gfx_Vector3 *Vec3_Transform_Normal(Gfx_Vector3 *out, const Gfx_Vector3 *v, const Gfx_Matrix *m)
{
    const Gfx_Vector3 r = {
        v->x * m->_11 + v->y * m->_21 + v->z * m->_31,
        v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
        v->x * m->_13 + v->y * m->_23 + v->z * m->_33,
    };
    *out = r;
    return out;
}

Gfx_Vector4 *Vec4_Transform(Gfx_Vector4 *out, const Gfx_Vector4 *v, const Gfx_Matrix *m)
{
    const Gfx_Vector4 r = {
        v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
        v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
        v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
        v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44,
    };
    *out = r;
    return out;
}

Gfx_Matrix *Matrix_Identity(Gfx_Matrix *out)
{
    *out = {};
    out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
    return out;
}

// With row vectors the product applies a first and then b, so world x view x projection is
// multiplied in that order.
Gfx_Matrix *Matrix_Multiply(Gfx_Matrix *out, const Gfx_Matrix *a, const Gfx_Matrix *b)
{
    Gfx_Matrix r;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
        }
    }
    *out = r;
    return out;
}

Gfx_Matrix *Matrix_Transpose(Gfx_Matrix *out, const Gfx_Matrix *m)
{
    // Filled apart from out, since writing in place would overwrite elements whose mirror images
    // are still to be read.
    Gfx_Matrix r;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++)
            r.m[i][j] = m->m[j][i];
    }
    *out = r;
    return out;
}

// Divides the matrix of cofactors by the determinant. For a scaling by 2, 4, 5 only s0 = 8 and c5
// = 5 are nonzero, so det = 40 and the first element is 4 * 5 / 40 = 0.5.
Gfx_Matrix *Matrix_Inverse(Gfx_Matrix *out, float *determinant, const Gfx_Matrix *m)
{
    // Cofactors from the 2x2 minors of the top and bottom row pairs.
    const float(*a)[4] = m->m;
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Stored before the singular test, so the caller gets the determinant even when null is
    // returned.
    if (determinant)
        *determinant = det;
    // The finite test also catches NaN, which compares unequal to zero. out is left untouched on
    // this path.
    if (det == 0.0f || !std::isfinite(det))
        return nullptr;
    const float inv = 1.0f / det;
    Gfx_Matrix r;
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * inv;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * inv;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * inv;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * inv;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv;
    *out = r;
    return out;
}

Gfx_Matrix *Matrix_Translation(Gfx_Matrix *out, float x, float y, float z)
{
    Matrix_Identity(out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

Gfx_Matrix *Matrix_Scaling(Gfx_Matrix *out, float x, float y, float z)
{
    *out = {};
    out->_11 = x;
    out->_22 = y;
    out->_33 = z;
    out->_44 = 1.0f;
    return out;
}

// A positive angle turns +Y toward +Z; the Y rotation turns +Z toward +X and the Z rotation +X
// toward +Y.
Gfx_Matrix *Matrix_Rotation_X(Gfx_Matrix *out, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix_Identity(out);
    out->_22 = c;
    out->_23 = s;
    out->_32 = -s;
    out->_33 = c;
    return out;
}

Gfx_Matrix *Matrix_Rotation_Y(Gfx_Matrix *out, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix_Identity(out);
    out->_11 = c;
    out->_13 = -s;
    out->_31 = s;
    out->_33 = c;
    return out;
}

Gfx_Matrix *Matrix_Rotation_Z(Gfx_Matrix *out, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix_Identity(out);
    out->_11 = c;
    out->_12 = s;
    out->_21 = -s;
    out->_22 = c;
    return out;
}

// A row vector meets the roll first, then the pitch, then the yaw. The third row is where +Z ends
// up, so a positive pitch tips it toward -Y.
Gfx_Matrix *Matrix_Rotation_Yaw_Pitch_Roll(Gfx_Matrix *out, float yaw, float pitch, float roll)
{
    // Rz(roll) x Rx(pitch) x Ry(yaw), written out.
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    Matrix_Identity(out);
    out->_11 = cr * cy + sr * sp * sy;
    out->_12 = sr * cp;
    out->_13 = sr * sp * cy - cr * sy;
    out->_21 = cr * sp * sy - sr * cy;
    out->_22 = cr * cp;
    out->_23 = sr * sy + cr * sp * cy;
    out->_31 = cp * sy;
    out->_32 = -sp;
    out->_33 = cp * cy;
    return out;
}

namespace {

// Shared by both look-at forms; z_axis points from the eye into the view
// for left-handed views and out of it for right-handed ones.
Gfx_Matrix *Build_View(Gfx_Matrix *out, const Gfx_Vector3 *eye, const Gfx_Vector3 *z_dir, const Gfx_Vector3 *up)
{
    Gfx_Vector3 z_axis, x_axis, y_axis, up_cross;
    Vec3_Normalize(&z_axis, z_dir);
    // With eye and target at the same point there is no view direction, so the view only moves the
    // eye to the origin.
    if (z_axis.x == 0.0f && z_axis.y == 0.0f && z_axis.z == 0.0f)
        return Matrix_Translation(out, -eye->x, -eye->y, -eye->z);
    // up need not be a unit vector or perpendicular to the view, but it must not be parallel to
    // it, or the cross product has no direction to normalize.
    Vec3_Normalize(&x_axis, Vec3_Cross(&up_cross, up, &z_axis));
    // Needs no normalizing, as the cross product of two perpendicular unit vectors is itself a
    // unit vector.
    Vec3_Cross(&y_axis, &z_axis, &x_axis);
    Matrix_Identity(out);
    // The axes go into columns, which is the transpose and so the inverse of the camera's
    // rotation.
    out->_11 = x_axis.x;
    out->_21 = x_axis.y;
    out->_31 = x_axis.z;
    out->_12 = y_axis.x;
    out->_22 = y_axis.y;
    out->_32 = y_axis.z;
    out->_13 = z_axis.x;
    out->_23 = z_axis.y;
    out->_33 = z_axis.z;
    // Moves the eye to the origin, measured along the new axes. A left-handed eye at (0, 0, -5)
    // looking at the origin gets _43 = 5, which puts the origin 5 units ahead.
    out->_41 = -Vec3_Dot(&x_axis, eye);
    out->_42 = -Vec3_Dot(&y_axis, eye);
    out->_43 = -Vec3_Dot(&z_axis, eye);
    return out;
}

}  // namespace

Gfx_Matrix *Matrix_Look_At_LH(Gfx_Matrix *out, const Gfx_Vector3 *eye, const Gfx_Vector3 *at, const Gfx_Vector3 *up)
{
    Gfx_Vector3 dir;
    return Build_View(out, eye, Vec3_Subtract(&dir, at, eye), up);
}

Gfx_Matrix *Matrix_Look_At_RH(Gfx_Matrix *out, const Gfx_Vector3 *eye, const Gfx_Vector3 *at, const Gfx_Vector3 *up)
{
    Gfx_Vector3 dir;
    return Build_View(out, eye, Vec3_Subtract(&dir, eye, at), up);
}

// Maps depth near_z..far_z to 0..1 after the division by w, which _34 sets to the view z. With
// near 1 and far 3, _33 = 1.5 and _43 = -1.5: z = 1 gives 0 / 1 = 0 and z = 3 gives 3 / 3 = 1.
// near_z and far_z must differ, and aspect is width over height.
Gfx_Matrix *Matrix_Perspective_Fov_LH(Gfx_Matrix *out, float fov_y, float aspect, float near_z, float far_z)
{
    const float y_scale = 1.0f / std::tan(fov_y * 0.5f);
    *out = {};
    out->_11 = y_scale / aspect;
    out->_22 = y_scale;
    out->_33 = far_z / (far_z - near_z);
    out->_34 = 1.0f;
    out->_43 = -near_z * far_z / (far_z - near_z);
    return out;
}

Gfx_Matrix *Matrix_Perspective_Fov_RH(Gfx_Matrix *out, float fov_y, float aspect, float near_z, float far_z)
{
    const float y_scale = 1.0f / std::tan(fov_y * 0.5f);
    *out = {};
    out->_11 = y_scale / aspect;
    out->_22 = y_scale;
    out->_33 = far_z / (near_z - far_z);
    // The view looks down -Z here, so w is the negated z and stays positive for points ahead.
    out->_34 = -1.0f;
    out->_43 = near_z * far_z / (near_z - far_z);
    return out;
}

// The normal is (p2 - p1) x (p3 - p1), so swapping two points flips the side it faces. Points (0,
// 0, 2), (1, 0, 2), (0, 1, 2) give the plane 0, 0, 1, -2. Points on one line give a zero plane.
Gfx_Plane *Plane_From_Points(Gfx_Plane *out, const Gfx_Vector3 *p1, const Gfx_Vector3 *p2, const Gfx_Vector3 *p3)
{
    Gfx_Vector3 e1, e2, n;
    Vec3_Subtract(&e1, p2, p1);
    Vec3_Subtract(&e2, p3, p1);
    Vec3_Normalize(&n, Vec3_Cross(&n, &e1, &e2));
    *out = {n.x, n.y, n.z, -Vec3_Dot(&n, p1)};
    return out;
}

// Treats p1 and p2 as an endless line: t is 0 at p1 and 1 at p2 but is not held to that range. For
// the plane z = 2 and a line from z = 0 to z = 4, denom = 4 and t = 0.5. The plane need not be
// normalized, as its scale cancels in the division.
Gfx_Vector3 *Plane_Intersect_Line(Gfx_Vector3 *out, const Gfx_Plane *plane, const Gfx_Vector3 *p1, const Gfx_Vector3 *p2)
{
    const Gfx_Vector3 n = {plane->a, plane->b, plane->c};
    Gfx_Vector3 dir;
    Vec3_Subtract(&dir, p2, p1);
    const float denom = Vec3_Dot(&n, &dir);
    // The line runs parallel to the plane, or lies in it; out is left as it was.
    if (denom == 0.0f)
        return nullptr;
    const float t = -(Vec3_Dot(&n, p1) + plane->d) / denom;
    *out = {p1->x + t * dir.x, p1->y + t * dir.y, p1->z + t * dir.z};
    return out;
}

// Divides d by the normal's length as well, so the plane keeps the same points: 0, 0, 2, -4
// becomes 0, 0, 1, -2. A zero normal clears d too.
Gfx_Plane *Plane_Normalize(Gfx_Plane *out, const Gfx_Plane *plane)
{
    const float len = std::sqrt(plane->a * plane->a + plane->b * plane->b + plane->c * plane->c);
    if (len == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return out;
    }
    *out = {plane->a / len, plane->b / len, plane->c / len, plane->d / len};
    return out;
}
