// moves_char_05.cpp -- character 5: a low strike that lifts a struck opponent and throws it, rising
// strikes that hit again and again, and a rush of eleven passes
#include "moves/moves_script.h"

namespace {

// Per-row values: n[0] the rising strikes' re-arm count and the rush's
// passes left.
int &S5(Script_Frame &s)
{
    return Script_Vars(s).n[0];
}

constexpr int RECOVERY_KEY = 4;        // key of SP_1 the recovery starts from
constexpr int REARM_FRAMES = 3;        // the rising strikes re-arm every fourth frame
constexpr int RUSH_PASSES = 11;
constexpr int LIFT_DAMAGE = 30;

bool Is_Struck(int state)
{
    return state == DAM || state == S_DAM || state == J_DAM;
}

// Key 4 of my SP_1 := the pose of SP_1 at t, where the recovery starts.
void Set_Recovery_Pose(Script_Frame &s, float t)
{
    Motion *sp1 = Get_Script_Motion(s.row, SP_1);
    Write_Pose_Key(s.row, sp1, t, sp1, RECOVERY_KEY);
}

void Lift_Struck(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    Set_Recovery_Pose(s, 3.0f);
    me.hit_immune = 1;
    Catch_Victim(s, SE_GASHI);
    op.air_kind = 0;
    Hold_Victim_At(s, FIST_R, 0.0f, 0.0f);
    me.dir_history[0] = 0;
    Reparent_Victim_Motion(s, SP_2);
    op.borrowed_motion = SP_2;
    op.clock = 0.0f;
    me.clock_speed = 0.0f;
    me.attack_state = 0;
    me.clock = 2.0f;
    me.hold_no_push = 1;
    me.hold_victim = 1;
    me.lend_pose = 1;
    me.phase = 3;
}

void Throw_Lifted(Script_Frame &s)
{
    Clear_Victim_Script_Flags(s);
    Release_Victim(s, {.victim_motion = SP_2, .release_time = 1.0f, .reaction = J_DAM,
                       .sub_state = BLEND_FLOAT_ARMED, .launch = 2.0f, .vel_y = 100.0f, .air_kind = AIR_FLOAT,
                       .damage = LIFT_DAMAGE, .scaled = false});
    s.me.hit_immune = 0;
}

// SP_1: a low strike; an opponent it leaves reeling is lifted and thrown.
void Low_Lift(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0: Run_Phase(s, 0.08f, 0.008f, 1.0f); break;
    case 1:
        me.cpu_cue = 1;
        Run_Phase(s, 0.08f, 0.012f, 2.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        me.cpu_cue = 1;
        if (me.attack_state == 4 && Is_Struck(s.op.state)) {
            Lift_Struck(s);
            break;
        }
        Set_Recovery_Pose(s, 2.0f);
        me.attack_state = 0;
        Pin_Clock(s, 4.0f);
        me.phase = 100;
        break;
    case 3: {
        Step_Clock(s, 0.07f, 0.0f);
        const bool ended = me.clock >= 3.0f;
        if (ended)
            Pin_Clock(s, 3.0f);
        s.op.clock = me.clock - 1.0f;
        Hold_Victim_At(s, FIST_R, 0.0f, 0.0f);
        if (ended) {
            me.phase = 100;
            Throw_Lifted(s);
        }
        break;
    }
    case 100:
        if (Run_Phase(s, 0.01f, 0.0035f, 5.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_3, SP_4: a rising strike that re-arms every fourth frame; SP_4 climbs
// higher and moves forward.
void Rising_Strikes(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.3f, 0.0f, 2.0f)) {
            Start_Script_Jump(s, me.state == SP_3 ? 50.0f : 80.0f);
            S5(s) = 0;
        }
        Test_Window(s);
        break;
    case 1:
        me.hit_immune = 0;
        if (me.state == SP_4)
            Step_Forward(s, 30.0f);
        if (++S5(s) > REARM_FRAMES) {
            me.attack_state = 1;
            S5(s) = 0;
        }
        Step_Clock(s, 0.08f, 0.0f);
        if (me.clock > 3.0f)
            me.clock = 3.0f;
        if (Rise(s)) {
            me.clock_speed = 0.0f;
            me.phase = 3;
        }
        Test_Window(s);
        break;
    case 3:
        Step_Clock(s, 0.04f, 0.00125f);
        Close_Window(s);
        Cap_Clock(s, 4.0f);
        Fall(s);
        Land(s);
        break;
    default: break;
    }
}

// O_D_1: a rush through the opponent, eleven passes over clock 3 to 4.
void Rush(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (me.clock >= 1.0f)
            Step_Forward(s, 40.0f);
        me.pass_through = 1;
        me.face_attacker = 1;
        me.pin_on_hit = 1;
        if (Run_Phase(s, 0.1f, 0.0005f, 3.0f)) {
            me.hit_react = 0;
            S5(s) = RUSH_PASSES;
        }
        Test_Window(s);
        break;
    case 1:
        me.pass_through = 1;
        me.face_attacker = 1;
        Step_Clock(s, 0.12f, 0.0f);
        if (me.clock >= 4.0f) {
            S5(s) -= 1;
            Pin_Clock(s, 3.0f);
            me.attack_state = 1;
            if (S5(s) < 1) {
                me.clock = 4.0f;
                me.phase = 2;
            }
        }
        Test_Window(s, {.span = SPAN_HIT_2});
        break;
    case 2:
        me.pass_through = 0;
        Close_Window(s);
        if (Run_Phase(s, 0.01f, 0.0035f, 5.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_05_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1: Low_Lift(s); break;
    case SP_3:
    case SP_4: Rising_Strikes(s); break;
    case O_D_1: Rush(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_05(int row)
{
    return Run_Script(row, Char_05_Frame);
}
