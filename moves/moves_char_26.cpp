// moves_char_26.cpp -- character 26: a steerable leap that turns in mid-air and dives, jumping strikes
// and a rising super
#include "moves/moves_script.h"

#include "battle/battle.h"
#include "battle/battle_view.h"
#include "platform/gfx/gfx_math.h"
#include <cmath>

namespace {

constexpr int REARM_LATCH = 0;      // per-row: SP_5 re-armed its second hit
constexpr float LEAP_SPEED = 150.0f;
constexpr float TURN_RISE_SPEED = 60.000004f;
constexpr float DRIFT = 50.0f;
constexpr float BACK_DRIFT = 55.0f;
constexpr float CPU_DIVE_RANGE = 1000.0f;
constexpr float LEAP_BLEND_SPEED = 0.006f;
constexpr float DIVE_END = 2.0f;

// The mid-air turn: the leap goes on from where it stopped.
void Start_Turn(Script_Frame &s)
{
    s.me.state = SP_2;
    s.me.phase = 0;
    Pin_Clock(s, 0.0f);
}

/*
Move_Leap

The leap runs on until it would pass the camera span, the stage edge or
the edge of the camera window around both fighters; it is placed on that
bound and turns (SP_2). 1 when it turned.
*/
int Move_Leap(Script_Frame &s)
{
    Char_Work &me = s.me;
    const float f = static_cast<float>(me.facing);
    me.pos_x += LEAP_SPEED * f;
    const float x = s.op.pos_x;
    const float span = g_Camera_Span;
    if (std::fabs(me.pos_x - x) > span) {
        me.pos_x = x + span * f;
    } else if (me.pos_x > g_Stage_Edge || me.pos_x < -g_Stage_Edge) {
        me.pos_x = me.pos_x > 0.0f ? g_Stage_Edge : -g_Stage_Edge;
    } else {
        const float mid = (x + me.pos_x) / 2.0f;
        if (me.facing == 1 && mid + span / 2.0f < g_Stage_Edge && me.pos_x > mid + span / 2.0f)
            me.pos_x = mid + span / 2.0f;
        else if (me.facing == -1 && mid - span / 2.0f > -g_Stage_Edge && me.pos_x < mid - span / 2.0f)
            me.pos_x = mid - span / 2.0f;
        else
            return 0;
    }
    Start_Turn(s);
    return 1;
}

// A human row may turn the leap around as it starts; the computer never does.
void Steer_Leap_Start(Script_Frame &s)
{
    Char_Work &me = s.me;
    const int left = Is_Human_Held(s, HELD_LEFT);
    const int right = Is_Human_Held(s, HELD_RIGHT);
    if (me.facing == 1 && left) {
        me.facing = -1;
        me.yaw = me.model_yaw = HALF_PI;
    } else if (right) {
        me.facing = 1;
    }
    if (me.facing == -1 && left) {
        me.facing = -1;
    } else if (right) {
        me.facing = 1;
        me.yaw = me.model_yaw = -HALF_PI;
    }
}

void Leap(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s)) {
            Steer_Leap_Start(s);
            Start_Script_Jump(s, 80.0f);
        }
        if (me.vel_y >= FALL_START_SPEED) {
            me.pos_y += me.vel_y;
            me.vel_y *= RISE_FACTOR;
        }
        Step_Clock(s, 0.01f, 0.01f);
        Cap_Clock(s, 1.0f);
        if (Move_Leap(s))
            break;
        if (me.vel_y < FALL_START_SPEED) {
            me.phase = 1;
            me.clock = 1.0f;
        }
        break;
    case 1:
        Fall(s);
        me.clock += me.clock_speed;
        me.clock_speed += 0.01f;
        Cap_Clock(s, 1.0f);
        if (Move_Leap(s))
            break;
        Land(s, LEAP_BLEND_SPEED);
        break;
    default: break;
    }
}

// SP_2 and SP_3 drift with left and right, and back along the heading.
void Drift(Script_Frame &s)
{
    Char_Work &me = s.me;
    if (Is_Human_Held(s, HELD_LEFT) && Move_Char_X(s.row, -DRIFT) == MOVE_FREE)
        me.pos_x -= DRIFT;
    if (Is_Human_Held(s, HELD_RIGHT) && Move_Char_X(s.row, DRIFT) == MOVE_FREE)
        me.pos_x += DRIFT;
    const float back = std::sin(-me.yaw) * -BACK_DRIFT;
    if (Move_Char_X(s.row, back) == MOVE_FREE)
        me.pos_x += back;
}

bool Wants_Dive(const Script_Frame &s)
{
    if (Is_Held(s, HELD_STRONG))
        return true;
    return Is_Computer(s.row) && std::fabs(s.me.pos_x - s.op.pos_x) < CPU_DIVE_RANGE &&
           std::fabs(s.me.pos_y - s.op.pos_y) < CPU_DIVE_RANGE;
}

/*
Dive_Frame

The dive's frame, without the drift (run straight on from the turn too).
A dive started on the floor has no fall to take it below the floor: it
comes down into the landing once its clock has run out at 2.
*/
void Dive_Frame(Script_Frame &s)
{
    Fall(s);
    Step_Clock(s, 0.1f, 0.025f);
    Cap_Clock(s, DIVE_END);
    if (Land(s, LEAP_BLEND_SPEED))
        return;
    if (s.me.pos_y <= 0.0f && s.me.clock >= DIVE_END) {
        Start_Landing_Blend(s.row, LEAP_BLEND_SPEED);
        return;
    }
    if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
        Play_Script_Se(SE_METAL34_A);
}

