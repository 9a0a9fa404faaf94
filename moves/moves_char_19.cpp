// moves_char_19.cpp -- character 19: advancing strikes, a shot held at the hand, dashes with after-images,
// leaps, a rush, a quake and a rising barrage under the overhead camera, the win pose; in the second form a
// rushing strike and two grabs thrown with the opponent's own skeleton; the change between the forms
#include "moves/moves_script.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_view.h"

#include <cmath>

namespace {

// Per-row values: Counter counts the first form's moves, Alt_Counter the
// second form's form change.

constexpr int RUSH_FRAMES = 37;
// Being stopped by the opponent ends the rush only from its fifth frame on.
constexpr int RUSH_PUSH_FRAMES = 5;
constexpr int QUAKE_MS = 500;
constexpr int QUAKE_POSE_KEY = 3;   // key of O_D_2 that takes the crouch as the landing pose
constexpr int LAST_HIT_STOP_MS = 500;
constexpr int CAMERA_OVERHEAD = 2;
constexpr float AIR_GRAB_HEIGHT = 1000.0f;
// A quarter turn in radians.
constexpr float TURNED_YAW = 1.5708f;
constexpr int LENT_COUNT_SLOT = 1;  // blend slot that keeps the lent motion's bone count
// Both forms use this same entry for SP_15 and differ only in the counter they pass with it.
constexpr Form_Change FORM_CHANGE = {OBJ_ALT_19, 1};

// Two probes each frame; each moves the fighter only in its own state.
void Probe_Pair(Script_Frame &s, float d1, int state1, float d2, int state2)
{
    // The probe is called before the state is compared, so both probes run whichever state is
    // active. At most one of them moves the fighter as long as the two states differ, as they do
    // in both calls.
    if (Test_Step(s, d1) == MOVE_FREE && s.me.state == state1)
        Apply_Step(s, d1);
    if (Test_Step(s, d2) == MOVE_FREE && s.me.state == state2)
        Apply_Step(s, d2);
}

// ---------------------------------------------------------------------------
// SP_1, SP_11, SP_2: advancing strikes

void Advancing_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    const bool sp1 = me.state == SP_1;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, sp1 ? 0.05f : 0.03f, 0.025f, 1.0f))
            me.ko_floor_off = 1;
        break;
    case 1:
        Step_Forward(s, sp1 ? 15.0f : 5.0f);
        // SP_1 leaves its strike at clock 2.8 and SP_11 at 3.0; both then recover up to 4.0 in the
        // next phase.
        Run_Phase(s, 0.1f, sp1 ? 0.006f : 0.008f, sp1 ? 2.8f : 3.0f);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.05f, 0.002f, 4.0f)) {
            if (sp1 && me.hit_lock >= 1)
                me.hit_lock = 0;
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

// Unlike Advancing_Strike, this one keeps moving forward while it recovers, 35 a frame during the
// strike and then 15, and its motion ends at clock 3.
void Long_Strike(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0: Run_Phase(s, 0.05f, 0.025f, 1.0f); break;
    case 1:
        Step_Forward(s, 35.0f);
        Run_Phase(s, 0.1f, 0.006f, 2.8f);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Step_Forward(s, 15.0f);
        Close_Window(s);
        if (Run_Phase(s, 0.05f, 0.002f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_3, SP_4: a shot held at the hand, then let go

void Place_At_Hand(Script_Frame &s)
{
    // Without a shot in slot 0 there is nothing to place, so the callers need no check of their
    // own.
    Obj_Work *shot = Get_Shot(s.row, 0);
    if (!shot)
        return;
    const Joint_Pos hand = Get_Joint_Pos(s.row, H_L);
    shot->pos_x = hand.x - F(s) * 100.0f;
    shot->pos_y = hand.y;
    // The depth comes from the fighter and not from the joint, so the shot stays in the fighter's
    // own plane.
    shot->pos_z = s.me.pos_z;
}

// SP_3 lets go a slower shot (25 against 45) with more damage (15 against 10) but half the
// durability of SP_4's.
void Spawn_Held_Shot(Script_Frame &s)
{
    const bool sp3 = s.me.state == SP_3;
    const Shot_Spec spec = {.size = 7.0f, .half_w = 250.0f, .half_h = 380.0f, .speed = sp3 ? 25.0f : 45.0f,
                            .damage = sp3 ? 15.0f : 10.0f, .guard_damage = 2.0f, .hit_level = HIT_MID,
                            .launcher = 0, .hit_stop_ms = 100, .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f,
                            .straight = 1, .durability = sp3 ? 2.0 : 4.0, .fade = 1.0f};
    // The zero position is only a placeholder: Held_Shot calls Place_At_Hand in the same frame,
    // right after this.
    Obj_Work &shot = Spawn_Shot(s, 0, 0.0f, 0.0f, 0.0f, spec);
    shot.timer = sp3 ? 18 : 50;
    shot.clash_power = 0.5;
}

void Held_Shot(Script_Frame &s)
{
    Char_Work &me = s.me;
    const bool sp3 = me.state == SP_3;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.1f, sp3 ? 0.008f : 0.004f, 1.0f))
            Counter(s) = 0;
        break;
    case 1:
        Step_Clock(s, 0.025f, sp3 ? 0.01f : 0.005f);
        // Nothing is spawned or counted until the clock reaches 2, where the pose holds.
        if (!Cap_Clock(s, 2.0f))
            break;
        me.attack_state = 0;
        // The counter is 0 only in the first frame at the pin, so the shot is spawned once. This
        // relies on phase 0 having cleared it.
        if (Counter(s) == 0)
            Spawn_Held_Shot(s);
        Place_At_Hand(s);
        // The counter goes up before the comparison: SP_3 leaves on its 6th frame at the pin (6 >
        // 5), SP_4 on its 11th. It is then cleared because phase 2 uses it as a flag for the
        // release.
        if (++Counter(s) > (sp3 ? 5 : 10)) {
            Counter(s) = 0;
            me.phase = 2;
        }
        break;
    case 2:
        Step_Forward(s, -15.0f);
        // Read before Run_Phase moves the clock on, so the frame that enters with the clock at 2
        // still carries the shot at the hand. Past 2 the shot is no longer placed here.
        if (me.clock <= 2.0f) {
            Place_At_Hand(s);
        } else if (Counter(s) == 0) {
            // Set whether or not the shot is still live, so the release is looked at once and a
            // shot that is already gone makes no sound.
            Counter(s) = 1;
            const Obj_Work *shot = Get_Shot(s.row, 0);
            if (shot && shot->state == SHOT_LIVE)
                Play_Twice(SE_DAN);
        }
        Run_Phase(s, 0.1f, 0.01f, 3.0f);
        break;
    case 3:
        if (Run_Phase(s, 0.0f, 0.008f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_5, SP_6: a dash strike with after-images; SP_7 passes through the opponent and strikes back

// At the pin: the first frame there sounds, and the dash holds until the
// counter passes its limit. 1 when it did.
int Hold_At_Pin(Script_Frame &s, int limit)
{
    if (!Cap_Clock(s, 2.0f))
        return 0;
    if (Counter(s) == 0)
        Play_Script_Se(SE_DAN);
    // With a limit of 2 the calls at the pin give 0, 0, 1, so the dash leaves on the third. The
    // caller must have set the counter to 0 before the first call, or the sound is skipped and the
    // hold is shortened.
    return ++Counter(s) > limit;
}

void Dash_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    const bool sp5 = me.state == SP_5;
    switch (me.phase) {
    case 0:
        Spawn_Trail(s);
        // The wind-up draws back, 40 a frame for SP_5 and 60 for SP_6, before phase 1 dashes
        // forward.
        Probe_Pair(s, -40.0f, SP_5, -60.0f, SP_6);
        if (Run_Phase(s, 0.05f, 0.025f, 1.0f)) {
            Play_Script_Se(SE_DAN);
            Counter(s) = 0;
        }
        break;
    case 1:
        Spawn_Trail(s);
        Probe_Pair(s, 55.0f, SP_5, 100.0f, SP_6);
        Step_Clock(s, 0.1f, 0.006f);
        // SP_5 holds for 3 frames at the pin and SP_6 for 6. The window is still tested in the
        // frame that sets phase 2, and closed in the next.
        if (Hold_At_Pin(s, sp5 ? 2 : 5))
            me.phase = 2;
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, sp5 ? 0.005f : 0.004f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

void Passing_Dash(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Counter(s) = 0;
        // Lets the dash go through the opponent. Phase 1 clears the flag, so the strike that
        // follows meets them as usual.
        me.pass_through = 1;
        Spawn_Trail(s);
        Step_Forward(s, 90.0f);
        Step_Clock(s, 0.05f, 0.01f);
        // The right side is evaluated only at the pin, so just the frames held at clock 1 count;
        // the fourth one moves on. The counter is then cleared for Hold_At_Pin.
        if (Cap_Clock(s, 1.0f) && ++Counter(s) > 3) {
            Counter(s) = 0;
            me.phase = 1;
        }
        break;
    case 1:
        me.pass_through = 0;
        Spawn_Trail(s);
        // Negative, because the fighter does not turn round: having gone past the opponent, it
        // comes back towards them backwards.
        Step_Forward(s, -80.0f);
        Step_Clock(s, 0.15f, 0.02f);
        if (Hold_At_Pin(s, 2))
            me.phase = 2;
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.004f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_8: a strike, then a step back out of reach.
void Strike_Retreat(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Step_Forward(s, 10.0f);
        Run_Phase(s, 0.05f, 0.01f, 1.0f);
        break;
    case 1:
        Step_Forward(s, 50.0f);
        if (Run_Phase(s, 0.05f, 0.05f, 2.0f))
            Play_Script_Se(SE_DAN);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        // The retreat neither tests nor closes the window; phase 3 closes it.
        Step_Forward(s, -70.0f);
        Spawn_Trail(s);
        Run_Phase(s, 0.1f, 0.01f, 3.0f);
        break;
    case 3:
        Step_Forward(s, -10.0f);
        Close_Window(s);
        if (Run_Phase(s, 0.0f, 0.004f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_9, SP_10: a jumping strike; only the last phase can land.
void Jumping_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    // SP_9 pairs the lower jump (25) with the faster clock, SP_10 the higher one (40) with the
    // slower clock.
    const float r = me.state == SP_9 ? 0.1f : 0.075f;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, me.state == SP_9 ? 25.0f : 40.0f);
        // A constant lift on top of what Rise adds.
        me.pos_y += 5.0f;
        Step_Forward(s, 30.0f);
        // The velocity ends this phase, not the clock, which is uncapped here and runs on into
        // phase 1.
        if (Rise(s))
            me.phase = 1;
        Step_Clock(s, r, 0.0f);
        break;
    case 1:
        Fall(s);
        Step_Forward(s, 20.0f);
        Run_Phase(s, r, 0.0f, 2.0f);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Step_Forward(s, 20.0f);
        Fall(s);
        Close_Window(s);
        Step_Clock(s, 0.03f, 0.008f);
        Cap_Clock(s, 3.0f);
        Land(s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// O_D_1: a rush that turns into the chain of normals when it connects

void Rush(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        me.ko_floor_off = 0;
        if (Run_Phase(s, 0.02f, 0.05f, 2.0f)) {
            me.script_timer = RUSH_FRAMES;
            Counter(s) = 0;
            me.hit_react = 0;
        }
        break;
    case 1:
        // The timer is lowered first, so the rush lasts 37 frames. The last one still steps
        // forward and tests its window below; the recovery starts in the next frame.
        if (--me.script_timer <= 0) {
            me.script_timer = 0;
            me.clock_speed = 0.0f;
            me.phase = 2;
        }
        Step_Forward(s, 130.0f);
        Test_Window(s, {.close = CLOSE_OUTSIDE});
        Counter(s) += 1;
        // The hit takes over the whole frame: the chain starts and the return skips the push test,
        // which could otherwise put the move into its recovery.
        if (me.attack_state == 4) {
            me.script_timer = 0;
            Start_Auto_Chain(s);
            return;
        }
        // The counter was raised earlier in this frame, so the fifth rush frame is the first that
        // can stop here. The clock is pinned at 2, where the recovery up to 3 begins.
        if (Test_Step(s, 130.0f) == MOVE_AGAINST && Counter(s) >= RUSH_PUSH_FRAMES) {
            me.script_timer = 0;
            Pin_Clock(s, 2.0f);
            me.phase = 2;
            Close_Window(s);
        }
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.02f, 0.012f, 3.0f))
            Short_Reset(s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// O_D_2: a leap that comes down as a quake

void Quake(Script_Frame &s)
{
    Char_Work &me = s.me;
    const Shot_Spec spec = {.size = 7.0f, .half_w = 800.0f, .half_h = 350.0f, .speed = 0.0f, .damage = 100.0f,
                            .guard_damage = 20.0f, .hit_level = HIT_LOW, .launcher = 1, .hit_stop_ms = 200,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 4.0f, .straight = 0, .durability = 0.0,
                            .fade = 1.0f};
    // The shot has no speed, so it stays where the leap came down. Leap_Quake sets the height to 0
    // before calling, which puts it on the ground.
    Obj_Work &shot = Spawn_Shot(s, 2, me.pos_x, me.pos_y, me.pos_z, spec);
    Set_Super_Shot(shot, Ms_To_Frames(QUAKE_MS));
    Spawn_Move_Effect(s, me.pos_x, me.pos_z);
    // Overwrites a key of the loaded O_D_2 motion with the start of the crouch. It has to happen
    // before phase 3, which runs the clock up to that key, 3, and then starts the landing blend.
    Write_Pose_Key(s.row, Get_Script_Motion(s.row, SIT), 0.0f, Get_Script_Motion(s.row, O_D_2), QUAKE_POSE_KEY);
}

void Leap_Quake(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s)) {
            Start_Script_Jump(s, 35.0f);
            Counter(s) = 0;
        }
        // The rise is worked out here instead of through Rise: a constant 5 comes on top of the
        // velocity, which shrinks by RISE_FACTOR each frame. The phase ends only when the velocity
        // drops below FALL_START_SPEED, so the factor must stay under 1.
        me.pos_y += me.vel_y + 5.0f;
        me.vel_y *= RISE_FACTOR;
        Step_Clock(s, 0.1f, 0.0f);
        if (me.vel_y < FALL_START_SPEED) {
            me.vel_y = FALL_START_SPEED;
            me.hit_react = 0;
            me.phase = 1;
        }
        break;
    case 1:
        // No ground test in this phase; if the fighter is already below 0 when it ends, phase 2
        // brings it back up to 0.
        me.pos_y -= 150.0f;
        Run_Phase(s, 0.1f, 0.0f, 2.0f);
        break;
    case 2:
        // Entering at a height of 500 gives 300, 100 and then -100, which is set to 0 and sets off
        // the quake on the third frame.
        me.pos_y -= 200.0f;
        Close_Window(s);
        Step_Clock(s, 0.03f, 0.008f);
        Cap_Clock(s, 2.0f);
        if (me.pos_y < 0.0f) {
            me.pos_y = 0.0f;
            me.air_kind = 0;
            // The counter, cleared at the start of the leap, lets the quake go off once.
            if (Counter(s) == 0) {
                Counter(s) = 1;
                Play_Twice(SE_DAN);
                Quake(s);
                me.phase = 3;
            }
        }
        break;
    case 3:
        me.hit_immune = 0;
        if (Run_Phase(s, 0.0f, 0.008f, 3.0f))
            Start_Landing_Blend(s.row, LANDING_BLEND_SPEED);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// O_D_3: a rising barrage, seen from above while it lasts

// Phases 2-8 climb; the odd ones strike once their clock is .8 into the
// phase, the even ones close the window and re-arm at their end.
void Climb_Barrage(Script_Frame &s)
{
    Char_Work &me = s.me;
    // Kept in a local because Run_Phase moves me.phase on when the phase ends; the odd or even
    // test below must use the phase this frame began in.
    const int phase = me.phase;
    me.pos_y += 30.0f;
    Step_Forward(s, 38.0f);
    const float r = phase == 2 ? 0.1f : 0.08f;
    const float a = phase == 2 ? 0.006f : 0.008f;
    // Each phase covers one unit of the clock: phase 2 ends at 3.0 and phase 8 at 9.0.
    const float end = static_cast<float>(phase + 1);
    const int ended = Run_Phase(s, r, a, end);
    if (phase % 2 == 0) {
        Close_Window(s);
        if (ended)
            me.attack_state = 1;
        return;
    }
    // In phase 3 the window opens from 3.8, in phase 5 from 5.8. It is never closed here, so the
    // even phase that follows has to do it.
    Test_Window(s, {.span = SPAN_FROM, .from = static_cast<float>(phase) + 0.8f, .close = CLOSE_NEVER});
}

void Rising_Barrage(Script_Frame &s)
{
    Char_Work &me = s.me;
    // Set ahead of the switch in every frame, so that phases 9 and 10 can override it with 0.
    // Moved below the switch, it would undo that.
    me.hit_lock = 1;
    me.ko_floor_off = 0;
    me.camera_mode = CAMERA_OVERHEAD;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.05f, 0.025f, 1.0f))
            me.ko_floor_off = 1;
        break;
    case 1:
        Step_Forward(s, 15.0f);
        if (Run_Phase(s, 0.1f, 0.006f, 2.8f))
            me.air_kind = AIR_SCRIPT;
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: Climb_Barrage(s); break;
    case 9:
        me.ko_floor_off = 0;
        me.hit_lock = 0;
        me.pos_y += 30.0f;
        Step_Forward(s, 38.0f);
        if (Run_Phase(s, 0.0f, 0.01f, 10.0f))
            me.vel_y = 12.0f;
        // Only the frame in which the test gives 1 sets the longer hit stop, so it applies to the
        // final hit and not to the climb's earlier ones. Phase 10 closes the window.
        if (Test_Window(s, {.span = SPAN_FROM, .from = 9.6f, .close = CLOSE_NEVER}) == 1)
            me.atk_hit_stop_ms = LAST_HIT_STOP_MS;
        break;
    case 10:
        me.ko_floor_off = 0;
        me.hit_lock = 0;
        Fall(s);
        Close_Window(s);
        Step_Clock(s, 0.05f, 0.002f);
        // The pose holds at 11 for as long as the fall still lasts.
        Cap_Clock(s, 11.0f);
        Land(s);
        break;
    default: break;
    }
}

// WIN_0: the pose runs to its end, where the second face shows, and holds 93 frames.
void Win_Pose(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Win_Hold(s);
        Run_Phase(s, 0.04f, 0.0f, 1.0f);
        break;
    case 1:
        Step_Clock(s, 0.02f, 0.0f);
        // The cap holds the clock at 3, so the face is set and the hold counted again in each
        // frame from then on.
        if (Cap_Clock(s, 3.0f)) {
            me.alt_texture = 1;
            Count_Win_Hold(s);
        }
        break;
    default: break;
    }
}

void Char_19_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case WIN_0: Win_Pose(s); break;
    case SP_1:
    case SP_11: Advancing_Strike(s); break;
    case SP_2: Long_Strike(s); break;
    case SP_3:
    case SP_4: Held_Shot(s); break;
    case SP_5:
    case SP_6: Dash_Strike(s); break;
    case SP_7: Passing_Dash(s); break;
    case SP_8: Strike_Retreat(s); break;
    case SP_9:
    case SP_10: Jumping_Strike(s); break;
    case SP_15: Run_Form_Change(s, FORM_CHANGE, Counter(s)); break;
    case O_D_1: Rush(s); break;
    case O_D_2: Leap_Quake(s); break;
    case O_D_3: Rising_Barrage(s); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The second form

// SP_1: a rushing strike that runs its motion back once it has struck.
void Rushing_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        Spawn_Trail(s);
        Step_Forward(s, 100.0f);
        // The sound and the camera shake come once, in the frame that ends the strike phase.
        if (Run_Phase(s, 0.04f, 0.075f, 2.0f)) {
            Play_Script_Se(SE_DAN);
            g_Camera_Shake = 1;
        }
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        if (Run_Decelerating(s, 0.008f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_2 catches an opponent in the air (not higher than 1000), SP_3 one on
// the ground, crouching included.
int Catch_Grab(Script_Frame &s)
{
    const Char_Work &op = s.op;
    const bool air = s.me.state == SP_2;
    // For SP_2 an opponent at exactly 1000 can still be caught, but must be airborne. SP_3 has no
    // height limit and asks only that they are not. A failed test is a miss and skips Test_Catch.
    const bool height = air ? op.pos_y <= AIR_GRAB_HEIGHT && op.air_kind > 0 : op.air_kind <= 0;
    if (!height)
        return CATCH_MISSED;
    return Test_Catch(s, {.air = -1, .thrown = 0, .lock = 0, .air_guard = air ? 1 : 0});
}

void Hold_At_Hand(Script_Frame &s)
{
    Hold_Victim_At(s, H_L, 50.0f, -700.0f);
}

void Lift_Victim(Script_Frame &s)
{
    Char_Work &me = s.me;
    // Set by hand because the start may be in phase 0, 9 or 10, while the hold begins at 1.
    me.phase = 1;
    me.hit_immune = 1;
    me.counter_flag = 1;
    Catch_Victim(s, SE_GASHI);
    s.op.start_flag_b = 0;
    s.op.counter_flag = 0;
    // Places the victim in the catching frame itself; Grab repeats this in each frame of the hold.
    Hold_At_Hand(s);
    me.dir_history[0] = 0;
    s.op.air_kind = 0;
    // The lent motion's bone count goes beside the victim's; no blend step of
    // this grab reads it back.
    Motion *lent = Get_Script_Motion(s.row, SP_4);
    // Both motions must be present before the count is saved; either one missing skips it.
    if (lent && Get_Script_Motion(1 - s.row, me.state))
        Save_Bone_Count(lent, LENT_COUNT_SLOT);
    Lend_Motion(s, SP_4, 1);
    // The hold's motion starts at clock 1 with no speed carried over from the reach.
    me.clock_speed = 0.0f;
    me.clock = 1.0f;
}

void Throw_Victim(Script_Frame &s)
{
    s.op.pos_z = 0.0f;
    Play_Twice(SE_HIT81);
    // With two rows numbered 0 and 1, 1 - row is the opponent. The hit effect goes to the victim's
    // chest, read while they are still held, before Release_Victim lets them go.
    const Joint_Pos j = Get_Joint_Pos(1 - s.row, CHEST);
    g_Hit_Pos = {j.x, j.y};
    Spawn_Hit_Effect(s.row, DIRECT_HIT_EFFECT);
    Clear_Victim_Script_Flags(s);
    // The air throw does 40 with scaling on, the ground throw 60 with scaling off.
    const bool air = s.me.state == SP_2;
    Release_Victim(s, {.victim_motion = SP_4, .release_time = 2.0f, .reaction = J_DAM,
                       .sub_state = BLEND_FLOAT_ARMED, .launch = 2.0f, .vel_y = 50.0f, .air_kind = AIR_FLOAT,
                       .damage = air ? 40 : 60, .scaled = air});
}

void Grab(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
    case 9:
    case 10:
        if (Run_Grab_Start(s, Catch_Grab, 30.0f))
            Lift_Victim(s);
        break;
    case 1:
    case 2:
    case 7: {
        // The result is kept until the victim has been placed at the hand once more, so the throw
        // starts from this frame's position.
        const int thrown = Run_Grab_Hold(s);
        Hold_At_Hand(s);
        if (thrown)
            Throw_Victim(s);
        break;
    }
    case 8:
        // Takes back the immunity and the counter flag that Lift_Victim set for the hold.
        me.hit_immune = 0;
        me.counter_flag = 0;
        if (Run_Phase(s, 0.02f, 0.0f, 4.0f)) {
            // The throw ends with the fighter turned round. Facing 1 becomes -1 with a yaw of
            // 1.5708, and -1 becomes 1 with -1.5708. Both yaws are set before the action is reset,
            // so the next action starts from the new side.
            me.facing = -me.facing;
            me.yaw = me.facing == 1 ? -TURNED_YAW : TURNED_YAW;
            me.model_yaw = me.yaw;
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

// SP_1, SP_2 and SP_3 are different moves here than in Char_19_Frame, so the frame function in use
// decides what a state means.
void Char_19_Alt_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1: Rushing_Strike(s); break;
    case SP_2:
    case SP_3: Grab(s); break;
    case SP_15: Run_Form_Change(s, FORM_CHANGE, Alt_Counter(s)); break;
    default: break;
    }
}

}  // namespace

// Takes both frame functions, as this row can be in either form.
int Update_Char_Special_19(int row)
{
    return Run_Two_Form_Script(row, Char_19_Frame, Char_19_Alt_Frame);
}

// Runs the second form's moves alone, with no choice between forms.
int Update_Char_Special_19_Alt(int row)
{
    return Run_Script(row, Char_19_Alt_Frame);
}
