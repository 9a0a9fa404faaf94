// battle_jump.cpp -- the flight of every kind of jump and knock-up, the landings, and the flight tables
#include "battle/battle_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cmath>

// Flight factors by char_id. Ids 15 and 16 have no fighter; they keep the
// common values.
constinit const std::array<float, CHAR_ID_COUNT> g_Air_Speed_Table = {
    1.5f, 1.5f, 1.4f, 1.6f, 1.5f, 1.3f, 1.5f, 1.8f, 1.5f, 1.4f,
    1.2f, 1.5f, 1.5f, 1.6f, 1.7f, 1.5f, 1.5f, 1.5f, 1.3f, 1.5f,
    1.5f, 1.4f, 1.6f, 1.5f, 1.5f, 1.5f, 1.2f, 1.5f, 1.5f, 1.6f,
};
constinit const std::array<float, CHAR_ID_COUNT> g_Air_Rise_Table = {
    1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.6f, 1.1f, 1.1f,
    0.5f, 1.1f, 1.1f, 1.2f, 1.3f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f,
    1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 0.9f, 1.1f, 1.1f, 1.1f,
};
constinit const std::array<float, CHAR_ID_COUNT> g_Air_Dash_Table = {
    1.0f, 1.0f, 0.95f, 1.0f, 1.0f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f,
    0.85f, 1.0f, 1.0f, 1.0f, 0.95f, 1.0f, 1.0f, 1.0f, 0.9f, 1.0f,
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.85f, 1.0f, 1.0f, 1.0f,
};

// Never cleared by the round set-up: the drawing ends each record.
constinit std::array<Obj_Work, FIGHTER_ROWS> g_Landing_Dust = {};

