// battle_char_work.cpp -- the fighter work records and their resets at battle, round, frame and match end
#include "battle/battle_local.h"
#include "battle/battle_records.h"

#include "platform/gfx/gfx_math.h"
#include "core/core.h"

#include <algorithm>

// Zeroed static storage: every field of every row is 0 at program start.
constinit std::array<Char_Work, CHAR_WORK_ROWS> g_Char_Work = {};

namespace {

constexpr float ROUND_START_X = 560.0f;     // row 0 at -x, row 1 at +x
constexpr int SHOT_STOCK_FULL = 6;
constexpr int SHOT_STOCK_FULL_CHAR_4 = 12;
constexpr int CHAR_WITH_SHOT_STOCK = 4;

void Clear_Hit_Effect_Kinds(Char_Work &cw)
{
    cw.spark_kind.fill(0);
    cw.hit_particle_kind.fill(0);
    cw.flash_kind.fill(0);
}

void Clear_Swing_State(Char_Work &cw)
{
    for (auto &v : cw.swing_ref_now)
        v = {};
    for (auto &v : cw.swing_ref_prev)
        v = {};
    for (auto &v : cw.swing_angle)
        v = {};
}

// Mirrors the two fighters around x = 0, each turned toward the other. Row 0 gets side -1, so
// pos_x -560, facing 1 and yaw -HALF_PI; row 1 gets pos_x 560, facing -1 and yaw HALF_PI.
void Reset_Start_Position(int row, Char_Work &cw)
{
    int side = row == 0 ? -1 : 1;
    cw.pos_x = static_cast<float>(side) * ROUND_START_X;
    cw.pos_y = 0.0f;
    cw.pos_z = 0.0f;
    cw.facing = -side;
    cw.yaw = static_cast<float>(side) * HALF_PI;
    cw.model_yaw = cw.yaw;
    cw.tilt = 0.0f;
    cw.model_pitch = 0.0f;
    cw.model_tilt = 0.0f;
}

// For a team winner the early return keeps life_max and both trail values as well as life, so
// start.life_max has no effect on that row.
void Reset_Life(Char_Work &cw, const Char_Round_Start &start)
{
    // A team-mode round winner fights on with the life it has left.
    if (start.team_winner)
        return;
    cw.life_max = start.life_max;
    cw.life = start.life_max;
    cw.trail_life = start.life_max;
    cw.trail_target = start.life_max;
}

void Reset_Action_State(Char_Work &cw)
{
    cw.state = 0;   // STAND
    cw.sub_state = 0;
    cw.air_kind = 0;
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.air_phase = 0;
    cw.attack_state = 0;
    cw.attack_armed = 0;
    cw.busy_a = 0;
    cw.busy_b = 0;
    cw.chain_used.fill(0);
    // Requests rest at -1 because 0 is already the number of STAND.
    cw.req_action = -1;
    cw.req_state = -1;
    cw.react_frames = 0;
    cw.down_timer = 0;
    cw.end_state = 0;
    cw.slide_speed = 0.0f;
    cw.slide_mode = 0;
    cw.dash_ramp = 0.0f;
    cw.dash_ring_active = 0;
    cw.pass_through = 0;
    cw.stance_move = 0;
    cw.special_lock = 0;
}

void Reset_Hit_State(Char_Work &cw)
{
    cw.ko = 0;
    cw.ko_floored = 0;
    cw.invulnerable = 0;
    cw.hit_immune = 0;
    cw.hit_react = 0;
    cw.hit_lock = 0;
    cw.launch_lock = 0;
    cw.lock_timer = 0;
    cw.hit_mark_shown = 0;
    cw.thrown = 0;
    cw.in_throw = 0;
    cw.hold_victim = 0;
    cw.hold_no_push = 0;
    cw.borrow_pose = 0;
    cw.lend_pose = 0;
    cw.hold_frames = 0;
    cw.hit_hold_timer = 0;
    cw.guard_state = 0;
    cw.guard_active = 0;
    cw.guard_cancel = 0;
    cw.escape_latch = 0;
    cw.escape_lock = 0;
    cw.air_hits = 0;
    cw.downed = 0;
    cw.freeze = 0;
    // The neutral value here is 1, not 0; Blend_Get_Up puts back the same value when a downed
    // fighter stands up.
    cw.damage_divisor = 1.0f;
    cw.throw_power = 1.0f;
    cw.in_combo = 0;
}

// Blend_Get_Up clears only the running hits, scale and damage when the victim rises; the shown and
// maximum values are cleared here as well.
void Reset_Combo_State(Char_Work &cw)
{
    cw.combo_hits = 0;
    cw.combo_scale = 1.0f;
    cw.combo_scale_prev = 1.0f;
    cw.combo_hits_shown = 0;
    cw.combo_damage = 0.0f;
    cw.combo_damage_shown = 0.0f;
    cw.combo_damage_max = 0.0f;
    cw.combo_hits_max = 0.0f;
    cw.combo_escapable = 0;
    cw.counter_hit_timer = 0;
}

void Reset_Stock_State(Char_Work &cw, const Char_Round_Start &start)
{
    // A team winner gains one stock on top of what it has left, up to skill_count: with a
    // skill_count of 3, 1 left becomes 2, and 3 stays 3.
    if (start.team_winner)
        cw.stocks = std::min(cw.stocks + 1, start.skill_count);
    else
        cw.stocks = start.skill_count;
    cw.stock_cancel_timer = 0;
    cw.cancel_charges = CANCEL_CHARGES_FULL;
    cw.cancel_refill_timer = 0;
    cw.revive_timer = 0;
    cw.air_action_flag = 0;
    cw.jump_cancel_timer = 0;
    cw.down_tap_timer = 0;
    // Refilled for a team winner too, and chosen by char_id, so a changed obj_id does not alter
    // the amount.
    cw.shot_stock = cw.char_id == CHAR_WITH_SHOT_STOCK ? SHOT_STOCK_FULL_CHAR_4 : SHOT_STOCK_FULL;
}

void Reset_Draw_State(Char_Work &cw)
{
    Clear_Hit_Effect_Kinds(cw);
    Clear_Swing_State(cw);
    cw.pose_step = 0;
    cw.posed = 0;
    cw.arc_trace_bone = 0;
    cw.super_backdrop = 0;
    cw.draw_fade = 0.0f;
    cw.camera_mode = 0;
    cw.blink_closed = 0;
    // The multiplication has to come before the division, since 10 / 16 alone is 0 in integers; a
    // sum of 80 gives 50. The result lands in g_Char_Work, which the battle checksum covers, so
    // machines in step need the same draw here.
    cw.blink_timer = (Random(BLINK_OPEN_RANDOM) + BLINK_OPEN_BASE) * 10 / 16;
}

}  // namespace

