// battle_action.cpp -- the action state machine: the frame entry, the motion clock of standing, walking,
// dashing and jumping, re-keying, footsteps and the end of an action
#include "battle/battle_local.h"
#include "battle/battle_view.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cmath>

constinit std::array<int, FIGHTER_ROWS> g_Run_Started = {};
constinit std::array<int, FIGHTER_ROWS> g_Footstep_Step = {};
constinit std::array<int, FIGHTER_ROWS> g_Rehit_Cycle = {};
constinit std::array<int, FIGHTER_ROWS> g_Hit2_Latch = {};
constinit std::array<int, FIGHTER_ROWS> g_Hit3_Latch = {};
constinit std::array<int, FIGHTER_ROWS> g_Rush_Frames = {};

namespace {

// Step-dash speeds. The table covers every object id, so that the
// alternate forms (100, 102, 103) read an entry of their own.
constexpr std::array<float, OBJ_ID_COUNT> Make_Dash_Speed_Table()
{
    std::array<float, OBJ_ID_COUNT> t = {};
    for (float &f : t)
        f = 1.0f;
    t[3] = 1.2f;
    t[5] = 1.5f;
    t[14] = 1.6f;
    t[27] = 1.3f;
    t[OBJ_ALT_19] = 1.2f;   // the one alternate form with a step dash
    return t;
}

constexpr float RUN_START_STEP = 0.1f;    // clock step of the WALK and DASH start ramp
constexpr float RUN_START_END = 1.0f;
constexpr float DASH_RAMP_STEP = 0.05f;
constexpr float DASH_RAMP_MAX = 1.0f;
constexpr float DASH_TRAIL_BEHIND = 200.0f;
constexpr float STEP_DASH_STRIDE = 50.0f;
constexpr float FOOTSTEP_1_CLOCK = 2.0f;
constexpr float FOOTSTEP_2_CLOCK = 5.0f;
constexpr float JUMP_RISE_HOLD = 1.0f;    // JUMP's clock holds here while rising, at 2.0 while falling
constexpr float JUMP_FALL_HOLD = 2.0f;
constexpr int RESET_FREE_FRAMES = 10;
constexpr int TRAIL_ANGLE_RANGE = 360;

// Footstep sounds by sound set: variant 0, variant 1 (0: no sound).
struct Footstep_Sounds {
    int variant_0;
    int variant_1;
};
constexpr Footstep_Sounds FOOTSTEP_SOUNDS[] = {
    {0, 0},
    {SE_SHOOSA_11_1, SE_SHOOSA_11_2},
    {SE_PUSH30, SE_PUSH30},
    {SE_STEP03, SE_STEP03},
    {SE_CRASH09_B, SE_CRASH09_B},
};

// A timing phase the tables have; a phase outside them moves no clock.
bool Is_Timing_Phase(int p)
{
    return p >= 0 && p < TIMING_PHASE_COUNT;
}

// clock := rate[p] + clock_speed + clock with the old speed, then the speed accelerates.
void Advance_Clock(Char_Work &cw, const Action_Timing &t, int p)
{
    if (!Is_Timing_Phase(p))
        return;
    cw.clock = t.rate[p] + cw.clock_speed + cw.clock;
    cw.clock_speed += t.accel[p];
}

/*
Step_Common_Clock

The usual rows play the motion forward to phase_end[0] and back to 0 and
round again. The phase is written even for the states that index by
air_phase.
*/
void Step_Common_Clock(Char_Work &cw, int p)
{
    const Action_Timing &t = Get_Action_Timing(cw.obj_id, cw.state);
    Advance_Clock(cw, t, p);
    if (p == 0 && cw.clock >= t.phase_end[0]) {
        cw.clock_speed = 0.0f;
        cw.clock = t.phase_end[0];
        if (t.end_mode == END_NEXT_PHASE || t.end_mode == END_REBLEND)
            cw.phase = 1;
        if (t.finish_mode == FINISH_AT_ONCE) {
            cw.clock_speed = 0.0f;
            cw.phase = 0;
            cw.clock = 0.0f;
        }
    }
    if (p == 1 && cw.clock <= 0.0f) {
        cw.clock = 0.0f;
        cw.clock_speed = 0.0f;
        if (t.end_mode == END_NEXT_PHASE)
            cw.phase = 0;
    }
}

// The start ramp of WALK and DASH (0.1 a frame up to 1.0, no timing row),
// else the timing row of the phase.
void Advance_Run_Clock(int row, Char_Work &cw, const Action_Timing &t, int p)
{
    if (cw.clock < RUN_START_END && g_Run_Started[row] == 0) {
        cw.clock += RUN_START_STEP;
        if (cw.clock >= RUN_START_END) {
            g_Run_Started[row] = 1;
            g_Footstep_Step[row] = 0;
        }
        return;
    }
    Advance_Clock(cw, t, p);
}

/*
End_Run_Phase

The ends of the WALK and DASH cycles. A looped row (end_mode 3) writes its
last pose into key 0 and its key-1 pose into key 1 of its own motion, so
that the clock's run from 0 to 1 bridges the seam and the cycle then
repeats between 1.0 and phase_end[0].
*/
void End_Run_Phase(int row, Char_Work &cw, int p, int action)
{
    const Action_Timing &t = Get_Action_Timing(cw.obj_id, action);
    if (p == 0 && cw.clock >= t.phase_end[0]) {
        cw.clock_speed = 0.0f;
        cw.clock = t.phase_end[0];
        if (t.end_mode == END_NEXT_PHASE || t.end_mode == END_REBLEND)
            cw.phase = 1;
        if (t.end_mode == END_REBLEND) {
            Rekey_Motion(row, action, {action, t.phase_end[0]}, {action, 1.0f});
            cw.clock = 0.0f;
            cw.phase = 0;
            cw.state = action;
            g_Footstep_Step[row] = 0;
        }
        if (t.end_mode == END_LOOP) {
            cw.clock_speed = 0.0f;
            cw.phase = 0;
            cw.clock = t.phase_end[1];
        }
        if (t.finish_mode == FINISH_AT_ONCE) {
            cw.clock_speed = 0.0f;
            cw.phase = 0;
            cw.clock = 0.0f;
        }
        return;
    }
    if (p != 1)
        return;
    if (t.end_mode == END_REBLEND) {
        if (cw.clock <= t.phase_end[1]) {
            cw.clock_speed = 0.0f;
            cw.phase = 0;
            cw.clock = 1.0f;
        }
    } else if (cw.clock <= 0.0f) {
        cw.clock = 0.0f;
        cw.clock_speed = 0.0f;
        if (t.end_mode == END_NEXT_PHASE)
            cw.phase = 0;
    }
}

void Update_Walk(int row, Char_Work &cw)
{
    const int p = cw.phase;
    if (cw.clock == 0.0f && cw.dash_ramp == 0.0f)
        g_Run_Started[row] = 0;
    Advance_Run_Clock(row, cw, Get_Action_Timing(cw.obj_id, WALK), p);
    End_Run_Phase(row, cw, p, WALK);
}

// The step dash runs forward in strides that shrink to the rest of the
// phase's clock, then ends the action.
void Update_Step_Dash(int row, Char_Work &cw, const Action_Timing &t, int p)
{
    if (cw.clock == 0.0f) {
        cw.attack_armed = 1;
        cw.busy_b = 1;
        cw.busy_a = 1;
        cw.dash_latch = 0;
    }
    if (!Is_Timing_Phase(p))
        return;
    const float f = Get_Dash_Speed(cw.obj_id);
    const float e = t.phase_end[p];
    if (e - 1.0f > cw.clock)
        Step_Char_Basic(row, f * STEP_DASH_STRIDE);
    else
        Step_Char_Basic(row, f * (e - cw.clock) * STEP_DASH_STRIDE);
    if (p != 0)
        return;
    Advance_Clock(cw, t, 0);
    if (cw.clock >= e)
        Reset_Char_Action(row);
}

void Play_Run_Footsteps(int row, const Char_Work &cw)
{
    if (g_Footstep_Step[row] == 0 && cw.clock >= FOOTSTEP_1_CLOCK) {
        g_Footstep_Step[row] = 1;
        Play_Footstep_Se(0, row);
    }
    if (g_Footstep_Step[row] == 1 && cw.clock >= FOOTSTEP_2_CLOCK) {
        g_Footstep_Step[row] = 2;
        Play_Footstep_Se(1, row);
    }
}

void Update_Running_Dash(int row, Char_Work &cw, const Action_Timing &t, int p)
{
    if (g_Frame_Cycle3 == 0)
        Spawn_Dust_Trail(row, cw.pos_x - static_cast<float>(cw.facing) * DASH_TRAIL_BEHIND);
    cw.dash_ramp += DASH_RAMP_STEP;
    if (cw.dash_ramp > DASH_RAMP_MAX)
        cw.dash_ramp = DASH_RAMP_MAX;
    Advance_Run_Clock(row, cw, t, p);
    Play_Run_Footsteps(row, cw);
    End_Run_Phase(row, cw, p, DASH);
}

void Update_Dash(int row, Char_Work &cw)
{
    const int p = cw.phase;
    if (cw.clock == 0.0f && cw.dash_ramp == 0.0f)
        g_Run_Started[row] = 0;
    const Action_Timing &t = Get_Action_Timing(cw.obj_id, DASH);
    if (t.end_mode == END_HOLD)
        Update_Step_Dash(row, cw, t, p);
    else
        Update_Running_Dash(row, cw, t, p);
}

// The flight is Update_Jump's; the clock only holds the rising pose at
// 1.0 and the falling one at 2.0.
void Update_Jump_Clock(Char_Work &cw)
{
    const Action_Timing &t = Get_Action_Timing(cw.obj_id, JUMP);
    if (cw.air_phase != 0 && cw.air_phase != 1)
        return;
    const int p = cw.air_phase;
    const float hold = p == 0 ? JUMP_RISE_HOLD : JUMP_FALL_HOLD;
    Advance_Clock(cw, t, p);
    if (cw.clock >= hold) {
        cw.clock = hold;
        cw.clock_speed = 0.0f;
    }
}

bool Is_Normal_Action(int state)
{
    return state >= S_ATT_1 && state <= J_ATT_4 && state != S_ATT_4;
}

bool Is_Script_Action(int state)
{
    return state == WIN_0 || (state >= SP_1 && state <= SP_20) || (state >= O_D_1 && state <= O_D_5);
}

}  // namespace

