// moves_char_28.cpp -- character 28: rushing combination strikes, counter stances, a five-window strike,
// jumping kicks, and a rushing super that chains into a second one when its last hit lands
#include "battle/battle_view.h"
#include "moves/moves_script.h"

namespace {

// Per-row values.
constexpr int REACH = 0;            // SP_1/SP_2: the step of every striking phase
constexpr int COUNT = 1;            // SP_3/SP_4: stance frames left
constexpr int TICKS = 2;            // O_D_2: frames since the last re-arm
constexpr int LANDED = 3;           // O_D_1: its last window landed

constexpr int STANCE_FRAMES = 14;
constexpr int REARM_TICKS = 2;
constexpr float LATE_FROM_ANY = -1000.0f;   // a backward late window has no lower bound

// The window over hit n's span moved one key later.
Hit_Window Shifted_Window(const Script_Frame &s, int hit, int level)
{
    const Move_Data &m = Move_Entry(s);
    const float from = hit == 2 ? m.hit2_from : m.hit_from;
    const float until = hit == 2 ? m.hit2_until : m.hit_until;
    return {.span = SPAN_FIXED, .from = from + 1.0f, .until = until + 1.0f, .level = level, .close = CLOSE_NEVER};
}

// Phase k of a combination: the window's opening sets the launch flag as given.
void Launch_Window(Script_Frame &s, const Hit_Window &w, int launch)
{
    if (Test_Window(s, w) == 1)
        s.me.force_launch = launch;
}

void Combination(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    const Hit_Window low = {.fixed_level = HIT_LOW, .close = CLOSE_BY_CLOCK};
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            v.n[REACH] = me.state == SP_1 ? 30 : 60;
        Step_Forward(s, static_cast<float>(v.n[REACH]));
        Run_Phase(s, 0.07f, 0.025f, 1.0f);
        break;
    case 1:
        Step_Forward(s, static_cast<float>(v.n[REACH]));
        if (Run_Phase(s, 0.12f, 0.006f, 2.0f))
            Run_On(s);
        Launch_Window(s, low, 0);
        break;
    case 2: {
        Close_Window(s);
        if (Run_Phase(s, 0.08f, 0.025f, 3.0f))
            Run_On(s);
        Hit_Window w = Shifted_Window(s, 1, 1);
        w.fixed_level = HIT_LOW;
        Launch_Window(s, w, 0);
        break;
    }
    case 3:
        if (At_Clock(s, 3.0f))
            me.attack_state = 1;
        Step_Forward(s, static_cast<float>(v.n[REACH]));
        if (Run_Phase(s, 0.12f, 0.006f, 5.0f))
            Run_On(s);
        Launch_Window(s, CLOCKED_WINDOW_2, 1);
        break;
    case 4:
        Close_Window(s);
        me.clock += me.clock_speed;
        me.clock_speed += me.state == SP_1 ? 0.0085f : 0.006f;
        if (me.clock >= 6.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Ground_Reset(Script_Frame &s)
{
    s.me.air_kind = AIR_STAND;
    Short_Reset(s);
}

// The stance waits; the counter-attack (phases 3-4) is started by the
// battle frame when a hit of the stance's levels meets it.
void Counter_Stance(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.05f, 1.0f))
            v.n[COUNT] = STANCE_FRAMES;
        break;
    case 1:
        v.n[COUNT] -= 1;
        if (v.n[COUNT] <= 0) {
            me.phase = 2;
            me.clock = 1.0f;
        }
        break;
    case 2:
        if (Run_Phase_Back(s, 0.04f, 0.0001f, 0.0f, 2))
            Ground_Reset(s);
        break;
    case 3:
        Step_Clock(s, 0.2f, 0.008f);
        Step_Forward(s, 80.0f);
        if (me.clock >= 4.0f) {
            Play_Script_Se(SE_DAN);
            Pin_Clock(s, 4.0f);
            g_Camera_Shake = CAMERA_JOLT;
            me.phase = 4;
            Run_On(s);
        }
        if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
            me.counter_flag = 0;
        break;
    case 4:
        Close_Window(s);
        me.hit_immune = 0;
        me.counter_flag = 0;
        if (Run_Phase(s, 0.04f, 0.001f, 5.0f))
            Ground_Reset(s);
        break;
    default: break;
    }
}

