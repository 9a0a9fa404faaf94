// moves_char_00.cpp -- character 0: the win pose, two blade waves, rising kicks, a heel drop, a dive grab,
// an elbow, an air spin kick, three leaps and a great wave
#include "moves/moves_script.h"

namespace {

// Per-row values: n[0] the second-hit latch, the grab's frame count and the
// leaps' cycle (1, 2, 0).
int &S0(Script_Frame &s)
{
    // The moves share this one slot, so each sets it before its first read: the rising kicks at
    // take-off, the grab on entering phase 4, the leaps in phase 0.
    return Script_Vars(s).n[0];
}

constexpr int GRAB_RELEASE_FRAMES = 20;
constexpr int GRAB_DAMAGE = 55;

// Phase 0 brings the clock to 1, then phases 1 and 2 hand over to each other, swinging it between
// 1 and 2. Nothing here leaves that swing, so the hold is counted in both phases for the pose to
// end.
void Win_0(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (At_Start(s))
            Start_Win_Hold(s);
        Run_Phase(s, 0.06f, 0.0f, 1.0f);
        break;
    case 1:
        Count_Win_Hold(s);
        Run_Phase(s, 0.1f, 0.0f, 2.0f);
        break;
    case 2:
        Count_Win_Hold(s);
        Run_Phase_Back(s, 0.1f, 0.0f, 1.0f, 1);
        break;
    default: break;
    }
}

