// moves_char_02.cpp -- character 2: a charging tackle, a ground-running shot and a long charge that strikes
// again and again
#include "moves/moves_script.h"

#include <algorithm>

namespace {

// Per-row values: n[0] the repeat count of the charges and the shot's
// wind-up; n[1] the super's extra hits; x[0] the super's step factor.
int &S2(Script_Frame &s)
{
    return Script_Vars(s).n[0];
}

int &S2h(Script_Frame &s)
{
    return Script_Vars(s).n[1];
}

float &S2f(Script_Frame &s)
{
    return Script_Vars(s).x[0];
}

constexpr int RUSH_FRAMES = 31;        // frames the super's rush holds at clock 2
constexpr int RUSH_EXTRA_HITS = 5;
constexpr int GROUND_SHOT_WIND_UP = 10;

void Charge_Recovery(Script_Frame &s)
{
    Close_Window(s);
    if (Run_Phase(s, 0.0f, 0.008f, 3.0f))
        Reset_Char_Action(s.row);
}

// SP_1, SP_2: a tackle; SP_2 runs on for five more frames at clock 2.
void Tackle(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (At_Start(s))
            S2(s) = s.me.state == SP_1 ? 1 : 6;
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        Spawn_Trail(s);
        Step_Forward(s, s.me.state == SP_1 ? 80.0f : 150.0f);
        Step_Clock(s, 0.04f, 0.1f);
        if (s.me.clock >= 2.0f) {
            S2(s) -= 1;
            Pin_Clock(s, 2.0f);
            if (S2(s) < 1 || s.me.attack_state == 4)
                s.me.phase = 2;
        }
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2: Charge_Recovery(s); break;
    default: break;
    }
}

// SP_3: a shot that runs along the floor after a long wind-up.
void Ground_Shot(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (Run_Phase(s, 0.05f, 0.003f, 1.0f))
            S2(s) = 0;
        break;
    case 1: {
        Step_Clock(s, 0.1f, 0.04f);
        if (s.me.clock < 2.0f)
            break;
        S2(s) += 1;
        s.me.clock = 2.0f;
        s.me.clock_speed = 2.0f;   // every later frame passes 2 again
        if (S2(s) < GROUND_SHOT_WIND_UP)
            break;
        Play_Script_Se(SE_DAN);
        Play_Script_Se(SE_DAN);
        const Joint_Pos j = Get_Joint_Pos(s.row, CLOTH_L);
        const Shot_Spec spec = {.size = 7.0f, .half_w = 400.0f, .half_h = 230.0f, .speed = 320.0f, .damage = 28.0f,
                                .guard_damage = 2.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 100,
                                .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 1,
                                .durability = 2.0, .fade = 1.0f};
        Spawn_Shot(s, 0, j.x + F(s) * 100.0f, j.y + 60.0f, 0.0f, spec);
        s.me.attack_state = 0;
        Pin_Clock(s, 2.0f);
        s.me.phase = 2;
        break;
    }
    case 2:
        Step_Forward(s, -30.0f);
        Run_Phase(s, 0.1f, 0.004f, 3.0f);
        break;
    case 3:
        if (Run_Phase(s, 0.0f, 0.004f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// O_D_1: a charge through the opponent that holds at clock 2 for 31 frames,
// gathering speed, re-armed after each hit up to five times.
void Long_Charge(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        s.me.pass_through = 1;
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f)) {
            Play_Script_Se(SE_DAN);
            S2h(s) = 0;
            S2(s) = RUSH_FRAMES;
            S2f(s) = 0.0f;
        }
        break;
    case 1:
        Spawn_Trail(s);
        Step_Clock(s, 0.04f, 0.1f);
        if (s.me.clock >= 2.0f)
            Step_Forward(s, S2f(s) * 150.0f);
        if (s.me.attack_state == 4 && S2h(s) < RUSH_EXTRA_HITS) {
            S2h(s) += 1;
            s.me.attack_state = 1;
        }
        if (s.me.clock >= 2.0f) {
            Pin_Clock(s, 2.0f);
            S2f(s) = std::min(S2f(s) + 0.1f, 1.0f);
            if (--S2(s) < 1)
                s.me.phase = 2;
        }
        if (Test_Window(s, {.close = CLOSE_AFTER}))
            s.me.hit_react = 0;
        break;
    case 2:
        s.me.pass_through = 0;
        Charge_Recovery(s);
        break;
    default: break;
    }
}

void Char_02_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2: Tackle(s); break;
    case SP_3: Ground_Shot(s); break;
    case O_D_1: Long_Charge(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_02(int row)
{
    return Run_Script(row, Char_02_Frame);
}
