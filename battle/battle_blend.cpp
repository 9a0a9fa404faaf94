// battle_blend.cpp -- BLEND: the two-key transitions between actions by sub-state, the knock-back float,
// the jump squat and the landing blend that scripts and leaps end in
#include "battle/battle_local.h"

#include "sound/sound.h"

namespace {

constexpr int WAKE_GET_UP_FRAMES = 15;
constexpr float SQUAT_STEP = 0.3f;
constexpr float SQUAT_END = 0.5f;
constexpr float LANDING_TURN_CLOCK = 0.5f;   // the landing blend picks STAND or SIT here
constexpr float AIR_NORMAL_FALL_STEP = 0.01f;
// The jump squat raises five dust trails in a row across the fighter.
constexpr float SQUAT_DUST_X[] = {200.0f, 100.0f, 0.0f, -100.0f, -200.0f};

// The knock-back float of a released victim.
constexpr float FLOAT_PUSH = 25.0f;
constexpr float FLOAT_STEP = 0.02f;
constexpr float FLOAT_ACCEL = 0.00125f;
constexpr float FLOAT_RISE_DECAY = 0.9174312f;
constexpr float FLOAT_FALL_GROWTH = 1.1f;
constexpr float FLOAT_APEX_SPEED = 10.0f;
constexpr float FLOAT_BOUNCE_DEPTH = -400.0f;

// Sub-state 0: phase 0 ends crouching, phase 1 standing.
void Blend_To_Sit_Or_Stand(Char_Work &cw, int p)
{
    if (p != 0 && p != 1)
        return;
    Step_Char_Clock(cw, 0.4f, 0.0f);
    if (cw.clock < 1.0f)
        return;
    cw.busy_a = 0;
    Stop_Char_Clock(cw);
    cw.state = p == 0 ? SIT : STAND;
}

// Sub-state 1: halfway through a landing the row chooses to stand or to
// crouch by the down input, and the blend goes on toward that pose.
void Blend_Landing(int row, Char_Work &cw, int p)
{
    if (p == 0) {
        Step_Char_Clock(cw, 0.2f, 0.0f);
        if (cw.clock < LANDING_TURN_CLOCK)
            return;
        cw.clock_speed = 0.0f;
        cw.phase = 1;
        const bool crouch = Is_Down_Held(row) != 0;
        Rekey_Motion(row, BLEND, {BLEND, cw.clock}, {crouch ? SIT : STAND, cw.clock});
        cw.air_kind = crouch ? AIR_CROUCH : AIR_STAND;
        cw.state = BLEND;
        cw.sub_state = BLEND_LANDING;
        return;
    }
    if (p != 1)
        return;
    Step_Char_Clock(cw, 0.15f, 0.0f);
    if (cw.clock < 1.0f)
        return;
    Clear_Attack_And_Busy(cw);
    Stop_Char_Clock(cw);
    if (cw.air_kind == AIR_STAND)
        cw.state = STAND;
    else if (cw.air_kind == AIR_CROUCH)
        cw.state = SIT;
}

// Sub-state 2: off the floor to SIT (phase 0), then up to STAND (phase 1);
// the combo against the row ends with it.
void Blend_Get_Up(int row, Char_Work &cw, int p)
{
    if (p != 0 && p != 1)
        return;
    cw.wake_timer = WAKE_REACTION_FRAMES;
    Step_Char_Clock(cw, 0.04f, 0.0025f);
    if (cw.clock < 1.0f)
        return;
    if (p == 0) {
        Rekey_Motion(row, BLEND, {SIT, cw.clock}, {STAND, cw.clock});
        cw.clock = 0.0f;
        cw.phase = 1;
        return;
    }
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.damage_divisor = 1.0f;
    cw.guard_cancel = 0;
    cw.wake_timer = WAKE_GET_UP_FRAMES;
    cw.downed = 0;
    cw.thrown = 0;
    cw.phase = 0;
    cw.state = STAND;
    Clear_Attack_And_Busy(cw);
    cw.down_timer = 0;
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.in_throw = 0;
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    o.combo_hits = 0;
    o.combo_scale = 1.0f;
    o.combo_damage = 0.0f;
}

/*
Float_Knock_Back

A released victim drifts back and rises and sinks by its own speed; it
bounces once it has sunk 400 below the floor. The knock-back clock runs
slower the harder the row was launched; a launch of 0 counts as 1.
*/
void Float_Knock_Back(int row, Char_Work &cw, int sub_state)
{
    if (sub_state == BLEND_FLOAT)
        cw.attack_state = 0;
    cw.hit_lock = 0;
    const float launch = cw.launch;
    Step_Char(row, -(FLOAT_PUSH * launch));
    Step_Char_Clock(cw, FLOAT_STEP, FLOAT_ACCEL / (launch == 0.0f ? 1.0f : launch));
    if (cw.clock >= 1.0f) {
        cw.clock_speed = 0.0f;
        cw.phase = 0;
        cw.clock = 1.0f;
        if (sub_state == BLEND_FLOAT)
            cw.launch_lock = 0;
    }
    if (cw.air_kind == AIR_FLOAT) {
        cw.pos_y += cw.vel_y;
        cw.vel_y *= FLOAT_RISE_DECAY;
        if (cw.vel_y < FLOAT_APEX_SPEED)
            cw.air_kind = AIR_FLOAT_FALL;
    } else if (cw.air_kind == AIR_FLOAT_FALL) {
        cw.pos_y -= cw.vel_y;
        cw.vel_y *= FLOAT_FALL_GROWTH;
        if (cw.pos_y < FLOAT_BOUNCE_DEPTH)
            Start_Floor_Bounce(row);
    }
}

// Sub-state 6: knocked onto the floor; the get-up follows unless knocked out.
void Blend_Knocked(int row, Char_Work &cw)
{
    cw.hit_lock = 0;
    cw.attack_state = 0;
    Step_Char_Clock(cw, 0.02f, 0.00125f);
    if (cw.clock < 1.0f)
        return;
    if (cw.ko != 0) {
        cw.phase = 2;
        return;
    }
    Rekey_Motion(row, BLEND, {BLEND, cw.clock}, {SIT, cw.clock});
    Stop_Char_Clock(cw);
    cw.sub_state = BLEND_GET_UP;
    cw.air_kind = AIR_STAND;
    cw.wake_timer = WAKE_REACTION_FRAMES;
    cw.stance_move = 0;
    cw.thrown = 0;
    cw.air_hits = 0;
}

// Sub-states 9 and 19: the landing of a script or a leap, at its own acceleration.
void Blend_Script_Landing(Char_Work &cw, bool free_after)
{
    cw.clock += cw.clock_speed;
    cw.clock_speed += cw.blend_speed;
    if (cw.clock < 1.0f)
        return;
    cw.pos_y = 0.0f;
    cw.air_kind = AIR_STAND;
    Stop_Char_Clock(cw);
    cw.state = STAND;
    Clear_Attack_And_Busy(cw);
    if (free_after)
        cw.free_timer = FREE_FRAMES;
}

// Sub-states 10 and 11: out of a guard.
void Blend_Guard_End(Char_Work &cw, int sub_state)
{
    Step_Char_Clock(cw, 0.04f, 0.03f);
    if (cw.clock < 1.0f)
        return;
    Stop_Char_Clock(cw);
    cw.state = sub_state == BLEND_GUARD_END ? STAND : SIT;
    Clear_Attack_And_Busy(cw);
    cw.wake_timer = WAKE_REACTION_FRAMES;
}

// Sub-states 12-14: out of a stance, twice as fast while the guard holds.
void Blend_Stance_End(Char_Work &cw, int sub_state)
{
    const int guarding = cw.guard_active;
    if (guarding == 1) {
        cw.free_timer = FREE_FRAMES;
        Step_Char_Clock(cw, 0.04f, 0.03f);
    }
    Step_Char_Clock(cw, 0.04f, 0.03f);
    if (cw.clock < 1.0f)
        return;
    if (sub_state == BLEND_AIR_STANCE_END) {
        cw.clock_speed = 0.0f;
        cw.state = JUMP;
        cw.clock = 1.0f;
        cw.phase = 1;
        Clear_Attack_And_Busy(cw);
        if (guarding == 1)
            cw.wake_timer = WAKE_GET_UP_FRAMES;
    } else {
        Stop_Char_Clock(cw);
        cw.state = sub_state == BLEND_STANCE_END ? STAND : SIT;
        Clear_Attack_And_Busy(cw);
    }
    cw.guard_active = 0;
    cw.stance_move = 0;
}

void Run_Blend_Main(int row, Char_Work &cw, int sub_state, int p)
{
    switch (sub_state) {
    case BLEND_TO_SIT_OR_STAND: Blend_To_Sit_Or_Stand(cw, p); break;
    case BLEND_LANDING: Blend_Landing(row, cw, p); break;
    case BLEND_GET_UP: Blend_Get_Up(row, cw, p); break;
    case BLEND_FLOAT:
    case BLEND_FLOAT_ARMED:
        if (p == 0)
            Float_Knock_Back(row, cw, sub_state);
        break;
    case BLEND_KNOCKED:
        if (p == 0)
            Blend_Knocked(row, cw);
        break;
    case BLEND_TO_WIN:
        if (p != 0)
            break;
        Step_Char_Clock(cw, 0.125f, 0.0f);
        if (cw.clock >= 1.0f) {
            Stop_Char_Clock(cw);
            cw.state = WIN_0;
        }
        break;
    case BLEND_SCRIPT_LANDING:
    case BLEND_SCRIPT_LANDING_QUIET:
        if (p == 0)
            Blend_Script_Landing(cw, sub_state == BLEND_SCRIPT_LANDING);
        break;
    case BLEND_GUARD_END:
    case BLEND_CROUCH_GUARD_END: Blend_Guard_End(cw, sub_state); break;
    case BLEND_STANCE_END:
    case BLEND_CROUCH_STANCE_END:
    case BLEND_AIR_STANCE_END: Blend_Stance_End(cw, sub_state); break;
    default: break;   // 4 is held by a script; the others wait for another part
    }
}

// Sub-state 15: the squat before a jump; it leaves the floor on its second frame.
void Blend_Jump_Squat(int row, Char_Work &cw)
{
    if (cw.clock == 0.0f)
        cw.air_action_flag = 0;
    cw.clock += SQUAT_STEP;
    if (cw.clock < SQUAT_END)
        return;
    Play_Se(SE_SWING40_D, SE_VOLUME_ARG);
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.state = JUMP;
    cw.air_phase = 0;
    cw.dash_latch = 0;
    Clear_Attack_And_Busy(cw);
    cw.jump_start_timer = JUMP_START_FRAMES;
    for (float dx : SQUAT_DUST_X)
        Spawn_Dust_Trail(row, cw.pos_x + dx);
}

// The transitions whose end is checked after the main part, by the
// sub-state the row has then.
void Run_Blend_Post_Check(int row, Char_Work &cw)
{
    switch (cw.sub_state) {
    case BLEND_TO_STAND:
        if (cw.phase != 0)
            break;
        Step_Char_Clock(cw, 0.1f, 0.00125f);
        if (cw.clock >= 1.0f) {
            Stop_Char_Clock(cw);
            cw.state = STAND;
        }
        break;
    case BLEND_JUMP_SQUAT: Blend_Jump_Squat(row, cw); break;
    case BLEND_AFTER_AIR_NORMAL:
        if (cw.phase != 1)
            break;
        cw.clock += AIR_NORMAL_FALL_STEP;
        cw.clock_speed = 0.0f;
        if (cw.clock >= 1.0f) {
            cw.clock = 1.0f;
            cw.state = JUMP;
            cw.air_phase = 1;
        }
        break;
    case BLEND_TO_WALK: {
        if (cw.phase != 0)
            break;
        const Action_Timing &t = Get_Action_Timing(cw.obj_id, WALK);
        cw.clock = t.rate[0] + cw.clock_speed + cw.clock;
        cw.clock_speed += t.accel[0];
        if (cw.clock >= 1.0f) {
            cw.clock_speed = 0.0f;
            cw.phase = 1;
            cw.state = WALK;
            cw.clock = 1.0f;
        }
        break;
    }
    default: break;
    }
}

}  // namespace

void Update_Blend_Action(int row, Char_Work &cw)
{
    Run_Blend_Main(row, cw, cw.sub_state, cw.phase);
    Run_Blend_Post_Check(row, cw);
}

void Start_Landing_Blend(int row, float blend_speed)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    Rekey_Motion(row, BLEND, {SIT, 0.0f}, {STAND, 0.0f});
    cw->state = BLEND;
    cw->blend_speed = blend_speed;
    cw->sub_state = BLEND_SCRIPT_LANDING;
    cw->air_kind = AIR_STAND;
    cw->pos_y = 0.0f;
    cw->attack_state = 0;
    cw->clock_speed = 0.0f;
    cw->phase = 0;
    cw->clock = 0.0f;
}