/*
Five_Strike

Each phase from 2 on re-arms as it begins; a window still open from the
phase before is re-armed too, so the shifted windows of phases 2 and 4
can open. Only window 1 closes by the clock.
*/
void Five_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    const int phase = me.phase;
    if (phase <= 6)
        Step_Forward(s, 30.0f);
    const float start = static_cast<float>(phase);
    switch (phase) {
    case 0:
        Run_Phase(s, 0.04f, 0.08f, 1.0f);
        break;
    case 1:
        if (Run_Phase(s, 0.16f, 0.0f, 2.0f))
            Run_On(s);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
    case 4:
        if (At_Clock(s, start) && me.attack_state == 2)
            me.attack_state = 1;
        if (Run_Phase(s, 0.16f, 0.0f, start + 1.0f))
            Run_On(s);
        Test_Window(s, Shifted_Window(s, phase == 2 ? 1 : 2, phase == 2 ? 1 : 2));
        break;
    case 3:
    case 5:
        if (At_Clock(s, start))
            me.attack_state = 1;
        if (Run_Phase(s, 0.16f, 0.0f, start + 1.0f))
            Run_On(s);
        Test_Window(s, phase == 3 ? Hit_Window{.span = SPAN_HIT_2, .level = 2, .close = CLOSE_NEVER}
                                  : Hit_Window{.span = SPAN_HIT_3, .level = 3, .close = CLOSE_NEVER});
        break;
    case 6:
        if (At_Clock(s, 6.0f))
            me.attack_state = 0;
        me.clock += me.clock_speed;
        me.clock_speed += 0.005f;
        if (me.clock >= 7.0f)
            Ground_Reset(s);
        break;
    default: break;
    }
}

void Jump_Kick(Script_Frame &s)
{
    constexpr float REACHES[3] = {15.0f, 45.0f, 75.0f};
    Char_Work &me = s.me;
    const float reach = REACHES[me.state - SP_6];
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 20.0f);
        Step_Forward(s, reach);
        me.clock += me.clock_speed + 0.09f;
        Cap_Clock(s, 1.0f);
        if (Rise(s))
            me.phase = 1;
        break;
    case 1:
        Step_Forward(s, reach);
        Fall(s);
        if (Run_Phase(s, 0.04f, 0.005f, 2.1f))
            Run_On(s);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        Step_Forward(s, reach);
        Fall(s);
        Step_Clock(s, 0.04f, 0.005f);
        Cap_Clock(s, 3.0f);
        Land(s, 0.009f);
        break;
    default: break;
    }
}

// "At clock >= e" of a phase whose clock runs on: the boundary without
// stopping the clock's speed, re-armed for the next late window.
void Rearm_At(Script_Frame &s, float e, int next)
{
    s.me.phase = next;
    s.me.clock = e;
    s.me.attack_state = 1;
}

void Late_Window(Script_Frame &s, float at, bool backward)
{
    const Hit_Window w = backward ? Hit_Window{.span = SPAN_FIXED, .from = LATE_FROM_ANY, .until = at,
                                               .close = CLOSE_NEVER}
                                  : Hit_Window{.span = SPAN_FROM, .from = at, .close = CLOSE_NEVER};
    Test_Window(s, w);
}

