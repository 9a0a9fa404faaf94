// moves_script_pose.cpp -- the motions of the grabs that blend in a shape of their own: re-parenting only,
// single keys written into a motion, and the victim's BLEND keys from any two motions
#include "moves/moves_script.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "core/core.h"

// Finds a fighter's loaded motion by row and action, and rewrites its keys or bone parents in
// place. Poses are sampled into the blend slot numbered by the fighter's row, then stored from
// there into a motion key, so sampling has to come first. A motion that can't be found ends the
// work before anything is written.
Motion *Get_Script_Motion(int row, int action)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return nullptr;
    // The slot range is tested first because the same condition then indexes the motion tables
    // with it.
    const int slot = Get_Model_Slot(row);
    if (slot < 0 || slot >= MODEL_SLOT_MAX || action < 0 || action >= MOTION_SET_SIZE || !g_Motion_Set[slot] ||
        !g_Motion_Set_Loaded[slot])
        return nullptr;
    return &g_Motion_Set[slot]->motions[action];
}

int Store_Script_Pose_Key(Motion *motion, int blend_slot, int key)
{
    if (!motion)
        return 0;
    // With key_count 2, keys 0 and 1 pass; key 2 is logged and returns 0.
    if (key < 0 || key >= motion->key_count) {
        Write_Debug_Log("Move_B_Err\n");
        return 0;
    }
    if (key == 0)
        return Store_Blend_Pose_To_Key0(motion, blend_slot);
    return Store_Blend_Pose_To_Key(motion, blend_slot, key);
}

void Write_Pose_Key(int row, Motion *a, float ta, Motion *to, int key)
{
    if (!a || !to)
        return;
    Sample_Blend_Pose_A(a, 1, ta, row);
    Store_Script_Pose_Key(to, row, key);
}

void Blend_Victim_Keys(Script_Frame &s, Motion *a, float ta, Motion *b, float tb, int angle_flag)
{
    const int victim = 1 - s.row;
    Motion *blend = Get_Script_Motion(victim, BLEND);
    if (!a || !b || !blend)
        return;
    Sample_Blend_Pose_A(a, angle_flag, ta, victim);
    Sample_Blend_Pose_B(b, angle_flag, tb, victim);
    Store_Blend_Pose_To_Key0(blend, victim);
    // Key 0 is already overwritten here, so a one-key motion keeps that change.
    if (blend->key_count < 2) {
        Write_Debug_Log("Move_B_Err\n");
        return;
    }
    Store_Blend_Pose_To_Key1(blend, victim);
}

void Reparent_Victim_Motion(Script_Frame &s, int victim_motion)
{
    // The target comes from the script's own row, the shape from the other row's motion for the
    // same state.
    Motion *target = Get_Script_Motion(s.row, victim_motion);
    Motion *victim_shape = Get_Script_Motion(1 - s.row, s.me.state);
    if (!target || !victim_shape)
        return;
    Save_Bone_Count(victim_shape, POSE_SKELETON_SLOT);
    Save_Bone_Parents(victim_shape, POSE_SKELETON_SLOT);
    Restore_Bone_Parents(target, POSE_SKELETON_SLOT);
}

void Clear_Victim_Script_Flags(Script_Frame &s)
{
    s.op.start_flag_b = 0;
    s.op.action_flag_a = 0;
    s.op.action_flag_b = 0;
}
