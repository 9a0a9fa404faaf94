// moves_char_10.cpp -- character 10: strikes and a shot super in the first form, shots in the second, the
// win pose in both and the change between them
#include "moves/moves_script.h"

namespace {

// Per-row values: Counter counts the first form's form change, Alt_Counter
// the second's.

constexpr int SUPER_SHOT_MS = 500;
constexpr float SHOT_HEIGHT = 350.0f;
constexpr Form_Change FORM_CHANGE = {OBJ_ALT_10, 0};

// WIN_0, both forms: the hold counts from the pose's second half on, not
// from its end, so the pose is over on the 94th frame of that half, long
// after the clock stopped at 2.
void Win_Pose(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Win_Hold(s);
        Run_Phase(s, 0.05f, 0.0f, 1.0f);
        break;
    case 1:
        Step_Clock(s, 0.05f, 0.0f);
        Cap_Clock(s, 2.0f);
        Count_Win_Hold(s);
        break;
    default: break;
    }
}

// SP_1-SP_3: a strike.
void Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.08f, 0.04f, 1.0f))
            Play_Script_Se(SE_METAL34_A);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 1:
        Run_Phase(s, 0.2f, 0.1f, 2.0f);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.005f, 4.0f)) {
            Play_Script_Se(SE_CHARI16);
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

// O_D_1: a wide shot from the hand that stands where it is put.
void Super_Shot(Script_Frame &s)
{
    const Joint_Pos hand = Get_Joint_Pos(s.row, H_L);
    const Shot_Spec spec = {.size = 7.0f, .half_w = 450.0f, .half_h = 450.0f, .speed = 200.0f, .damage = 65.0f,
                            .guard_damage = 10.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 300,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 2.0f, .straight = 0, .durability = 1.0,
                            .fade = 1.0f};
    Obj_Work &shot = Spawn_Shot(s, 0, hand.x + F(s) * 50.0f, SHOT_HEIGHT, s.me.pos_z, spec);
    Set_Super_Shot(shot, Ms_To_Frames(SUPER_SHOT_MS));
    shot.clash_class = 1;
}

void Shot_Super(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.03f, 1.0f); break;
    case 1:
        me.hit_react = 0;
        if (Run_Phase(s, 0.05f, 0.04f, 2.0f)) {
            Super_Shot(s);
            me.attack_state = 0;
        }
        break;
    case 2:
        if (Run_Phase(s, 0.0f, 0.007f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_10_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case WIN_0: Win_Pose(s); break;
    case SP_1:
    case SP_2:
    case SP_3: Strike(s); break;
    case SP_10: Run_Form_Change(s, FORM_CHANGE, Counter(s)); break;
    case O_D_1: Shot_Super(s); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The second form

// SP_1-SP_3: a shot 300 units ahead, faster the stronger the button.
void Form_Shot(Script_Frame &s)
{
    const float speed = 50.0f + 30.0f * static_cast<float>(s.me.state - SP_1);
    const Shot_Spec spec = {.size = 7.0f, .half_w = 340.0f, .half_h = 450.0f, .speed = speed, .damage = 30.0f,
                            .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 1, .durability = 1.0,
                            .fade = 1.0f};
    Spawn_Shot(s, 0, s.me.pos_x + F(s) * 300.0f, SHOT_HEIGHT, s.me.pos_z, spec);
}

void Shot(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0: Run_Phase(s, 0.1f, 0.005f, 1.0f); break;
    case 1:
        if (Run_Phase(s, 0.15f, 0.0f, 2.0f)) {
            Play_Script_Se(SE_METAL34_A);
            Form_Shot(s);
            me.attack_state = 0;
        }
        break;
    case 2:
        if (Run_Phase(s, 0.08f, 0.0f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_10_Alt_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case WIN_0: Win_Pose(s); break;
    case SP_1:
    case SP_2:
    case SP_3: Shot(s); break;
    case SP_10: Run_Form_Change(s, FORM_CHANGE, Alt_Counter(s)); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_10(int row)
{
    return Run_Two_Form_Script(row, Char_10_Frame, Char_10_Alt_Frame);
}

int Update_Char_Special_10_Alt(int row)
{
    return Run_Script(row, Char_10_Alt_Frame);
}
