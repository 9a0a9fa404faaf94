// moves_char_17.cpp -- character 17: specials that run faster inside the automatic chain and continue
// into one another, a command grab with four hits, a rush into the chain and a rising multi-hit
#include "moves/moves_script.h"

#include "core/core.h"

namespace {

// Runs this character's specials as per-frame scripts: the state picks the routine, the phase
// picks the step and the clock moves through the poses. Rush_Into_Chain starts the automatic chain
// on contact, and the moves read hit_lock to see whether they are in it; several then run faster
// and continue into another special instead of resetting. The counter n[S17] is shared and means
// something else in each move, so a move has to write it before reading it.
constexpr int S17 = 0;              // per-row: re-arm cycle, dash and hold frames, hit latch, climb

constexpr float GRAB_AHEAD = 500.0f;    // the grab reaches this far ahead, any distance behind
// How far in front of me Try_Grab places the caught opponent.
constexpr float GRAB_HOLD_X = 250.0f;
constexpr int RUSH_FRAMES = 37;         // O_D_1: Ms_To_Frames(600)
constexpr int CLIMB = 25;               // O_D_2: height gained per frame

// Inside the chain the uppercut leads to the sweep, and the sweep to the knee, the first dash or
// the held uppercut. The knee goes on to the air kick, and the first dash repeats once before the
// second dash. The air kick, the second dash and the held uppercut end the chain.
bool In_Chain(const Script_Frame &s)
{
    return s.me.hit_lock == 1;
}

// Clears any positive hit_lock, though In_Chain accepts only 1. Moves that close the chain call it
// before they finish, so their remaining code takes the paths outside the chain.
void Leave_Chain(Script_Frame &s)
{
    if (s.me.hit_lock > 0)
        s.me.hit_lock = 0;
}

// "at e": the clock pinned there, the speed stopped, the phase moved on.
bool Reach_Clock(Script_Frame &s, float e, int next)
{
    // Below e nothing is touched, so a caller can ask each frame and treat true as a one-time
    // event. A clock of 2.13 tested against 2.0 is set back to 2.0.
    if (s.me.clock < e)
        return false;
    Pin_Clock(s, e);
    s.me.phase = next;
    return true;
}

// A rising attack that can hit repeatedly: phase 0 runs up, phase 1 climbs and re-arms the hit on
// a cycle, phase 2 falls. In the chain it takes a second, longer step per frame on the way up.
void Rising_Knee(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        Step_Forward(s, 25.0f);
        if (In_Chain(s))
            Step_Forward(s, 40.0f);
        if (Run_Phase(s, 0.04f, 0.05f, 1.0f)) {
            // Zeroed before the jump, so the first rising frame already arms the attack.
            v.n[S17] = 0;
            Start_Script_Jump(s, 90.0f);
        }
        break;
    case 1:
        if (v.n[S17] == 0)
            me.attack_state = 1;
        v.n[S17] += 1;
        // The counter runs 0, 1, 2, 3, 4 and back to 0, so the attack is re-armed in one frame out
        // of five.
        if (v.n[S17] > 4)
            v.n[S17] = 0;
        Step_Forward(s, 45.0f);
        if (In_Chain(s))
            Step_Forward(s, 40.0f);
        if (Rise(s))
            me.phase = 2;
        Step_Clock(s, 0.04f, 0.01f);
        Cap_Clock(s, 2.0f);
        Test_Window(s);
        break;
    case 2:
        Fall(s);
        Step_Clock(s, 0.04f, 0.005f);
        Close_Window(s);
        Cap_Clock(s, 4.0f);
        // Landing ends the frame here, so a knee that has touched down does not also continue into
        // the air kick.
        if (Land(s))
            break;
        if (In_Chain(s) && me.clock > 2.0f)
            Continue_Into(s, SP_5);
        break;
    default: break;
    }
}

void Rush_End(Script_Frame &s)
{
    s.me.air_kind = AIR_STAND;
    Short_Reset(s);
}

