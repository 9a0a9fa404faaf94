// anim_local.h -- helpers shared by the files of the animation runtime
#pragma once

#include "anim/anim.h"

// ---------------------------------------------------------------------------
// Key sampling (blending and pose)

// A motion that can be sampled: loaded, with bones and at least one key,
// and every key array in place.
bool Is_Motion_Sampleable(const Motion *motion);

// Where clock t falls between two keys: t is held in 0 .. key_count - 1
// (a clock that is not a number counts as 0), i is its whole part, j the
// next key (i again at the last key) and f the fraction.
struct Key_Span {
    int i;
    int j;
    float f;
};
Key_Span Get_Key_Span(const Motion *motion, float t);

inline float Lerp_Key(float a, float c, float f)
{
    return a + f * (c - a);
}

// R(v): yaw v[1], pitch v[0], roll v[2], given in degrees.
Gfx_Matrix *Matrix_Rotation_Degrees(Gfx_Matrix *out, float x, float y, float z);

// ---------------------------------------------------------------------------
// Swing bones (called by the pose for bones 1 and up)

// Poses swing bone `bone` of fighter row `row`: initialises its state on the
// first pose after a reset, steps it once per battle frame, and writes its
// skinning and joint matrices. acc is the bone's chain matrix, parent its
// parent bone (-1 when it has none that can be posed).
void Pose_Swing_Bone(int row, int bone, int parent, Swing_Mode mode, Motion *motion, const float *bind,
                     const Gfx_Matrix &acc, const Pose_Fighter &fighter);
