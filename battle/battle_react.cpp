// battle_react.cpp -- the states a fighter is put in by the opponent: guards, stances, damage, the floor
// bounce and the knock-down
#include "battle/battle_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "sound/sound.h"

#include <cmath>

namespace {

constexpr float GUARD_PUSH = 23.0f;          // x launch, per frame
constexpr float GUARD_STEP = 0.04f;
constexpr float GUARD_ACCEL = 0.0125f;       // / launch
constexpr float AIR_GUARD_STEP = 0.1f;
constexpr float AIR_GUARD_ACCEL = 0.005f;    // / launch
constexpr float DAMAGE_RETURN_STEP = 0.04f;
constexpr float DAMAGE_RETURN_DECEL = 0.03f;
constexpr float DAMAGE_PUSH_PER_HIT = 0.033333335f;   // the push grows with the opponent's hits shown
constexpr float AIR_DAMAGE_STEP = 0.02f;
constexpr float AIR_DAMAGE_ACCEL = 0.00125f; // / launch
constexpr float TILT_RECOVERY = 0.17453294f; // 10 degrees a frame

constexpr float BOUNCE_SPEED = 66.666664f;
constexpr float BOUNCE_DEPTH = -400.0f;
constexpr float BOUNCE_PUSH = 25.0f;
constexpr float DOWN_PUSH = 20.0f;
constexpr int DOWN_FRAMES = 30;
constexpr float DOWN_DUST_AHEAD = 200.0f;
constexpr int BOUNCE_DUST_RECORD = 0;        // g_Effect_Obj records of a row
constexpr int DOWN_DUST_RECORD = 1;

constexpr float STANCE_STEP = 0.04f;
constexpr float STANCE_ACCEL = 0.0125f;
constexpr int STANCE_FRAMES = 12;            // counted once the clock has passed 1.0

// The clocks of the knock-back states run slower the harder the row was
// launched; a launch of 0 counts as 1 there.
float Launch_Divisor(const Char_Work &cw)
{
    return cw.launch == 0.0f ? 1.0f : cw.launch;
}

// How far the attacker gives way, as a share of the push, when the struck
// row is stuck at the stage edge.
struct Edge_Give {
    float grounded;
    float airborne;
};
constexpr Edge_Give GROUND_EDGE_GIVE = {1.0f, 0.5f};
constexpr Edge_Give AIR_GUARD_EDGE_GIVE = {0.5f, 0.0f};   // an air guard does not move an airborne attacker

/*
Push_Back

The struck row slides back d; when that fails it tries once more, and if
it is then at the stage edge the attacker gives way instead. A shot's
victim moves no attacker, although the attacker's mover is still asked
(and may clamp it).
*/
void Push_Back(int row, const Char_Work &cw, float d, Edge_Give give)
{
    if (Step_Char(row, -d) == MOVE_FREE)
        return;
    if (Step_Char(row, -d) != MOVE_AT_EDGE)
        return;
    const int a = Opponent_Of(row);
    Char_Work &attacker = g_Char_Work[a];
    const float share = attacker.air_kind < 1 ? give.grounded : give.airborne;
    if (share == 0.0f)
        return;
    const float back = -(d * share);
    const float dx = std::sin(-attacker.yaw) * back;
    if (Move_Char_X(a, dx) == MOVE_FREE && cw.hit_by_shot == 0) {
        attacker.pos_x += dx;
        attacker.pos_z += std::cos(-attacker.yaw) * back;
    }
}

// GD and S_GD: pushed back from the second frame, then out through BLEND 10 or 11.
void Update_Guard(int row, Char_Work &cw)
{
    if (cw.phase != 0)
        return;
    Clear_Reaction_Flags(row);
    if (cw.clock == 0.0f)
        cw.react_frames = 0;
    if (cw.react_frames > 0)
        Push_Back(row, cw, GUARD_PUSH * cw.launch, GROUND_EDGE_GIVE);
    cw.react_frames += 1;
    Step_Char_Clock(cw, GUARD_STEP, GUARD_ACCEL / Launch_Divisor(cw));
    if (cw.clock < 1.0f)
        return;
    const bool crouching = cw.state == S_GD;
    Rekey_Motion(row, BLEND, {cw.state, cw.clock}, {crouching ? SIT : STAND, 0.0f});
    cw.sub_state = crouching ? BLEND_CROUCH_GUARD_END : BLEND_GUARD_END;
    Stop_Char_Clock(cw);
    cw.state = BLEND;
}

// J_GD: pushed back from the first frame; held at clock 1.0 until it lands.
void Update_Air_Guard(int row, Char_Work &cw)
{
    if (cw.phase != 0)
        return;
    Clear_Reaction_Flags(row);
    Push_Back(row, cw, GUARD_PUSH * cw.launch, AIR_GUARD_EDGE_GIVE);
    Step_Char_Clock(cw, AIR_GUARD_STEP, AIR_GUARD_ACCEL / Launch_Divisor(cw));
    if (cw.clock >= 1.0f) {
        cw.clock_speed = 0.0f;
        cw.clock = 1.0f;
    }
}

void End_Combo_Against(int row)
{
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    o.combo_hits = 0;
    o.combo_scale = 1.0f;
    o.combo_damage = 0.0f;
}

// DAM and S_DAM: the longer the opponent's combo, the farther each frame's push.
void Update_Damage(int row, Char_Work &cw)
{
    if (cw.phase == 0) {
        const float shown = static_cast<float>(g_Char_Work[Opponent_Of(row)].combo_hits_shown);
        const int k = static_cast<int>((1.0f + shown * DAMAGE_PUSH_PER_HIT) * GUARD_PUSH);
        Clear_Reaction_Flags(row);
        if (cw.clock == 0.0f)
            cw.react_frames = 0;
        cw.hit_lock = 0;
        cw.attack_state = 0;
        if (cw.react_frames > 0)
            Push_Back(row, cw, static_cast<float>(k) * cw.launch, GROUND_EDGE_GIVE);
        cw.react_frames += 1;
        Step_Char_Clock(cw, GUARD_STEP, GUARD_ACCEL / Launch_Divisor(cw));
        if (cw.clock >= 1.0f) {
            cw.clock_speed = 0.0f;
            cw.phase = 1;
            cw.clock = 1.0f;
        }
        return;
    }
    if (cw.phase != 1)
        return;
    cw.clock = cw.clock + cw.clock_speed - DAMAGE_RETURN_STEP;
    cw.clock_speed -= DAMAGE_RETURN_DECEL;
    if (cw.clock > 0.0f)
        return;
    Stop_Char_Clock(cw);
    cw.state = cw.state == S_DAM ? SIT : STAND;
    Clear_Attack_And_Busy(cw);
    cw.in_throw = 0;
    End_Combo_Against(row);
}

void Lower_Tilt(float &tilt)
{
    if (tilt == 0.0f)
        return;
    tilt -= TILT_RECOVERY;
    if (tilt <= 0.0f)
        tilt = 0.0f;
}

// J_DAM: the flight and the bounce are Update_Jump's; here the body
// straightens and the row drifts back unless held where it was struck.
void Update_Air_Damage(int row, Char_Work &cw)
{
    Lower_Tilt(cw.tilt);
    Lower_Tilt(cw.model_tilt);
    if (cw.phase != 0)
        return;
    Clear_Reaction_Flags(row);
    cw.hit_lock = 0;
    cw.attack_state = 0;
    if (cw.hold_frames < 1)
        Step_Char(row, -(GUARD_PUSH * cw.launch));
    Step_Char_Clock(cw, AIR_DAMAGE_STEP, AIR_DAMAGE_ACCEL / Launch_Divisor(cw));
    if (cw.clock >= 1.0f) {
        cw.launch_lock = 0;
        cw.clock_speed = 0.0f;
        cw.phase = 0;
        cw.clock = 1.0f;
    }
}

// BOUND: DOWN's first key becomes the pose the bounce ends in.
void Update_Bound(int row, Char_Work &cw)
{
    if (cw.phase != 0)
        return;
    if (cw.clock == 0.0f) {
        Motion *bound = Get_Slot_Motion(row, BOUND);
        Motion *down = Get_Slot_Motion(row, DOWN);
        if (bound && down) {
            Sample_Blend_Pose_A(bound, 1, 1.0f, row);
            Store_Pose_Key_Checked(down, row, 0);
        }
    }
    Step_Char(row, -BOUNCE_PUSH);
    Step_Char_Clock(cw, 0.04f, 0.0045f);
    if (cw.clock < 1.0f)
        return;
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.hit_immune = 0;
    cw.phase = 0;
    cw.state = DOWN;
    cw.damage_divisor = 1.0f;
}

void Start_Down_Dust(int row, const Char_Work &cw)
{
    Obj_Work &dust = g_Effect_Obj[row][DOWN_DUST_RECORD];
    dust.active = 1;
    dust.pos_x = cw.pos_x + static_cast<float>(cw.facing) * DOWN_DUST_AHEAD;
    dust.pos_z = cw.pos_z;
    dust.scale = 0.0f;
}

// DOWN: slides to a stop, lies 30 frames, then gets up unless knocked out.
void Update_Down(int row, Char_Work &cw)
{
    if (cw.phase != 0)
        return;
    if (cw.clock < 1.0f)
        Step_Char(row, -DOWN_PUSH);
    Step_Char_Clock(cw, 0.04f, 0.0025f);
    if (cw.clock >= 1.0f) {
        cw.clock_speed = 0.0f;
        cw.clock = 1.0f;
        if (cw.down_timer == 0) {
            cw.down_timer = DOWN_FRAMES;
            Start_Down_Dust(row, cw);
            Play_Se(SE_DAN, SE_VOLUME_ARG);
        }
    }
    if (cw.clock != 1.0f)
        return;
    if (cw.down_timer > 0)
        cw.down_timer -= 1;
    if (cw.down_timer != 0)
        return;
    if (cw.ko != 0) {
        cw.phase = 2;
        return;
    }
    Rekey_Motion(row, BLEND, {DOWN, cw.clock}, {SIT, cw.clock});
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.sub_state = BLEND_GET_UP;
    cw.phase = 0;
    cw.air_kind = AIR_STAND;
    cw.wake_timer = WAKE_REACTION_FRAMES;
    cw.state = BLEND;
}

/*
Update_Stance

The stances hold 12 counted frames once their clock has passed 1.0; the
guard in force counts double and doubles the clock step.
*/
void Update_Stance(int row, Char_Work &cw)
{
    const bool air = cw.state == J_BG;
    const int guarding = cw.guard_active;
    if (guarding == 1) {
        cw.wake_timer = WAKE_REACTION_FRAMES;
        if (!air)
            cw.free_timer = FREE_FRAMES;
    }
    if (cw.phase != 0)
        return;
    Clear_Reaction_Flags(row);
    if (cw.clock == 0.0f)
        cw.react_frames = 0;
    if (guarding == 1)
        Step_Char_Clock(cw, STANCE_STEP, STANCE_ACCEL);
    Step_Char_Clock(cw, STANCE_STEP, STANCE_ACCEL);
    if (cw.clock >= 1.0f)
        cw.react_frames += guarding == 1 ? 2 : 1;
    if (cw.react_frames < STANCE_FRAMES)
        return;
    Rekey_Pose to = {STAND, 0.0f};
    int sub_state = BLEND_STANCE_END;
    if (cw.state == D_BG) {
        to = {SIT, 0.0f};
        sub_state = BLEND_CROUCH_STANCE_END;
    } else if (air) {
        to = {JUMP, 1.0f};
        sub_state = BLEND_AIR_STANCE_END;
    }
    Rekey_Motion(row, BLEND, {cw.state, cw.clock}, to);
    cw.sub_state = sub_state;
    Stop_Char_Clock(cw);
    cw.state = BLEND;
}

}  // namespace

