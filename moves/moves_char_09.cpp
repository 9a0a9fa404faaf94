// moves_char_09.cpp -- character 9: a great overhead blow, its charged and armoured form, swinging
// combinations that go round again, charged thrusts and an armoured super blow
#include "battle/battle_view.h"
#include "moves/moves_script.h"

#include <initializer_list>

namespace {

// Per-row values: n[0] the charge frames of SP_2 and the repeats of SP_5 and SP_6.
int &S9(Script_Frame &s)
{
    // Counts up from 0 in SP_2 and down from 9 or 18 in SP_5 and SP_6. Each of them loads it as
    // phase 0 ends, so a value left by an earlier move is not read.
    return Script_Vars(s).n[0];
}

constexpr int CHARGE_FRAMES = 16;

void Shake_And_Sound()
{
    Play_Script_Se(SE_DAN);
    g_Camera_Shake = 1;
}

// The armour: while frame_flag is 1 a hit deals its damage without a reaction.
void Armour(Script_Frame &s)
{
    s.me.frame_flag = 1;
}

// Drops the armour on a frame where the window test succeeds. A caller that wants armour must set
// it before this call, or it would undo the drop.
void Open_Unarmoured(Script_Frame &s, const Hit_Window &w)
{
    if (Test_Window(s, w))
        s.me.frame_flag = 0;
}

// Shared by SP_1 and SP_2. Both must run it as phase 1, because Run_Phase moves on to the next
// phase number and the recovery is phase 2.
void Overhead_Swing(Script_Frame &s)
{
    Step_Forward(s, 40.0f);
    if (Run_Phase(s, 0.2f, 0.0005f, 4.0f))
        Shake_And_Sound();
    Open_Unarmoured(s, {.close = CLOSE_AFTER});
}

void Overhead_Recovery(Script_Frame &s)
{
    Step_Forward(s, 20.0f);
    Close_Window(s);
    if (Run_Phase(s, 0.0f, 0.008f, 6.0f))
        Reset_Char_Action(s.row);
}

// SP_1: a great overhead blow.
void Overhead(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1: Overhead_Swing(s); break;
    case 2: Overhead_Recovery(s); break;
    default: break;
    }
}

