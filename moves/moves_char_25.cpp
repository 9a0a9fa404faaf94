// moves_char_25.cpp -- character 25: rushing strikes with after-images, diving kicks, rising double
// strikes and a ten-lap super
#include "moves/moves_script.h"

namespace {

constexpr int COUNT = 0;            // per-row: frames at the pin, laps of the super
// Super_Laps counts down from this and leaves its looping phase when the count reaches 0, on the
// tenth lap.
constexpr int SUPER_LAPS = 10;

// Both moves of a pair share one timeline and probe both distances every
// frame in this order; each applies only its own when its probe was free.
void Probe_Pair(Script_Frame &s, int first_state, float first, float second)
{
    const bool own_first = s.me.state == first_state;
    // The probe stands before the ownership test so that && cannot skip it; swapping the two would
    // leave out the probe for the other move of the pair.
    if (Test_Step(s, first) == MOVE_FREE && own_first)
        Apply_Step(s, first);
    if (Test_Step(s, second) == MOVE_FREE && !own_first)
        Apply_Step(s, second);
}

// SP_1 and SP_2 differ in step length, in how long they stay at clock 2 and in how fast they
// recover. Steps and trail go on while the clock is held, so a longer hold also means a longer
// rush.
void Rush(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    const bool strong = me.state == SP_2;
    switch (me.phase) {
    case 0:
        Probe_Pair(s, SP_1, 20.0f, 30.0f);
        if (Run_Phase(s, 0.05f, 0.025f, 1.0f))
            v.n[COUNT] = 0;
        break;
    case 1:
        Spawn_Trail(s);
        Probe_Pair(s, SP_1, 40.0f, 90.0f);
        Step_Clock(s, 0.1f, 0.006f);
        if (Cap_Clock(s, 2.0f)) {
            if (v.n[COUNT] == 0)
                Play_Script_Se(SE_DAN);
            v.n[COUNT] += 1;
            // The count has just been raised, so SP_1 leaves on its fifth frame at the pin and
            // SP_2 on its tenth.
            if (v.n[COUNT] > (strong ? 9 : 4)) {
                me.phase = 2;
                Run_On(s);
            }
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        // The clock moves by the old speed before the speed grows, so a new rate shows one frame
        // later. SP_2 gains speed faster here.
        me.clock += me.clock_speed;
        me.clock_speed += strong ? 0.005f : 0.004f;
        Close_Window(s);
        if (me.clock >= 3.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// The fall is a fixed 70 a frame and does not depend on the probes, so a blocked dive still comes
// straight down.
void Dive(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            me.air_kind = AIR_SCRIPT;
        Run_Phase(s, 0.05f, 0.005f, 2.0f);
        break;
    case 1: {
        const bool short_dive = me.state == SP_3;
        // A long dive probes 40 first and then 90, but moves only by 90. A short dive blocked at
        // 40 goes on to the second probe and then stays where it is, since that branch is closed
        // to it.
        if (Test_Step(s, 40.0f) == MOVE_FREE && short_dive)
            Apply_Step(s, 40.0f);
        else if (Test_Step(s, 90.0f) == MOVE_FREE && !short_dive)
            Apply_Step(s, 90.0f);
        me.pos_y -= 70.0f;
        // From a height of 200 the dive passes 130 and 60 and lands at -10 on the third frame. A
        // height of exactly 0 still counts as diving, and the landing frame skips the window test.
        if (me.pos_y < 0.0f) {
            Close_Window(s);
            Start_Landing_Blend(s.row, LANDING_BLEND_SPEED);
            break;
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    }
    default: break;
    }
}

void Close_Past_Window(Script_Frame &s, float until)
{
    if (s.me.clock > until)
        Close_Window(s);
}

// SP_5 runs phases 0, 1 and 3; SP_6 runs 0, 1, 4 and 5 for its second strike. There is no phase 2,
// so the phase is chosen by hand at the top of the rise.
void Rising_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    const bool twice = me.state == SP_6;
    switch (me.phase) {
    case 0:
        // The speed is not raised in this phase, so the wind-up is even: from clock 0 at speed 0
        // it passes 2 on the seventh frame, at 2.1.
        me.clock += me.clock_speed + 0.3f;
        if (me.clock >= 2.0f) {
            me.phase = 1;
            Pin_Clock(s, 2.0f);
            Start_Script_Jump(s, twice ? 60.0f : 50.0f);
            Run_On(s);
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 1:
        Close_Past_Window(s, Move_Entry(s).hit_until);
        me.hit_immune = 0;
        Step_Forward(s, twice ? 40.0f : 20.0f);
        Step_Clock(s, 0.1f, 0.0f);
        Cap_Clock(s, 3.0f);
        if (Rise(s)) {
            me.clock_speed = 0.0f;
            me.phase = twice ? 4 : 3;
            // Arms the second strike, which phases 4 and 5 test against the second window. SP_5
            // instead closes its window all the way down in phase 3.
            if (twice)
                me.attack_state = 1;
        }
        break;
    case 3:
        Step_Clock(s, 0.04f, 0.00125f);
        Cap_Clock(s, 4.0f);
        Close_Window(s);
        Fall(s);
        Land(s);
        break;
    case 4:
        Step_Clock(s, 0.25f, 0.00125f);
        Cap_Clock(s, 6.0f);
        if (Rise(s)) {
            me.phase = 5;
            Run_On(s);
        }
        if (Test_Window(s, CLOCKED_WINDOW_2) == 1)
            me.force_launch = 1;
        break;
    case 5:
        Step_Clock(s, 0.25f, 0.00125f);
        Cap_Clock(s, 6.0f);
        if (Test_Window(s, CLOCKED_WINDOW_2) == 1)
            me.force_launch = 1;
        Fall(s);
        Land(s);
        break;
    default: break;
    }
}

void Long_Rush(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    const bool strong = me.state == SP_8;
    switch (me.phase) {
    case 0:
        Probe_Pair(s, SP_7, 20.0f, 30.0f);
        // The extra 0.02 moves the clock even at speed 0. Starting from clock 0 and speed 0, the
        // clock reaches 1.08 on the ninth frame and is set back to 1.
        me.clock += me.clock_speed + 0.02f;
        me.clock_speed += 0.025f;
        if (me.clock >= 1.0f) {
            v.n[COUNT] = 0;
            me.phase = 1;
            me.clock = 1.0f;
        }
        break;
    case 1:
        Spawn_Trail(s);
        // The rush covers ground only up to clock 3; the rest of the phase, including the ten
        // frames held at 4, is played on the spot.
        if (me.clock <= 3.0f)
            Probe_Pair(s, SP_7, 40.0f, 90.0f);
        Step_Clock(s, 0.25f, 0.005f);
        if (Cap_Clock(s, 4.0f)) {
            // The count is 0 only on the first frame at the pin, so the effect and sound come once
            // per rush.
            if (v.n[COUNT] == 0) {
                Spawn_Move_Effect(s, me.pos_x + static_cast<float>(s.f) * 150.0f, me.pos_z);
                Play_Script_Se(SE_DAN);
            }
            v.n[COUNT] += 1;
            if (v.n[COUNT] > 9) {
                me.phase = 2;
                Run_On(s);
            }
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        me.clock += me.clock_speed;
        // Both strengths hold equally long, but SP_8 gains speed more slowly here and so takes
        // longer to recover.
        me.clock_speed += strong ? 0.004f : 0.005f;
        Close_Window(s);
        if (me.clock >= 5.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Super_Laps(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (At_Start(s)) {
            me.air_kind = AIR_SCRIPT;
            v.n[COUNT] = SUPER_LAPS;
        }
        Run_Phase(s, 0.15f, 0.008f, 1.0f);
        break;
    case 1:
        Step_Forward(s, 50.0f);
        Step_Clock(s, 0.12f, 0.0001f);
        // The first lap runs from clock 1 to 3 and later ones from 2 to 3. Each lap end sets
        // attack_state again for the next strike.
        if (me.clock >= 3.0f) {
            v.n[COUNT] -= 1;
            Pin_Clock(s, 2.0f);
            me.attack_state = 1;
            if (v.n[COUNT] <= 0) {
                me.phase = 2;
                // Overrides the pin at 2 just above, so the last lap carries on from 3 into phase
                // 2 without jumping back.
                me.clock = 3.0f;
            }
        }
        if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
            me.hit_react = 0;
        break;
    case 2:
        Step_Forward(s, 50.0f);
        if (Run_Phase(s, 0.12f, 0.0001f, 4.1f)) {
            v.n[COUNT] -= 1;
            // Gives phase 3 its starting speed; no earlier phase of this move sets vel_y.
            me.vel_y = FALL_START_SPEED;
        }
        break;
    case 3:
        Close_Window(s);
        Fall(s);
        Step_Clock(s, 0.04f, 0.008f);
        Cap_Clock(s, 5.0f);
        if (me.pos_y < 0.0f) {
            me.pos_y = 0.0f;
            me.air_kind = AIR_STAND;
            Start_Landing_Blend(s.row, LANDING_BLEND_SPEED);
        }
        break;
    default: break;
    }
}

void Char_25_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2: Rush(s); break;
    case SP_3:
    case SP_4: Dive(s); break;
    case SP_5:
    case SP_6: Rising_Strike(s); break;
    case SP_7:
    case SP_8: Long_Rush(s); break;
    case O_D_1: Super_Laps(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_25(int row)
{
    return Run_Script(row, Char_25_Frame);
}
