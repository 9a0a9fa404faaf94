// anim_blend.cpp -- motion blending: pose buffers, sampling into them, storing them as keys,
// the saved bone tables, the bone world matrices and the start-of-battle key copies
#include "anim/anim_local.h"

#include "movedata/movedata.h"
#include "platform/gfx/device.h"
#include "platform/msgbox.h"
#include "assets/assets_device.h"
#include "core/core.h"

#include <algorithm>
#include <cmath>

constinit std::array<Blend_Slot, BLEND_SLOT_COUNT> g_Blend_Buffer = {};
constinit std::array<int32_t, BLEND_SLOT_COUNT> g_Blend_Bone_Count = {};
constinit std::array<std::array<int32_t, BLEND_BONE_MAX>, BLEND_SLOT_COUNT> g_Blend_Bone_Parent = {};

namespace {

constexpr float BLEND_ANGLE_TURN = 360.0f;

bool Is_Blend_Slot(int slot)
{
    return slot >= 0 && slot < BLEND_SLOT_COUNT;
}

// The checks every blend operation starts with.
bool Check_Blend_Motion(const Motion *motion, int slot)
{
    if (Is_Motion_Sampleable(motion) && Is_Blend_Slot(slot))
        return true;
    Write_Debug_Log("Blend_Err\n");
    return false;
}

void Show_Key_Error()
{
    Message_Box(g_Main_Window, "Move_B_Err", "", MB_OK | MB_TOPMOST);
}

// Bones of a motion that fit a blend slot.
int Blend_Bones(const Motion *motion)
{
    return std::clamp(motion->bone_count, 0, BLEND_BONE_MAX);
}

// A rotation key cut to whole degrees and reduced modulo 360 with the sign
// of the angle kept (-370.6 gives -10, 725 gives 5). The reduction does
// not look for the shorter way round: 350 and 10 blend through 180.
float Reduce_Angle(float degrees)
{
    return std::fmod(std::trunc(degrees), BLEND_ANGLE_TURN) + 0.0f;   // + 0 turns -0 into 0
}

float Key_Angle(const float *keys, int key, int axis, int angle_flag)
{
    float v = keys[key * 3 + axis];
    return angle_flag ? v : Reduce_Angle(v);
}

void Sample_Bone(const Motion_Bone &bone, const Key_Span &span, int angle_flag, Blend_Bone *out)
{
    const int i = span.i * 3;
    const int j = span.j * 3;
    for (int a = 0; a < 3; a++) {
        out->scale[a] = Lerp_Key(bone.scale_keys[i + a], bone.scale_keys[j + a], span.f);
        out->translation[a] = Lerp_Key(bone.translation_keys[i + a], bone.translation_keys[j + a], span.f);
        out->rotation[a] = Lerp_Key(Key_Angle(bone.rotation_keys, span.i, a, angle_flag),
                                    Key_Angle(bone.rotation_keys, span.j, a, angle_flag), span.f);
    }
}

void Store_Pose(Motion *motion, const Blend_Bone *pose, int key)
{
    const int n = Blend_Bones(motion);
    for (int b = 0; b < n; b++) {
        Motion_Bone &bone = motion->bones[b];
        for (int a = 0; a < 3; a++) {
            bone.scale_keys[key * 3 + a] = pose[b].scale[a];
            bone.translation_keys[key * 3 + a] = pose[b].translation[a];
            bone.rotation_keys[key * 3 + a] = pose[b].rotation[a];
        }
    }
}

}  // namespace

int Sample_Blend_Pose_A(Motion *motion, int angle_flag, float t, int slot)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    const Key_Span span = Get_Key_Span(motion, t);
    const int n = Blend_Bones(motion);
    for (int b = 0; b < n; b++)
        Sample_Bone(motion->bones[b], span, angle_flag, &g_Blend_Buffer[slot].pose_a[b]);
    return 1;
}

int Sample_Blend_Pose_B(Motion *motion, int angle_flag, float t, int slot)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    Key_Span span = Get_Key_Span(motion, t);
    span.j = span.i;   // the key below t, no interpolation
    span.f = 0.0f;
    const int n = Blend_Bones(motion);
    for (int b = 0; b < n; b++)
        Sample_Bone(motion->bones[b], span, angle_flag, &g_Blend_Buffer[slot].pose_b[b]);
    return 1;
}

int Store_Blend_Pose_To_Key(Motion *motion, int slot, int key)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    if (key > motion->key_count)
        return 0;
    if (key == motion->key_count || key < 0) {
        Show_Key_Error();
        return 0;
    }
    Store_Pose(motion, g_Blend_Buffer[slot].pose_a, key);
    return 1;
}

int Store_Blend_Pose_To_Key0(Motion *motion, int slot)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    Store_Pose(motion, g_Blend_Buffer[slot].pose_a, 0);
    return 1;
}

