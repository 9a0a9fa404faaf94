// moves_char_27.cpp -- character 27: charging rushes that shake the camera, a wound-up strike, a strike
// whose rush grows with the time the strong button is held, and a three-hit super
#include "battle/battle_view.h"
#include "moves/moves_script.h"

namespace {

// Per-row values.
constexpr int COUNT = 0;            // SP_4: frames left at rest
constexpr int HOLD = 1;             // SP_5: frames the charge was held
constexpr int RELEASED = 2;         // SP_5: 1 once the strong button was let go

constexpr int WIND_UP_FRAMES = 10;  // SP_4's count: it rests one frame more than this
constexpr int HOLD_MEDIUM = 60;     // SP_5 held this long rushes farther
constexpr int HOLD_FULL = 120;      // and this long, farthest and immune to hits

void Jolt()
{
    // An assignment, not a sum: jolts that come close together restart the shake and do not add
    // up.
    g_Camera_Shake = CAMERA_JOLT;
}

void Charge_Rush(Script_Frame &s)
{
    constexpr float ACCEL[3] = {0.1f, 0.085f, 0.05f};
    constexpr float STEPS[3] = {100.0f, 160.0f, 200.0f};
    Char_Work &me = s.me;
    // Index into both tables, so SP_1 to SP_3 must stay consecutive. Longer steps go with slower
    // clock gain: from clock 1 at speed 0, SP_1 reaches 2 in five frames and SP_3 in seven, so the
    // longer-stepping rush also lasts longer.
    const int k = me.state - SP_1;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.08f, 0.03f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        me.clock += me.clock_speed + 0.04f;
        Spawn_Trail(s);
        me.clock_speed += ACCEL[k];
        Step_Forward(s, STEPS[k]);
        if (me.clock >= 2.0f) {
            Play_Twice(SE_DAN);
            Pin_Clock(s, 2.0f);
            Jolt();
            me.phase = 2;
            const Joint_Pos j = Get_Joint_Pos(s.row, F_R);
            Spawn_Move_Effect(s, j.x, j.z);
            Run_On(s);
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        me.clock += me.clock_speed;
        // The speed falls each frame until it turns negative, so the clock runs back from 2 and
        // the move ends at 0, not at a higher clock.
        me.clock_speed -= 0.0085f;
        if (me.clock <= 0.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Wound_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            v.n[COUNT] = WIND_UP_FRAMES;
        Step_Clock(s, 0.08f, 0.03f);
        if (me.clock >= 1.0f) {
            Pin_Clock(s, 1.0f);
            // The frame that reaches clock 1 already counts. From 10 the count falls to 0 on the
            // tenth frame and to -1 on the eleventh, which starts the strike.
            v.n[COUNT] -= 1;
            if (v.n[COUNT] < 0) {
                Play_Script_Se(SE_DAN);
                me.phase = 1;
            }
        }
        break;
    case 1:
        if (Run_Phase(s, 0.04f, 0.1f, 2.0f)) {
            Play_Twice(SE_DAN);
            Jolt();
            // Skips the clock from 2 to 3 before the window is tested; the recovery then plays
            // from 3 to 4.
            me.clock = 3.0f;
            Run_On(s);
        }
        if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
            me.hit_immune = 0;
        break;
    case 2:
        Close_Window(s);
        me.clock += me.clock_speed;
        me.clock_speed += 0.0085f;
        if (me.clock >= 4.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// A latch: pressing the button again does not clear it, only the start of a new Held_Rush does.
void Note_Release(Script_Frame &s)
{
    if (!Is_Held(s, HELD_STRONG))
        Script_Vars(s).n[RELEASED] = 1;
}

// HOLD counts phase 1 alone. A button let go during the step back in phase 0 is remembered, so
// phase 1 then ends on its first frame with HOLD at 1 and the shortest rush follows.
void Held_Rush(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            v.n[RELEASED] = 0;
        Note_Release(s);
        Step_Clock(s, 0.04f, 0.003f);
        Step_Forward(s, -35.0f);
        if (me.clock >= 1.0f) {
            v.n[HOLD] = 0;
            me.phase = 1;
            me.clock = 1.0f;
        }
        break;
    case 1:
        Note_Release(s);
        v.n[HOLD] += 1;
        // A full charge starts the rush by itself even if the button is still down, so HOLD never
        // passes 120.
        if (v.n[HOLD] >= HOLD_FULL || v.n[RELEASED] == 1) {
            me.phase = 2;
            Pin_Clock(s, 1.0f);
        }
        break;
    case 2:
        Step_Clock(s, 0.04f, 0.1f);
        if (v.n[HOLD] >= HOLD_FULL) {
            // Set on each frame of a full rush and taken back at the top of phase 3; another way
            // out of phase 2 would have to clear it too.
            me.hit_immune = 1;
            Step_Forward(s, 200.0f);
        } else {
            // A hold of 59 frames steps 50 a frame, and 60 frames steps 120.
            Step_Forward(s, v.n[HOLD] >= HOLD_MEDIUM ? 120.0f : 50.0f);
        }
        Spawn_Trail(s);
        if (me.clock >= 3.0f) {
            Play_Twice(SE_DAN);
            Pin_Clock(s, 3.0f);
            Jolt();
            me.phase = 3;
            Run_On(s);
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 3:
        me.hit_immune = 0;
        Close_Window(s);
        Step_Clock(s, 0.05f, 0.001f);
        if (me.clock >= 4.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// Three strikes, one window per even phase, each re-armed as its phase begins.
void Super_Rush(Script_Frame &s)
{
    Char_Work &me = s.me;
    // Read before the switch can change the phase, so the frame that finishes phase 4 still moves
    // forward; the recovery in phase 5 stands still.
    if (me.phase <= 4)
        Step_Forward(s, 80.0f);
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.08f, 1.0f)) {
            Play_Twice(SE_DAN);
            Run_On(s);
        }
        if (Test_Window(s, CLOCKED_WINDOW_1) == 1)
            me.hit_react = 0;
        break;
    case 1:
    case 3:
        Close_Window(s);
        // Phase and clock keep step: phase 1 runs to clock 2 and phase 3 to clock 4, so the next
        // strike begins at a clock equal to its phase number.
        Run_Phase(s, 0.1f, 0.05f, static_cast<float>(me.phase + 1));
        break;
    case 2:
    case 4: {
        // The start and the window are fixed before Run_Phase is called, so the closing frame of a
        // strike is still tested against its own window.
        const float start = static_cast<float>(me.phase);
        const Hit_Window &span = me.phase == 2 ? CLOCKED_WINDOW_2 : CLOCKED_WINDOW_3;
        // True only while the clock stands at the start value, so it must be asked before
        // Run_Phase moves the clock; arming on every frame would not keep it to one strike per
        // phase.
        if (At_Clock(s, start))
            me.attack_state = 1;
        if (Run_Phase(s, 0.1f, 0.05f, start + 1.0f)) {
            Play_Twice(SE_DAN);
            Run_On(s);
        }
        Test_Window(s, span);
        break;
    }
    case 5:
        Close_Window(s);
        me.clock += me.clock_speed;
        me.clock_speed += 0.005f;
        if (me.clock >= 6.0f) {
            me.air_kind = AIR_STAND;
            Short_Reset(s);
        }
        break;
    default: break;
    }
}

void Char_27_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2:
    case SP_3: Charge_Rush(s); break;
    case SP_4: Wound_Strike(s); break;
    case SP_5: Held_Rush(s); break;
    case O_D_1: Super_Rush(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_27(int row)
{
    return Run_Script(row, Char_27_Frame);
}
