// moves_char_24.cpp -- character 24: a pillar raised at one of three fixed distances in front
#include "moves/moves_script.h"

namespace {

constexpr int COUNT = 0;            // per-row: frames at clock 1
constexpr int WAIT_FRAMES = 7;      // the pillar rises once the count passes this

// Only x and z follow the fighter. The height is a fixed 50, so the pillar stands at the same
// level whatever pos_y is.
void Spawn_Pillar(Script_Frame &s, float distance)
{
    const Shot_Spec spec = {.size = 1.0f, .half_w = 350.0f, .half_h = 5000.0f, .speed = 0.0f, .damage = 30.0f,
                            .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 100,
                            .hit_mark = 1, .hit_mark_kind = 1, .launch = 1.8f, .straight = 0,
                            .keep = KEEP_DURABILITY | KEEP_FADE};
    Spawn_Shot(s, 0, s.me.pos_x + static_cast<float>(s.f) * distance, 50.0f, s.me.pos_z, spec);
}

void Pillar(Script_Frame &s)
{
    // Picked by state - SP_1: SP_1 raises the pillar 500 ahead, SP_2 1400 and SP_3 2300. The three
    // states must stay consecutive and in this order.
    constexpr float DISTANCES[3] = {500.0f, 1400.0f, 2300.0f};
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        // Cleared as the wait begins, since the per-row slot may still hold the count of an
        // earlier use.
        if (Run_Phase(s, 0.05f, 0.01f, 1.0f))
            v.n[COUNT] = 0;
        break;
    case 1:
        // Counted before the test, so frames one to seven only wait and the eighth, with the count
        // at 8, raises the pillar. The clock is not stepped during the wait.
        v.n[COUNT] += 1;
        if (v.n[COUNT] > WAIT_FRAMES) {
            Play_Script_Se(SE_GUN10);
            Play_Script_Se(SE_GUN10);
            Spawn_Pillar(s, DISTANCES[me.state - SP_1]);
            // Phase 2 is set by hand because this phase ends on a frame count and not on a clock
            // target; leaving it at 1 would raise another pillar on the next frame.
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