int Store_Blend_Pose_To_Key1(Motion *motion, int slot)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    if (motion->key_count <= 1) {
        Show_Key_Error();
        return 0;
    }
    Store_Pose(motion, g_Blend_Buffer[slot].pose_b, 1);
    return 1;
}

int Set_Rotation_Key(Motion *motion, int bone, int key, float x, float y, float z)
{
    if (!Check_Blend_Motion(motion, 0))
        return 0;
    if (key >= motion->key_count || key < 0) {
        Show_Key_Error();
        return 0;
    }
    if (bone < 0 || bone >= motion->bone_count) {
        Write_Debug_Log("Blend_Err\n");
        return 0;
    }
    float *r = &motion->bones[bone].rotation_keys[key * 3];
    r[0] = x;
    r[1] = y;
    r[2] = z;
    return 1;
}

int Save_Bone_Count(Motion *motion, int slot)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    g_Blend_Bone_Count[slot] = motion->bone_count;
    return 1;
}

int Save_Bone_Parents(Motion *motion, int slot)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    // The saved count may come from another motion: never read past this
    // one's bones nor write past the table.
    const int n = std::min(std::clamp(g_Blend_Bone_Count[slot], 0, BLEND_BONE_MAX), motion->bone_count);
    for (int b = 0; b < n; b++)
        g_Blend_Bone_Parent[slot][b] = motion->bones[b].parent_index;
    return 1;
}

int Restore_Bone_Parents(Motion *motion, int slot)
{
    if (!Check_Blend_Motion(motion, slot))
        return 0;
    // Only parent_index changes: the pose follows it when it builds a
    // bone's chain, so the bones hang in the saved skeleton's hierarchy.
    const int n = std::min(std::clamp(g_Blend_Bone_Count[slot], 0, BLEND_BONE_MAX), motion->bone_count);
    for (int b = 0; b < n; b++)
        motion->bones[b].parent_index = g_Blend_Bone_Parent[slot][b];
    return 1;
}

int Set_Bone_World_Matrices_On(Gfx_Device *device, const Motion *motion)
{
    if (!Check_Blend_Motion(motion, 0) || !device)
        return 0;
    const int n = std::min(motion->bone_count, BONE_MAX);
    for (int i = 0; i < n; i++)
        device->SetTransform(GFX_TS_WORLDMATRIX(i), &motion->bone_matrix[i]);
    return 1;
}

int Set_Bone_World_Matrices(const Motion *motion)
{
    if (!Set_Bone_World_Matrices_On(g_Device, motion))
        return 0;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    return 1;
}

namespace {

// One start-of-battle copy: the pose of `from` at clock t goes into key
// `key` of each of the listed motions.
struct Key_Copy {
    int from;
    float t;
    int key;
    int to[3];     // -1 ends the list
};

void Copy_Pose_To_Keys(Motion_Set *set, int row, const Key_Copy &copy)
{
    Sample_Blend_Pose_A(&set->motions[copy.from], 1, copy.t, row);
    for (int to : copy.to) {
        if (to < 0)
            break;
        Store_Blend_Pose_To_Key(&set->motions[to], row, copy.key);
    }
}

}  // namespace

int Init_Char_Motion_Sets(int row, int char_id, Motion_Set *set, Motion_Set *set2)
{
    if (!set || !Is_Blend_Slot(row))
        return 0;
    switch (char_id) {
    case 0:
        Copy_Pose_To_Keys(set, row, {STAND, 0.0f, 0, {WIN_0, -1, -1}});
        break;
    case 3:
        Sample_Blend_Pose_A(&set->motions[STAND], 1, 0.0f, row);
        Store_Blend_Pose_To_Key(&set->motions[SP_3], row, 0);
        Store_Blend_Pose_To_Key(&set->motions[SP_3], row, 4);
        Set_Rotation_Key(&set->motions[SP_3], 0, 4, 0.0f, 470.0f, 0.0f);
        Store_Blend_Pose_To_Key(&set->motions[SP_5], row, 0);
        Store_Blend_Pose_To_Key(&set->motions[SP_5], row, 4);
        break;
    case 4:
        if (set2) {
            Copy_Pose_To_Keys(set2, row, {STAND, 0.0f, 0, {JUMP, DAM, -1}});
            Copy_Pose_To_Keys(set2, row, {SIT, 0.0f, 0, {D_ATT_1, D_ATT_2, S_DAM}});
        }
        break;
    case 25:
        Copy_Pose_To_Keys(set, row, {JUMP, 1.0f, 0, {SP_3, SP_4, -1}});
        break;
    default:
        break;
    }
    // Every character: DOWN begins where the bounce ends, and the bounce
    // where the air hit ends.
    Copy_Pose_To_Keys(set, row, {J_DAM, 1.0f, 0, {BOUND, -1, -1}});
    Copy_Pose_To_Keys(set, row, {BOUND, 1.0f, 0, {DOWN, -1, -1}});
    return 1;
}
