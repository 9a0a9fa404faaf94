// moves_char_07.cpp -- character 7: three straight strikes, two rising blows, and rushes that carry the
// opponent into the wall
#include "moves/moves_script.h"

namespace {

// Per-row values: n[0] the rush's dash frames, n[1] the frames the carry has run.
int &S7(Script_Frame &s)
{
    return Script_Vars(s).n[0];
}

int &Carry_Frames(Script_Frame &s)
{
    return Script_Vars(s).n[1];
}

constexpr int WALL_DAMAGE = 30;
constexpr int DOWN_POSE_KEY = 3;   // key of my SP_9 that takes the victim's floor pose

// SP_1-SP_3: a straight strike with a stepping wind-up.
void Straight_Strike(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        Step_Forward(s, 90.0f);
        // The clock moves before the window is tested, so the test sees this frame's new clock.
        Run_Phase(s, 0.04f, 0.1f, 2.1f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        // SP_3 gains clock speed more slowly than SP_1 and SP_2, which makes its recovery longer.
        if (Run_Phase(s, 0.0f, s.me.state == SP_3 ? 0.006f : 0.008f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_4, SP_5: a rising blow; SP_5 climbs higher and travels farther.
void Rising_Blow(Script_Frame &s)
{
    Char_Work &me = s.me;
    const float step = me.state == SP_4 ? 30.0f : 60.0f;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.3f, 0.0f, 1.0f))
            Start_Script_Jump(s, me.state == SP_4 ? 60.0f : 100.0f);
        Test_Window(s);
        break;
    case 1:
        Step_Forward(s, step);
        Step_Clock(s, 0.04f, 0.08f);
        if (me.clock >= 1.4f) {
            me.clock = 1.4f;
            me.hit_immune = 0;
            me.phase = 2;
        }
        // Tested after the 1.4 check so that the end of the climb wins: if both happen on one
        // frame, phase 3 replaces phase 2.
        if (Rise(s)) {
            me.clock_speed = 0.0f;
            me.phase = 3;
        }
        break;
    case 2:
        Step_Forward(s, step);
        Step_Clock(s, 0.04f, 0.08f);
        Cap_Clock(s, 2.0f);
        if (Rise(s)) {
            me.clock_speed = 0.0f;
            me.phase = 3;
        }
        Test_Window(s, {.span = SPAN_FROM, .from = 1.4f});
        break;
    case 3:
        Step_Forward(s, step);
        Step_Clock(s, 0.04f, 0.00125f);
        Close_Window(s);
        // The pose waits at 3.0 for as long as the fall lasts, since the height of the climb
        // differs between SP_4 and SP_5.
        Cap_Clock(s, 3.0f);
        Fall(s);
        Land(s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_6-SP_8: a rush that lifts the opponent it strikes and carries it into the wall

void Start_Carry(Script_Frame &s)
{
    Char_Work &me = s.me;
    me.phase = 4;
    me.hit_immune = 1;
    Catch_Victim(s, SE_GASHI);
    s.op.air_kind = 0;
    Hold_Victim_At(s, H_L, 50.0f, -700.0f);
    me.dir_history[0] = 0;
    Lend_Motion(s, SP_9, 1);
    me.clock_speed = 0.0f;
    me.clock = 2.0f;
    me.attack_state = 0;
    Carry_Frames(s) = 0;
}

void Carry(Script_Frame &s)
{
    Char_Work &op = s.op;
    Hold_Victim_At(s, H_R, 150.0f, -700.0f);
    // A refused step alone does not end the carry; the stage edge must also be near ahead.
    // Otherwise the victim is held and the frame count goes on.
    const bool refused = Step_Forward(s, 200.0f) != MOVE_FREE;
    const bool at_edge = refused && Is_Near_Edge_Ahead(s);
    op.clock += op.clock_speed + 0.04f;
    op.clock_speed += 0.008f;
    if (op.clock > 1.0f)
        op.clock = 1.0f;
    if (!at_edge && ++Carry_Frames(s) < CARRY_FRAMES_MAX)
        return;
    if (at_edge)
        s.me.pos_x = F(s) * (g_Stage_Edge - EDGE_ROOM);
    s.me.phase = 5;
    Play_Script_Se(SE_HIT81);
    Play_Script_Se(SE_HIT81);
    const Joint_Pos j = Get_Joint_Pos(1 - s.row, CHEST);
    Deal_Direct_Damage(s, j.x, j.y, WALL_DAMAGE, false);
    s.me.invulnerable = 0;
    Lend_Motion(s, SP_9, 1);
}

// Clears the hold on both sides and resets my action, then leaves the victim in a knocked blend
// built from SP_9 at 3.0 and DOWN at 1.0.
void Drop_Victim(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    me.hold_no_push = 0;
    me.hold_victim = 0;
    me.lend_pose = 0;
    me.in_throw = 0;
    op.in_throw = 0;
    me.hit_immune = 0;
    me.air_kind = 0;
    Reset_Char_Action(s.row);
    Blend_Victim_Keys(s, Get_Script_Motion(1 - s.row, SP_9), 3.0f, Get_Script_Motion(1 - s.row, DOWN), 1.0f, 0);
    op.clock = 1.0f;
    op.air_kind = 0;
    op.launch_lock = 0;
    op.clock_speed = 0.0f;
    op.stance_move = 1;
    op.thrown = 1;
    op.state = BLEND;
    op.sub_state = BLEND_KNOCKED;
}

void Rush_Carry(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f)) {
            Play_Script_Se(SE_DAN);
            // Needs SP_5 to SP_8 to be consecutive values: SP_6 then gets 5, SP_7 10 and SP_8 15.
            S7(s) = 5 * (me.state - SP_5);
        }
        break;
    case 1:
        Run_Phase(s, 0.04f, 0.1f, 2.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Step_Forward(s, 150.0f);
        // A hit made in phase 1 is acted on here, after this frame's step. Without one the count
        // is lowered before it is compared, so a count of 5 gives six steps of 150 before the
        // recovery.
        if (me.attack_state == 4) {
            Start_Carry(s);
        } else if (--S7(s) < 0) {
            Pin_Clock(s, 2.0f);
            me.phase = 3;
            me.attack_state = 0;
        }
        break;
    case 3:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.008f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    case 4: Carry(s); break;
    case 5:
        Close_Window(s);
        op.pos_x = Get_Joint_Pos(s.row, H_R).x + F(s) * 150.0f;
        op.clock += op.clock_speed;
        op.clock_speed += 0.008f;
        if (op.clock >= 2.0f) {
            me.phase = 6;
            op.clock_speed = 0.0f;
            op.pos_y = 0.0f;
            op.clock = 2.0f;
            // Written before phase 6 runs the victim's clock from 2.0 towards 3.0, so that stretch
            // of the motion ends in the floor pose.
            Write_Pose_Key(s.row, Get_Script_Motion(1 - s.row, DOWN), 1.0f, Get_Script_Motion(s.row, SP_9),
                           DOWN_POSE_KEY);
        }
        break;
    case 6:
        Step_Clock(s, 0.0f, 0.008f);
        // From 2.0 and speed 0 this clock passes 3.0 on the seventeenth frame (0.008 * 136 =
        // 1.088), but it is my clock that triggers the drop.
        op.clock += op.clock_speed;
        op.clock_speed += 0.008f;
        if (me.clock >= 3.0f)
            Drop_Victim(s);
        break;
    default: break;
    }
}

void Char_07_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2:
    case SP_3: Straight_Strike(s); break;
    case SP_4:
    case SP_5: Rising_Blow(s); break;
    case SP_6:
    case SP_7:
    case SP_8: Rush_Carry(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_07(int row)
{
    return Run_Script(row, Char_07_Frame);
}
