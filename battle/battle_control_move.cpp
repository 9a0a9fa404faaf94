// battle_control_move.cpp -- the human fighters' movement: air recovery, jumps, crouching, walking, dashes, air dashes, leaps
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "platform/gfx/gfx_math.h"

#include <cmath>

namespace {

// Turns a row's stick and buttons into movement. Check_Movement_Input tries air recovery, then
// jumps, crouching and both sides unless hit_lock holds them back, then the leaps for one
// character or the air dash for the others. Latches remember what was already held, so that
// holding on isn't taken for a new press; dash_latch holds the side of a tap, and dash_tap_timer
// keeps a second tap open for Check_Dash_Triggers to pick up. Later steps see state, air_kind and
// busy_a as the earlier ones left them, so the order matters.
constexpr float SECOND_JUMP_RISE = 62.5f;
constexpr float SECOND_CANCEL_RISE = 71.42857f;
constexpr float HIGH_JUMP_SCALE = 130.0f;   // after a quick down tap
constexpr int JUMP_LOCK_FRAMES = 3;
constexpr int JUMP_CANCEL_FRAMES = 10;
constexpr int DOWN_TAP_FRAMES = 16;
constexpr int DASH_LATCH_FRAMES = 8;
constexpr int DASH_TAP_FRAMES = 12;
constexpr float LEAP_RISE = 80.0f;

struct Dirs {
    bool up, down, left, right;
};

Dirs Read_Dirs(int row)
{
    return {Is_Dir_Held(row, STICK_UP) != 0, Is_Dir_Held(row, STICK_DOWN) != 0, Is_Dir_Held(row, STICK_LEFT) != 0,
            Is_Dir_Held(row, STICK_RIGHT) != 0};
}

bool Is_Free(const Char_Work &cw)
{
    return cw.busy_a == 0 && cw.attack_state == 0;
}

void Clear_Combo_Flags(Char_Work &cw)
{
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.downed = 0;
    cw.hit_immune = 0;
}

void Check_Air_Recovery(int row)
{
    Char_Work &cw = g_Char_Work[row];
    if (g_Hit_Stop > 0 || cw.state != J_DAM || cw.launch_lock != 0 || cw.thrown != 0)
        return;
    // Entry b belongs to button b + 1. A button whose latch is still 1 counts for nothing;
    // Start_Air_Recovery then sets all four, so the same press can't also start an air dash.
    const int *latches[4] = {g_Button1_Latch, g_Button2_Latch, g_Button3_Latch, g_Button4_Latch};
    bool pressed = false;
    for (int b = 0; b < 4; b++)
        pressed = pressed || (Is_Button_Pressed(row, b + 1) && latches[b][row] == 0);
    if (pressed) {
        const Dirs d = Read_Dirs(row);
        Start_Air_Recovery(row, d.left ? AIR_JUMP_BACK : d.right ? AIR_JUMP_FORWARD : AIR_JUMP_UP);
        return;
    }
    // No button was newly pressed although recovery was open, so the opponent's combo is marked as
    // one that could have been escaped.
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    if (o.combo_hits_shown > 0 && o.combo_escapable == 0)
        o.combo_escapable = 1;
}

// A grounded jump goes through the squat; an airborne one is at once a JUMP.
void Start_Jump(int row)
{
    Char_Work &cw = g_Char_Work[row];
    // The ground test must come before air_kind is overwritten below. Callers set vel_y and read
    // jumps_left first, because this function lowers the count.
    if (cw.air_kind < 1) {
        Rekey_Motion(row, BLEND, {STAND, 0.0f}, {SIT, 0.0f});
        cw.sub_state = BLEND_JUMP_SQUAT;
        cw.state = BLEND;
    } else {
        cw.state = JUMP;
    }
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    Clear_Combo_Flags(cw);
    cw.air_phase = 0;
    cw.dash_latch = 0;
    Clear_Attack_And_Busy(cw);
    cw.jumps_left -= 1;
    cw.jump_start_timer = JUMP_START_FRAMES;
    // The side latches still hold what the last Check_Side saw, as the sides are handled after the
    // jumps. A side pressed together with up is caught by Check_Side while jump_lock runs.
    cw.air_kind = g_Menu_Left_Latch[row] == 1 ? AIR_JUMP_BACK : g_Menu_Right_Latch[row] == 1 ? AIR_JUMP_FORWARD : AIR_JUMP_UP;
    g_Menu_Up_Latch[row] = 1;
}

// Out of a connected jumping normal, or a connected launcher on the ground.
bool May_Jump_Cancel(const Char_Work &cw)
{
    if (cw.attack_armed != 1)
        return false;
    if (cw.attack_state == 3 && cw.air_kind >= 1 && cw.state <= J_ATT_4)
        return true;
    const Move_Data &m = Get_Move_Data(cw.obj_id, cw.state);
    return cw.air_kind < 1 && m.launcher == 1 && cw.action_latch == 1 && (cw.state < SP_1 || m.special_jump_cancel == 1);
}

void Check_Jumps(int row, const Dirs &d)
{
    Char_Work &cw = g_Char_Work[row];
    const bool may_rise = d.up && g_Menu_Up_Latch[row] == 0 && g_Hit_Stop < 1 && cw.jumps_left > 0 &&
                          !Is_Damage_State(cw.state);
    // Start_Jump sets the up latch, so after a cancel the ordinary jump below finds it at 1, and
    // one press of up doesn't spend two jumps.
    if (may_rise && May_Jump_Cancel(cw)) {
        Clear_Combo_Flags(cw);
        Update_Facing_Always(row);
        if (cw.jumps_left == 1) {
            cw.vel_y = SECOND_CANCEL_RISE;
            cw.jump_cancel_timer = 0;
        } else {
            cw.jump_cancel_timer = JUMP_CANCEL_FRAMES;
            cw.vel_y = cw.jump_power * JUMP_SCALE;
        }
        Play_Se(SE_SWING40_D, SE_VOLUME_ARG);
        cw.jump_lock = JUMP_LOCK_FRAMES;
        Start_Jump(row);
    }
    const bool squatting = cw.state == BLEND && (cw.sub_state == BLEND_LANDING || cw.sub_state == BLEND_JUMP_SQUAT);
    if (d.up && g_Menu_Up_Latch[row] == 0 && g_Hit_Stop < 1 && cw.jumps_left > 0 && !Is_Damage_State(cw.state) &&
        Is_Free(cw) && !squatting && cw.air_kind >= 0) {
        Update_Facing_Always(row);
        if (cw.jumps_left == 1) {
            cw.vel_y = SECOND_JUMP_RISE;
            cw.jump_cancel_timer = 0;
            Play_Se(SE_SWING40_D, SE_VOLUME_ARG);
        } else {
            // A down tap sets the timer to 16 in Check_Crouch. If some of it is left when up is
            // pressed, a jump_power of 1 gives a rise of 130 instead of JUMP_SCALE. The last jump
            // ignores both and rises at 62.5.
            const bool high = cw.down_tap_timer >= 1;
            cw.vel_y = cw.jump_power * (high ? HIGH_JUMP_SCALE : JUMP_SCALE);
            if (high)
                Play_Se(SE_SWING40_D, SE_VOLUME_ARG);
            cw.jump_cancel_timer = JUMP_CANCEL_FRAMES;
        }
        cw.jump_lock = JUMP_LOCK_FRAMES;
        Start_Jump(row);
    }
    // A crouching row keeps the latch until it stands.
    if (!d.up && g_Menu_Up_Latch[row] == 1) {
        if (cw.air_kind == AIR_STAND) {
            if (cw.busy_a == 0)
                cw.state = STAND;
            g_Menu_Up_Latch[row] = 0;
        } else if (cw.air_kind > 0) {
            g_Menu_Up_Latch[row] = 0;
        }
    }
}

void Check_Crouch(int row, const Dirs &d)
{
    Char_Work &cw = g_Char_Work[row];
    if (g_Hit_Stop < 1 && d.down && Is_Free(cw)) {
        // Once the crouch has begun the latch is 1, so holding down doesn't count as a fresh tap.
        if (cw.down_tap_timer < 1 && g_Menu_Down_Latch[row] == 0)
            cw.down_tap_timer = DOWN_TAP_FRAMES;
        if (cw.air_kind < 1 && cw.state != SIT) {
            // The blend starts from the pose the row has now, so state and clock have to be read
            // here before they are overwritten. While busy_a stays set, ordinary jumps and walking
            // are kept out.
            Rekey_Motion(row, BLEND, {cw.state, cw.clock}, {SIT, cw.clock});
            cw.clock_speed = 0.0f;
            cw.phase = 0;
            cw.sub_state = BLEND_TO_SIT_OR_STAND;
            cw.clock = 0.0f;
            cw.air_kind = AIR_CROUCH;
            cw.state = BLEND;
            cw.busy_a = 1;
            g_Menu_Down_Latch[row] = 1;
        }
    } else if (!d.down) {
        if (cw.busy_a == 0 && cw.air_kind == AIR_CROUCH) {
            Rekey_Motion(row, BLEND, {cw.state, cw.clock}, {STAND, cw.clock});
            cw.clock_speed = 0.0f;
            cw.clock = 0.0f;
            cw.sub_state = BLEND_TO_SIT_OR_STAND;
            cw.air_kind = AIR_STAND;
            // Going down and standing up share one sub state; phase, 0 for down and 1 for up,
            // tells them apart.
            cw.phase = 1;
            cw.state = BLEND;
            cw.busy_a = 1;
        }
        g_Menu_Down_Latch[row] = 0;
    }
}

void Blend_To(int row, int target, float t, int sub_state)
{
    Char_Work &cw = g_Char_Work[row];
    // Must come before the lines below, which overwrite the state and clock it reads. busy_a is
    // left alone, so a walk or stand blend doesn't by itself bar a jump, a crouch or a dash.
    Rekey_Motion(row, BLEND, {cw.state, cw.clock}, {target, t}, 1);
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.air_phase = 0;
    cw.phase = 0;
    cw.state = BLEND;
    cw.sub_state = sub_state;
}

bool Is_Walking(const Char_Work &cw)
{
    return cw.state == WALK || (cw.state == BLEND && cw.sub_state == BLEND_TO_WALK);
}

// s: +1 for left, -1 for right.
void Step_Walk(int row, int s)
{
    Char_Work &cw = g_Char_Work[row];
    cw.yaw = static_cast<float>(cw.facing) * -HALF_PI;
    if (g_Hit_Stop >= 1 || g_Char_Work[0].freeze >= 1 || g_Char_Work[1].freeze >= 1)
        return;
    float d = 0.0f;
    if (Is_Walking(cw))
        d = cw.walk_speed;
    else if (cw.state == DASH)
        d = RUN_SCALE * Get_Dash_Speed(cw.char_id) * cw.walk_speed;
    else
        return;
    // With facing 1 or -1, facing times yaw is -HALF_PI, so theta is HALF_PI for both: sine 1,
    // cosine about 0. A walk_speed of 5 to the left (s = 1) gives dx = -5, and pos_z stays
    // practically the same.
    const float theta = -(static_cast<float>(cw.facing) * cw.yaw);
    const float dx = static_cast<float>(-s) * std::sin(theta) * d;
    if (Move_Char_X_Basic(row, dx) != MOVE_FREE)
        return;
    cw.pos_x += dx;
    cw.pos_z += static_cast<float>(-s) * std::cos(theta) * d;
}

void Ground_Side_Held(int row, int s, bool forward)
{
    Char_Work &cw = g_Char_Work[row];
    if (cw.busy_a == 0 && cw.state != DASH && cw.state != BACK_DASH && !Is_Walking(cw))
        Blend_To(row, WALK, 1.0f, BLEND_TO_WALK);
    const bool second = cw.dash_latch == 2 * s;
    // The side isn't noted as a new first tap while a second one is pending or up is latched. If
    // busy_a bars the dash, dash_tap_timer stays as Check_Side set it, and Check_Dash_Triggers may
    // still start it.
    if (second || cw.dash_tap_timer > 0 || g_Menu_Up_Latch[row] != 0) {
        if (cw.busy_a == 0 && second && g_Menu_Up_Latch[row] == 0) {
            if (forward && cw.air_kind == AIR_STAND) {
                Start_Run_Dash(row);
                cw.dash_tap_timer = 0;
            } else if (!forward && cw.char_id != CHAR_NO_BACK_STEP) {
                Start_Back_Step(row, BACK_STEP_RISE);
            }
        }
    } else {
        cw.dash_latch_timer = DASH_LATCH_FRAMES;
        cw.dash_latch = s;
    }
    // Start_Run_Dash leaves busy_a at 0, so a run takes its first step in this pass; a back step
    // sets busy_a and gets no walking step.
    if (cw.busy_a == 0)
        Step_Walk(row, s);
}

void Check_Side(int row, int s, const Dirs &d)
{
    Char_Work &cw = g_Char_Work[row];
    const bool left = s > 0;
    const bool held = left ? d.left : d.right;
    int *latch = left ? g_Menu_Left_Latch : g_Menu_Right_Latch;
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    if (held) {
        // For a few frames after a jump or an air recovery a side still picks the direction, so up
        // and the side needn't arrive on the same frame.
        if (cw.jump_lock > 0 && !Is_Damage_State(cw.state)) {
            cw.busy_b = 0;
            cw.air_kind = left ? AIR_JUMP_BACK : AIR_JUMP_FORWARD;
        }
        // Left counts as 1 and right as -1. On the ground, pressing left makes dash_latch 1,
        // letting go makes it 2, and the next press finds 2 * s: the second tap. A right press
        // would find 2 instead of -2, which is no second tap.
        if (cw.dash_latch == 2 * s) {
            // Judged by where the opponent stands, not by facing; at equal pos_x, right counts as
            // toward and left as away.
            const bool toward = left ? o.pos_x < cw.pos_x : o.pos_x >= cw.pos_x;
            cw.dash_toward = toward ? 1 : 0;
            cw.dash_tap_timer = DASH_TAP_FRAMES;
        }
        if (cw.air_kind == AIR_STAND || (cw.state == D_BG && cw.air_kind < 0))
            Ground_Side_Held(row, s, cw.facing == (left ? -1 : 1));
        else if (!d.up && !d.down && cw.air_kind > 0 && cw.dash_latch != 2 * s && cw.dash_tap_timer < 1) {
            cw.dash_latch_timer = DASH_LATCH_FRAMES;
            cw.dash_latch = s;
        }
        latch[row] = 1;
        return;
    }
    if (latch[row] == 0)
        return;
    if (cw.dash_latch == s)
        cw.dash_latch = 2 * s;
    if (cw.busy_a == 0 && cw.air_kind == AIR_STAND)
        Blend_To(row, STAND, 0.0f, BLEND_TO_STAND);
    latch[row] = 0;
}

/*
LEAPS

Character 14's eight leaps: the first row of the table whose directions
are held, read for facing +x; facing -x mirrors left and right.
Rows marked for the air are passed over on the ground.
*/
struct Leap_Row {
    bool air_only;
    int down, up, fwd, back;   // 1 held, 0 released, -1 either
    int action;
};

// Order decides where rows overlap: in the air with up, down and forward held, SP_2 comes before
// SP_4, while on the ground SP_2 is passed over and SP_4 is reached. Down alone matches no row.
constexpr Leap_Row LEAPS[] = {
    {true, 0, -1, 0, 0, SP_1},
    {true, 1, -1, 1, -1, SP_2},
    {false, 0, 0, 1, -1, SP_3},
    {false, -1, 1, 1, -1, SP_4},
    {false, -1, 1, 0, 0, SP_5},
    {false, -1, 1, -1, 1, SP_6},
    {false, 0, 0, -1, 1, SP_7},
    {true, 1, -1, -1, 1, SP_8},
};

bool Matches(int want, bool held)
{
    return want < 0 || (want == 1) == held;
}

void Request_Leap(int row, const Dirs &d)
{
    const Char_Work &cw = g_Char_Work[row];
    const bool right = cw.facing == 1 ? d.right : d.left;   // the table's right and left for this facing
    const bool left = cw.facing == 1 ? d.left : d.right;
    for (const Leap_Row &l : LEAPS) {
        if (l.air_only && cw.air_kind <= 0)
            continue;
        if (!Matches(l.down, d.down) || !Matches(l.up, d.up) || !Matches(l.fwd, right) || !Matches(l.back, left))
            continue;
        if (Queue_Char_Action(row, l.action, BUTTON_SPECIAL))
            return;
    }
}

void Check_Leaps(int row, const Dirs &d)
{
    Char_Work &cw = g_Char_Work[row];
    // SP_1 to SP_8, the leaps themselves, don't block, so one leap can follow another while air
    // actions last. Check_Air_Dash is stricter and bars the whole range from SP_1 to O_D_5.
    const bool blocked = cw.state == J_DAM || cw.state == DOWN || cw.state == BOUND || (cw.state >= SP_9 && cw.state <= O_D_5);
    if (Is_Button_Pressed(row, 4) && g_Button4_Latch[row] == 0 && !blocked && cw.thrown == 0 &&
        cw.air_actions_left > 0 && (cw.state != J_BG || cw.guard_active == 1)) {
        // The air action, the rise and the latches are spent whether or not a leap was queued.
        Request_Leap(row, d);
        cw.air_actions_left -= 1;
        cw.vel_y = LEAP_RISE;
        Clear_Attack_And_Busy(cw);
        cw.busy_b = 1;
        Set_Attack_Latches(row);
    } else if (!Is_Button_Pressed(row, 4) && g_Button4_Latch[row] == 1) {
        g_Button4_Latch[row] = 0;
    }
}

bool May_Air_Dash(const Char_Work &cw)
{
    return cw.pos_y >= AIR_DASH_HEIGHT && cw.thrown == 0 && cw.air_actions_left > 0 &&
           (cw.state != J_BG || cw.guard_active == 1);
}

void Start_Human_Air_Dash(int row, const Dirs &d)
{
    Char_Work &cw = g_Char_Work[row];
    Start_Air_Dash(row, d.left ? -1 : 1, true);   // with both held, left decides
    cw.in_combo = 0;
    cw.jump_start_timer = 0;
}

void Check_Air_Dash(int row, const Dirs &d)
{
    Char_Work &cw = g_Char_Work[row];
    const bool blocked = cw.state == J_DAM || cw.state == DOWN || cw.state == BOUND || (cw.state >= SP_1 && cw.state <= O_D_5);
    if (Is_Button_Pressed(row, 4) && g_Button4_Latch[row] == 0 && !blocked && cw.air_kind > 0 && (d.left || d.right) &&
        May_Air_Dash(cw))
        Start_Human_Air_Dash(row, d);
    else if (!Is_Button_Pressed(row, 4) && g_Button4_Latch[row] == 1)
        g_Button4_Latch[row] = 0;
}

}  // namespace