constinit const std::array<float, OBJ_ID_COUNT> g_Dash_Speed_Table = Make_Dash_Speed_Table();

float Get_Dash_Speed(int obj_id)
{
    if (obj_id < 0 || obj_id >= OBJ_ID_COUNT)
        return 1.0f;
    return g_Dash_Speed_Table[static_cast<size_t>(obj_id)];
}

constinit Char_Script_Table g_Char_Scripts = {};

void Set_Char_Script_Table(const Char_Script_Table &table)
{
    g_Char_Scripts = table;
}

int Update_Char_Action(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 1;
    Char_Work &cw = g_Char_Work[row];
    cw.attack_action = cw.state;
    cw.frame_flag = 0;
    const int state = cw.state;
    if (Is_Script_Action(state)) {
        if (g_Char_Scripts.update_char_special)
            g_Char_Scripts.update_char_special(cw.char_id, row);
        return 1;
    }
    if (Is_Normal_Action(state)) {
        Update_Normal_Action(row, cw);
        return 1;
    }
    if (state >= GD && state <= DOWN) {
        Update_Reaction_Action(row, cw);
        return 1;
    }
    switch (state) {
    case STAND:
    case SIT: Step_Common_Clock(cw, cw.phase); break;
    case J_DASH_ADV:
    case J_DASH_BACK:
    case BACK_DASH: Step_Common_Clock(cw, cw.air_phase); break;
    case BLEND: Update_Blend_Action(row, cw); break;
    case WALK: Update_Walk(row, cw); break;
    case DASH: Update_Dash(row, cw); break;
    case S_ATT_4: Update_Rush_Action(row, cw); break;
    case BURST: Update_Burst_Action(row, cw); break;
    case JUMP: Update_Jump_Clock(cw); break;
    case Throw: Update_Throw_Action(row, cw); break;
    default: break;   // WIN_1 and anything past DOWN stand still
    }
    return 1;
}

