// battle_control_start.cpp -- cancels, recoveries, dashes and air dashes as the human control and the computer start them
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "assets/assets.h"
#include "anim/anim.h"

namespace {

// Puts a fighter straight into a burst, a stock cancel, an air recovery, a back step, a run or an
// air dash. The functions follow one pattern: rewind the motion clock, clear what the old action
// left behind, then set the new state and its speeds. None of them asks whether the move is
// allowed or can be paid for, so the caller must have checked stocks, charges and air actions.
// Setting attack latches makes buttons that are still held count as used.
constexpr int CANCEL_HIT_STOP_MS = 200;
constexpr int STOCK_CANCEL_FRAMES = 6;
constexpr float CANCEL_RISE = 62.5f;
constexpr float CANCEL_SLIDE_SPEED = 57.0f;
constexpr int SLIDE_ON = 2;

constexpr float RECOVERY_RISE = 70.0f;
constexpr float RECOVERY_LIFT = 250.0f;
constexpr int RECOVERY_LOCK_FRAMES = 10;
constexpr int RECOVERY_JUMP_LOCK = 5;

constexpr float AIR_DASH_RISE = 80.0f;

}  // namespace

void Set_Attack_Latches(int player)
{
    g_Button1_Latch[player] = 1;
    g_Button2_Latch[player] = 1;
    g_Button3_Latch[player] = 1;
    g_Button4_Latch[player] = 1;
}

void Start_Burst(int row, int cost)
{
    Char_Work &cw = g_Char_Work[row];
    Update_Facing(row);
    cw.guard_cancel = 1;
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.hit_immune = 0;
    cw.downed = 0;
    cw.pass_through = 0;
    Clear_Reaction_Flags(row);
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.action_latch = 0;
    cw.attack_state = 0;
    cw.attack_armed = cw.busy_a = cw.busy_b = 1;
    cw.state = BURST;
    cw.chain_used.fill(0);
    // The cost is taken as given, in training too and with no floor at 0, so the caller has to
    // choose and check it.
    cw.stocks -= cost;
    g_Button3_Latch[row] = 1;
    g_Button4_Latch[row] = 1;
    cw.jumps_left = 0;
    Play_Se(SE_WA, SE_VOLUME_ARG);
}

void Start_Stock_Cancel(int row, bool with_ramp)
{
    Char_Work &cw = g_Char_Work[row];
    cw.cancel_refill_timer = 0;
    cw.cancel_charges -= 1;
    cw.air_action_flag = 1;
    if (!Is_Training())
        cw.stocks -= 1;
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.downed = 0;
    cw.hit_immune = 0;
    cw.pass_through = 0;
    Clear_Reaction_Flags(row);
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    Clear_Attack_And_Busy(cw);
    cw.stock_cancel_timer = STOCK_CANCEL_FRAMES;
    // Standing is the default; the branches below replace it for a crouching or airborne row. In
    // the air the row slides the way it already faces: facing 1 gives AIR_JUMP_FORWARD, to the
    // right of the screen. with_ramp has no effect on the ground.
    cw.state = STAND;
    g_Button4_Latch[row] = 1;
    cw.air_actions_left = 1;
    Restore_Air_Actions(row);
    if (cw.air_kind == AIR_CROUCH) {
        cw.state = SIT;
    } else if (cw.air_kind > 0) {
        cw.vel_y = CANCEL_RISE;
        cw.state = JUMP;
        cw.clock = 1.0f;
        cw.air_phase = 1;
        cw.air_kind = cw.facing == 1 ? AIR_JUMP_FORWARD : AIR_JUMP_BACK;
        if (with_ramp)
            cw.dash_ramp = 1.0f;
        cw.slide_dir = cw.facing;
        cw.slide_mode = SLIDE_ON;
        cw.slide_speed = CANCEL_SLIDE_SPEED;
    }
    Play_Se(SE_J_K, SE_VOLUME_ARG);
    Raise_Hit_Stop(CANCEL_HIT_STOP_MS);
}