void Check_Movement_Input(int row)
{
    Check_Air_Recovery(row);
    const Dirs d = Read_Dirs(row);
    // hit_lock stops jumps, crouching and the sides; recovery and the button 4 moves test their
    // own conditions and run regardless.
    if (g_Char_Work[row].hit_lock == 0) {
        Check_Jumps(row, d);
        Check_Crouch(row, d);
        Check_Side(row, 1, d);
        Check_Side(row, -1, d);
    }
    if (g_Char_Work[row].char_id == CHAR_LEAPER)
        Check_Leaps(row, d);
    else
        Check_Air_Dash(row, d);
}

/*
Check_Dash_Triggers

Runs for both rows on every pass, computer rows too: a second tap left
waiting by the movement step becomes a run, a back step or an air dash
here, and a run ends once forward is let go.
*/
void Check_Dash_Triggers(int row)
{
    Char_Work &cw = g_Char_Work[row];
    const Dirs d = Read_Dirs(row);
    if (d.up || d.down) {
        cw.dash_tap_timer = 0;
        cw.dash_latch = 0;
    }
    // Returning with dash_tap_timer untouched lets a second tap wait for the row to be free, as
    // long as the timer lasts.
    if (cw.busy_a != 0)
        return;
    if (cw.air_kind >= 1) {
        if (May_Air_Dash(cw) && (d.left || d.right) && cw.dash_tap_timer > 0) {
            Start_Human_Air_Dash(row, d);
            cw.dash_tap_timer = 0;
            cw.dash_latch = 0;
            g_Button4_Latch[row] = 1;
        }
        return;
    }
    // The run hangs on the side faced: at facing -1, left must stay held. A DASH action whose
    // end_mode is END_HOLD isn't cut short here.
    const int forward_latch = cw.facing == -1 ? g_Menu_Left_Latch[row] : g_Menu_Right_Latch[row];
    if (cw.state == DASH && forward_latch == 0 && cw.air_kind == AIR_STAND &&
        Get_Action_Timing(cw.char_id, DASH).end_mode != END_HOLD)
        Blend_To(row, STAND, 0.0f, BLEND_TO_STAND);
    const bool stance = cw.state == ST_BG || cw.state == D_BG;
    if (cw.dash_tap_timer <= 0 || !(cw.air_kind == AIR_STAND || (stance && cw.air_kind < 0)))
        return;
    if (cw.dash_toward == 1) {
        // With guard_active at 1 a stance may step back but not run. The timer isn't cleared in
        // that case, so the tap stays open until it runs out.
        if (cw.state != DASH && !(stance && cw.guard_active == 1)) {
            Start_Run_Dash(row);
            cw.dash_tap_timer = 0;
        }
    } else if (cw.state != BACK_DASH) {
        Start_Back_Step(row, BACK_STEP_RISE);
        cw.dash_tap_timer = 0;
    }
}
