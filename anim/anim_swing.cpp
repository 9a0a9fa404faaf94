// anim_swing.cpp -- swing bones: which bones swing, their once-per-battle-frame step and their matrices
#include "anim/anim_local.h"

#include <cmath>

constinit std::array<float, POSE_ROWS> g_Swing_Amplitude = {};
constinit std::array<float, POSE_ROWS> g_Swing_Phase = {};

namespace {

constexpr float SWING_GRAVITY = 9.8f;
constexpr float SWING_DAMPING = 6.5333333f;       // degrees per battle frame back toward 0 (2/3 of g)
constexpr float SWING_SIDE_PUSH = 0.04f;          // per unit of sideways movement, times g
constexpr float SWING_FALL_PUSH = 0.05f;          // per unit of fall, times g
constexpr float SWING_SIDE_DEAD_ZONE = 1.0f;      // sideways movement that pushes nothing
constexpr float SWING_X_BACK_MIN = -70.0f;
constexpr float SWING_X_FORWARD_MAX = 20.0f;
constexpr float SWING_X_FALL_MIN = -180.0f;
constexpr float SWING_Z_MAX = 70.0f;
constexpr float WAVE_AMPLITUDE_DECAY = 4.0f;      // per battle frame on the ground
constexpr float WAVE_PHASE_STEP = 10.0f;          // degrees per battle frame
constexpr float WAVE_CREST = 90.0f;               // phase at which a new wave starts
constexpr float WAVE_PUSH_MAX = 100.0f;
constexpr float WAVE_ANGLE_MAX = 180.0f;

struct Swing_Rule {
    int char_id;
    int bone;
    unsigned costumes;    // bit c: costume c
    Swing_Mode mode;
};

constexpr Swing_Rule SWING_RULES[] = {
    {0, 21, Set_Of({2}), SWING_INERTIA},
    {1, 21, Set_Of({2}), SWING_INERTIA},
    {3, 21, COSTUMES_012, SWING_INERTIA},
    {4, 21, COSTUMES_012, SWING_INERTIA},
    {7, 21, COSTUMES_012, SWING_INERTIA},
    {11, 21, COSTUMES_012, SWING_INERTIA},
    {17, 21, COSTUMES_012, SWING_INERTIA},
    {18, 21, COSTUMES_012, SWING_INERTIA},
    {21, 21, COSTUMES_012, SWING_INERTIA},
    {22, 21, COSTUMES_012, SWING_INERTIA},
    {23, 21, COSTUMES_012, SWING_INERTIA},
    {24, 21, COSTUMES_012, SWING_INERTIA},
    {28, 21, COSTUMES_012, SWING_INERTIA},
    {29, 21, COSTUMES_012, SWING_INERTIA},
    {100, 21, COSTUMES_012, SWING_INERTIA},
    {8, 21, COSTUMES_012, SWING_INERTIA},
    {8, 24, Set_Of({0, 1}), SWING_INERTIA},
    {8, 25, Set_Of({0, 1}), SWING_INERTIA},
    {10, 23, COSTUMES_012, SWING_INERTIA},
    {19, 21, Set_Of({0, 1, 2, 3}), SWING_INERTIA},
    {19, 22, Set_Of({0, 1, 2, 3}), SWING_WAVE},
    {26, 21, COSTUMES_012, SWING_INERTIA},
    {26, 22, COSTUMES_012, SWING_WAVE},
};

float Toward_Zero(float angle)
{
    if (angle < 0.0f) {
        angle += SWING_DAMPING;
        if (angle > 0.0f)
            angle = 0.0f;
    } else if (angle > 0.0f) {
        angle -= SWING_DAMPING;
        if (angle < 0.0f)
            angle = 0.0f;
    }
    return angle;
}

using Vec3 = std::array<float, 3>;

/*
Step_Inertia

The parent joint's sideways movement d pushes the angles about x and z
(which way depends on the facing), a drop pushes x alone; both fall back
toward zero every battle frame, so only a hard movement shows.
*/
void Step_Inertia(Vec3 &angle, const Vec3 &now, const Vec3 &prev, int facing)
{
    const float d = prev[0] - now[0];
    const float push = std::fabs(d) * SWING_SIDE_PUSH * SWING_GRAVITY;
    const bool moved = std::fabs(d) > SWING_SIDE_DEAD_ZONE;
    const bool toward_back = (facing == 1 && d < 0.0f) || (facing == -1 && d > 0.0f);
    const bool toward_front = (facing == 1 && d > 0.0f) || (facing == -1 && d < 0.0f);

    if (moved && toward_back)
        angle[0] = std::fmax(angle[0] - push, SWING_X_BACK_MIN);
    if (moved && toward_front)
        angle[0] = std::fmin(angle[0] + push, SWING_X_FORWARD_MAX);
    if (now[1] < prev[1])
        angle[0] = std::fmax(angle[0] - std::fabs(prev[1] - now[1]) * SWING_FALL_PUSH * SWING_GRAVITY, SWING_X_FALL_MIN);
    angle[0] = Toward_Zero(angle[0]);

    if (moved && toward_front)
        angle[2] = std::fmax(angle[2] - push, -SWING_Z_MAX);
    if (moved && toward_back)
        angle[2] = std::fmin(angle[2] + push, SWING_Z_MAX);
    angle[2] = Toward_Zero(angle[2]);
}

/*
Step_Wave

A fall pushes the angle; the strongest push becomes the amplitude of a new
wave that starts at its crest. On the ground the wave runs on while its
amplitude shrinks.
*/
void Step_Wave(Vec3 &angle, const Vec3 &now, const Vec3 &prev, int row, int char_id)
{
    float &amplitude = g_Swing_Amplitude[row];
    float &phase = g_Swing_Phase[row];
    const float factor = char_id >= 0 && char_id < SWING_FACTOR_COUNT ? g_Swing_Factor[char_id] : 0.0f;
    float &a = angle[0];

    if (!(now[1] < prev[1])) {
        a = std::sin(phase * DEG_TO_RAD) * amplitude * factor;
        if (amplitude > 0.0f)
            amplitude = std::fmax(amplitude - WAVE_AMPLITUDE_DECAY, 0.0f);
        phase += WAVE_PHASE_STEP;
        a = Toward_Zero(a);
    } else {
        a += std::fabs(prev[1] - now[1]) * SWING_FALL_PUSH * SWING_GRAVITY;
        if (a <= amplitude) {
            a = std::sin(phase * DEG_TO_RAD) * amplitude * factor;
            phase += WAVE_PHASE_STEP;
        } else {
            amplitude = a;
            phase = WAVE_CREST;
        }
        if (a > WAVE_PUSH_MAX)
            a = std::fmax(WAVE_PUSH_MAX - SWING_DAMPING, 0.0f);
        else
            a = Toward_Zero(a);
    }
    if (a < -WAVE_ANGLE_MAX)
        a = -WAVE_ANGLE_MAX;
    if (a > WAVE_ANGLE_MAX)
        a = WAVE_ANGLE_MAX;
}

Vec3 Joint_Position(const Gfx_Matrix &m)
{
    return {m._41, m._42, m._43};
}

}  // namespace