// One script for three buttons, which differ in length: SP_2 ends after the first blow, SP_3 after
// the second, and SP_4 plays through to phase 6. The state also picks the step size, and that step
// is taken in each phase, recovery included.
void Three_Hit_Rush(Script_Frame &s)
{
    constexpr float STEPS[3] = {15.0f, 20.0f, 23.0f};
    Char_Work &me = s.me;
    const int k = me.state - SP_2;
    Step_Forward(s, STEPS[k]);
    switch (me.phase) {
    case 0:
        Run_Phase(s, 0.04f, 0.02f, 1.0f);
        Test_Window(s, {.span = SPAN_FIXED, .from = 0.9f, .until = 1.0f});
        break;
    case 1:
        Close_Window(s);
        me.clock += me.clock_speed;
        // The speed grows after it has been added, so the increase counts from the next frame.
        // SP_2 takes the small value because this is its recovery; the longer versions hurry on to
        // the next blow.
        me.clock_speed += me.state == SP_2 ? 0.0065f : 0.03f;
        if (me.clock < 2.0f)
            break;
        if (me.state == SP_2) {
            Rush_End(s);
        } else {
            Reach_Clock(s, 2.0f, 2);
            // The first blow's window was closed in this phase, so the attack is armed again for
            // the second.
            me.attack_state = 1;
        }
        break;
    case 2:
        Run_Phase(s, 0.04f, 0.02f, 3.0f);
        Test_Window(s, {.span = SPAN_FIXED, .from = 2.9f, .until = 3.0f, .level = 2});
        break;
    case 3:
        Close_Window(s);
        me.clock += me.clock_speed;
        me.clock_speed += me.state == SP_3 ? 0.003f : 0.02f;
        if (me.clock < 4.0f)
            break;
        if (me.state == SP_3) {
            Rush_End(s);
        } else {
            // Set by hand rather than through Reach_Clock, which would stop the speed. Phase 4
            // adds clock_speed without raising it, so from zero it would never reach 5.0.
            me.clock = 4.0f;
            me.phase = 4;
            me.attack_state = 1;
        }
        break;
    case 4:
        Close_Window(s);
        me.clock += me.clock_speed;
        if (Reach_Clock(s, 5.0f, 5))
            me.attack_state = 1;
        break;
    case 5:
        Run_Phase(s, 0.04f, 0.03f, 6.0f);
        Test_Window(s, {.span = SPAN_FIXED, .from = 5.0f, .until = 6.0f, .level = 3});
        break;
    case 6:
        Close_Window(s);
        me.clock += me.clock_speed;
        me.clock_speed += 0.0025f;
        if (me.clock >= 7.0f)
            Rush_End(s);
        break;
    default: break;
    }
}

// Climbs in phase 0 and falls in phase 1, with the slow factors for both. The hit window is tested
// in both phases, so the kick can connect on the way up or down.
void Air_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 40.0f);
        Step_Forward(s, 20.0f);
        if (Rise(s, RISE_FACTOR_SLOW)) {
            me.phase = 1;
            // The speed gained while rising is dropped, so the fall builds up its own.
            me.clock_speed = 0.0f;
        }
        Step_Clock(s, 0.04f, 0.005f);
        if (In_Chain(s))
            me.clock += 0.04f;
        Cap_Clock(s, 3.0f);
        Test_Window(s);
        break;
    case 1:
        Step_Forward(s, 20.0f);
        Fall(s, FALL_FACTOR_SLOW);
        Step_Clock(s, 0.04f, 0.004f);
        Test_Window(s, {.close = CLOSE_OUTSIDE});
        Cap_Clock(s, 3.0f);
        if (me.pos_y < 0.0f) {
            // The air kick is a last link, so the chain is given up at touchdown, before Land
            // finishes the move.
            Leave_Chain(s);
            Land(s);
        }
        break;
    default: break;
    }
}

// The three leaps test all three steps every frame and take their own.
void Leap_Steps(Script_Frame &s)
{
    constexpr float STEPS[3] = {20.0f, 35.0f, 50.0f};
    const int own = s.me.state - SP_6;
    for (int i = 0; i < 3; i++)
        if (Test_Step(s, STEPS[i]) == MOVE_FREE && i == own)
            Apply_Step(s, STEPS[i]);
}

