// demo_geometry.h -- the small geometry helpers shared by the mesh and model generators
#pragma once

#include "platform/gfx/gfx_math.h"

inline Gfx_Vector3 V(float x, float y, float z)
{
    return {x, y, z};
}

// 1 when the triangle p0 p1 p2 (the cross product of its first two edges)
// faces along facing; 0 when its corners must be turned to do so.
inline int Faces_Along(Gfx_Vector3 p0, Gfx_Vector3 p1, Gfx_Vector3 p2, Gfx_Vector3 facing)
{
    Gfx_Vector3 e1;
    Gfx_Vector3 e2;
    Gfx_Vector3 n;
    Vec3_Subtract(&e1, &p1, &p0);
    Vec3_Subtract(&e2, &p2, &p0);
    Vec3_Cross(&n, &e1, &e2);
    return Vec3_Dot(&n, &facing) < 0.0f ? 0 : 1;
}
