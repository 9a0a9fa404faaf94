// anim.h -- the animation runtime: motion blending, pose computation and swing bones
#pragma once

#include <array>
#include <cstdint>

#include "assets/assets.h"
#include "platform/gfx/gfx_math.h"

class Gfx_Device;

// ---------------------------------------------------------------------------
// Motion blending
//
// A pose is sampled from a motion into a blend slot and written back as a
// key of another motion (usually keys 0 and 1 of BLEND), so that one motion
// runs into the next without a jump. Every operation refuses a motion that
// is not loaded (or has no keys) with "Blend_Err\n" in the trace, and a
// blend slot other than 0 or 1 the same way. None of the results is needed
// by the callers: 1 done, 0 refused.

inline constexpr int BLEND_BONE_MAX = 50;     // bones a blend slot holds
inline constexpr int BLEND_SLOT_COUNT = 2;    // one per fighter row

// One bone of a sampled pose.
struct Blend_Bone {
    float scale[3];
    float translation[3];
    float rotation[3];        // degrees
};
static_assert(sizeof(Blend_Bone) == 9 * sizeof(float));

struct Blend_Slot {
    Blend_Bone pose_a[BLEND_BONE_MAX];
    Blend_Bone pose_b[BLEND_BONE_MAX];
};

// Cleared by the round set-up; overwritten by every sample.
extern std::array<Blend_Slot, BLEND_SLOT_COUNT> g_Blend_Buffer;
extern std::array<int32_t, BLEND_SLOT_COUNT> g_Blend_Bone_Count;
extern std::array<std::array<int32_t, BLEND_BONE_MAX>, BLEND_SLOT_COUNT> g_Blend_Bone_Parent;

// angle_flag 0: rotation keys are cut to whole degrees and reduced modulo
// 360 (keeping their sign) before they are interpolated.
int Sample_Blend_Pose_A(Motion *motion, int angle_flag, float t, int slot);   // interpolated at t
int Sample_Blend_Pose_B(Motion *motion, int angle_flag, float t, int slot);   // key below t
// Key `key` := pose A. key = key_count (or below 0): the box "Move_B_Err";
// key above key_count: nothing.
int Store_Blend_Pose_To_Key(Motion *motion, int slot, int key);
int Store_Blend_Pose_To_Key0(Motion *motion, int slot);
// Key 1 := pose B; a motion of one key gets the box "Move_B_Err".
int Store_Blend_Pose_To_Key1(Motion *motion, int slot);
int Set_Rotation_Key(Motion *motion, int bone, int key, float x, float y, float z);
int Save_Bone_Count(Motion *motion, int slot);
int Save_Bone_Parents(Motion *motion, int slot);
int Restore_Bone_Parents(Motion *motion, int slot);
// Hands the motion's bone matrices to g_Device's world matrices 0.. for
// indexed vertex blending, then sets clockwise culling through the cache.
int Set_Bone_World_Matrices(const Motion *motion);
// The world matrices alone, on the given device.
int Set_Bone_World_Matrices_On(Gfx_Device *device, const Motion *motion);
// Start-of-battle key copies between the motions of a fighter's set (set)
// and of its second body (set2, may be null), by char_id; blend slot row.
int Init_Char_Motion_Sets(int row, int char_id, Motion_Set *set, Motion_Set *set2);

// ---------------------------------------------------------------------------
// Pose computation
//
// The pose turns a fighter's motion and clock into skinning matrices (the
// motion's bone_matrix) and joint matrices (g_Char_Bone_Matrix), whose
// translation rows are the joints' world positions read by hits, shots,
// effects and the camera. It places the model from the fighter's position
// and yaw, mirrors it for the symmetry option and moves the swing bones.

inline constexpr int POSE_ROWS = 2;            // fighter rows with joint matrices
// A second degree factor, pi taken as 3.14 (DEG_TO_RAD is the exact one): the model's rotation
// offsets go into degrees with it, and the battle's angles use it too.
inline constexpr float g_Deg_To_Rad = 0.017444444f;
// Ancestors a bone's chain may have; deeper (or cyclic) chains are cut there.
inline constexpr int POSE_CHAIN_MAX = 49;
// How far along bone 1's own y axis g_Bone1_Offset_Matrix lies.
inline constexpr float BONE1_OFFSET_Y = 15.0f;

using Bone_Matrix_Row = std::array<Gfx_Matrix, BONE_MAX>;
extern std::array<Bone_Matrix_Row, POSE_ROWS> g_Char_Bone_Matrix;       // joint matrices
extern std::array<Bone_Matrix_Row, POSE_ROWS> g_Char_Bone_Matrix_Prev;  // copied once per battle frame
extern std::array<Gfx_Matrix, POSE_ROWS> g_Bone1_Matrix;         // bone_matrix 1
extern std::array<Gfx_Matrix, POSE_ROWS> g_Bone1_Offset_Matrix;  // a point on bone 1
extern std::array<Gfx_Matrix, POSE_ROWS> g_Bone7_Matrix;         // character 3's bone 7
extern std::array<Gfx_Matrix, POSE_ROWS> g_Bone8_Matrix;         // character 25's bone 8
extern std::array<Gfx_Matrix, POSE_ROWS> g_Bone21_Matrix;        // character 9's bone 21 (weapon)

// What the pose reads of a fighter, and the pose and swing state it keeps
// for it: the battle fills this from the fighter's record before each pose
// (Char_Math), so the runtime never sees the record itself.
using Swing_Bone_Vectors = std::array<std::array<float, 3>, BONE_MAX>;
struct Pose_Fighter {
    float pos_x, pos_y, pos_z;
    float model_pitch, model_yaw, model_tilt;   // radians, added to the root bone
    int facing;                                 // 1 or -1
    int char_id;
    int costume;
    bool opponent_lends_pose;                   // the other row is posed with this one's motion
    int *pose_step;                             // 1: a battle frame passed since the last pose
    int *posed;                                 // 0: the next pose initialises the swing state
    Swing_Bone_Vectors *swing_ref_now;
    Swing_Bone_Vectors *swing_ref_prev;
    Swing_Bone_Vectors *swing_angle;            // degrees x, y, z
    Swing_Bone_Vectors *swing_offset;           // cleared per posed bone
};

// Poses fighter row 0 or 1 from the motion at clock t with the model's bind
// vectors. An unloaded motion (or a model without bind vectors, another
// row or no fighter) writes "Char_Math_Err\n" to the trace and changes
// nothing: 0.
int Pose_Fighter_Motion(Motion *motion, float t, int row, Model_Work *model, const Pose_Fighter *fighter);
// The same for a stage mob at the given position: only the motion's
// bone_matrix is written.
int Char_Math_Obj_At(Motion *motion, float t, const float mob_pos[3], Model_Work *model);

// ---------------------------------------------------------------------------
// Swing bones

enum Swing_Mode : int {
    SWING_NONE = 0,
    SWING_INERTIA = 1,    // keyed rotation plus angles pushed by the parent joint's movement
    SWING_WAVE = 2,       // a decaying wave started by a fall; the keys are ignored
};

// Wave state per fighter row, shared by the row's wave bones.
extern std::array<float, POSE_ROWS> g_Swing_Amplitude;
extern std::array<float, POSE_ROWS> g_Swing_Phase;    // degrees

Swing_Mode Get_Swing_Mode(int char_id, int bone, int costume);