Swing_Mode Get_Swing_Mode(int char_id, int bone, int costume)
{
    if (costume < 0 || costume >= 32)
        return SWING_NONE;
    for (const Swing_Rule &rule : SWING_RULES) {
        if (rule.char_id == char_id && rule.bone == bone && (rule.costumes & (1u << costume)))
            return rule.mode;
    }
    return SWING_NONE;
}

void Pose_Swing_Bone(int row, int bone, int parent, Swing_Mode mode, Motion *motion, const float *bind,
                     const Gfx_Matrix &chain, const Pose_Fighter &f)
{
    Vec3 &angle = (*f.swing_angle)[bone];
    Vec3 &now = (*f.swing_ref_now)[bone];
    Vec3 &prev = (*f.swing_ref_prev)[bone];

    // An inertia bone follows its parent joint; a wave bone (and a swing
    // bone without a parent) its own joint as the previous pose left it.
    const int ref_bone = mode == SWING_INERTIA && parent >= 0 ? parent : bone;
    const Vec3 ref = Joint_Position(g_Char_Bone_Matrix[row][ref_bone]);

    if (*f.posed == 0) {
        angle = {};
        now = ref;
        prev = ref;
        if (mode == SWING_WAVE) {
            g_Swing_Amplitude[row] = 0.0f;
            g_Swing_Phase[row] = 0.0f;
        }
    }
    if (*f.pose_step == 1) {
        now = ref;
        if (mode == SWING_INERTIA)
            Step_Inertia(angle, now, prev, f.facing);
        else
            Step_Wave(angle, now, prev, row, f.char_id);
    }

    // The bone turns about its pivot; the keyed scale and translation do
    // not apply to a swing bone.
    const float *r = motion->bones[bone].rotation;
    Gfx_Matrix to_pivot, rot, from_pivot;
    Matrix_Translation(&to_pivot, bind[0], -bind[1], bind[2]);
    if (mode == SWING_INERTIA)
        Matrix_Rotation_Degrees(&rot, r[0] + angle[0], r[1] + angle[1], r[2] + angle[2]);
    else
        Matrix_Rotation_Degrees(&rot, angle[0], angle[1], angle[2]);
    Matrix_Translation(&from_pivot, -bind[0], bind[1], -bind[2]);

    Gfx_Matrix &skin = motion->bone_matrix[bone];
    Matrix_Multiply(&skin, &to_pivot, &rot);
    Matrix_Multiply(&skin, &skin, &from_pivot);
    Matrix_Multiply(&skin, &skin, &chain);
    Matrix_Multiply(&g_Char_Bone_Matrix[row][bone], &from_pivot, &chain);
}