int Is_In_Cancel_Window(int row)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return 0;
    const float c = cw->clock;
    switch (cw->state) {
    case J_ATT_2:
    case S_ATT_3:
    case D_ATT_3:
    case J_ATT_3: return c > 1.0f;
    case SP_1:
    case SP_2: return c > 1.0f && c < 5.0f;
    case SP_3:
    case SP_4:
    case O_D_1: return c > 1.0f && c < 6.0f;
    case SP_5:
    case SP_6: return c > 1.0f && c < 4.0f;
    default: return 0;
    }
}

void Play_Footstep_Se(int variant, int row)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw || cw->obj_id < 0 || cw->obj_id >= FOOTSTEP_OBJ_IDS || cw->costume < 0 ||
        cw->costume >= FOOTSTEP_COSTUMES)
        return;
    const int set = g_Footstep_Set[static_cast<size_t>(cw->obj_id * FOOTSTEP_COSTUMES + cw->costume)];
    if (set < 1 || set >= static_cast<int>(std::size(FOOTSTEP_SOUNDS)))
        return;
    const Footstep_Sounds &s = FOOTSTEP_SOUNDS[set];
    Play_Se(variant == 0 ? s.variant_0 : s.variant_1, SE_VOLUME_ARG);
}

Motion *Get_Slot_Motion(int row, int action)
{
    const int slot = Get_Model_Slot(row);
    if (slot < 0 || action < 0 || action >= MOTION_SET_SIZE)
        return nullptr;
    Motion_Set *set = g_Motion_Set[slot];
    if (!set || !g_Motion_Set_Loaded[slot])
        return nullptr;
    return &set->motions[action];
}