// Steps are taken in each phase, so the character keeps sliding through the landing pose. SP_6
// jumps with 60 and the other two with 75.
void Leaping_Kick(Script_Frame &s)
{
    Char_Work &me = s.me;
    Leap_Steps(s);
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, me.state == SP_6 ? 60.0f : 75.0f);
        if (Rise(s)) {
            me.phase = 1;
            me.clock_speed = 0.0f;
        }
        Step_Clock(s, 0.04f, me.state == SP_6 ? 0.005f : 0.002f);
        Cap_Clock(s, 3.0f);
        Test_Window(s);
        break;
    case 1:
        Fall(s);
        Step_Clock(s, 0.04f, 0.004f);
        Test_Window(s, {.close = CLOSE_OUTSIDE});
        Cap_Clock(s, 4.0f);
        // The landing is written out here instead of calling Land, because the move still has its
        // recovery from 4.0 to 5.0 to play. Height, air_kind and clock are set so that phase 2
        // starts on the ground from a fixed pose.
        if (me.pos_y < 0.0f) {
            Leave_Chain(s);
            me.clock_speed = 0.0f;
            me.phase = 2;
            me.pos_y = 0.0f;
            me.air_kind = AIR_STAND;
            me.clock = 4.0f;
        }
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.04f, 0.002f, 5.0f)) {
            me.pos_y = 0.0f;
            Rush_End(s);
        }
        break;
    default: break;
    }
}

// Strikes until clock 2.0, then recovers until 4.0. Inside the chain both parts step the clock a
// second time in the same frame and move further, and the end leads to the sweep instead of a
// reset.
void Uppercut(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Step_Clock(s, 0.15f, 0.006f);
        if (In_Chain(s)) {
            Step_Clock(s, 0.16f, 0.16f);
            Step_Forward(s, 40.0f);
        } else {
            Step_Forward(s, 20.0f);
        }
        Reach_Clock(s, 2.0f, 1);
        // Comes after Reach_Clock, so in the final frame the window sees the pinned 2.0 and not
        // the overshoot.
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 1:
        Close_Window(s);
        Step_Clock(s, 0.05f, 0.001f);
        if (In_Chain(s)) {
            Step_Clock(s, 0.08f, 0.02f);
            Step_Forward(s, 40.0f);
        }
        if (me.clock < 4.0f)
            break;
        if (In_Chain(s))
            Continue_Into(s, SP_10);
        else
            Short_Reset(s);
        break;
    default: break;
    }
}

// Inside the chain the sweep picks the next move by the table's numbers.
void Choose_After_Sweep(Script_Frame &s)
{
    // A draw of 3 gives the knee, 4 and 6 the dash, and 7 the held uppercut.
    const int r = Table_Random(10);
    if (r < 4) {
        Continue_Into(s, SP_1);
    } else if (r < 7) {
        // The first dash reads this flag to know whether it has already repeated; left at 1, it
        // would go straight to the second dash.
        s.me.repeat_flag = 0;
        Continue_Into(s, SP_11);
    } else {
        Continue_Into(s, SP_13);
    }
}

void Low_Sweep(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Step_Clock(s, 0.04f, 0.04f);
        Step_Forward(s, 30.0f);
        if (In_Chain(s)) {
            Step_Clock(s, 0.16f, 0.16f);
            Step_Forward(s, 40.0f);
        }
        // Phase 1 is not used; the strike goes directly to phase 2.
        Reach_Clock(s, 1.0f, 2);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        // The recovery plays the same stretch backwards, from 1.0 down to 0, so the end test below
        // looks for a clock at or under zero.
        Step_Clock_Back(s, 0.001f, 0.004f);
        if (In_Chain(s)) {
            Step_Clock_Back(s, 0.004f, 0.016f);
            Step_Forward(s, 40.0f);
        }
        if (me.clock > 0.0f)
            break;
        if (In_Chain(s))
            Choose_After_Sweep(s);
        else
            Short_Reset(s);
        break;
    default: break;
    }
}

