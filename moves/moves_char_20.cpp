// moves_char_20.cpp -- character 20: a leaping strike that springs back off its hit, a two-hit strike
// repeated up to three times, and a super that repeats its pass eleven times once its first hit lands
#include "moves/moves_script.h"

namespace {

constexpr int COUNT = 0;            // per-row: passes still to come
constexpr int SUPER_PASSES = 10;    // the super's count at its start: eleven passes in all
constexpr float REPEAT_CLOCK = 0.01f;   // a repeated pass starts here, past its first-frame set-up

// The leap's spring back off a landed hit.
void Start_Spring_Back(Script_Frame &s)
{
    s.me.phase = 3;
    Pin_Clock(s, 2.0f);
    s.me.vel_y = 50.0f;
}

void Leap_Window(Script_Frame &s)
{
    if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
        s.me.hit_react = 0;
}

void Leaping_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 30.0f);
        Run_Phase(s, 0.04f, 0.05f, 1.0f);
        break;
    case 1:
        if (me.attack_state == 4) {
            Start_Spring_Back(s);
            break;
        }
        Step_Forward(s, 100.0f);
        Step_Clock(s, 0.04f, 0.05f);
        Cap_Clock(s, 2.0f);
        if (Rise(s)) {
            me.clock_speed = 0.0f;
            me.phase = 2;
            Run_On(s);
        }
        Leap_Window(s);
        break;
    case 2:
        if (me.attack_state == 4) {
            Start_Spring_Back(s);
            break;
        }
        Step_Forward(s, 100.0f);
        Step_Clock(s, 0.04f, 0.05f);
        Cap_Clock(s, 2.0f);
        Fall(s);
        if (!Land(s))
            Leap_Window(s);
        break;
    case 3:
        Step_Forward(s, -30.0f);
        Close_Window(s);
        if (Rise(s)) {
            me.clock_speed = 0.0f;
            me.phase = 4;
            Run_On(s);
        }
        me.clock += 0.025f;
        Cap_Clock(s, 3.0f);
        break;
    case 4:
        Step_Forward(s, -30.0f);
        Close_Window(s);
        me.clock += 0.025f;
        Cap_Clock(s, 3.0f);
        Fall(s);
        Land(s);
        break;
    default: break;
    }
}

// The end of a pass: another from the start (without its first-frame
// set-up) while the count lasts, else the move ends.
void End_Pass(Script_Frame &s)
{
    Char_Special_Statics &v = Script_Vars(s);
    if (v.n[COUNT] > 0) {
        v.n[COUNT] -= 1;
        s.me.phase = 0;
        s.me.clock = REPEAT_CLOCK;
        s.me.clock_speed = 0.0f;
        s.me.attack_state = 1;
    } else {
        Reset_Char_Action(s.row);
    }
}

void Repeated_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            v.n[COUNT] = me.state - SP_4;
        Step_Forward(s, 30.0f);
        Run_Phase(s, 0.07f, 0.025f, 1.0f);
        break;
    case 1:
        Step_Forward(s, 30.0f);
        if (Run_Phase(s, 0.12f, 0.006f, 2.0f))
            Run_On(s);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Run_Phase(s, 0.08f, 0.025f, 3.0f);
        break;
    case 3:
        if (At_Clock(s, 3.0f))
            me.attack_state = 1;
        Step_Forward(s, 30.0f);
        if (Run_Phase(s, 0.12f, 0.006f, 4.0f))
            Run_On(s);
        Test_Window(s, CLOCKED_WINDOW_2);
        break;
    case 4:
        if (v.n[COUNT] > 0) {
            Step_Clock(s, 0.5f, 0.003f);
            Step_Forward(s, 30.0f);
        } else {
            Step_Clock(s, 0.05f, 0.002f);
        }
        Close_Window(s);
        if (me.clock >= 5.0f)
            End_Pass(s);
        break;
    default: break;
    }
}

/*
Super_Strike

The first pass goes on only when its first hit has landed. The battle
frame tests a window after the script, so a window opened in the very
frame that reaches the test has not been tried yet: the test waits one
frame for the hit to be registered.
*/
void Super_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            v.n[COUNT] = SUPER_PASSES;
        if (v.n[COUNT] == SUPER_PASSES)
            Step_Forward(s, 30.0f);
        Run_Phase(s, 0.5f, 0.025f, 1.0f);
        break;
    case 1:
        Step_Clock(s, 0.5f, 0.006f);
        Step_Forward(s, 30.0f);
        if (me.clock >= 2.0f) {
            Pin_Clock(s, 2.0f);
            me.phase = 2;
            Run_On(s);
        }
        Leap_Window(s);
        break;
    case 2:
        if (v.n[COUNT] == SUPER_PASSES && me.attack_state != 4) {
            if (s.window_opened == 1)
                break;
            me.phase = 5;
            Pin_Clock(s, 2.0f);
            break;
        }
        Run_Phase(s, 0.08f, 0.025f, 3.0f);
        break;
    case 3:
        if (At_Clock(s, 3.0f))
            me.attack_state = 1;
        if (Run_Phase(s, 0.5f, 0.025f, 4.0f))
            Run_On(s);
        Test_Window(s, CLOCKED_WINDOW_2);
        break;
    case 4:
        if (v.n[COUNT] > 0)
            Step_Clock(s, 0.5f, 0.002f);
        else
            Step_Clock(s, 0.05f, 0.002f);
        Close_Window(s);
        if (me.clock >= 5.0f)
            End_Pass(s);
        break;
    case 5:
        Step_Clock(s, -0.08f, -0.002f);
        Close_Window(s);
        if (me.clock <= 0.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_20_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1: Leaping_Strike(s); break;
    case SP_4:
    case SP_5:
    case SP_6: Repeated_Strike(s); break;
    case O_D_1: Super_Strike(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_20(int row)
{
    return Run_Script(row, Char_20_Frame);
}