void Store_Pose_Key_Checked(Motion *motion, int row, int key)
{
    if (key < 0 || key >= motion->key_count) {
        Write_Debug_Log("Move_B_Err\n");
        return;
    }
    Store_Blend_Pose_To_Key(motion, row, key);
}

int Rekey_Motion(int row, int target, Rekey_Pose a, Rekey_Pose b, int angle_flag)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    Motion *to = Get_Slot_Motion(row, target);
    Motion *from_a = Get_Slot_Motion(row, a.motion);
    Motion *from_b = Get_Slot_Motion(row, b.motion);
    if (!to || !from_a || !from_b)
        return 0;
    Sample_Blend_Pose_A(from_a, angle_flag, a.t, row);
    Sample_Blend_Pose_B(from_b, angle_flag, b.t, row);
    Store_Blend_Pose_To_Key0(to, row);
    // Key 1 of a one-key motion would be past its keys: traced instead.
    if (to->key_count < 2) {
        Write_Debug_Log("Move_B_Err\n");
        return 1;
    }
    Store_Blend_Pose_To_Key1(to, row);
    return 1;
}

int Reset_Char_Action(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return 1;
    cw->state = STAND;
    cw->clock = 0.0f;
    cw->clock_speed = 0.0f;
    cw->phase = 0;
    Clear_Attack_And_Busy(*cw);
    cw->free_timer = RESET_FREE_FRAMES;
    return 1;
}

void Open_Hit_Window(Char_Work &cw, const Move_Data &m, int action)
{
    cw.atk_damage = m.damage;
    cw.atk_guard_damage = m.guard_damage;
    cw.atk_hit_level = m.hit_level_1;
    cw.atk_hit_stop_ms = m.hit_stop_ms;
    cw.attack_action = action;
    cw.attack_state = 2;
}

void Spawn_Dust_Trail(int row, float x)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    const Char_Work &cw = g_Char_Work[row];
    for (Obj_Work &t : g_Effect_Trail[row]) {
        if (t.active != 0)
            continue;
        t.active = 1;
        t.pos_x = x;
        t.pos_y = cw.pos_y;
        t.pos_z = cw.pos_z;
        t.angle = static_cast<float>(Random(TRAIL_ANGLE_RANGE)) * DEG_TO_RAD;
        t.scale = 0.0f;
        t.scale_end = DUST_TRAIL_END;
        return;
    }
}
