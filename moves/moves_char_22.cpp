// moves_char_22.cpp -- character 22: shots thrown at three speeds and a hover in the air
#include "moves/moves_script.h"

namespace {

constexpr int COUNT = 0;            // per-row: hover passes still to come

// The three throws share this spec and differ only in the speed passed in, so a change to the
// size, damage or launch here reaches all of them.
void Spawn_Ball(Script_Frame &s, float speed)
{
    const Joint_Pos hand = Get_Joint_Pos(s.row, H_L);
    const Shot_Spec spec = {.size = 7.0f, .half_w = 200.0f, .half_h = 200.0f, .speed = speed,
                            .damage = 30.0f, .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 0,
                            .hit_stop_ms = 100, .hit_mark = 1, .hit_mark_kind = 1, .launch = 1.2f,
                            .straight = 1, .durability = 0.0, .fade = 1.0f};
    Spawn_Shot(s, 0, hand.x, hand.y, s.me.pos_z, spec);
}

void Throw_Ball(Script_Frame &s)
{
    // Indexed by state - SP_1, so SP_2 throws at 40. This needs SP_1 to SP_3 to stay consecutive,
    // and Char_22_Frame must send no other state here.
    constexpr float SPEEDS[3] = {20.0f, 40.0f, 60.0f};
    switch (s.me.phase) {
    case 0:
        Run_Phase(s, 0.04f, 0.006f, 2.0f);
        break;
    case 1:
        if (Run_Phase(s, 0.1f, 0.04f, 3.0f)) {
            Spawn_Ball(s, SPEEDS[s.me.state - SP_1]);
            s.me.attack_state = 0;
        }
        break;
    case 2:
        if (Run_Phase(s, 0.05f, 0.003f, 5.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// Each hover spends one air action; with none left the fighter drops at once.
void Start_Hover(Script_Frame &s)
{
    Char_Work &me = s.me;
    // SP_4, SP_5 and SP_6 give 1, 2 and 3. Hover lowers the count after each pass and repeats
    // while it is still 0 or more, so SP_4 hovers for two passes: 1 to 0 repeats, 0 to -1 ends.
    Script_Vars(s).n[COUNT] = me.state - SP_4 + 1;
    if (me.jumps_left > 0) {
        me.jumps_left -= 1;
        me.attack_armed = 0;
        me.busy_a = 0;
        me.busy_b = 0;
        me.attack_state = 0;
        me.chain_used.fill(0);
    } else {
        // Goes straight to the falling phase, at the clock where a full hover would have ended.
        // This must come after the Run_Phase call in Hover, so that phase 2 is what the next frame
        // sees.
        me.phase = 2;
        me.clock = 3.0f;
    }
}

void Hover(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        me.air_kind = AIR_SCRIPT;
        // Set on each frame of phase 0 because a refused hover goes to phase 2 without passing the
        // reset that ends phase 1.
        me.vel_y = FALL_START_SPEED;
        if (Run_Phase(s, 0.04f, 0.006f, 1.0f))
            Start_Hover(s);
        break;
    case 1:
        if (Run_Phase_To(s, 0.1f, 0.0f, 3.0f, 1)) {
            v.n[COUNT] -= 1;
            if (v.n[COUNT] >= 0) {
                // Replays the stretch from clock 1 to 3 for another pass; the phase stays at 1 and
                // Fall is not called.
                me.clock = 1.0f;
            } else {
                me.phase = 2;
                me.vel_y = FALL_START_SPEED;
            }
        }
        break;
    case 2:
        Step_Clock(s, 0.1f, 0.0f);
        Cap_Clock(s, 4.0f);
        Fall(s);
        Land(s, 0.008f);
        break;
    default: break;
    }
}

void Char_22_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2:
    case SP_3: Throw_Ball(s); break;
    case SP_4:
    case SP_5:
    case SP_6: Hover(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_22(int row)
{
    return Run_Script(row, Char_22_Frame);
}
