// moves_char_13.cpp -- character 13: a long thrust of light and a flash that covers the whole stage
#include "moves/moves_script.h"

namespace {


// The thrust's slot keeps the durability the slot's last shot left: the
// spawn does not set one.
void Fire_Thrust(Script_Frame &s)
{
    const Joint_Pos j = Get_Joint_Pos(s.row, H_R);
    const Shot_Spec spec = {.size = 1.0f, .half_w = 2000.0f, .half_h = 200.0f, .speed = 0.0f, .damage = 45.0f,
                            .guard_damage = 4.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 100,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 1, .fade = 1.0f,
                            .keep = KEEP_DURABILITY};
    Spawn_Shot(s, 0, j.x + static_cast<float>(s.f) * 100.0f, j.y, s.me.pos_z, spec);
}

// The state is not read past the dispatch, so SP_1, SP_2 and SP_3 give the same thrust. The light
// appears only when the second phase ends, and the third phase is recovery up to clock 3.0.
void Thrust(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.03f, 1.0f); break;
    case 1:
        if (!Run_Phase(s, 0.04f, 0.1f, 2.0f))
            break;
        Play_Script_Se(SE_METAL34_A);
        Fire_Thrust(s);
        s.me.attack_state = 0;
        break;
    case 2:
        if (Run_Phase(s, 0.0f, 0.008f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// A box of 10000 x 10000 around my root: it reaches the opponent anywhere.
void Fire_Flash(Script_Frame &s)
{
    const Joint_Pos j = Get_Joint_Pos(s.row, ROOT);
    const Shot_Spec spec = {.size = 0.0f, .half_w = 10000.0f, .half_h = 10000.0f, .speed = 0.0f, .damage = 65.0f,
                            .guard_damage = 10.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 500,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 2.0f, .straight = 0, .durability = 1.0,
                            .fade = 1.0f};
    // Slot 1 keeps the flash apart from the thrust's slot 0, whose leftover durability the next
    // thrust takes over.
    Obj_Work &shot = Spawn_Shot(s, 1, j.x, j.y, s.me.pos_z, spec);
    Set_Super_Shot(shot, 0);
    shot.clash_class = 3;
}

void Flash(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.03f, 1.0f); break;
    case 1:
        // Cleared before the clock test, so it already holds in a frame that does not fire yet.
        s.me.hit_react = 0;
        Step_Clock(s, 0.05f, 0.04f);
        if (s.me.clock < 1.0f)
            break;
        Fire_Flash(s);
        s.me.attack_state = 0;
        s.me.phase = 2;
        // Pinned back to 1.0 so that the recovery covers the same stretch, 1.0 to 3.0, however far
        // the step overshot.
        Pin_Clock(s, 1.0f);
        break;
    case 2:
        if (Run_Phase(s, 0.0f, 0.007f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// The thrust and the flash each start in phase 0 and end through Reset_Char_Action; states outside
// the four listed are left alone.
void Char_13_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2:
    case SP_3: Thrust(s); break;
    case O_D_1: Flash(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_13(int row)
{
    return Run_Script(row, Char_13_Frame);
}