// The pointer leads into the static table, so it stays valid and the caller must not free it. A
// row outside the table gives null, which callers have to check.
Char_Work *Get_Char_Work(int row)
{
    if (row < 0 || row >= CHAR_WORK_ROWS)
        return nullptr;
    return &g_Char_Work[row];
}

// Resets field by field instead of wiping the record, because Reset_Life and Reset_Stock_State
// still need a team winner's old values, and round wins and gauge carry over between rounds.
// char_id must be set beforehand, as the form and the shot stock are taken from it. Returns 0 and
// changes nothing if the row is not a fighter's.
int Reset_Char_Work_For_Round(int row, const Char_Round_Start &start)
{
    if (!Is_Fighter_Row(row))
        return 0;
    Char_Work &cw = g_Char_Work[row];

    Reset_Start_Position(row, cw);
    Reset_Char_Form(row);
    cw.walk_speed = start.walk_speed;
    cw.jump_power = start.jump_power;
    Reset_Life(cw, start);
    Reset_Action_State(cw);
    Reset_Hit_State(cw);
    Reset_Combo_State(cw);
    Reset_Stock_State(cw, start);
    Reset_Draw_State(cw);
    return 1;
}

// The blend to WALK looks up its timing by obj_id, so this also returns the row to its own
// character's timing.
int Reset_Char_Form(int row)
{
    if (!Is_Fighter_Row(row))
        return 0;
    Char_Work &cw = g_Char_Work[row];
    cw.obj_id = cw.char_id;
    cw.alt_form = 0;
    cw.camera_mode = 0;
    return 1;
}

// Clears what the round reset leaves alone, so these values last from round to round within one
// battle.
int Reset_Char_Work_For_Battle(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return 0;
    cw->round_wins = 0;
    cw->round_wins_prev = 0;
    cw->gauge = 0.0f;
    cw->combo_record = 0;
    cw->cpu_flag = 0;
    return 1;
}

// Update_Battle_Camera reads camera_mode, so it has to run after the moves have set the mode and
// before the next clear.
int Clear_Char_Frame_Flags(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return 0;
    cw->extra_draw = 0;
    // The overhead camera lasts exactly as long as the move that asks for it each frame.
    cw->camera_mode = 0;
    cw->invisible = 0;
    cw->cpu_cue = 0;
    cw->alt_texture = 0;
    cw->face_attacker = 0;
    cw->pin_on_hit = 0;
    cw->force_launch = 0;
    cw->arc_trace = 0.0f;
    cw->pose_step = 1;
    return 1;
}

// Copies the current order and costume aside before the pick state is cleared; the current picks
// themselves stay in place.
int Save_Char_Team_Picks(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return 0;
    cw->prev_team_order = cw->team_order;
    cw->prev_team_costume = cw->team_costume;
    cw->posed = 0;
    cw->team_pick_state = 0;
    cw->team_pick_flags.fill(0);
    return 1;
}
