// moves_char_29.cpp -- character 29: a stepping strike, a jumping strike, swooping shots that climb,
// fly level or sink, and a super that plants a large short-lived shot in front
#include "moves/moves_script.h"

namespace {

// The three swoops share this slot, so a new throw refills the record of the one before.
constexpr int SWOOP_SLOT = 0;
constexpr int SUPER_SLOT = 1;       // the super's shot is not moved by the shot rules
constexpr int SUPER_SHOT_MS = 500;

// SP_3 climbs, SP_4 flies level, SP_5 sinks (the shot's spin 0, 1, 2).
void Spawn_Swoop(Script_Frame &s)
{
    // Only the joint's height is used; x is measured from the row's own position, 100 ahead on the
    // facing side.
    const float y = Get_Joint_Pos(s.row, H_R).y;
    const Shot_Spec spec = {.size = 7.0f, .half_w = 280.0f, .half_h = 200.0f, .speed = 200.0f, .damage = 30.0f,
                            .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 0, .durability = 1.0,
                            .fade = 1.0f};
    Obj_Work &shot = Spawn_Shot(s, SWOOP_SLOT, s.me.pos_x + static_cast<float>(s.f) * 100.0f, y, s.me.pos_z, spec);
    shot.counter = 20;
    // The subtraction needs SP_3, SP_4 and SP_5 to stay consecutive.
    shot.spin = static_cast<float>(s.me.state - SP_3);
}

void Spawn_Super_Shot(Script_Frame &s)
{
    const float x = Get_Joint_Pos(s.row, H_L).x + static_cast<float>(s.f) * 800.0f;
    const Shot_Spec spec = {.size = 7.0f, .half_w = 550.0f, .half_h = 250.0f, .speed = 50.0f, .damage = 14.0f,
                            .guard_damage = 1.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 80,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 0, .durability = 10.0,
                            .fade = 1.0f};
    Obj_Work &shot = Spawn_Shot(s, SUPER_SLOT, x, s.me.pos_y + 650.0f, s.me.pos_z, spec);
    Set_Super_Shot(shot, Ms_To_Frames(SUPER_SHOT_MS));
}

void Stepping_Strike(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        Step_Forward(s, 15.0f);
        if (Run_Phase(s, 0.1f, 0.009f, 2.0f))
            Run_On(s);
        // Tested after the pin, so the clock may be exactly 2.0 here. A window that opens in that
        // frame outlasts the Close_Window of phase 1, which runs in the same frame.
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 1:
        // The wind-back gathers speed: from 2.0 the clock goes to 1.95, then 1.898, and passes 0
        // on the 27th step.
        Step_Clock(s, -0.05f, -0.002f);
        Close_Window(s);
        if (s.me.clock <= 0.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Jumping_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s) && me.air_kind > 0)
            me.air_kind = AIR_SCRIPT;
        Request_Swing_Ribbon(s);
        Step_Forward(s, 30.0f);
        if (Run_Phase(s, 0.12f, 0.05f, 2.0f)) {
            Play_Script_Se(SE_METAL34_A);
            // The take-off speed must be set before the run-on, because the climb's rise uses
            // vel_y in this same frame.
            Start_Script_Jump(s, 60.0f);
            Run_On(s);
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 1: Climb_Rising_Kick(s, 70.0f, -10.0f, 0.12f); break;
    case 2: Descend_Rising_Kick(s, -5.0f); break;
    default: break;
    }
}

void Swoop(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Run_Phase(s, 0.05f, 0.03f, 1.0f);
        break;
    case 1:
        // The throw keeps the clock's speed into the follow-through.
        Step_Clock(s, 0.05f, 0.05f);
        if (me.clock >= 2.2f) {
            Play_Script_Se(SE_METAL34_A);
            Spawn_Swoop(s);
            me.attack_state = 0;
            me.phase = 2;
            // Set by hand because Pin_Clock would also zero the speed. From clock 1 the seventh
            // step reaches 2.4 with the speed at 0.35, so phase 2 goes 2.6, 3.03 and ends in two
            // frames; from a stopped clock it would take seven.
            me.clock = 2.2f;
        }
        break;
    case 2:
        Run_Phase(s, 0.05f, 0.03f, 3.0f);
        break;
    case 3:
        // Phase 2 left the speed at 0, so the first step adds nothing and the floor then lifts it
        // to a steady 0.05 a frame.
        Step_Clock_Floored(s, 0.03f, 0.05f);
        if (me.clock >= 4.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Planted_Super(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        // Started in the air, the move gets its fall speed here, but Fall is first called in phase
        // 3.
        if (At_Start(s) && me.air_kind > 0)
            Start_Script_Jump(s, FALL_START_SPEED);
        Run_Phase(s, 0.05f, 0.03f, 1.0f);
        break;
    case 1:
        Step_Clock(s, 0.05f, 0.04f);
        Step_Forward(s, 45.0f);
        if (me.clock >= 2.0f) {
            Spawn_Super_Shot(s);
            me.attack_state = 0;
            me.phase = 2;
            // The stopped clock gives phase 2 a fixed length: at 0.08 a frame, 2.0 to 3.0 takes 13
            // frames.
            Pin_Clock(s, 2.0f);
        }
        break;
    case 2:
        me.hit_react = 0;
        Run_Phase(s, 0.08f, 0.0f, 3.0f);
        break;
    case 3: {
        // The recovery ends the shot even if its timer has frames left; the slot may also hold
        // none by now.
        Obj_Work *shot = Get_Shot(s.row, SUPER_SLOT);
        if (shot && shot->state != SHOT_VANISH)
            shot->state = SHOT_VANISH;
        me.clock += me.clock_speed;
        if (me.air_kind > 0) {
            me.clock_speed += 0.001f;
            // In the air the clock waits at 3.7, short of the 4.0 that ends the grounded recovery,
            // and the landing ends the move instead.
            Cap_Clock(s, 3.7f);
            Fall(s);
            Land(s);
        } else {
            me.clock_speed += 0.008f;
            if (me.clock >= 4.0f)
                Reset_Char_Action(s.row);
        }
        break;
    }
    default: break;
    }
}

void Char_29_Frame(Script_Frame &s)
{
    // WIN_0 has no case here, which matches the win_pose of 0 in this character's route.
    switch (s.me.state) {
    case SP_1: Stepping_Strike(s); break;
    case SP_2: Jumping_Strike(s); break;
    case SP_3:
    case SP_4:
    case SP_5: Swoop(s); break;
    case O_D_1: Planted_Super(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_29(int row)
{
    return Run_Script(row, Char_29_Frame);
}
