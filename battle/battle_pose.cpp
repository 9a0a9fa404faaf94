// battle_pose.cpp -- the battle's side of the pose: a fighter's record and a stage mob's
// position handed to the animation runtime
#include "anim/anim.h"
#include "assets/assets.h"
#include "battle/battle_records.h"

#include "core/core.h"

// Adapts battle records to the animation runtime: the entry points check their index, gather what
// is needed from the global tables and return the runtime's result. A fighter travels as a mix of
// copied values and pointers into its row; of a mob's record only the position is passed.
static_assert(CHAR_WORK_BONES == BONE_MAX, "the swing state of a row holds one entry per posed bone");

namespace {

Pose_Fighter Get_Pose_Fighter(int row)
{
    Char_Work &cw = g_Char_Work[row];
    Pose_Fighter f;
    f.pos_x = cw.pos_x;
    f.pos_y = cw.pos_y;
    f.pos_z = cw.pos_z;
    f.model_pitch = cw.model_pitch;
    f.model_yaw = cw.model_yaw;
    f.model_tilt = cw.model_tilt;
    f.facing = cw.facing;
    f.char_id = cw.char_id;
    f.costume = cw.costume;
    // 1 - row is the other fighter only for rows 0 and 1, so the caller checks the row first.
    f.opponent_lends_pose = g_Char_Work[1 - row].lend_pose == 1;
    // From here the fields point into the row, so writes through them outlast this local record.
    f.pose_step = &cw.pose_step;
    f.posed = &cw.posed;
    f.swing_ref_now = &cw.swing_ref_now;
    f.swing_ref_prev = &cw.swing_ref_prev;
    f.swing_angle = &cw.swing_angle;
    f.swing_offset = &cw.swing_offset;
    return f;
}

}  // namespace

int Char_Math(Motion *motion, int, float t, int row, Model_Work *model, int)
{
    // A row outside the range is still posed, with null for its record.
    if (row < 0 || row >= POSE_ROWS)
        return Pose_Fighter_Motion(motion, t, row, model, nullptr);
    const Pose_Fighter fighter = Get_Pose_Fighter(row);
    return Pose_Fighter_Motion(motion, t, row, model, &fighter);
}

int Char_Math_Obj(Motion *motion, int mob, float t, int, Model_Work *model)
{
    if (mob < 0 || mob >= STAGE_MOB_MAX) {
        Write_Debug_Log("Char_Math_Err\n");
        return 0;
    }
    const Stage_Mob &m = g_Stage_Mob[mob];
    const float pos[3] = {m.pos_x, m.pos_y, m.pos_z};
    return Char_Math_Obj_At(motion, t, pos, model);
}

int Init_Char_Motion(int row)
{
    if (row < 0 || row >= BLEND_SLOT_COUNT)
        return 0;
    // Row 1 passes sets 1 and 3: the alternate form sits two slots up.
    return Init_Char_Motion_Sets(row, g_Char_Work[row].char_id, g_Motion_Set[row], g_Motion_Set[row + 2]);
}