// SP_11 and SP_12 share this script: wind-up, level dash, fall and landing. The first dash is
// shorter and can be cut off by contact; in the chain it skips the fall and continues in the air.
void Flying_Dash(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    const bool first = me.state == SP_11;
    switch (me.phase) {
    case 0:
        if (At_Start(s) && me.air_kind > 0)
            me.air_kind = AIR_SCRIPT;
        Step_Clock(s, 0.04f, 0.02f);
        if (In_Chain(s))
            me.clock += 0.04f;
        if (Reach_Clock(s, 2.0f, 1)) {
            Play_Script_Se(SE_J_DASH);
            v.n[S17] = first ? 10 : 20;
        }
        break;
    case 1:
        Spawn_Trail(s, me.pos_x, me.pos_y + 300.0f, me.pos_z);
        me.air_kind = AIR_SCRIPT;
        me.pos_y += 5.0f;
        Step_Forward(s, first ? 120.0f : 160.0f);
        v.n[S17] -= 1;
        // Counted down before the test and after the step, so a count of 10 gives 11 dashing
        // frames and 20 gives 21. The first dash also stops as soon as attack_state reads 4.
        if (v.n[S17] < 0 || (first && me.attack_state == 4)) {
            me.phase = 2;
            Pin_Clock(s, 2.0f);
            me.vel_y = FALL_START_SPEED;
        }
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        if (first && In_Chain(s)) {
            // Read before the flag is raised: the first pass finds 0 and repeats SP_11, the next
            // finds 1 and moves on to SP_12.
            const int again = me.repeat_flag == 0;
            if (again)
                me.repeat_flag = 1;
            Continue_Into(s, again ? SP_11 : SP_12);
            // Set again after the continuation, because the next dash starts in mid-air and must
            // not count as standing.
            me.air_kind = AIR_SCRIPT;
            break;
        }
        if (!first)
            Leave_Chain(s);
        Step_Forward(s, 60.0f);
        Fall(s);
        me.clock_speed += 0.008f;
        me.clock += me.clock_speed;
        if (In_Chain(s))
            me.clock += 0.04f;
        if (me.clock > 3.0f)
            me.clock = 3.0f;
        if (me.pos_y < 0.0f) {
            me.pos_y = 0.0f;
            me.air_kind = AIR_STAND;
            me.clock_speed = 0.0f;
            me.phase = 3;
        }
        break;
    case 3:
        Close_Window(s);
        me.clock_speed += 0.008f;
        me.clock += me.clock_speed;
        if (me.clock >= 4.0f)
            Short_Reset(s);
        break;
    default: break;
    }
}

