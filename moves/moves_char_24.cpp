// moves_char_24.cpp -- character 24: a pillar raised at one of three fixed distances in front
#include "moves/moves_script.h"

namespace {

constexpr int COUNT = 0;            // per-row: frames at clock 1
constexpr int WAIT_FRAMES = 7;      // the pillar rises once the count passes this

void Spawn_Pillar(Script_Frame &s, float distance)
{
    Obj_Work &shot =
        Start_Shot(s, 0, s.me.pos_x + static_cast<float>(s.f) * distance, 50.0f, s.me.pos_z);
    shot.size = 1.0f;
    shot.half_w = 350.0f;
    shot.half_h = 5000.0f;
    shot.speed = 0.0f;
    shot.straight = 0;
    shot.damage = 30.0f;
    shot.guard_damage = 3.0f;
    shot.launcher = 1;
    shot.launch = 1.8f;
    shot.hit_mark = 1;
    shot.hit_mark_kind = 1;
    shot.hit_level = HIT_MID;
    shot.hit_stop_ms = 100;
}

void Pillar(Script_Frame &s)
{
    constexpr float DISTANCES[3] = {500.0f, 1400.0f, 2300.0f};
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.05f, 0.01f, 1.0f))
            v.n[COUNT] = 0;
        break;
    case 1:
        v.n[COUNT] += 1;
        if (v.n[COUNT] > WAIT_FRAMES) {
            Play_Script_Se(SE_GUN10);
            Play_Script_Se(SE_GUN10);
            Spawn_Pillar(s, DISTANCES[me.state - SP_1]);
            me.phase = 2;
            Pin_Clock(s, 1.0f);
        }
        break;
    case 2:
        Close_Window(s);
        if (Run_Decelerating(s, 0.002f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_24_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2:
    case SP_3: Pillar(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_24(int row)
{
    return Run_Script(row, Char_24_Frame);
}