void Rushing_Super(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    const int phase = me.phase;
    if (phase >= 1 && phase <= 13)
        Step_Forward(s, 33.0f);
    switch (phase) {
    case 0:
        if (Run_Phase(s, 0.08f, 0.025f, 1.0f))
            me.ko_floor_off = 1;
        break;
    case 1:
        if (Run_Phase(s, 0.1f, 0.006f, 2.8f))
            Run_On(s);
        if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
            me.hit_react = 0;
        break;
    case 2:
    case 4:
    case 6:
        Step_Clock(s, 0.2f, phase == 2 ? 0.006f : 0.008f);
        Close_Window(s);
        if (me.clock >= static_cast<float>(phase + 1))
            Rearm_At(s, static_cast<float>(phase + 1), phase + 1);
        break;
    case 3:
    case 5:
    case 7:
        if (Run_Phase(s, 0.2f, 0.008f, static_cast<float>(phase + 1)))
            Run_On(s);
        Late_Window(s, static_cast<float>(phase) + 0.8f, false);
        break;
    case 8:
    case 10:
    case 12:
        Step_Clock(s, phase == 12 ? -0.1f : -0.2f, -0.008f);
        Close_Window(s);
        if (me.clock <= static_cast<float>(15 - phase))
            Rearm_At(s, static_cast<float>(15 - phase), phase + 1);
        break;
    case 9:
    case 11:
    case 13: {
        const float end = static_cast<float>(15 - phase);
        Step_Clock(s, phase == 13 ? -0.12f : -0.2f, -0.008f);
        if (me.clock <= end) {
            Pin_Clock(s, end);
            me.phase = phase + 1;
            if (phase == 9)
                me.vel_y = 12.0f;
            Run_On(s);
        }
        Late_Window(s, end + 0.2f, true);
        break;
    }
    case 14:
        // The last window opens in the frame phase 13 runs on into this
        // one, before the battle frame has tested it: the judgement waits
        // a frame for the hit to be registered.
        if (s.window_opened == 1)
            break;
        // Armed (1) or still open (2): the last window never struck, and
        // only a struck one carries the super into the second.
        if (me.attack_state == 1 || me.attack_state == 2) {
            me.attack_state = 0;
            v.n[LANDED] = 0;
        } else if (me.attack_state != 0) {
            v.n[LANDED] = 1;
        }
        me.clock += me.clock_speed - (v.n[LANDED] == 1 ? 0.2f : 0.0f);
        me.clock_speed -= 0.008f;
        if (me.clock > 0.0f)
            break;
        if (v.n[LANDED] == 1) {
            v.n[TICKS] = 0;
            me.state = O_D_2;
            me.phase = 0;
            Pin_Clock(s, 0.0f);
        } else {
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

// The second super re-arms every second frame, whatever its window did.
void Rearm_Every_Second_Frame(Script_Frame &s)
{
    Char_Special_Statics &v = Script_Vars(s);
    v.n[TICKS] += 1;
    if (v.n[TICKS] >= REARM_TICKS) {
        v.n[TICKS] = 0;
        if (s.me.attack_state != 1)
            s.me.attack_state = 1;
    }
}

void Rising_Super(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Rearm_Every_Second_Frame(s);
        if (At_Start(s) && me.air_kind > 0)
            me.air_kind = AIR_SCRIPT;
        Request_Swing_Ribbon(s);
        Step_Forward(s, 32.0f);
        if (Run_Phase(s, 0.14f, 0.05f, 2.0f)) {
            Play_Script_Se(SE_METAL34_A);
            Start_Script_Jump(s, 70.0f);
            Run_On(s);
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 1:
        Rearm_Every_Second_Frame(s);
        Climb_Rising_Kick(s, 70.0f, -30.0f, 0.12f);
        break;
    case 2: Descend_Rising_Kick(s, -30.0f); break;
    default: break;
    }
}

void Char_28_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2: Combination(s); break;
    case SP_3:
    case SP_4: Counter_Stance(s); break;
    case SP_5: Five_Strike(s); break;
    case SP_6:
    case SP_7:
    case SP_8: Jump_Kick(s); break;
    case O_D_1: Rushing_Super(s); break;
    case O_D_2: Rising_Super(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_28(int row)
{
    return Run_Script(row, Char_28_Frame);
}
