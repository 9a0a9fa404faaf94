// moves_char_01.cpp -- character 1: ice rings along the floor, rising fists, a flying kick and a held ring
// swung six times
#include "moves/moves_script.h"

namespace {

// Per-row values: n[0] the swings the held ring has left.
int &S1(Script_Frame &s)
{
    return Script_Vars(s).n[0];
}

constexpr int HELD_RING_SLOT = 1;
constexpr int HELD_RING_SWINGS = 5;   // passes after the first: six swings in all

// SP_1, SP_2: a ring rolling along the floor, faster for SP_2.
void Ice_Ring(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0: Run_Phase(s, 0.1f, 0.003f, 1.0f); break;
    case 1: {
        if (!Run_Phase(s, 0.1f, 0.04f, 2.0f))
            break;
        Play_Script_Se(SE_METAL34_A);
        const Shot_Spec spec = {.size = 7.0f, .half_w = 370.0f, .half_h = 450.0f,
                                .speed = s.me.state == SP_1 ? 40.0f : 70.0f, .damage = 30.0f, .guard_damage = 3.0f,
                                .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100, .hit_mark = 0,
                                .hit_mark_kind = 2, .launch = 1.2f, .straight = 1, .durability = 1.0, .fade = 1.0f};
        Spawn_Shot(s, 0, s.me.pos_x + F(s) * 300.0f, 50.0f, s.me.pos_z, spec);
        s.me.attack_state = 0;
        break;
    }
    case 2:
        if (Run_Phase(s, 0.0f, 0.004f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_3, SP_4: a rising fist; SP_4 climbs higher and strikes twice.
void Rising_Fist(Script_Frame &s)
{
    const bool strong = s.me.state == SP_4;
    const float step = strong ? 60.0f : 30.0f;
    switch (s.me.phase) {
    case 0:
        if (Run_Phase(s, 0.3f, 0.0f, 1.0f))
            Start_Script_Jump(s, strong ? 80.0f : 50.0f);
        Test_Window(s);
        break;
    case 1:
        Step_Forward(s, step);
        Step_Clock(s, 0.04f, 0.08f);
        // At clock 1.2 hit_immune ends, and for SP_4 attack_state goes back to 1, arming the
        // second strike that phase 2 tests.
        if (s.me.clock >= 1.2f) {
            s.me.clock = 1.2f;
            s.me.hit_immune = 0;
            s.me.phase = 2;
            if (strong)
                s.me.attack_state = 1;
        }
        // Being last, this wins when both happen in one frame: a climb that peaks as the clock
        // reaches 1.2 goes to phase 3 and skips phase 2.
        if (Rise(s)) {
            s.me.clock_speed = 0.0f;
            s.me.phase = 3;
        }
        break;
    case 2:
        Step_Forward(s, step);
        Step_Clock(s, 0.04f, 0.08f);
        Cap_Clock(s, 2.0f);
        if (Rise(s)) {
            s.me.clock_speed = 0.0f;
            s.me.phase = 3;
        }
        // The window counts from clock 1.4 here, so there is a gap of 0.2 after the re-arming at
        // 1.2 before the second strike can land.
        Test_Window(s, {.span = SPAN_FROM, .from = 1.4f});
        break;
    case 3:
        Step_Clock(s, 0.04f, 0.00125f);
        Close_Window(s);
        Cap_Clock(s, 3.0f);
        Fall(s);
        Land(s);
        break;
    default: break;
    }
}

// SP_5: a flying kick.
void Flying_Kick(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 60.0f);
        Step_Forward(s, 45.0f);
        Step_Clock(s, 0.09f, 0.0f);
        Cap_Clock(s, 1.0f);
        if (Rise(s))
            s.me.phase = 1;
        break;
    case 1:
        Step_Forward(s, 45.0f);
        Fall(s);
        Step_Clock(s, 0.04f, 0.005f);
        Cap_Clock(s, 2.0f);
        // The window is tested only here, on the way down; the climb in phase 0 does not strike.
        // No recovery phase follows, so the move lasts until Land.
        Test_Window(s);
        Land(s);
        break;
    default: break;
    }
}

void Follow_Held_Ring(Script_Frame &s)
{
    Obj_Work *shot = Get_Shot(s.row, HELD_RING_SLOT);
    // The ring can be gone before the swings end; the move then plays on without it, and the
    // callers need no check.
    if (!shot)
        return;
    const Joint_Pos j = Get_Joint_Pos(s.row, H_L);
    shot->pos_x = j.x + F(s) * 50.0f;
    shot->pos_y = j.y;
    // Depth comes from the body and not the hand, so the ring stays on the fighter's own line
    // however the arm swings.
    shot->pos_z = s.me.pos_z;
}

// O_D_1: a ring held in the hand and swung through the opponent six times.
void Held_Ring(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.03f, 1.0f); break;
    case 1: {
        Step_Forward(s, 45.0f);
        if (!Run_Phase(s, 0.05f, 0.04f, 2.0f))
            break;
        const Joint_Pos j = Get_Joint_Pos(s.row, H_L);
        const Shot_Spec spec = {.size = 7.0f, .half_w = 650.0f, .half_h = 650.0f, .speed = 50.0f, .damage = 15.0f,
                                .guard_damage = 1.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 80,
                                .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 0,
                                .durability = 10.0, .fade = 1.0f};
        // The slot is how later frames find this ring: phases 2 and 3 look it up again each frame
        // instead of keeping the reference.
        Obj_Work &shot = Spawn_Shot(s, HELD_RING_SLOT, j.x + F(s) * 50.0f, j.y, s.me.pos_z, spec);
        Set_Super_Shot(shot, Ms_To_Frames(500));
        s.me.attack_state = 0;
        S1(s) = HELD_RING_SWINGS;
        break;
    }
    case 2:
        s.me.hit_react = 0;
        Follow_Held_Ring(s);
        if (!Run_Phase(s, 0.4f, 0.0f, 3.0f))
            break;
        // Counted at the end of each forward swing: 5 becomes 4, 3, 2, 1, 0 and then -1 on the
        // sixth, which leaves for phase 4 instead of swinging back in phase 3. Run_Phase has
        // already moved the phase on, so this assignment must come after it.
        if (--S1(s) < 0) {
            s.me.phase = 4;
            if (Obj_Work *shot = Get_Shot(s.row, HELD_RING_SLOT))
                shot->state = SHOT_VANISH;
        }
        break;
    case 3:
        Follow_Held_Ring(s);
        // Takes the clock from 3 back to 2 and returns to phase 2, so each further swing starts
        // from the same pose.
        Run_Phase_Back(s, 0.4f, 0.0f, 2.0f, 2);
        break;
    case 4:
        if (Run_Phase(s, 0.0f, 0.007f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// There is no WIN_0 case, so this character has no win pose and stands as winner until a button
// skips it.
void Char_01_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2: Ice_Ring(s); break;
    case SP_3:
    case SP_4: Rising_Fist(s); break;
    case SP_5: Flying_Kick(s); break;
    case O_D_1: Held_Ring(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_01(int row)
{
    return Run_Script(row, Char_01_Frame);
}
