// moves_char_06.cpp -- character 6: a command throw that swings the victim round in a wide circle, and a
// rising super that strikes ten times
#include "moves/moves_script.h"

#include "assets/assets.h"
#include "anim/anim.h"

#include <algorithm>
#include <cmath>

namespace {

// Per-row values: n[0] the super's passes left.
int &S6(Script_Frame &s)
{
    return Script_Vars(s).n[0];
}

constexpr float CATCH_AHEAD = 800.0f;      // how far ahead the throw catches; behind, at any distance
constexpr float SWING_RADIUS = 1000.0f;
constexpr float SWING_DEGREES = 1260.0f;   // three and a half turns per clock unit
// The cap applies to clock_speed in the circling phase: a clock advance of 0.015 turns the victim
// 0.015 * 1260 = 18.9 degrees.
constexpr float SWING_SPEED_MAX = 0.015f;
constexpr int SWING_DAMAGE = 80;
constexpr int SUPER_PASSES = 10;

// Checks the limit ahead here, then gives Test_Catch a reach of 1.0e9 so that distance no longer
// decides. With me at x 0 and F(s) at 1, an opponent at 900 is missed at once, while one at 800 or
// at -5000 goes on to the test.
int Catch_For_Swing(Script_Frame &s)
{
    if (F(s) * (s.op.pos_x - s.me.pos_x) > CATCH_AHEAD)
        return CATCH_MISSED;
    return Test_Catch(s, {.thrown = 0, .lock = 0, .air_guard = 0, .reach = 1.0e9f});
}

// The pose exchange of this throw starts from the victim's standing pose at
// my clock and my SP_3 at its start.
void Lend_Swing_Motion(Script_Frame &s)
{
    Motion *target = Get_Script_Motion(s.row, SP_3);
    Motion *victim_shape = Get_Script_Motion(1 - s.row, s.me.state);
    Motion *victim_stand = Get_Script_Motion(1 - s.row, STAND);
    // The skeleton slot must be filled from the victim's motion before its bone parents are put on
    // my SP_3; the two sampled poses are then stored as keys 0 and 1. If one of the three motions
    // is absent the keys stay as they were, yet the victim still enters the held blend below.
    if (target && victim_shape && victim_stand) {
        Save_Bone_Count(victim_shape, POSE_SKELETON_SLOT);
        Save_Bone_Parents(victim_shape, POSE_SKELETON_SLOT);
        Restore_Bone_Parents(target, POSE_SKELETON_SLOT);
        Sample_Blend_Pose_A(victim_stand, 1, s.me.clock, s.row);
        Sample_Blend_Pose_B(target, 1, 0.0f, s.row);
        Store_Script_Pose_Key(target, s.row, 0);
        if (target->key_count >= 2)
            Store_Blend_Pose_To_Key1(target, s.row);
        else
            Store_Script_Pose_Key(target, s.row, 1);
    }
    s.op.borrowed_motion = SP_3;
    s.op.state = BLEND;
    s.op.sub_state = BLEND_HELD;
    s.me.hold_no_push = 1;
    s.op.borrow_pose = 1;
}

void Catch_Swing(Script_Frame &s)
{
    s.me.phase = 1;
    Catch_Victim(s, SE_GASHI);
    // This spot lasts only for the catch frame, since phase 1 computes x and y afresh from the
    // clock.
    s.op.pos_x = s.me.pos_x + F(s) * 550.0f;
    s.op.pos_y = 0.0f;
    s.op.pos_z = 0.0f;
    s.me.dir_history[0] = 0;
    Lend_Swing_Motion(s);
}

// Read from my current pose at each call, so the victim goes up and down with my H_R joint.
float Swing_Height(Script_Frame &s)
{
    return Get_Joint_Pos(s.row, H_R).y - 150.0f;
}

// The victim is placed after Release_Victim, so these coordinates stand whatever the release
// wrote. At the end of the swing a is 1260 degrees, whose cosine is -1, so the victim leaves 1000
// behind my old facing; my facing is reversed last, towards it.
void Release_Swing(Script_Frame &s, float a)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    op.pos_z = 0.0f;
    Clear_Victim_Script_Flags(s);
    Release_Victim(s, {.victim_motion = SP_3, .release_time = 2.0f, .reaction = J_DAM, .sub_state = BLEND_FLOAT,
                       .launch = 2.5f, .vel_y = 50.0f, .air_kind = AIR_FLOAT, .damage = SWING_DAMAGE,
                       .scaled = false});
    op.pos_x = me.pos_x + std::cos(a) * F(s) * SWING_RADIUS;
    op.pos_y = Swing_Height(s);
    op.pos_z = 0.0f;
    op.model_yaw = Facing_Yaw(op.facing);
    me.facing = -s.f;
}

