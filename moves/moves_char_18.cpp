// moves_char_18.cpp -- character 18: swings repeated by button presses, diving kicks, a flying kick, a
// rising kick that recoils off its hit, and the win pose
#include "moves/moves_script.h"

#include "core/core.h"
#include "net/net.h"

namespace {

// Per-row values.
constexpr int PRESS_COUNT = 0;      // presses counted in this pass of SP_1/SP_4; SP_7's rest frames
constexpr int PRESS_LATCH = 1;      // 1 while the counted button stays down

// Presses that one pass needs before the swing repeats. They must be separate presses: a button
// kept down through the whole pass counts once, which is too few for SP_1 and SP_4 alike.
constexpr int SP_1_REPEAT_PRESSES = 2;
constexpr int SP_4_REPEAT_PRESSES = 3;
constexpr int SP_7_REST_FRAMES = 3;

constexpr float DIVE_BLEND_SPEED = 0.009f;

struct Button_Bytes {
    int pad;
    int key;
};

// An index outside 0 to PAD_BUTTON_MAX - 1 reads as 0, the same as a button at rest, so an
// out-of-range binding cannot index past the array.
int Pad_Byte(int row, int button)
{
    if (button < 0 || button >= PAD_BUTTON_MAX)
        return 0;
    return g_Pad_State[row].rgbButtons[button];
}

// Same rule as Pad_Byte: a code outside the key table reads as a key at rest.
int Key_Byte(int code)
{
    if (code < 0 || code >= KEYBOARD_STATE_SIZE)
        return 0;
    return g_Key_State[code];
}

/*
Read_Button_Bytes

The row's own devices, whoever controls the row; in network play the
row's slots, whose low byte stands for the device byte.
*/
Button_Bytes Read_Button_Bytes(int row, bool strong)
{
    // The mask cuts each slot value to its low byte, so Count_Presses can apply KEY_HELD_BIT and
    // its test for 0 to network and local input alike.
    if (g_Net_Mode != NET_MODE_OFF)
        return {Get_Net_Slot_Value(row, strong ? NET_SLOT_PAD_STRONG : NET_SLOT_PAD_LIGHT) & 0xFF,
                Get_Net_Slot_Value(row, strong ? NET_SLOT_KEY_STRONG : NET_SLOT_KEY_LIGHT) & 0xFF};
    // In the row's pad bindings, index 0 is the light button and index 2 the strong one.
    const int button = g_Pad_Button[row][strong ? 2 : 0];
    const int key = strong ? g_Key_Strong[row] : g_Key_Light[row];
    return {Pad_Byte(row, button), Key_Byte(key)};
}

// A press counts once: the latch holds until both bytes are back at 0.
void Count_Presses(Script_Frame &s, bool strong)
{
    Char_Special_Statics &v = Script_Vars(s);
    const Button_Bytes b = Read_Button_Bytes(s.row, strong);
    // Either device is enough to hold the button. Adding the key while the pad button is already
    // down gives no second press, since both share one latch.
    const bool held = (b.pad & KEY_HELD_BIT) != 0 || (b.key & KEY_HELD_BIT) != 0;
    // With a button seen down, down, up, down over four frames, the count goes 1, 1, 1, 2. A byte
    // that is not 0 but lacks the held bit changes nothing: it neither counts nor frees the latch.
    if (held && v.n[PRESS_LATCH] == 0) {
        v.n[PRESS_COUNT] += 1;
        v.n[PRESS_LATCH] = 1;
    } else if (!held && b.pad == 0 && b.key == 0) {
        v.n[PRESS_LATCH] = 0;
    }
}

// In the frame the return swing is back at clock 1: swing again or wind down.
void Decide_Repeat(Script_Frame &s, int presses_needed)
{
    Char_Special_Statics &v = Script_Vars(s);
    // Once the round is decided, the swing winds down however many presses were counted.
    const bool ko_over = g_Ko_Timer < 1 && g_Round_Phase == ROUND_KO && s.me.end_state == 1;
    // The conditional operator binds last, so both tests together choose the phase. A repeat
    // enters phase 1 and not 0, because the clock is already back at 1 and the wind-up is behind
    // it. This also replaces the phase that the backward run has just set.
    s.me.phase = !ko_over && v.n[PRESS_COUNT] >= presses_needed ? 1 : 5;
    // The next pass needs fresh presses. The latch is left alone, so a button still down from this
    // pass does not count again.
    v.n[PRESS_COUNT] = 0;
}

void Win_Pose(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Win_Hold(s);
        if (Run_Phase(s, 0.09f, 0.0f, 6.0f))
            Run_On(s);
        break;
    case 1:
        Step_Clock(s, 0.05f, 0.0f);
        // From the frame the clock reaches 7 it is pinned there, so this branch runs again each
        // frame and Count_Win_Hold does the counting.
        if (me.clock >= 7.0f) {
            Pin_Clock(s, 7.0f);
            Count_Win_Hold(s);
        }
        break;
    default: break;
    }
}