void Start_Air_Recovery(int row, int air_kind)
{
    Char_Work &cw = g_Char_Work[row];
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    Update_Facing(row);
    cw.vel_y = RECOVERY_RISE;
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.downed = 0;
    cw.hit_immune = 0;
    cw.air_actions_left = 1;
    cw.jumps_left = 2;
    cw.guard_active = 0;
    cw.barrier_hit = 0;
    Play_Se(SE_J_K, SE_VOLUME_ARG);
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.lock_timer = RECOVERY_LOCK_FRAMES;
    cw.jump_lock = RECOVERY_JUMP_LOCK;
    cw.state = JUMP;
    cw.air_phase = 0;
    cw.dash_latch = 0;
    Clear_Attack_And_Busy(cw);
    cw.pos_y += RECOVERY_LIFT;
    Set_Attack_Latches(row);
    // The recovery ends the opponent's combo: hits and damage go back to zero and the scale to
    // full.
    o.combo_scale = 1.0f;
    o.combo_damage = 0.0f;
    o.combo_hits = 0;
    cw.damage_divisor = 1.0f;
    cw.air_kind = air_kind;
}

void Start_Back_Step(int row, float vel_y)
{
    Char_Work &cw = g_Char_Work[row];
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.busy_a = 1;
    cw.busy_b = 1;
    cw.air_phase = 0;
    cw.vel_y = vel_y;
    cw.air_kind = AIR_BACK_STEP;
    cw.state = BACK_DASH;
}

/*
Start_Run_Dash

The run blends in from the pose the fighter has now: its DASH motion's
first key is rewritten with it. A dash already running goes on as it is.
*/
void Start_Run_Dash(int row)
{
    Char_Work &cw = g_Char_Work[row];
    if (cw.state != DASH) {
        cw.dash_ramp = 0.0f;
        Motion *from = Get_Slot_Motion(row, cw.state);
        Motion *dash = Get_Slot_Motion(row, DASH);
        if (from && dash) {
            // Must run before state and clock change, since both name the pose to blend from. If
            // either motion is missing, the run still starts, without the blend.
            Sample_Blend_Pose_A(from, 0, cw.clock, row);
            Store_Pose_Key_Checked(dash, row, 0);
        }
        cw.air_phase = 0;
        cw.clock_speed = 0.0f;
        cw.phase = 0;
        cw.clock = 0.0f;
    }
    cw.state = DASH;
}

void Start_Air_Dash(int row, int side, bool on_screen)
{
    Char_Work &cw = g_Char_Work[row];
    cw.dash_ring_pos = {cw.pos_x, cw.pos_y, cw.pos_z};
    cw.dash_ring_active = 1;
    cw.dash_ring_size = 0.0f;
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.air_phase = 0;
    cw.invulnerable = 0;
    cw.downed = 0;
    cw.hit_immune = 0;
    cw.vel_y = AIR_DASH_RISE;
    Update_Facing(row);
    Play_Se(SE_J_DASH, SE_VOLUME_ARG);
    cw.air_actions_left -= 1;
    Clear_Attack_And_Busy(cw);
    cw.busy_b = 1;
    Set_Attack_Latches(row);
    // With on_screen, side is -1 for left and 1 for right; otherwise it is relative, above 0
    // meaning forward. Facing left (-1), a left dash has side equal to facing: J_DASH_ADV, with
    // dash_ring_dir -1. Update_Facing has to come first, as the comparison needs the current
    // facing.
    const bool forward = on_screen ? side == cw.facing : side > 0;
    cw.state = forward ? J_DASH_ADV : J_DASH_BACK;
    // The action number doubles as the air kind, so the tests for AIR_DASH_FORWARD and
    // AIR_DASH_BACK in Air_Stance_Kind rely on the two numberings agreeing.
    cw.air_kind = cw.state;
    cw.dash_ring_dir = static_cast<float>(forward ? cw.facing : -cw.facing);
}