namespace {

// Rising flights lose a tenth of their speed a frame (a division by 1.1),
// falls gain a tenth; a flight turns at its apex below APEX_SPEED.
constexpr float RISE_DECAY = 0.9090909f;
constexpr float FALL_GROWTH = 1.1f;
constexpr float APEX_SPEED = 10.0f;
constexpr float LAUNCH_RISE_DECAY = 0.9174312f;
constexpr float FLOOR_BOUNCE_DEPTH = -400.0f;   // a launched fall sinks this far before it bounces

constexpr float BACK_STEP_RISE_DECAY = 0.8f;
constexpr float BACK_STEP_FALL_GROWTH = 1.25f;
constexpr float BACK_STEP_APEX_SPEED = 5.0f;
constexpr float BACK_STEP_STEP = 2.0f;          // x walk_speed per frame
constexpr float LONG_BACK_STEP_STEP = 3.5f;

constexpr float AIR_DASH_SLOWDOWN = 1.2f;       // divided by the character's air-dash factor
constexpr float AIR_DASH_STEP = 3.5f;           // x walk_speed per frame
constexpr float AIR_DASH_FALL_STEP = 3.0f;
constexpr float AIR_FALL_SPEED_MAX = 30.0f;     // an air dash or leap turns into an ordinary fall beyond it

// The leap: eight headings in degrees (0 straight up, 180 straight down),
// and the ordinary fall each one ends in, by facing.
constexpr float LEAP_STEP = 3.0f;               // x walk_speed per frame
constexpr float LEAP_SLOW_FALL_SPEED = 10.0f;   // the fall speed of the upward headings 3-5
constexpr float LEAP_LANDING_BLEND = 0.007f;
constexpr float LEAP_SLIDE_SPEED = 5.0f;
constexpr float LEAP_SLIDE_RAMP = 5.0f;
constexpr int LEAP_SLIDE_MODE = 2;
constexpr std::array<float, LEAP_DIR_COUNT> LEAP_ANGLE_DEG = {180.0f, 115.0f, 90.0f, 65.0f, 0.0f, -65.0f, -90.0f, -115.0f};
constexpr std::array<int, LEAP_DIR_COUNT> LEAP_FALL_FACING_RIGHT = {21, 31, 31, 31, 21, 11, 11, 11};
constexpr std::array<int, LEAP_DIR_COUNT> LEAP_FALL_FACING_LEFT = {21, 11, 11, 11, 21, 31, 31, 31};

// Flight factor of a char_id the tables do not cover: an unscaled flight.
constexpr float AIR_FACTOR_DEFAULT = 1.0f;

constexpr int FOOTSTEP_LANDING = 0;
constexpr int SUB_STATE_LANDING = 1;            // BLEND from the landing pose toward STAND or SIT
constexpr int SUB_STATE_STANCE_JUMP = 14;       // BLEND out of the stance jump
constexpr int SUB_STATE_JUMP_SQUAT = 15;        // BLEND before a jump: nothing flies yet
constexpr int LANDED_FREE_FRAMES = 10;
constexpr int GUARD_LANDING_WAKE = 3;

float Air_Factor(const std::array<float, CHAR_ID_COUNT> &table, int char_id)
{
    if (char_id < 0 || char_id >= CHAR_ID_COUNT)
        return AIR_FACTOR_DEFAULT;
    return table[char_id];
}

bool Is_Rising_Jump(int kind)
{
    return kind == AIR_JUMP_BACK || kind == AIR_JUMP_UP || kind == AIR_JUMP_FORWARD;
}

bool Is_Falling_Jump(int kind)
{
    return kind == AIR_JUMP_BACK_FALL || kind == AIR_JUMP_UP_FALL || kind == AIR_JUMP_FORWARD_FALL;
}

void Clear_Attack(Char_Work &cw)
{
    cw.attack_armed = 0;
    cw.attack_state = 0;
    cw.chain_used.fill(0);
}

// A jump's drift: a toward +x (negative: toward -x) whichever way the row
// faces, pushing a grounded opponent along.
void Drift_Jump(int row, Char_Work &cw, float a)
{
    const float turn = -(static_cast<float>(cw.facing) * cw.yaw);
    const float dx = a * std::sin(turn);
    if (Move_Char_X_Basic(row, dx) == MOVE_FREE) {
        cw.pos_x += dx;
        cw.pos_z += a * std::cos(turn);
    }
}

// Keys 0 and 1 of BLEND become the pose the row lands in (from_action at
// time 0) and SIT at time 0, in the set numbered like the row (not the
// model slot: an alternate form lands with its base set's keys).
void Rekey_Landing(int row, int from_action)
{
    if (row < 0 || row >= MODEL_SLOT_MAX || from_action < 0 || from_action >= MOTION_SET_SIZE)
        return;
    Motion_Set *set = g_Motion_Set[row];
    if (!set || !g_Motion_Set_Loaded[row])
        return;
    Sample_Blend_Pose_A(&set->motions[from_action], 0, 0.0f, row);
    Sample_Blend_Pose_B(&set->motions[SIT], 0, 0.0f, row);
    Store_Blend_Pose_To_Key0(&set->motions[BLEND], row);
    Store_Blend_Pose_To_Key1(&set->motions[BLEND], row);
}

void Start_Landing_Dust(int row, const Char_Work &cw)
{
    Obj_Work &dust = g_Landing_Dust[row];
    dust.active = 1;
    dust.pos_x = cw.pos_x;
    dust.scale = 0.0f;
}

void Play_Landing_Sounds(int row)
{
    Play_Se(SE_STEP10_B, SE_VOLUME_ARG);
    Play_Footstep_Se(FOOTSTEP_LANDING, row);
}

// A stance jump lands back in its stance, guard up, crouching when down is held.
void Land_In_Stance(int row, Char_Work &cw)
{
    cw.pos_y = 0.0f;
    cw.busy_a = 1;
    cw.air_hits = 0;
    cw.busy_b = 0;
    cw.air_kind = AIR_STAND;
    Clear_Attack(cw);
    Update_Facing(row);
    if (Is_Down_Held(row)) {
        cw.air_kind = AIR_CROUCH;
        cw.state = D_BG;
    } else {
        cw.air_kind = AIR_STAND;
        cw.state = ST_BG;
    }
    cw.invulnerable = 0;
    cw.downed = 0;
    cw.hit_immune = 0;
    cw.attack_armed = 1;
    cw.busy_b = 1;
    cw.busy_a = 1;
    cw.phase = 0;
}

void Land_Into_Blend(int row, Char_Work &cw)
{
    cw.guard_active = 0;
    cw.pos_y = 0.0f;
    cw.clock_speed = 0.0f;
    cw.air_hits = 0;
    cw.clock = 0.0f;
    cw.busy_b = 0;
    cw.phase = 0;
    cw.busy_a = 1;
    cw.air_kind = AIR_STAND;
    Rekey_Landing(row, cw.state);
    cw.state = BLEND;
    cw.sub_state = SUB_STATE_LANDING;
    Clear_Attack(cw);
    cw.free_timer = LANDED_FREE_FRAMES;
}

void Land_Jump(int row, Char_Work &cw)
{
    Start_Landing_Dust(row, cw);
    Play_Landing_Sounds(row);
    if (cw.state == J_BG || (cw.state == BLEND && cw.sub_state == SUB_STATE_STANCE_JUMP))
        Land_In_Stance(row, cw);
    else
        Land_Into_Blend(row, cw);
}

// The apex of an ordinary jump: the rising kind becomes its falling kind.
void Start_Jump_Fall(Char_Work &cw)
{
    const bool in_normal = cw.state >= S_ATT_1 && cw.state <= J_ATT_4 && cw.state != S_ATT_4;
    if (!in_normal)
        cw.clock_speed = 0.0f;
    cw.vel_y = APEX_SPEED;
    cw.air_kind = cw.air_kind * 10 + 1;
    if (Get_Action_Timing(cw.obj_id, JUMP).end_mode == END_HOLD)
        cw.air_phase = 1;
}

void Update_Ordinary_Jump(int row, Char_Work &cw)
{
    const int kind = cw.air_kind;
    const bool rising = Is_Rising_Jump(kind);
    if (!rising && !Is_Falling_Jump(kind))
        return;
    const float rise = Air_Factor(g_Air_Rise_Table, cw.char_id);
    const float drift = Air_Factor(g_Air_Speed_Table, cw.char_id) * cw.walk_speed;
    if (rising) {
        cw.pos_y += rise * cw.vel_y;
        cw.vel_y *= RISE_DECAY;
    } else {
        cw.pos_y -= rise * cw.vel_y;
        cw.vel_y *= FALL_GROWTH;
    }
    if (cw.pos_y > 0.0f) {
        if (kind == AIR_JUMP_BACK || kind == AIR_JUMP_BACK_FALL)
            Drift_Jump(row, cw, -drift);
        else if (kind == AIR_JUMP_FORWARD || kind == AIR_JUMP_FORWARD_FALL)
            Drift_Jump(row, cw, drift);
    }
    if (rising && cw.vel_y < APEX_SPEED)
        Start_Jump_Fall(cw);
    if (Is_Falling_Jump(cw.air_kind) && cw.pos_y < 0.0f)
        Land_Jump(row, cw);
}

void Start_Leap_Slide(Char_Work &cw, int dir)
{
    cw.slide_speed = LEAP_SLIDE_SPEED;
    cw.slide_mode = LEAP_SLIDE_MODE;
    cw.dash_ramp = LEAP_SLIDE_RAMP;
    cw.slide_dir = dir;
}

// After an ordinary fall the row turns toward the opponent, unless it is
// in the middle of an attack.
void Face_After_Fall(int row, const Char_Work &cw)
{
    if (cw.attack_armed != 1)
        Update_Facing(row);
}

void End_Leap(int row, Char_Work &cw, int dir)
{
    const bool slow = dir >= 3 && dir <= 5;
    cw.vel_y = slow ? LEAP_SLOW_FALL_SPEED : AIR_FALL_SPEED_MAX;
    const int fall = cw.facing == 1 ? LEAP_FALL_FACING_RIGHT[dir] : LEAP_FALL_FACING_LEFT[dir];
    cw.air_kind = fall;
    // Sideways falls skid on after touching down.
    if (fall == AIR_JUMP_FORWARD_FALL)
        Start_Leap_Slide(cw, 1);
    else if (fall == AIR_JUMP_BACK_FALL)
        Start_Leap_Slide(cw, -1);
    cw.air_phase = 1;
    Face_After_Fall(row, cw);
}

void Update_Leap(int row, Char_Work &cw)
{
    if (cw.air_kind != AIR_LEAP)
        return;
    const int dir = cw.leap_dir;
    if (dir < 0 || dir >= LEAP_DIR_COUNT) {
        // No heading to fly along: the leap ends in a straight fall.
        cw.vel_y = APEX_SPEED;
        cw.air_kind = AIR_JUMP_UP_FALL;
        cw.air_phase = 1;
        return;
    }
    const float angle = LEAP_ANGLE_DEG[dir] * DEG_TO_RAD;
    cw.vel_y *= FALL_GROWTH;   // only times the leap
    const float dx = static_cast<float>(cw.facing) * cw.walk_speed * std::sin(angle) * LEAP_STEP;
    if (Move_Char_X(row, dx) == MOVE_FREE)
        cw.pos_x += dx;
    cw.pos_y += std::cos(angle) * cw.walk_speed * LEAP_STEP;
    if (cw.vel_y > AIR_FALL_SPEED_MAX)
        End_Leap(row, cw, dir);
    if (cw.pos_y < 0.0f)
        Start_Landing_Blend(row, LEAP_LANDING_BLEND);
}

void Update_Air_Dash(int row, Char_Work &cw)
{
    const int kind = cw.air_kind;
    const float w = cw.walk_speed;
    if (kind == AIR_DASH_FORWARD || kind == AIR_DASH_BACK) {
        // vel_y only times the dash: the height does not change.
        cw.vel_y = cw.vel_y / (AIR_DASH_SLOWDOWN / Air_Factor(g_Air_Dash_Table, cw.char_id));
        const float step = AIR_DASH_STEP * w;
        Step_Char(row, kind == AIR_DASH_FORWARD ? step : -step);
        if (cw.vel_y < APEX_SPEED) {
            cw.vel_y = APEX_SPEED;
            cw.busy_b = 0;
            cw.air_kind = kind == AIR_DASH_FORWARD ? AIR_DASH_FORWARD_FALL : AIR_DASH_BACK_FALL;
        }
        return;
    }
    if (kind != AIR_DASH_FORWARD_FALL && kind != AIR_DASH_BACK_FALL)
        return;
    cw.pos_y -= cw.vel_y;
    cw.vel_y *= FALL_GROWTH;
    const float step = AIR_DASH_FALL_STEP * w;
    Step_Char(row, kind == AIR_DASH_FORWARD_FALL ? step : -step);
    if (cw.vel_y > AIR_FALL_SPEED_MAX) {
        cw.vel_y = AIR_FALL_SPEED_MAX;
        const bool toward_plus_x = (kind == AIR_DASH_FORWARD_FALL && cw.facing == 1) ||
                                   (kind == AIR_DASH_BACK_FALL && cw.facing == -1);
        cw.air_kind = toward_plus_x ? AIR_JUMP_FORWARD_FALL : AIR_JUMP_BACK_FALL;
        cw.air_phase = 1;
        Face_After_Fall(row, cw);
    }
}

// A back step lands straight into STAND, without a blend or dust.
void Land_Back_Step(int row, Char_Work &cw)
{
    Play_Landing_Sounds(row);
    cw.pos_y = 0.0f;
    cw.air_hits = 0;
    cw.clock_speed = 0.0f;
    cw.busy_b = 0;
    cw.clock = 0.0f;
    cw.busy_a = 0;
    cw.air_kind = AIR_STAND;
    cw.phase = 0;
    Clear_Attack(cw);
    cw.state = STAND;
}

void Update_Back_Step(int row, Char_Work &cw)
{
    const int kind = cw.air_kind;
    const bool rising = kind == AIR_BACK_STEP || kind == AIR_LONG_BACK_STEP;
    const bool falling = kind == AIR_BACK_STEP_FALL || kind == AIR_LONG_BACK_STEP_FALL;
    if (!rising && !falling)
        return;
    const bool long_step = kind == AIR_LONG_BACK_STEP || kind == AIR_LONG_BACK_STEP_FALL;
    const float step = (long_step ? LONG_BACK_STEP_STEP : BACK_STEP_STEP) * cw.walk_speed;
    if (rising) {
        cw.pos_y += cw.vel_y;
        cw.vel_y *= BACK_STEP_RISE_DECAY;
        Step_Char(row, -step);
        if (cw.vel_y < BACK_STEP_APEX_SPEED) {
            cw.air_kind = long_step ? AIR_LONG_BACK_STEP_FALL : AIR_BACK_STEP_FALL;
            cw.air_phase = 1;
        }
        return;
    }
    cw.pos_y -= cw.vel_y;
    cw.vel_y *= BACK_STEP_FALL_GROWTH;
    Step_Char(row, -step);
    if (cw.pos_y < 0.0f)
        Land_Back_Step(row, cw);
}

void Update_Guarded_Jump(int row, Char_Work &cw)
{
    if (cw.air_kind == AIR_GUARD) {
        cw.pos_y += cw.vel_y;
        cw.vel_y *= RISE_DECAY;
        if (cw.vel_y < APEX_SPEED) {
            cw.air_kind = AIR_GUARD_FALL;
            cw.air_phase = 1;
        }
        return;
    }
    if (cw.air_kind != AIR_GUARD_FALL)
        return;
    cw.pos_y -= cw.vel_y;
    cw.vel_y *= FALL_GROWTH;
    if (cw.pos_y >= 0.0f)
        return;
    Start_Landing_Dust(row, cw);
    cw.air_hits = 0;
    cw.phase = 0;
    cw.air_kind = AIR_STAND;
    cw.pos_y = 0.0f;
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    Rekey_Landing(row, J_GD);
    cw.state = BLEND;
    cw.sub_state = SUB_STATE_LANDING;
    cw.wake_timer = GUARD_LANDING_WAKE;
}

void Update_Launched(int row, Char_Work &cw)
{
    if (cw.air_kind == AIR_LAUNCHED) {
        // A row held after the hit hangs where it was struck.
        if (cw.hold_frames < 1) {
            cw.pos_y += cw.vel_y;
            cw.vel_y *= LAUNCH_RISE_DECAY;
        }
        if (cw.vel_y < APEX_SPEED) {
            cw.air_kind = AIR_LAUNCHED_FALL;
            cw.air_phase = 1;
        }
        return;
    }
    if (cw.air_kind != AIR_LAUNCHED_FALL)
        return;
    cw.pos_y -= cw.vel_y;
    cw.vel_y *= FALL_GROWTH;
    if (cw.pos_y < FLOOR_BOUNCE_DEPTH)
        Start_Floor_Bounce(row);
}

void Update_Bounce(Char_Work &cw)
{
    if (cw.air_kind == AIR_BOUNCE) {
        cw.pos_y += cw.vel_y;
        cw.vel_y *= RISE_DECAY;
        if (cw.vel_y < APEX_SPEED) {
            cw.vel_y = APEX_SPEED;
            cw.air_kind = AIR_BOUNCE_FALL;
        }
        return;
    }
    if (cw.air_kind != AIR_BOUNCE_FALL)
        return;
    cw.pos_y -= cw.vel_y;
    cw.vel_y *= FALL_GROWTH;
    if (cw.pos_y < 0.0f) {
        cw.pos_y = 0.0f;
        cw.air_kind = AIR_STAND;
    }
}

}  // namespace

/*
Update_Jump

The kinds are taken in a fixed order and each looks at the air_kind the
previous ones left, so a flight that turns into another kind in this frame
(a launched fall that bounces, say) moves on as the new kind in the same frame
only where the new kind's step comes later.
*/
void Update_Jump(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    Char_Work &cw = g_Char_Work[row];
    if (cw.state == BLEND && cw.sub_state == SUB_STATE_JUMP_SQUAT)
        return;
    Update_Ordinary_Jump(row, cw);
    Update_Leap(row, cw);
    Update_Air_Dash(row, cw);
    if (cw.state == BACK_DASH)
        Update_Back_Step(row, cw);
    if (cw.state == J_GD)
        Update_Guarded_Jump(row, cw);
    if (cw.state == J_DAM)
        Update_Launched(row, cw);
    if (cw.state == BOUND || cw.state == DOWN)
        Update_Bounce(cw);
}