void Swing_Throw(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    switch (me.phase) {
    case 0: Request_Catch(s); break;
    case 10:
        // Waits for grab_pending, which is cleared before the catch is judged so that one request
        // is resolved once. A miss runs the clock from 0 to 1 in phase 4 and back to 0 in phase 5.
        if (me.grab_pending != 1)
            break;
        me.grab_pending = 0;
        switch (Catch_For_Swing(s)) {
        case CATCH_MISSED:
            Pin_Clock(s, 0.0f);
            me.phase = 4;
            break;
        case CATCH_COUNTERED: return;
        default: Catch_Swing(s); break;
        }
        break;
    case 1: {
        Step_Clock(s, 0.08f, 0.001f);
        op.clock = me.clock;
        // The victim slides out from 300 to 1000 ahead while rising from the floor: at clock 0.5
        // it is 650 ahead, at half of Swing_Height.
        const float t = me.clock;
        op.pos_x = (1.0f - t) * (me.pos_x + F(s) * 300.0f) + t * (me.pos_x + F(s) * SWING_RADIUS);
        op.pos_y = Swing_Height(s) * op.clock;
        op.pos_z = 0.0f;
        if (me.clock < 1.0f)
            break;
        me.hold_no_push = 0;
        op.clock_speed = 0.0f;
        op.state = STAND;
        op.clock = 0.0f;
        op.phase = 0;
        Pin_Clock(s, 1.0f);
        me.phase = 2;
        // The same x as the slide's end and as angle 0 of the swing, so the victim does not jump
        // between the phases.
        op.pos_x = me.pos_x + F(s) * SWING_RADIUS;
        op.pos_y = Swing_Height(s);
        op.pos_z = 0.0f;
        me.hold_victim = 1;
        op.facing = -s.f;
        break;
    }
    case 2: {
        Step_Clock(s, 0.0f, 0.001f);
        me.clock_speed = std::min(me.clock_speed, SWING_SPEED_MAX);
        const bool ended = me.clock >= 2.0f;
        // Clamped before the angle is computed, so an overshoot past 2.0 still releases at exactly
        // 1260 degrees.
        if (ended)
            me.clock = 2.0f;
        op.clock = me.clock - 1.0f;
        const float a = (me.clock - 1.0f) * SWING_DEGREES * DEG_TO_RAD;
        op.pos_x = me.pos_x + std::cos(a) * F(s) * SWING_RADIUS;
        op.pos_y = Swing_Height(s);
        op.pos_z = me.pos_z + std::sin(a) * F(s) * SWING_RADIUS;
        if (ended) {
            Pin_Clock(s, 2.0f);
            me.phase = 3;
            Release_Swing(s, a);
        }
        break;
    }
    case 3:
        if (Run_Phase(s, 0.03f, 0.0f, 4.0f)) {
            // The facing was already reversed at the release; the model is turned to match only
            // when the recovery motion has ended.
            me.model_yaw = Facing_Yaw(me.facing);
            Short_Reset(s);
        }
        break;
    case 4: Run_Phase(s, 0.04f, 0.005f, 1.0f); break;
    case 5:
        if (Run_Phase_Back(s, 0.04f, 0.0025f, 0.0f, 5)) {
            me.air_kind = 0;
            Short_Reset(s);
        }
        break;
    default: break;
    }
}

// O_D_1: a rising strike that climbs and hits ten times.
void Rising_Super(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.1f, 0.0001f, 1.0f)) {
            me.hit_react = 0;
            me.air_kind = AIR_SCRIPT;
            S6(s) = SUPER_PASSES;
        }
        Test_Window(s);
        break;
    case 1:
        Step_Forward(s, 50.0f);
        me.pos_y += 40.0f;
        Step_Clock(s, 0.1f, 0.0001f);
        // Each pass takes the clock from 1 to 2 and re-arms the strike through attack_state.
        // Starting from 10, nine passes wrap back to 1.0; the tenth leaves the clock at 2.0 and
        // hands over to the fall.
        if (me.clock >= 2.0f) {
            S6(s) -= 1;
            Pin_Clock(s, 1.0f);
            me.attack_state = 1;
            if (S6(s) < 1) {
                me.clock = 2.0f;
                me.phase = 2;
                me.vel_y = 10.0f;
            }
        }
        Test_Window(s);
        break;
    case 2:
        Fall(s);
        // The motion runs backwards while falling. Contact with the floor, not the clock, ends
        // this phase.
        me.clock -= me.clock_speed + 0.01f;
        Close_Window(s);
        if (me.pos_y < 0.0f) {
            me.pos_y = 0.0f;
            me.phase = 3;
            me.air_kind = 0;
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

void Char_06_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_2: Swing_Throw(s); break;
    case O_D_1: Rising_Super(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_06(int row)
{
    return Run_Script(row, Char_06_Frame);
}
