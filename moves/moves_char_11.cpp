// moves_char_11.cpp -- character 11: three shots from a quick throw, and a two-blow super
#include "battle/battle_view.h"
#include "moves/moves_script.h"

namespace {

// Plays three thrown shots and a two-blow super as frame-by-frame scripts. Update_Char_Special_11
// gives Char_11_Frame to the script runner; the state picks a routine, and the routine switches on
// phase while the clock carries each phase to its end. The three shots share one routine and
// differ only in the THROW_SHOTS row they read, so the table must stay in state order.
struct Throw_Shot {
    int slot;
    int joint;
    float ahead;        // x along my facing from the joint
    int hit_mark;
    int hit_mark_kind;
    float speed;
    int straight;
    double durability;
};

// SP_1, SP_2, SP_3 in order.
constexpr Throw_Shot THROW_SHOTS[] = {
    {0, CLOTH_L, -100.0f, 1, 1, 80.0f, 1, 1.0},
    {1, CLOTH_R, 0.0f, 0, 2, 80.0f, 0, 1.0},
    {2, CLOTH_L, -100.0f, 1, 1, 30.0f, 1, 2.0},
};

void Fire_Throw_Shot(Script_Frame &s)
{
    // No bounds check: only SP_1 to SP_3 may get here. SP_3 gives index 2, the slower shot with
    // speed 30 and durability 2.0.
    const Throw_Shot &t = THROW_SHOTS[s.me.state - SP_1];
    const Joint_Pos j = Get_Joint_Pos(s.row, t.joint);
    const Shot_Spec spec = {.size = 7.0f, .half_w = 320.0f, .half_h = 320.0f, .speed = t.speed, .damage = 30.0f,
                            .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100,
                            .hit_mark = t.hit_mark, .hit_mark_kind = t.hit_mark_kind, .launch = 1.2f,
                            .straight = t.straight, .durability = t.durability, .fade = 1.0f};
    // A negative ahead starts the shot behind the joint: facing 1 with -100 gives j.x - 100.
    Spawn_Shot(s, t.slot, j.x + static_cast<float>(s.f) * t.ahead, j.y, s.me.pos_z, spec);
}

// SP_1-SP_3: the shot leaves in the second frame of phase 1.
void Quick_Throw(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0: Run_Phase(s, 0.02f, 0.03f, 1.0f); break;
    case 1:
        Step_Clock(s, 0.05f, 0.03f);
        if (s.me.clock < 1.0f)
            break;
        Play_Script_Se(SE_METAL34_A);
        Fire_Throw_Shot(s);
        // Drops any overshoot, so the recovery starts from 1.1 each time.
        Pin_Clock(s, 1.1f);
        s.me.phase = 2;
        s.me.attack_state = 0;
        break;
    case 2:
        if (Run_Decelerating(s, 0.006f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// O_D_1: two blows, the second from the entry's second window.
void Two_Blows(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.01f, 1.0f); break;
    case 1:
        Step_Forward(s, 60.0f);
        if (Run_Phase(s, 0.04f, 0.075f, 2.1f)) {
            Play_Script_Se(SE_DAN);
            g_Camera_Shake = 1;
        }
        if (Test_Window(s, {.close = CLOSE_AFTER}))
            me.hit_react = 0;
        break;
    case 2: {
        // 2.1 is where phase 1 ended, so this re-arms the attack as the second blow opens.
        if (At_Clock(s, 2.1f))
            me.attack_state = 1;
        Step_Forward(s, 60.0f);
        if (Run_Phase(s, 0.04f, 0.075f, 3.1f)) {
            Play_Script_Se(SE_DAN);
            g_Camera_Shake = 1;
        }
        const Move_Data &m = Move_Entry(s);
        // A failed test alone must not close the window, because the clock may still be short of
        // it; it closes only once hit2_until has passed as well.
        if (!Test_Window(s, {.span = SPAN_HIT_2}) && me.clock > m.hit2_until)
            Close_Window(s);
        break;
    }
    case 3:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.0065f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_11_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2:
    case SP_3: Quick_Throw(s); break;
    case O_D_1: Two_Blows(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_11(int row)
{
    return Run_Script(row, Char_11_Frame);
}