// Light (SP_1) and strong (SP_4) share one path: the clock runs forward from 0 to 3 through phases
// 0 to 2, then backward to 1 through phases 3 and 4, where Decide_Repeat chooses between another
// pass from phase 1 and the wind-down in phase 5.
void Repeated_Swing(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    const bool strong = me.state == SP_4;
    // The slots are shared with SP_7, which uses the count as a timer, so old values must go
    // before the first press is counted.
    if (At_Start(s)) {
        v.n[PRESS_COUNT] = 0;
        v.n[PRESS_LATCH] = 0;
    }
    // Counting comes before the switch, so a press made in the very frame that decides the repeat
    // is still included.
    Count_Presses(s, strong);
    if (strong)
        Step_Forward(s, 10.0f);
    // Used twice in a pass: in phase 0 as the clock climbs to 1, and in phase 4 as it comes back
    // down from 2 to 1.
    const Hit_Window swing = {.span = SPAN_FIXED, .from = 0.5f, .until = 1.0f, .close = CLOSE_OUTSIDE};
    const Hit_Window back_swing = {.span = SPAN_FIXED, .from = 2.5f, .until = 3.0f, .close = CLOSE_OUTSIDE};
    switch (me.phase) {
    case 0:
        Run_Phase(s, 0.04f, 0.05f, 1.0f);
        Test_Window(s, swing);
        break;
    case 1:
        Close_Window(s);
        // Re-arms the attack between swings so that the back swing can hit in its own right; phase
        // 3 does the same for the return swing.
        if (Run_Phase(s, 0.04f, 0.04f, 2.0f))
            me.attack_state = 1;
        break;
    case 2:
        Run_Phase(s, 0.1f, 0.1f, 3.0f);
        Test_Window(s, back_swing);
        break;
    case 3:
        Close_Window(s);
        if (Run_Phase_Back(s, 0.04f, 0.04f, 2.0f, 4))
            me.attack_state = 1;
        break;
    case 4:
        if (Run_Phase_Back(s, 0.1f, 0.1f, 1.0f, 4))
            Decide_Repeat(s, strong ? SP_4_REPEAT_PRESSES : SP_1_REPEAT_PRESSES);
        Test_Window(s, swing);
        break;
    case 5:
        Close_Window(s);
        if (Run_Decelerating(s, 0.008f))
            Short_Reset(s);
        break;
    default: break;
    }
}

// SP_2 takes the short dive when it is free, SP_3 the long one; the long
// test runs whenever the short one was not taken, moving or not.
void Dive_Step(Script_Frame &s)
{
    const bool short_dive = s.me.state == SP_2;
    // The probe stands to the left of the state test, so it runs for SP_3 too, though only SP_2
    // moves on its result.
    if (Test_Step(s, 45.0f) == MOVE_FREE && short_dive) {
        Apply_Step(s, 45.0f);
        return;
    }
    if (Test_Step(s, 95.0f) == MOVE_FREE && !short_dive)
        Apply_Step(s, 95.0f);
}

void Diving_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            me.air_kind = AIR_SCRIPT;
        Run_Phase(s, 0.04f, 0.005f, 1.0f);
        break;
    case 1:
        Dive_Step(s);
        // The dive drops a fixed 75 a frame with no acceleration. From a height of 300 it passes
        // 225, 150, 75 and 0, and lands on the fifth frame, because a height of exactly 0 is not
        // yet below the ground.
        me.pos_y -= 75.0f;
        if (me.pos_y < 0.0f) {
            // The landing frame closes the window and leaves before Test_Window, which could
            // otherwise open it again.
            Close_Window(s);
            Start_Landing_Blend(s.row, DIVE_BLEND_SPEED);
            break;
        }
        Test_Window(s);
        break;
    default: break;
    }
}

void Rising_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Run_Phase(s, 0.04f, 0.02f, 1.0f);
        break;
    case 1:
        Run_Phase(s, 0.2f, 0.002f, 4.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        // The recovery adds a fixed amount straight to the clock. From 4 to 6 this takes about 20
        // frames for SP_5 and about 34 for SP_8.
        me.clock += me.state == SP_5 ? 0.1f : 0.06f;
        if (me.clock >= 6.0f)
            Short_Reset(s);
        break;
    default: break;
    }
}

void Flying_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        // The fighter can pass through the opponent only during the approach; phase 1 takes the
        // flag back before its window is tested.
        me.pass_through = 1;
        if (At_Start(s))
            me.air_kind = AIR_SCRIPT;
        me.pos_y += 20.0f;
        Step_Forward(s, 140.0f);
        Run_Phase(s, 0.1f, 0.0f, 1.0f);
        break;
    case 1:
        me.pass_through = 0;
        if (Run_Phase(s, 0.02f, 0.01f, 3.0f))
            Run_On(s);
        Test_Window(s);
        break;
    case 2:
        Close_Window(s);
        // Phases 1 and 2 leave the height alone in this function, so the fall needs its starting
        // speed set here, just before phase 3 begins to call Fall.
        if (Run_Phase(s, 0.04f, 0.005f, 4.0f))
            me.vel_y = FALL_START_SPEED;
        break;
    case 3:
        Step_Clock(s, 0.04f, 0.005f);
        Cap_Clock(s, 5.0f);
        Fall(s);
        Close_Window(s);
        Land(s);
        break;
    default: break;
    }
}

