// moves_char_12.cpp -- character 12: two beams, one aimed down in front, and a super blow
#include "battle/battle_view.h"
#include "moves/moves_script.h"

namespace {


// The beam's angle in radians by facing; SP_1 points 30 degrees down in front.
struct Beam_Row {
    int slot;
    int hit_mark;
    int hit_mark_kind;
    int origin_bone;
    float angle_right;
    // The mirror of angle_right, pi minus it: 3.14159 + 0.523333 gives about 3.66493, or 210
    // degrees.
    float angle_left;
};

// SP_1, SP_2 in order.
constexpr Beam_Row BEAMS[] = {
    {0, 1, 1, CLOTH_BACK, -0.523333f, 3.66493f},
    {1, 0, 2, CLOTH_L, 0.0f, 3.14159f},
};

void Fire_Beam(Script_Frame &s)
{
    // SP_1 and SP_2 are the only states with a row, so a third beam state needs a new row before
    // it is dispatched here.
    const Beam_Row &b = BEAMS[s.me.state - SP_1];
    const Joint_Pos j = Get_Joint_Pos(s.row, CLOTH_BACK);
    const Shot_Spec spec = {.size = 1.0f, .half_w = 20.0f, .half_h = 20.0f, .speed = 0.0f, .damage = 20.0f,
                            .guard_damage = 4.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 100,
                            .hit_mark = b.hit_mark, .hit_mark_kind = b.hit_mark_kind, .launch = 1.2f,
                            .straight = 0, .durability = 3.0, .fade = 1.0f};
    // The spec gives the shot no speed; the fields set on the returned object below turn it into a
    // beam with a direction of its own.
    Obj_Work &beam = Spawn_Shot(s, b.slot, j.x, j.y, j.z, spec);
    beam.beam = 1;
    beam.origin_bone = b.origin_bone;
    beam.beam_start = 250;
    beam.beam_half_width = 250;
    beam.angle = s.f == 1 ? b.angle_right : b.angle_left;
    beam.timer = 18;
}

void Beam(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        // What follows the break runs only in the frame that ends the phase, so one use of the
        // move fires one beam.
        if (!Run_Phase(s, 0.05f, 0.03f, 1.0f))
            break;
        Play_Script_Se(SE_GUN10);
        Play_Script_Se(SE_GUN10);
        Fire_Beam(s);
        s.me.attack_state = 0;
        break;
    case 1: Run_Phase(s, 0.04f, 0.1f, 2.0f); break;
    case 2:
        if (Run_Decelerating(s, 0.008f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// O_D_1: a slow approach that holds the battle back a frame at a time, then a blow.
void Super_Blow(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        g_Hit_Stop = Ms_To_Frames(16);
        Step_Forward(s, 20.0f);
        // The last frame of the approach replaces the short stop set above with the long one, so
        // this check has to come after that assignment.
        if (Run_Phase(s, 0.05f, 0.01f, 1.0f))
            g_Hit_Stop = Ms_To_Frames(300);
        break;
    case 1:
        Step_Forward(s, 50.0f);
        if (Run_Phase(s, 0.04f, 0.075f, 2.0f)) {
            Play_Script_Se(SE_DAN);
            g_Camera_Shake = CAMERA_JOLT;
        }
        // Tested after the clock has moved, so the window is judged on this frame's pose,
        // including the frame that ends the phase.
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        s.me.hit_react = 0;
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.0065f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_1 and SP_2 share one routine, which reads the state again to choose its beam row. Other
// states do nothing here.
void Char_12_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2: Beam(s); break;
    case O_D_1: Super_Blow(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_12(int row)
{
    return Run_Script(row, Char_12_Frame);
}