// An uppercut with a pause between wind-up and blow. Phase 100 is that pause: it holds the pose
// while the counter runs down, then passes to phase 1 for the strike.
void Held_Uppercut(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        Step_Clock(s, 0.15f, 0.0f);
        Step_Forward(s, 40.0f);
        if (Reach_Clock(s, 2.0f, 100)) {
            v.n[S17] = 3;
            Run_On(s);
        }
        break;
    case 100:
        v.n[S17] -= 1;
        // From 3 the counter goes 2, 1, 0, so the third pass releases the blow.
        if (v.n[S17] < 1)
            me.phase = 1;
        break;
    case 1:
        Run_Phase(s, 0.1f, 0.075f, 3.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        // The chain ends with this move, so it is left as soon as recovery begins.
        Leave_Chain(s);
        Close_Window(s);
        if (Run_Decelerating(s, 0.008f))
            Short_Reset(s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_14: the command grab

bool Is_Grab_Ahead_In_Reach(const Script_Frame &s)
{
    // Signed by facing, so only the distance ahead is limited. Facing 1, an opponent 600 ahead
    // fails, while one 1000 behind gives -1000 and passes.
    return static_cast<float>(s.f) * (s.op.pos_x - s.me.pos_x) <= GRAB_AHEAD;
}

void Try_Grab(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    // The request is used up before the outcome is known, so phase 10 does not try the same grab
    // again after a miss.
    me.grab_pending = 0;
    constexpr float ANY_DISTANCE = 1.0e9f;
    const Catch_Test test = {.air = 0, .thrown = 0, .lock = 0, .states = 1, .air_guard = 0,
                             .reach = ANY_DISTANCE};
    // The distance was judged by the reach test, so Test_Catch gets a reach too large to refuse
    // anyone.
    const int result = Is_Grab_Ahead_In_Reach(s) ? Test_Catch(s, test) : CATCH_MISSED;
    // A countered grab leaves my phase and clock as they are; only a plain miss goes to phase 9.
    if (result == CATCH_COUNTERED)
        return;
    if (result == CATCH_MISSED) {
        me.phase = 9;
        Pin_Clock(s, 0.0f);
        return;
    }
    me.phase = 1;
    Catch_Victim(s, SE_GASHI);
    // Facing 1 from x = 100, the victim is put at 350, so the hold looks the same from whatever
    // distance it was caught.
    op.pos_x = me.pos_x + static_cast<float>(s.f) * GRAB_HOLD_X;
    op.pos_y = 0.0f;
    op.pos_z = 0.0f;
    me.dir_history[0] = 0;
    // Clears the latch so that the first hit of the hold can land.
    Script_Vars(s).n[S17] = 0;
    Lend_Motion(s, SP_15, 1);
    op.phase = 0;
    op.clock = 1.0f;
}

// The hits of the hold, each once: in phases 1 and 2 the fist, in 4 and 5 the knee.
void Grab_Hit(Script_Frame &s)
{
    Char_Special_Statics &v = Script_Vars(s);
    const int phase = s.me.phase;
    // A hit falls half a unit before its phase ends: at 0.5 in phase 1, at 3.5 in phase 4. Phases
    // 3 and 6 only move the pose on.
    if (v.n[S17] != 0 || phase == 3 || phase == 6 || s.me.clock < static_cast<float>(phase) - 0.5f)
        return;
    // Stays set until Command_Grab changes phase; without it the hit would repeat in each
    // remaining frame.
    v.n[S17] = 1;
    const bool fist = phase <= 2;
    Play_Script_Se(fist ? SE_PAKO : SE_FM007);
    const Joint_Pos j = Get_Joint_Pos(s.row, fist ? F_L : CHEST);
    Deal_Direct_Damage(s, j.x, j.y, 10, false);
}

void Release_Grab(Script_Frame &s)
{
    Char_Work &op = s.op;
    op.pos_z = 0.0f;
    Play_Script_Se(SE_HIT81);
    Play_Script_Se(SE_HIT81);
    const Joint_Pos j = Get_Joint_Pos(s.row, CHEST);
    g_Hit_Pos = {j.x, j.y};
    Spawn_Hit_Effect(s.row, DIRECT_HIT_EFFECT);
    Clear_Victim_Script_Flags(s);
    // The release takes the victim's own clock, which phase 7 advanced separately from mine.
    const Release_Spec spec = {.victim_motion = SP_15, .release_time = op.clock, .reaction = J_DAM,
                               .sub_state = BLEND_FLOAT, .launch = 2.5f, .vel_y = 50.0f, .air_kind = AIR_FLOAT,
                               .damage = 15, .scaled = false, .turn = 0};
    Release_Victim(s, spec);
}

// The phases do not run in number order. Phase 0 asks for the catch and phase 10 acts on a pending
// request. A catch goes through the hold in 1 to 6, the throw in 7 and the recovery in 8. A miss
// lunges forward in 9, then returns to 10, which now runs the clock back to zero and ends the
// move.
void Command_Grab(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0: Request_Catch(s); break;
    case 10:
        if (me.grab_pending == 1) {
            Try_Grab(s);
            break;
        }
        Step_Clock_Back(s, 0.04f, 0.0025f);
        if (me.clock <= 0.0f)
            Rush_End(s);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
        // The phase number doubles as the clock value that ends it, so phase 4 runs until 4.0.
        const float end = static_cast<float>(me.phase);
        Step_Clock(s, 0.08f, 0.0f);
        // The victim's clock is copied from mine each frame, which keeps the two poses together
        // through the hold.
        s.op.clock = me.clock;
        Grab_Hit(s);
        if (me.clock >= end) {
            // Saved because pinning stops the clock; phase 3 puts it back, so the motion flows
            // into phase 4 without a halt.
            const float speed = me.clock_speed;
            Pin_Clock(s, end);
            if (me.phase == 3)
                me.clock_speed = speed;
            me.phase += 1;
            Script_Vars(s).n[S17] = 0;
        }
        break;
    }
    case 7:
        Step_Clock(s, 0.1f, 0.0f);
        s.op.clock += 0.01f;
        if (Reach_Clock(s, 7.0f, 8))
            Release_Grab(s);
        break;
    case 8:
        // A fixed pace with no acceleration: from 7.0 to 8.0 at 0.02 takes about 50 frames.
        me.clock += 0.02f;
        if (me.clock >= 8.0f)
            Short_Reset(s);
        break;
    case 9:
        Step_Forward(s, 30.0f);
        Run_Phase_To(s, 0.02f, 0.0025f, 0.5f, 10);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Supers

void Rush_Into_Chain(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Step_Clock(s, 0.02f, 0.05f);
        if (Reach_Clock(s, 1.0f, 1)) {
            me.script_timer = RUSH_FRAMES;
            me.hit_react = 0;
        }
        break;
    case 1:
        // Counted down first, so the phase changes on the 37th pass at the latest. The step and
        // the window test below still run in that frame.
        me.script_timer -= 1;
        if (me.script_timer < 1) {
            me.script_timer = 0;
            me.phase = 2;
            Pin_Clock(s, 1.0f);
        }
        Step_Forward(s, 130.0f);
        Test_Window(s, {.close = CLOSE_OUTSIDE});
        // Checked last, so contact in the very last frame of the rush still starts the chain
        // instead of the retreat.
        if (me.attack_state == 4) {
            me.script_timer = 0;
            Start_Auto_Chain(s);
        }
        break;
    case 2:
        Close_Window(s);
        Step_Clock_Back(s, 0.02f, 0.012f);
        if (me.clock <= 0.0f)
            Short_Reset(s);
        break;
    default: break;
    }
}

// From x.9 of each phase the kick re-arms; the phase's exact start disarms it.
void Climb_Rearm(Script_Frame &s)
{
    const float start = static_cast<float>(s.me.phase);
    // The previous phase left the attack armed from its last tenth. In phase 3 this disarms it at
    // 3.0, and the line below arms it again from 3.9.
    if (At_Clock(s, start))
        s.me.attack_state = 0;
    if (s.me.clock >= start + 0.9f)
        s.me.attack_state = 1;
}

// Climbs by a fixed height per frame through phases 1 to 4, each with its own hit window near the
// end, then falls in phase 5. Climb_Rearm lets phases 2 to 4 hit anew.
void Rising_Multi_Hit(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Special_Statics &v = Script_Vars(s);
    switch (me.phase) {
    case 0:
        v.n[S17] = CLIMB;
        Step_Clock(s, 0.1f, 0.05f);
        if (Reach_Clock(s, 1.0f, 1))
            Start_Script_Jump(s, 75.0f);
        break;
    case 1:
        Step_Forward(s, 35.0f);
        me.pos_y += static_cast<float>(v.n[S17]);
        Run_Phase(s, 0.1f, 0.005f, 2.0f);
        if (Test_Window(s, {.span = SPAN_FROM, .from = 1.9f}) == 1)
            me.hit_react = 0;
        break;
    case 2:
    case 3:
    case 4: {
        // Copied because Run_Phase moves me.phase on when it ends, and the tests after it still
        // need the phase this frame began in.
        const int phase = me.phase;
        const float start = static_cast<float>(phase);
        Climb_Rearm(s);
        Step_Forward(s, phase == 4 ? 45.0f : 35.0f);
        me.pos_y += static_cast<float>(v.n[S17]);
        // Run_Phase stands first so that the clock advances in each of the three phases; only the
        // end of phase 4 sets the speed with which the fall begins.
        if (Run_Phase(s, 0.04f, 0.005f, start + 1.0f) && phase == 4)
            me.vel_y = 3.0f;
        Test_Window(s, {.span = SPAN_FROM, .from = start + 0.9f});
        break;
    }
    case 5:
        Fall(s);
        me.clock += me.clock_speed + 0.04f;
        Close_Window(s);
        Cap_Clock(s, 6.0f);
        Land(s);
        break;
    default: break;
    }
}

// Moves that differ only in step, height or number of blows share a routine and read the state
// again inside it, so a regrouping here must keep their state offsets valid.
void Char_17_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1: Rising_Knee(s); break;
    case SP_2:
    case SP_3:
    case SP_4: Three_Hit_Rush(s); break;
    case SP_5: Air_Kick(s); break;
    case SP_6:
    case SP_7:
    case SP_8: Leaping_Kick(s); break;
    case SP_9: Uppercut(s); break;
    case SP_10: Low_Sweep(s); break;
    case SP_11:
    case SP_12: Flying_Dash(s); break;
    case SP_13: Held_Uppercut(s); break;
    case SP_14: Command_Grab(s); break;
    case O_D_1: Rush_Into_Chain(s); break;
    case O_D_2: Rising_Multi_Hit(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_17(int row)
{
    return Run_Script(row, Char_17_Frame);
}