void Held_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        Step_Clock(s, 0.1f, 0.0f);
        Step_Forward(s, 40.0f);
        if (me.clock >= 2.0f) {
            Pin_Clock(s, 2.0f);
            // The press counter serves as a frame countdown here, as SP_7 counts no presses.
            v.n[PRESS_COUNT] = SP_7_REST_FRAMES;
            me.phase = 100;
            Run_On(s);
        }
        break;
    case 100:
        // Nothing steps the clock in this phase, so the pose stands still at 2. The count goes 3,
        // 2, 1, 0, and the third frame hands over to the strike.
        v.n[PRESS_COUNT] -= 1;
        if (v.n[PRESS_COUNT] <= 0)
            me.phase = 1;
        break;
    case 1:
        Run_Phase(s, 0.08f, 0.075f, 3.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        if (Run_Decelerating(s, 0.008f))
            Short_Reset(s);
        break;
    default: break;
    }
}

void Super_Swing(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f))
            Run_On(s);
        break;
    case 1: {
        Run_Phase(s, 0.04f, 0.02f, 2.0f);
        // Only a clock still short of the window closes it: a window opened
        // here stays open past its end until the recovery.
        if (Test_Window(s) == 1)
            me.hit_react = 0;
        else if (me.clock < Move_Entry(s).hit_from)
            Close_Window(s);
        break;
    }
    case 2:
        // This ends a window that phase 1 left open past its end.
        Close_Window(s);
        if (Run_Decelerating(s, 0.007f))
            Short_Reset(s);
        break;
    default: break;
    }
}

// The recoil off a connected hit: back on a new rise, nothing else this frame.
void Start_Recoil(Script_Frame &s)
{
    // The recoil's motion runs from 2 to 3, so the clock is put at 2 even when the hit came
    // earlier in the kick.
    Pin_Clock(s, 2.0f);
    s.me.phase = 3;
    s.me.vel_y = 50.0f;
}

void Rising_Kick_Window(Script_Frame &s)
{
    if (Test_Window(s, {.close = CLOSE_AFTER}) == 1)
        s.me.hit_react = 0;
}

// Phases 1 and 2 are the rise and fall of the kick, 3 and 4 the rise and fall of the recoil. A hit
// leads from either of the first two into phase 3; without one the kick simply lands from phase 2.
void Rising_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 30.0f);
        if (Run_Phase(s, 0.04f, 0.05f, 1.0f)) {
            Play_Script_Se(SE_DAN);
            Play_Script_Se(SE_DAN);
        }
        break;
    case 1:
        // Checked before anything moves: a hit from the window left open last frame shows up here,
        // and the recoil then replaces this frame's step, clock and window test.
        if (me.attack_state == 4) {
            Start_Recoil(s);
            break;
        }
        Step_Forward(s, 100.0f);
        Step_Clock(s, 0.04f, 0.05f);
        Cap_Clock(s, 2.0f);
        if (Rise(s)) {
            me.phase = 2;
            me.clock_speed = 0.0f;
        }
        Rising_Kick_Window(s);
        break;
    case 2:
        if (me.attack_state == 4) {
            Start_Recoil(s);
            break;
        }
        Step_Forward(s, 100.0f);
        Step_Clock(s, 0.04f, 0.05f);
        Cap_Clock(s, 2.0f);
        Fall(s);
        // The height is read after Fall. At exactly 0 the window is still tested; below 0 the
        // frame goes to Land instead.
        if (me.pos_y >= 0.0f)
            Rising_Kick_Window(s);
        else
            Land(s);
        break;
    case 3:
        Step_Forward(s, -50.0f);
        Close_Window(s);
        if (Rise(s)) {
            me.phase = 4;
            me.clock_speed = 0.0f;
        }
        // A fixed rate shared with phase 4: going from 2 to 3 takes about 40 frames across the
        // recoil's rise and fall, after which the cap holds the pose.
        me.clock += 0.025f;
        Cap_Clock(s, 3.0f);
        break;
    case 4:
        Step_Forward(s, -50.0f);
        Close_Window(s);
        me.clock += 0.025f;
        Cap_Clock(s, 3.0f);
        Fall(s);
        Land(s);
        break;
    default: break;
    }
}

// States without a case do nothing here.
void Char_18_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case WIN_0: Win_Pose(s); break;
    case SP_1:
    case SP_4: Repeated_Swing(s); break;
    case SP_2:
    case SP_3: Diving_Kick(s); break;
    case SP_5:
    case SP_8: Rising_Strike(s); break;
    case SP_6: Flying_Kick(s); break;
    case SP_7: Held_Strike(s); break;
    case O_D_1: Super_Swing(s); break;
    case O_D_2: Rising_Kick(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_18(int row)
{
    return Run_Script(row, Char_18_Frame);
}
