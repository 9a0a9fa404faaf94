// moves_char_14.cpp -- character 14: eight leaps, one in each fixed direction, handed to the jump code
#include "moves/moves_script.h"

#include <cmath>

namespace {

// Moves the character along a fixed angle for a short lift, then passes it to the jump code. The
// state picks the angle, and vel_y serves as a frame counter until Hand_To_Jump_Code gives it a
// real value.
constexpr int LEAP_LIFT_FRAMES = 12;   // the counter in vel_y: 13 frames of lift
constexpr float LEAP_SPEED_WALKS = 3.5f;

// Degrees from straight up, forward positive, for SP_1 to SP_8.
constexpr float LEAP_DEGREES[LEAP_DIR_COUNT] = {179.0f, 115.0f, 90.0f, 65.0f, 1.0f, -65.0f, -90.0f, -115.0f};

void Hand_To_Jump_Code(Script_Frame &s)
{
    Char_Work &me = s.me;
    me.attack_armed = 0;
    me.busy_a = 0;
    me.busy_b = 0;
    me.vel_y = 10.0f;
    me.attack_state = 0;
    me.phase = 1;
    me.chain_used.fill(0);
    me.leap_dir = me.state - SP_1;
    me.air_kind = AIR_LEAP;
}

void Leap(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0: {
        if (At_Start(s)) {
            me.vel_y = static_cast<float>(LEAP_LIFT_FRAMES);
            if (me.air_kind < 1)
                me.pos_y += 1.0f;
            me.air_kind = AIR_SCRIPT;
            Play_Script_Se(SE_J_DASH);
        }
        Step_Clock(s, 0.08f, 0.05f);
        Cap_Clock(s, 1.0f);
        me.vel_y -= 1.0f;
        // At 65 degrees the sine is 0.906 and the cosine 0.423, so a frame moves about 3.17 walk
        // speeds forward and 1.48 up.
        const float a = LEAP_DEGREES[me.state - SP_1] * DEG_TO_RAD;
        const float along = me.walk_speed * std::sin(a) * LEAP_SPEED_WALKS;
        // Only the sideways part waits for a free path; the height changes regardless.
        if (Move_Char_X(s.row, static_cast<float>(s.f) * along) == MOVE_FREE)
            me.pos_x += static_cast<float>(s.f) * along;
        me.pos_y += std::cos(a) * me.walk_speed * LEAP_SPEED_WALKS;
        // vel_y reads 11 after the first frame, 0 after the twelfth and -1 in the thirteenth,
        // which hands over.
        if (me.vel_y < 0.0f)
            Hand_To_Jump_Code(s);
        else
            Land(s);
        break;
    }
    case 1:
        Step_Clock(s, 0.05f, 0.0025f);
        Cap_Clock(s, 2.0f);
        break;
    default: break;
    }
}

void Char_14_Frame(Script_Frame &s)
{
    if (s.me.state >= SP_1 && s.me.state <= SP_8)
        Leap(s);
}

}  // namespace

int Update_Char_Special_14(int row)
{
    return Run_Script(row, Char_14_Frame);
}