/*
Turn

The turn reverses facing but not the heading, so the back drift and the
dive keep the leap's direction. A dive asked for goes on in the same frame,
after the turn's own fall, which may already land.
*/
void Turn(Script_Frame &s)
{
    Char_Work &me = s.me;
    Drift(s);
    switch (me.phase) {
    case 0:
        if (At_Start(s)) {
            me.vel_y = TURN_RISE_SPEED;
            me.air_kind = AIR_SCRIPT;
            me.facing = -me.facing;
        }
        me.clock += me.clock_speed + 0.05f;
        Cap_Clock(s, 2.0f);
        if (me.vel_y >= FALL_START_SPEED && Rise(s))
            me.phase = 1;
        break;
    case 1: {
        const bool dive = Wants_Dive(s);
        if (dive) {
            me.state = SP_3;
            me.phase = 0;
            Pin_Clock(s, 0.0f);
        }
        Fall(s);
        me.clock += me.clock_speed + 0.05f;
        Cap_Clock(s, 2.0f);
        if (Land(s, LEAP_BLEND_SPEED))
            break;
        if (dive)
            Dive_Frame(s);
        break;
    }
    default: break;
    }
}

void Dive(Script_Frame &s)
{
    Drift(s);
    if (s.me.phase == 0)
        Dive_Frame(s);
}

void Rising_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s) && me.air_kind > 0)
            me.air_kind = AIR_SCRIPT;
        if (Run_Phase(s, 0.12f, 0.05f, 1.0f)) {
            Play_Script_Se(SE_METAL34_A);
            Start_Script_Jump(s, 60.0f);
            Run_On(s);
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 1: Climb_Rising_Kick(s, 30.0f, -10.0f, 0.08f); break;
    case 2:
        Step_Forward(s, -10.0f);
        Fall(s);
        Step_Clock(s, 0.06f, 0.0001f);
        Cap_Clock(s, 4.0f);
        Close_Window(s);
        if (me.pos_y < 0.0f) {
            // Down on the floor; the move finishes standing there.
            me.pos_y = 0.0f;
            me.clock_speed = 0.0f;
            me.air_kind = AIR_STAND;
            me.phase = 3;
        }
        break;
    case 3:
        Close_Window(s);
        me.clock += me.clock_speed;
        me.clock_speed += 0.006f;
        if (me.clock >= 5.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Double_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.2f, 0.04f, 2.0f))
            Start_Script_Jump(s, 40.0f);
        break;
    case 1:
        if (me.clock > Move_Entry(s).hit_until)
            Close_Window(s);
        me.hit_immune = 0;
        Step_Forward(s, 45.0f);
        Step_Clock(s, 0.05f, 0.005f);
        Cap_Clock(s, 3.1f);
        if (Rise(s)) {
            me.clock_speed = 0.0f;
            v.n[REARM_LATCH] = 0;
            me.phase = 2;
            Run_On(s);
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Step_Forward(s, 45.0f);
        if (v.n[REARM_LATCH] == 0) {
            me.attack_state = 1;
            v.n[REARM_LATCH] = 1;
        }
        Step_Clock(s, 0.05f, 0.008f);
        Cap_Clock(s, 5.0f);
        Fall(s);
        Test_Window(s, CLOCKED_WINDOW_2);
        if (me.pos_y < 0.0f) {
            me.pos_y = 0.0f;
            me.air_kind = AIR_STAND;
            Pin_Clock(s, 5.0f);
            me.phase = 3;
        }
        break;
    case 3:
        Close_Window(s);
        me.clock += me.clock_speed;
        me.clock_speed += 0.008f;
        if (me.clock >= 5.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Drop_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s)) {
            Update_Facing_Always(s.row);
            me.air_kind = AIR_SCRIPT;
        }
        Step_Forward(s, 5.0f);
        if (Run_Phase(s, 0.3f, 0.04f, 1.0f))
            me.vel_y = 20.0f;
        break;
    case 1:
        Step_Clock(s, 0.08f, 0.005f);
        Cap_Clock(s, 2.0f);
        Fall(s);
        if (!Land(s, 0.03f))
            Test_Window(s, CLOCKED_WINDOW_1);
        break;
    default: break;
    }
}

void Super_Rise(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.05f, 0.5f))
            Start_Script_Jump(s, 100.0f);
        break;
    case 1:
        Step_Forward(s, 120.0f);
        if (Rise(s)) {
            me.phase = 2;
            Run_On(s);
        }
        Step_Clock(s, 0.04f, 0.05f);
        Cap_Clock(s, 1.0f);
        if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
            me.hit_react = 0;
        break;
    case 2:
        Step_Forward(s, 120.0f);
        Fall(s);
        Step_Clock(s, 0.04f, 0.005f);
        Cap_Clock(s, 2.0f);
        Close_Window(s);
        Land(s);
        break;
    default: break;
    }
}

void Char_26_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1: Leap(s); break;
    case SP_2: Turn(s); break;
    case SP_3: Dive(s); break;
    case SP_4: Rising_Kick(s); break;
    case SP_5: Double_Strike(s); break;
    case SP_6: Drop_Kick(s); break;
    case O_D_1: Super_Rise(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_26(int row)
{
    return Run_Script(row, Char_26_Frame);
}