// SP_1, SP_2: a wave along the floor, twice as fast for SP_2.
void Blade_Wave(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.03f, 1.0f); break;
    case 1: {
        Step_Clock(s, 0.05f, 0.03f);
        // Until the clock reaches 2 there is no shot. On that frame the clock is set to exactly 2
        // and the phase moves on, so one use gives one wave.
        if (s.me.clock < 2.0f)
            break;
        s.me.clock = 2.0f;
        Play_Script_Se(SE_METAL34_A);
        const Shot_Spec spec = {.size = 7.0f, .half_w = 350.0f, .half_h = 200.0f,
                                .speed = s.me.state == SP_1 ? 30.0f : 60.0f, .damage = 30.0f, .guard_damage = 3.0f,
                                .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100, .hit_mark = 0,
                                .hit_mark_kind = 2, .launch = 1.2f, .straight = 1, .durability = 1.0, .fade = 1.0f};
        Spawn_Shot(s, 0, s.me.pos_x + F(s) * 100.0f, 550.0f, s.me.pos_z, spec);
        s.me.attack_state = 0;
        s.me.phase = 2;
        break;
    }
    case 2:
        Step_Clock_Floored(s, 0.03f, 0.05f);
        if (s.me.clock >= 4.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// The shared fall of the rising kicks: back a little, down, the clock capped
// at 4 until the landing, then a recovery from 4 to 5.
void Rising_Kick_Fall(Script_Frame &s, float r)
{
    Step_Forward(s, -10.0f);
    Fall(s);
    Step_Clock(s, r, 0.0001f);
    Close_Window(s);
    Cap_Clock(s, 4.0f);
    if (s.me.pos_y < 0.0f) {
        s.me.pos_y = 0.0f;
        s.me.air_kind = 0;
        // Without the pin a landing at clock 3.2 would start the recovery there and stretch it;
        // pinned, the recovery covers 4 to 5 each time.
        Pin_Clock(s, 4.0f);
        s.me.phase = 3;
    }
}

// The last phase of the rising kicks, the heel drop and the three leaps. The caller has to have
// put the fighter on the floor already; this only runs the clock on to 5 and ends the action.
void Kick_Recovery(Script_Frame &s)
{
    Close_Window(s);
    if (Run_Phase(s, 0.05f, 0.002f, 5.0f)) {
        s.me.air_kind = 0;
        Reset_Char_Action(s.row);
    }
}

// SP_3, SP_4: rising kicks; SP_4 strikes twice.
void Rising_Kick(Script_Frame &s)
{
    const bool twice = s.me.state == SP_4;
    switch (s.me.phase) {
    case 0:
        // SP_3 loses hit_immune from clock 1.8, just before take-off at 2; for SP_4 nothing in
        // this function clears it.
        if (!twice && s.me.clock >= 1.8f)
            s.me.hit_immune = 0;
        Step_Forward(s, twice ? 30.0f : 10.0f);
        if (Run_Phase(s, 0.08f, 0.025f, 2.0f)) {
            Play_Script_Se(SE_METAL34_A);
            Start_Script_Jump(s, twice ? 60.0f : 45.0f);
            S0(s) = 1;
        }
        Test_Window(s);
        break;
    case 1:
        // The latch makes the second strike happen once: the first frame at clock 2.2 or later
        // puts attack_state back to 1 and clears the latch. Without it the attack would be
        // re-armed on every following frame.
        if (twice && s.me.clock >= 2.2f && S0(s) == 1) {
            s.me.attack_state = 1;
            S0(s) = 0;
        }
        if (twice)
            Step_Forward(s, s.me.clock > 3.0f ? -15.0f : 60.0f);
        else
            Step_Forward(s, s.me.clock > 3.0f ? -10.0f : 30.0f);
        if (Rise(s))
            s.me.phase = 2;
        Step_Clock(s, 0.04f, 0.0001f);
        Test_Window(s);
        break;
    case 2: Rising_Kick_Fall(s, twice ? 0.05f : 0.07f); break;
    case 3: Kick_Recovery(s); break;
    default: break;
    }
}

// SP_5: a leap forward into a heel drop.
void Heel_Drop(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        Step_Forward(s, 25.0f);
        if (Run_Phase(s, 0.1f, 0.025f, 1.0f))
            Start_Script_Jump(s, 40.0f);
        break;
    case 1:
        Step_Forward(s, 45.0f);
        Step_Clock(s, 0.09f, 0.0f);
        Cap_Clock(s, 4.0f);
        if (Rise(s))
            s.me.phase = 2;
        Test_Window(s);
        break;
    case 2:
        Step_Forward(s, 45.0f);
        Fall(s);
        Step_Clock(s, 0.09f, 0.0f);
        Cap_Clock(s, 4.0f);
        if (s.me.pos_y < 0.0f) {
            s.me.pos_y = 0.0f;
            s.me.air_kind = 0;
            // The clock is not pinned here as in the rising kicks: a landing at 3.4 recovers from
            // 3.4 to 5, so an early landing takes longer to recover. Only the speed is cleared, so
            // the fall's pace does not carry over.
            s.me.clock_speed = 0.0f;
            s.me.phase = 3;
        }
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 3: Kick_Recovery(s); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_6-SP_8: the dive grab

float Dive_Step(const Script_Frame &s)
{
    // The distance comes from the state number: SP_6 gives 20 a frame, SP_7 40 and SP_8 60. This
    // holds only while SP_5 to SP_8 are consecutive.
    return 20.0f * static_cast<float>(s.me.state - SP_5);
}

void Dive_Clock(Script_Frame &s)
{
    Step_Clock(s, 0.05f, 0.0f);
    // The airborne pose loops for as long as the dive lasts: a clock of 3.02 becomes 2.02, keeping
    // the fraction so the loop does not jerk.
    if (s.me.clock >= 3.0f) {
        s.me.clock -= 1.0f;
        s.me.clock_speed = 0.0f;
    }
}

// I land on the victim's back, behind and above its hips.
void Follow_Victim(Script_Frame &s)
{
    const Joint_Pos j = Get_Joint_Pos(1 - s.row, HIPS);
    s.me.pos_x = j.x - F(s) * 150.0f;
    s.me.pos_y = j.y - 130.0f;
    s.me.pos_z = j.z;
}

void Catch_Dive(Script_Frame &s)
{
    Catch_Victim(s, SE_PYORO45_B);
    s.op.model_yaw = Facing_Yaw(s.op.facing);
    s.me.dir_history[0] = 0;
    // The victim plays SP_9, which Char_00_Frame has no case for: here it serves as the victim's
    // half of the grab. From now on my script drives the victim's clock, starting at 1.
    Lend_Motion(s, SP_9, 0);
    s.op.clock = 1.0f;
    s.me.phase = 3;
    Follow_Victim(s);
    s.me.clock = 4.0f;
    Raise_Hit_Stop(100);
}

void Ride_Clocks(Script_Frame &s)
{
    Follow_Victim(s);
    // The victim's clock gathers speed: from speed 0 the first steps are 0.01, 0.015 and 0.02.
    // Mine goes evenly from 4 to 5 in about 20 frames and waits there.
    s.op.clock += s.op.clock_speed + 0.01f;
    s.op.clock_speed += 0.005f;
    s.me.clock += 0.05f;
    if (s.me.clock > 5.0f)
        s.me.clock = 5.0f;
}

void Release_Dive(Script_Frame &s)
{
    // Follow_Victim has been copying the hips' height and depth into my position, so both fighters
    // are put back to height and depth 0 for the throw.
    s.me.pos_y = 0.0f;
    s.me.pos_z = 0.0f;
    s.op.pos_y = 0.0f;
    s.op.pos_z = 0.0f;
    Release_Victim(s, {.victim_motion = SP_9, .release_time = 3.0f, .reaction = DOWN, .sub_state = BLEND_KNOCKED,
                       .launch = 2.5f, .vel_y = 50.0f, .air_kind = 0, .damage = GRAB_DAMAGE, .scaled = false,
                       .turn = 0});
    s.op.stance_move = 1;
    s.me.clock_speed = 0.0f;
    s.me.clock = 5.0f;
    s.me.air_kind = 0;
    s.me.phase = 5;
}

void Dive_Grab(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (Run_Phase(s, 0.08f, 0.025f, 2.0f))
            Start_Script_Jump(s, 100.0f);
        break;
    case 1:
        Step_Forward(s, Dive_Step(s));
        Dive_Clock(s);
        if (Rise(s))
            s.me.phase = 2;
        break;
    case 2:
        switch (Test_Catch(s, {.height = 600.0f})) {
        // After a catch or a counter the rest of the frame is skipped; the forward step and fall
        // below would otherwise move me off the place Catch_Dive has just set.
        case CATCH_MADE: Catch_Dive(s); return;
        case CATCH_COUNTERED: return;
        default: break;
        }
        Dive_Clock(s);
        Step_Forward(s, Dive_Step(s));
        Fall(s);
        Close_Window(s);
        Land(s);
        break;
    case 3:
        Ride_Clocks(s);
        if (s.op.clock >= 2.0f) {
            s.me.hold_no_push = 0;
            s.op.phase = 0;
            S0(s) = 0;
            s.me.hold_victim = 1;
            s.me.phase = 4;
        }
        break;
    case 4:
        Ride_Clocks(s);
        if (s.op.clock < 3.0f)
            break;
        // Put back to 4 each frame, which undoes the step Ride_Clocks just made and freezes the
        // victim's pose while S0 counts. As 4 is above 3, the test above keeps passing.
        s.op.clock_speed = 0.0f;
        s.op.clock = 4.0f;
        if (S0(s) == 0)
            Play_Script_Se(SE_FM007);
        if (++S0(s) >= GRAB_RELEASE_FRAMES)
            Release_Dive(s);
        break;
    case 5:
        if (Run_Phase(s, 0.08f, 0.0f, 6.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------

// SP_10: a stepping elbow.
void Elbow(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        Step_Forward(s, 15.0f);
        Run_Phase(s, 0.05f, 0.025f, 1.0f);
        break;
    case 1:
        Step_Forward(s, 10.0f);
        Run_Phase(s, 0.1f, 0.003f, 2.1f);
        Test_Window(s);
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.05f, 0.002f, 3.0f)) {
            s.me.air_kind = 0;
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

// SP_11: a spinning kick from the air.
void Air_Spin_Kick(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 20.0f);
        Step_Clock(s, 0.07f, 0.001f);
        s.me.pos_y += 5.0f;
        Step_Forward(s, 30.0f);
        // The pose waits at 1 until the top of the arc, however long the climb takes; the kick
        // then plays on the way down.
        if (s.me.clock > 1.0f)
            s.me.clock = 1.0f;
        if (Rise(s))
            s.me.phase = 1;
        break;
    case 1:
        Fall(s);
        Step_Clock(s, 0.07f, 0.001f);
        Step_Forward(s, 20.0f);
        if (s.me.clock >= 2.0f) {
            s.me.clock = 2.0f;
            s.me.phase = 2;
        }
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        if (s.me.hit_lock == 1)
            s.me.hit_lock = 0;
        Step_Clock(s, 0.06f, 0.001f);
        Cap_Clock(s, 3.0f);
        Fall(s);
        Close_Window(s);
        Land(s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// O_D_1: three leaps, the last one striking three times

void Next_Leap(Script_Frame &s)
{
    s.me.clock = 0.0f;
    s.me.clock_speed = 0.0f;
    s.me.attack_state = 1;
    s.me.air_kind = AIR_SCRIPT;
    // S0 is 1 after the first leap, so that one leads to phase 10 again and leaves 2; the second
    // then finds 2 and goes to phase 20, the final leap.
    if (S0(s) == 1) {
        S0(s) = 2;
        s.me.phase = 10;
    } else {
        s.me.phase = 20;
    }
}

void Three_Leaps(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        s.me.phase = 10;
        S0(s) = 1;
        Run_On(s);
        break;
    case 10:
        Step_Forward(s, 20.0f);
        if (Run_Phase_To(s, 0.16f, 0.025f, 2.0f, 1)) {
            Play_Script_Se(SE_METAL34_A);
            Start_Script_Jump(s, 15.0f);
        }
        if (Test_Window(s))
            s.me.hit_react = 0;
        break;
    case 1:
        if (s.me.clock <= 3.0f)
            Step_Forward(s, 60.0f);
        if (Rise(s))
            s.me.phase = 2;
        Step_Clock(s, 0.1f, 0.0001f);
        Test_Window(s);
        break;
    case 2:
        Fall(s);
        Step_Clock(s, 0.1f, 0.0001f);
        Close_Window(s);
        // The fall ends in one of two ways. A landing is checked first and plays the short phase
        // 3; still airborne at clock 3.5, the next leap starts straight from the air.
        if (s.me.pos_y < 0.0f) {
            s.me.pos_y = 0.0f;
            s.me.air_kind = 0;
            Pin_Clock(s, 4.0f);
            s.me.phase = 3;
        } else if (s.me.clock >= 3.5f) {
            Next_Leap(s);
        }
        break;
    case 3:
        Step_Clock(s, 0.5f, 0.002f);
        Close_Window(s);
        if (s.me.clock >= 5.0f)
            Next_Leap(s);
        break;
    case 20:
        s.me.air_kind = AIR_SCRIPT;
        s.me.pos_y += 30.0f;
        Step_Forward(s, 50.0f);
        if (Run_Phase(s, 0.15f, 0.025f, 2.0f)) {
            Play_Script_Se(SE_METAL34_A);
            s.me.vel_y = 60.0f;
            S0(s) = 1;
        }
        Test_Window(s);
        break;
    case 21:
        // Next_Leap armed the first strike. S0 now works as a latch for the other two: 1 waits for
        // clock 2.2, 2 waits for 2.5, and 0 means both are spent.
        if (s.me.clock >= 2.2f && S0(s) == 1) {
            s.me.attack_state = 1;
            S0(s) = 2;
        }
        if (s.me.clock >= 2.5f && S0(s) == 2) {
            s.me.attack_state = 1;
            S0(s) = 0;
        }
        Step_Forward(s, s.me.clock > 3.0f ? -15.0f : 50.0f);
        if (Rise(s))
            s.me.phase = 22;
        Step_Clock(s, 0.08f, 0.0001f);
        Test_Window(s);
        break;
    case 22:
        Step_Forward(s, -10.0f);
        Fall(s);
        Step_Clock(s, 0.04f, 0.0001f);
        Close_Window(s);
        Cap_Clock(s, 4.0f);
        if (s.me.pos_y < 0.0f) {
            s.me.pos_y = 0.0f;
            s.me.air_kind = 0;
            Pin_Clock(s, 4.0f);
            s.me.phase = 23;
        }
        break;
    case 23: Kick_Recovery(s); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// O_D_2: the great wave, from the ground or from a leap

void Great_Wave_Air(Script_Frame &s)
{
    Char_Work &me = s.me;
    // air_kind tracks the leap apart from the phase: AIR_SCRIPT is the climb, one more is the
    // fall. The wave's own timing can then run through the phases while the fighter is still in
    // the air.
    if (me.air_kind == AIR_SCRIPT) {
        Step_Forward(s, 40.0f);
        if (Rise(s))
            me.air_kind = AIR_SCRIPT + 1;
    } else if (me.air_kind == AIR_SCRIPT + 1) {
        Fall(s, FALL_FACTOR_SLOW);
        Step_Forward(s, 40.0f);
        if (me.pos_y < 0.0f) {
            me.pos_y = 0.0f;
            me.air_kind = 0;
            // Landing ends the move only once the wave is out; a landing in phase 0 or 1 carries
            // on from the floor, and phase 2 ends it at clock 4.
            if (me.phase == 2)
                Reset_Char_Action(s.row);
        }
    }
}

void Great_Wave(Script_Frame &s)
{
    Char_Work &me = s.me;
    if (At_Start(s) && me.air_kind > 0)
        Start_Script_Jump(s, 90.0f);
    Great_Wave_Air(s);
    // The landing above may have reset the action. Then the state is no longer O_D_2, and the
    // phases below must not run on the next action's clock.
    if (me.state != O_D_2)
        return;
    switch (me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.03f, 1.0f); break;
    case 1: {
        if (!Run_Phase(s, 0.05f, 0.03f, 2.0f))
            break;
        me.hit_react = 0;
        Play_Script_Se(SE_METAL34_A);
        const Shot_Spec spec = {.size = 7.0f, .half_w = 700.0f, .half_h = 350.0f, .speed = 50.0f, .damage = 15.0f,
                                .guard_damage = 1.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 80,
                                .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 0,
                                .durability = 10.0, .fade = 1.0f};
        Obj_Work &shot = Spawn_Shot(s, 1, me.pos_x, me.pos_y + 550.0f, me.pos_z, spec);
        Set_Super_Shot(shot, Ms_To_Frames(500));
        me.attack_state = 0;
        break;
    }
    case 2:
        Step_Clock_Floored(s, 0.03f, 0.05f);
        if (me.air_kind <= 0 && me.clock >= 4.0f)
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Char_00_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case WIN_0: Win_0(s); break;
    case SP_1:
    case SP_2: Blade_Wave(s); break;
    case SP_3:
    case SP_4: Rising_Kick(s); break;
    case SP_5: Heel_Drop(s); break;
    case SP_6:
    case SP_7:
    case SP_8: Dive_Grab(s); break;
    case SP_10: Elbow(s); break;
    case SP_11: Air_Spin_Kick(s); break;
    case O_D_1: Three_Leaps(s); break;
    case O_D_2: Great_Wave(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_00(int row)
{
    return Run_Script(row, Char_00_Frame);
}