// SP_2: the overhead blow charged for 16 frames, in armour until it strikes.
void Charged_Overhead(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Armour(s);
        // Goes to phase 3 for the charge, as 1 and 2 belong to the shared swing and recovery; the
        // order is 0, 3, 1, 2.
        if (Run_Phase_To(s, 0.04f, 0.02f, 1.0f, 3))
            S9(s) = 0;
        break;
    case 3:
        Armour(s);
        Step_Clock(s, 0.04f, 0.02f);
        // Once at 2.0 the clock is pinned there and passes the test again on each frame, so this
        // counts frames. The frame that first arrives is number 1, and number 16 starts the swing.
        if (me.clock >= 2.0f) {
            S9(s) += 1;
            Pin_Clock(s, 2.0f);
            if (S9(s) == CHARGE_FRAMES) {
                Play_Script_Se(SE_DAN);
                me.phase = 1;
            }
        }
        break;
    case 1:
        Armour(s);
        Overhead_Swing(s);
        break;
    case 2: Overhead_Recovery(s); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_3, SP_4: swinging combinations; SP_4 goes round a second time

bool On_Ground(const Script_Frame &s)
{
    // An air_kind of 0 or below counts as grounded.
    return s.me.air_kind < 1;
}

// Fixed windows that re-open only once the move re-arms; an open window
// closes past the entry's first window unless another of them holds the clock.
struct Span {
    float from, until;
};

// With a hit_until of 3.0 and windows 2.8 to 3.0 and 3.8 to 4.0, clock 3.4 closes the attack,
// while 3.9 leaves it alone because the second window holds it.
void Swing_Windows(Script_Frame &s, std::initializer_list<Span> spans)
{
    bool inside = false;
    for (const Span &span : spans) {
        const Hit_Window w = {.span = SPAN_FIXED, .from = span.from, .until = span.until};
        if (Test_Window(s, w))
            return;
        inside = inside || (s.me.clock >= w.from && s.me.clock <= w.until);
    }
    if (!inside && s.me.clock > Move_Entry(s).hit_until)
        Close_Window(s);
}

// In the air the combination plays on without its own forward steps.
void Swing_Step(Script_Frame &s, float d)
{
    if (On_Ground(s))
        Step_Forward(s, d);
}

void Swing_Combination(Script_Frame &s)
{
    Char_Work &me = s.me;
    const bool twice = me.state == SP_4;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.08f, 0.02f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        Swing_Step(s, 40.0f);
        if (Run_Phase(s, 0.25f, 0.0f, 4.0f))
            Shake_And_Sound();
        Swing_Windows(s, {{2.8f, 3.0f}, {3.8f, 4.0f}});
        break;
    case 2:
        // Checked before the clock is stepped, while it still stands where phase 1 left it, so the
        // strike is re-armed once on entry and not on later frames.
        if (At_Clock(s, 4.0f))
            me.attack_state = 1;
        Swing_Step(s, 40.0f);
        Step_Clock(s, 0.25f, 0.0f);
        if (!twice && me.clock >= 6.0f) {
            Play_Script_Se(SE_DAN);
            Pin_Clock(s, 6.0f);
            me.phase = 3;
        } else if (twice && me.clock >= 5.1f) {
            Play_Script_Se(SE_DAN);
            Pin_Clock(s, 3.1f);
            me.phase = 4;
        }
        Test_Window(s, {.span = SPAN_FIXED, .from = 4.8f, .until = 5.0f});
        break;
    case 4:
        Swing_Step(s, 40.0f);
        if (At_Clock(s, 3.1f))
            me.attack_state = 1;
        // From 3.1, steps of 0.25 reach 3.85 and 4.85, one inside each of the two windows below.
        Step_Clock(s, 0.25f, 0.0f);
        if (me.clock >= 6.0f) {
            Play_Script_Se(SE_DAN);
            Pin_Clock(s, 6.0f);
            me.phase = 3;
        }
        Swing_Windows(s, {{3.8f, 4.0f}, {4.8f, 5.0f}});
        break;
    case 3:
        Swing_Step(s, 20.0f);
        Close_Window(s);
        Step_Clock(s, 0.0f, 0.008f);
        // An airborne move may not end here: the clock waits at 7.0 until air_kind shows the
        // ground, and the reset follows then.
        if (!On_Ground(s)) {
            Cap_Clock(s, 7.0f);
        } else if (me.clock >= 7.0f) {
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------

// SP_5, SP_6: a thrust charged for 9 or 18 frames, then a second blow.
void Charged_Thrust(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f))
            S9(s) = me.state == SP_5 ? 9 : 18;
        break;
    case 1:
        // The step is asked for on the held frames too, so the longer charge also carries farther:
        // 9 frames ask for 720 and 18 for 1440.
        Step_Forward(s, 80.0f);
        Step_Clock(s, 0.04f, 0.02f);
        if (me.clock >= 2.0f) {
            S9(s) -= 1;
            Pin_Clock(s, 2.0f);
            if (S9(s) < 1) {
                Play_Script_Se(SE_DAN);
                me.phase = 2;
            }
        }
        Open_Unarmoured(s, {.close = CLOSE_AFTER});
        break;
    case 2: {
        // Re-arms the strike for the second blow; it has to come before Run_Phase moves the clock
        // off 2.0.
        if (At_Clock(s, 2.0f))
            me.attack_state = 1;
        if (Run_Phase(s, 0.04f, 0.02f, 3.1f))
            Shake_And_Sound();
        const Move_Data &m = Move_Entry(s);
        if (Test_Window(s, {.span = SPAN_HIT_2}))
            me.frame_flag = 0;
        else if ((me.clock < m.hit2_from || me.clock > m.hit2_until) && me.clock > m.hit_until)
            Close_Window(s);
        break;
    }
    case 3:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.008f, 5.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// O_D_1: an armoured super blow with two freezes of its own.
void Super_Blow(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        me.hit_react = 0;
        Armour(s);
        if (Run_Phase(s, 0.04f, 0.005f, 2.0f))
            g_Hit_Stop = Ms_To_Frames(300);
        break;
    case 1:
        Armour(s);
        Step_Forward(s, 50.0f);
        if (Run_Phase(s, 0.05f, 0.005f, 4.0f)) {
            Shake_And_Sound();
            g_Hit_Stop = Ms_To_Frames(100);
        }
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        me.frame_flag = 0;
        Close_Window(s);
        Run_Phase(s, 0.0f, 0.0065f, 5.0f);
        break;
    case 3:
        if (Run_Phase(s, 0.0f, 0.0065f, 6.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_09_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1: Overhead(s); break;
    case SP_2: Charged_Overhead(s); break;
    case SP_3:
    case SP_4: Swing_Combination(s); break;
    case SP_5:
    case SP_6: Charged_Thrust(s); break;
    case O_D_1: Super_Blow(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_09(int row)
{
    return Run_Script(row, Char_09_Frame);
}