void Update_Reaction_Action(int row, Char_Work &cw)
{
    switch (cw.state) {
    case GD:
    case S_GD: Update_Guard(row, cw); break;
    case J_GD: Update_Air_Guard(row, cw); break;
    case ST_BG:
    case D_BG:
    case J_BG: Update_Stance(row, cw); break;
    case DAM:
    case S_DAM: Update_Damage(row, cw); break;
    case J_DAM: Update_Air_Damage(row, cw); break;
    case BOUND: Update_Bound(row, cw); break;
    case DOWN: Update_Down(row, cw); break;
    default: break;
    }
}

void Clear_Reaction_Flags(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->downed = 0;
    cw->hit_immune = 0;
    cw->pass_through = 0;
}

void Start_Floor_Bounce(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    Char_Work &cw = g_Char_Work[row];
    cw.downed = 1;
    cw.air_hits = 0;
    Play_Se(SE_DAN, SE_VOLUME_ARG);
    cw.vel_y = BOUNCE_SPEED;
    cw.state = BOUND;
    Obj_Work &dust = g_Effect_Obj[row][BOUNCE_DUST_RECORD];
    dust.active = 1;
    dust.pos_x = cw.pos_x;
    dust.pos_z = cw.pos_z;
    dust.scale = 0.0f;
    cw.air_kind = AIR_BOUNCE;
    cw.phase = 0;
    cw.air_phase = 0;
    cw.pos_y = BOUNCE_DEPTH;
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
}
