// moves_char_23.cpp -- character 23: a flame held in front of the fighter for 21 frames
#include "moves/moves_script.h"

namespace {

constexpr int COUNT = 0;            // per-row: frames the flame has been held
constexpr int HELD_FRAMES = 20;     // the flame goes out once the count passes this

void Spawn_Flame(Script_Frame &s)
{
    const Shot_Spec spec = {.size = 7.0f, .half_w = 350.0f, .half_h = 350.0f, .speed = 0.0f, .damage = 15.0f,
                            .guard_damage = 2.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 100,
                            .hit_mark = 1, .hit_mark_kind = 1, .launch = 1.2f, .straight = 1, .durability = 3.0,
                            .fade = 1.0f};
    Obj_Work &shot = Spawn_Shot(s, 0, s.me.pos_x, s.me.pos_y, s.me.pos_z, spec);
    shot.timer = 31;
    shot.clash_power = 0.5;
}

// Every frame at the pin: the flame in front of the hand, wherever the fighter is pushed.
void Hold_Flame(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    me.attack_state = 0;
    if (v.n[COUNT] == 0)
        Spawn_Flame(s);
    Obj_Work *shot = Get_Shot(s.row, 0);
    if (!shot)
        return;
    shot->pos_x = me.pos_x + static_cast<float>(s.f) * 550.0f;
    shot->pos_y = Get_Joint_Pos(s.row, H_L).y - 180.0f;
    shot->pos_z = me.pos_z;
    v.n[COUNT] += 1;
    if (v.n[COUNT] > HELD_FRAMES) {
        v.n[COUNT] = 0;
        me.phase = 2;
        shot->state = SHOT_VANISH;
    }
}

void Flame(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Step_Clock(s, 0.1f, 0.003f);
        Step_Forward(s, 25.0f);
        if (me.clock >= 1.0f) {
            Script_Vars(s).n[COUNT] = 0;
            me.phase = 1;
            Pin_Clock(s, 1.0f);
        }
        break;
    case 1:
        Step_Clock(s, 0.1f, 0.04f);
        if (Cap_Clock(s, 2.0f))
            Hold_Flame(s);
        break;
    case 2:
        if (Run_Decelerating(s, 0.008f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_23_Frame(Script_Frame &s)
{
    if (s.me.state == SP_1)
        Flame(s);
}

}  // namespace

int Update_Char_Special_23(int row)
{
    return Run_Script(row, Char_23_Frame);
}
