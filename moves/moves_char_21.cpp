// moves_char_21.cpp -- character 21: a blast that grows where it was thrown
#include "moves/moves_script.h"

namespace {


// The blast, 50 units in front of and above the hand; the shot rules grow it.
void Spawn_Blast(Script_Frame &s)
{
    const Joint_Pos hand = Get_Joint_Pos(s.row, H_R);
    const Shot_Spec spec = {.size = 1.0f, .half_w = 0.0f, .half_h = 300.0f, .speed = 0.0f, .damage = 35.0f,
                            .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 100,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.8f, .straight = 1,
                            .keep = KEEP_DURABILITY | KEEP_FADE};
    Spawn_Shot(s, 0, hand.x + static_cast<float>(s.f) * 50.0f, hand.y + 50.0f, s.me.pos_z, spec);
}

void Blast(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 2.0f)) {
            Play_Script_Se(SE_G_01);
            Spawn_Blast(s);
            s.me.attack_state = 0;
        }
        break;
    case 1:
        if (Run_Phase_Back(s, 0.01f, 0.004f, 0.0f, 1))
            Short_Reset(s);
        break;
    default: break;
    }
}

void Char_21_Frame(Script_Frame &s)
{
    if (s.me.state == SP_1)
        Blast(s);
}

}  // namespace

int Update_Char_Special_21(int row)
{
    return Run_Script(row, Char_21_Frame);
}
