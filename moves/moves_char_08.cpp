// moves_char_08.cpp -- character 8: two sliding kicks, a leaping kick from the air, and a vanishing dash
// followed by a burst of hits
#include "moves/moves_script.h"

namespace {

// Per-row values: n[0] the shots the vanishing dash has fired.
int &S8(Script_Frame &s)
{
    return Script_Vars(s).n[0];
}

constexpr int BURST_SHOTS = 15;
constexpr float VANISH_DASH = 3500.0f;   // the mover clamps it at the camera span or the stage edge

bool Is_Stance_Guard(int state)
{
    return state == ST_BG || state == D_BG || state == J_BG;
}

// SP_1, SP_2: a sliding kick. Each step is tested, and only the state's own
// distance is applied: SP_2 always makes the 50 test before its 80.
void Sliding_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    const bool far = me.state == SP_2;
    switch (me.phase) {
    case 0:
        if (Test_Step(s, 20.0f) == MOVE_FREE && far)
            Apply_Step(s, 20.0f);
        if (Run_Phase(s, 0.05f, 0.01f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        if (Test_Step(s, 50.0f) == MOVE_FREE && !far)
            Apply_Step(s, 50.0f);
        else if (Test_Step(s, 80.0f) == MOVE_FREE && far)
            Apply_Step(s, 80.0f);
        Run_Phase(s, 0.04f, 0.075f, 2.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, far ? 0.0065f : 0.008f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_3: a kick from a short climb in the air.
void Air_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 30.0f);
        Step_Clock(s, 0.04f, 0.008f);
        me.pos_y += 5.0f;
        Step_Forward(s, 30.0f);
        if (me.clock >= 1.0f) {
            Play_Script_Se(SE_METAL34_A);
            Pin_Clock(s, 1.0f);
        }
        if (Rise(s))
            me.phase = 1;
        break;
    case 1:
        Fall(s);
        Step_Forward(s, 20.0f);
        Run_Phase(s, 0.04f, 0.05f, 2.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        if (me.hit_lock == 1)
            me.hit_lock = 0;
        Step_Clock(s, 0.03f, 0.008f);
        Cap_Clock(s, 3.0f);
        Fall(s);
        Close_Window(s);
        Land(s);
        break;
    default: break;
    }
}

void Fire_Burst_Shot(Script_Frame &s)
{
    const Joint_Pos j = Get_Joint_Pos(1 - s.row, ROOT);
    const Shot_Spec spec = {.size = 0.0f, .half_w = 1000.0f, .half_h = 1000.0f, .speed = 0.0f, .damage = 8.0f,
                            .guard_damage = 1.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 40,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 2.0f, .straight = 0, .durability = 1.0,
                            .fade = 1.0f};
    Obj_Work &shot = Spawn_Shot(s, S8(s), j.x, j.y, s.op.pos_z, spec);
    Set_Super_Shot(shot, 0);
    shot.clash_class = 3;
    S8(s) += 1;
}

// O_D_1: a dash through the opponent out of sight; when its first blow
// connects unguarded, up to 15 small hits follow, one per frame.
void Vanishing_Dash(Script_Frame &s)
{
    Char_Work &me = s.me;
    const Char_Work &op = s.op;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.05f, 0.01f, 1.0f)) {
            Play_Script_Se(SE_DAN);
            me.clock = 2.0f;
            S8(s) = 0;
            me.invisible = 1;
        }
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 1:
        if (me.attack_state == 4 && S8(s) == 0 && op.guard_active == 0) {
            g_Hit_Stop = Ms_To_Frames(600);
            me.hit_react = 0;
            me.pass_through = 1;
            Step_Forward(s, VANISH_DASH);
        }
        if (me.clock >= 2.0f) {
            Pin_Clock(s, 2.0f);
            me.phase = 2;
        }
        break;
    case 2:
        me.pass_through = 0;
        if (me.attack_state == 4 && (op.guard_active != 1 || !Is_Stance_Guard(op.state)) && S8(s) < BURST_SHOTS)
            Fire_Burst_Shot(s);
        else
            me.phase = 3;
        break;
    case 3:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.0065f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_08_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2: Sliding_Kick(s); break;
    case SP_3: Air_Kick(s); break;
    case O_D_1: Vanishing_Dash(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_08(int row)
{
    return Run_Script(row, Char_08_Frame);
}
