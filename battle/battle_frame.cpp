// battle_frame.cpp -- one battle frame: timers, the fighters' actions and places, poses, then the hits and the round end
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"
#include "core/core.h"

#include <algorithm>
#include <cmath>

// Advances the fight by one frame in a fixed order, working almost wholly on the two fighter rows
// of g_Char_Work. Update_Battle clears the frame flags and starts queued actions, runs the timers,
// then lets each row act and be pushed, clamped and turned. Only then are the rows posed, the
// guard odds set and shots and attacks resolved, with Frame_Hit_Words carrying the dodge and guard
// results of this frame. Knock-outs, the life clamp and the round end close the frame, and their
// order matters because each reads what the step before it left.
constinit int g_Ko_Timer = 0;
constinit float g_Balance_Meter = 0.0f;
constinit std::array<int, FIGHTER_ROWS> g_Prev_State = {};
constinit std::array<int, FIGHTER_ROWS> g_Prev_Sub_State = {};
constinit int g_Dummy_Guard_Timer = 0;

namespace {

constexpr float MODEL_TURN_STEP = 0.174533f;       // 10 degrees per frame
constexpr float SLIDE_DECAY = 0.943396f;           // divided by 1.06
constexpr float SLIDE_END = 2.0f;
constexpr float SLIDE_START_WALKS = 3.0f;
constexpr float PUSH_WIDTH = 330.0f;
constexpr float PUSH_HEIGHT = 600.0f;
constexpr int CANCEL_REFILL_FRAMES = 30;
constexpr int STOCK_CANCEL_CHARGE = 1000;
constexpr float FADE_STEP_CHAR_28 = 0.02f;

// Training dummy (DUMMY_ROW)
constexpr float DUMMY_RECOVER_SPEED = 50.0f;
constexpr float DUMMY_RECOVER_RISE = 250.0f;
constexpr int DUMMY_RECOVER_LOCK = 10;
constexpr int DUMMY_RECOVER_JUMP_LOCK = 5;
constexpr float DUMMY_WALK = 50.0f;
constexpr float TRAINING_GAUGE = 100.0f;
constexpr float TRAINING_REFILL = 10.0f;

// Character 12's aura
constexpr int AURA_CHAR = 12;
// The counter must exceed this, so 1 means a particle every second frame: 1 is not enough, 2
// spawns and resets.
constexpr int AURA_SPAWN_EVERY = 1;
constexpr float AURA_RADIUS = 150.0f;
constexpr float AURA_SPEED = 3.0f;
constexpr float AURA_SIZE = 0.3f;
constexpr float AURA_SHRINK = 0.01f;

// Blinking: closed 6-18 frames, open 125-249.
constexpr int BLINK_CLOSED_RANDOM = 20;
constexpr int BLINK_CLOSED_BASE = 10;

// Stops at zero and leaves negative values alone, so callers may test for exactly 0.
void Count_Down(int &timer)
{
    if (timer > 0)
        timer -= 1;
}

// The per-frame flags the scripts set anew, and the request queued
// last frame, which starts only from the state it was made in.
void Start_Frame_Rows()
{
    // The flags are cleared before the queued action starts, so nothing that action sets is wiped.
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        Clear_Char_Frame_Flags(row);
        Start_Queued_Action(row);
        Count_Down(cw.down_tap_timer);
    }
}

// Row 1 as the training dummy: back on its feet and walked to its place.
void Recover_Dummy()
{
    Char_Work &d = g_Char_Work[DUMMY_ROW];
    // Acts only on a dummy knocked into the air that is neither launch-locked, knocked out nor
    // thrown. Setting JUMP below makes this test fail on the next frame, so one knock gives one
    // recovery.
    if (d.state != J_DAM || d.launch_lock != 0 || d.ko != 0 || d.thrown != 0)
        return;
    // Facing is renewed first because the yaw and the jump direction below are both derived from
    // it.
    Update_Facing(DUMMY_ROW);
    d.yaw = static_cast<float>(d.facing) * -90.0f * FRAME_DEG_TO_RAD;
    d.vel_y = DUMMY_RECOVER_SPEED;
    Play_Se(SE_J_K, SE_VOLUME_ARG);
    d.clock_speed = 0.0f;
    d.clock = 0.0f;
    d.pos_y += DUMMY_RECOVER_RISE;
    d.lock_timer = DUMMY_RECOVER_LOCK;
    d.jump_lock = DUMMY_RECOVER_JUMP_LOCK;
    d.state = JUMP;
    d.air_phase = 0;
    d.dash_latch = 0;
    d.attack_armed = d.attack_state = d.busy_b = d.busy_a = 0;
    d.damage_divisor = 1.0f;
    d.chain_used.fill(0);
    d.jumps_left = 0;
    d.air_kind = d.facing == 1 ? AIR_JUMP_BACK : AIR_JUMP_FORWARD;
    g_Button1_Latch[DUMMY_ROW] = g_Button2_Latch[DUMMY_ROW] = g_Button3_Latch[DUMMY_ROW] =
        g_Button4_Latch[DUMMY_ROW] = 1;
    // The recovery ends row 0's combo, so its damage scale, damage sum and hit count start over.
    Char_Work &a = g_Char_Work[0];
    a.combo_scale = 1.0f;
    a.combo_damage = 0.0f;
    a.combo_hits = 0;
}

void Walk_Dummy(float step)
{
    Char_Work &d = g_Char_Work[DUMMY_ROW];
    // Facing cancels out of the step: with facing 1 the yaw is -90 degrees, with -1 it is +90, and
    // turn comes to +90 both times. A positive step therefore raises x whichever way the dummy
    // looks.
    const float turn = -(static_cast<float>(d.facing) * d.yaw);
    const float dx = std::sin(turn) * step;
    if (Move_Char_X_Basic(DUMMY_ROW, dx) == MOVE_FREE) {
        d.pos_x += dx;
        d.pos_z += std::cos(turn) * step;
    }
}

void Update_Training_Dummy()
{
    Recover_Dummy();
    Char_Work &d = g_Char_Work[DUMMY_ROW];
    // Update_Row_Action stores the previous state before the script runs, so here it is still last
    // frame's. A guard-end blend there with STAND or SIT now means the guard has just finished,
    // and in dummy mode 1 the dummy answers with an attack.
    const bool guard_blend_ended = g_Prev_State[DUMMY_ROW] == BLEND &&
                                   (g_Prev_Sub_State[DUMMY_ROW] == BLEND_GUARD_END ||
                                    g_Prev_Sub_State[DUMMY_ROW] == BLEND_CROUCH_GUARD_END);
    if (g_Dummy_Mode == 1 && (d.state == STAND || d.state == SIT) && guard_blend_ended) {
        Update_Facing(DUMMY_ROW);
        Queue_Char_Action(DUMMY_ROW, d.state == SIT ? D_ATT_1 : S_ATT_1, 0);
    }
    if (Is_Dir_Held(DUMMY_ROW, STICK_RIGHT))
        Walk_Dummy(DUMMY_WALK);
    if (Is_Dir_Held(DUMMY_ROW, STICK_LEFT))
        Walk_Dummy(-DUMMY_WALK);
}

// The frame's own counters: the dash tap window, the arc trace and pose
// step of each row, and in training the gauge and the life refill.
void Count_Frame()
{
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS)) {
        Count_Down(cw.dash_tap_timer);
        cw.arc_trace = 0.0f;
        cw.pose_step = 1;
    }
    Count_Down(g_Refill_Delay);
    if (g_Game_Mode != GAME_MODE_TRAINING)
        return;
    g_Char_Work[0].gauge = TRAINING_GAUGE;
    if (g_Refill_Delay != 0)
        return;
    // Once the delay has run out each row gains 10 a frame, capped at its maximum: 85 of 100 goes
    // to 95, then 100. The trail is set to the same value, so it does not lag behind the refill.
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS)) {
        cw.life = std::min(cw.life + TRAINING_REFILL, cw.life_max);
        cw.trail_life = cw.life;
        cw.trail_target = cw.life;
    }
}

void Update_Blink(Char_Work &cw)
{
    // One timer serves both phases, and blink_closed tells which one it is counting.
    if (cw.blink_closed == 0) {
        cw.blink_timer -= 1;
        if (cw.blink_timer <= 0) {
            cw.blink_closed = 1;
            // Integer division sets the range: a draw of 0 gives 10 * 10 / 16 = 6 frames, a draw
            // of 19 gives 29 * 10 / 16 = 18.
            cw.blink_timer = (Random(BLINK_CLOSED_RANDOM) + BLINK_CLOSED_BASE) * 10 / 16;
        }
    } else if (--cw.blink_timer <= 0) {
        cw.blink_closed = 0;
        cw.blink_timer = (Random(BLINK_OPEN_RANDOM) + BLINK_OPEN_BASE) * 10 / 16;
    }
}

// A row's timers that run whatever it does: revival, free time, blinking,
// the charge-ready counts, holds, jump cancels, character 28's fade.
void Update_Row_Timers(Char_Work &cw)
{
    // A stock is spent on the frame the timer reaches zero, not when it starts. Going from 1 to 0
    // still plays the sound; going from 0 to -1 is silent.
    if (cw.revive_timer > 0 && --cw.revive_timer == 0) {
        cw.stocks -= 1;
        if (cw.stocks >= 0)
            Play_Se(SE_J_K, SE_VOLUME_ARG);
    }
    Count_Down(cw.free_timer);
    Update_Blink(cw);
    // The ready count holds its value while the charge is non-zero and runs down only after the
    // charge is gone.
    if (cw.back_charge == 0)
        Count_Down(cw.back_charge_ready);
    if (cw.down_charge == 0)
        Count_Down(cw.down_charge_ready);
    Count_Down(cw.hold_frames);
    Count_Down(cw.jump_cancel_timer);
    if (cw.char_id == 28 && cw.draw_fade > 0.0f)
        cw.draw_fade = std::max(cw.draw_fade - FADE_STEP_CHAR_28, 0.0f);
}

void Turn_Model(Char_Work &cw)
{
    if ((cw.char_id == 14 && cw.state == SP_2) || In_States(cw.state, {DAM, S_DAM, GD, S_GD, J_DAM}))
        return;
    // A full turn-round is 180 degrees, about 18 frames at 10 degrees each. The min and max stop
    // the last step at the target, so the model cannot swing back and forth across it.
    const float target = cw.facing == 1 ? -HALF_PI : HALF_PI;
    if (cw.model_yaw < target)
        cw.model_yaw = std::min(cw.model_yaw + MODEL_TURN_STEP, target);
    else if (cw.model_yaw > target)
        cw.model_yaw = std::max(cw.model_yaw - MODEL_TURN_STEP, target);
}

void Slide_After_Dash(int row, Char_Work &cw)
{
    // Mode 1 means dashing, 2 sliding, 0 neither. The slide step comes before the state check, so
    // the first slide movement falls on the frame after the one that notices the dash has ended.
    // With a walk speed of 20 the slide starts at 60 and drops below 2 after 59 steps. The speed
    // decays even when the move is blocked.
    if (cw.slide_mode == 2) {
        const float dx = static_cast<float>(cw.slide_dir) * cw.dash_ramp * cw.slide_speed;
        if (Move_Char_X(row, dx) == MOVE_FREE)
            cw.pos_x += dx;
        cw.slide_speed *= SLIDE_DECAY;
        if (cw.slide_speed < SLIDE_END)
            cw.slide_mode = 0;
    }
    if (cw.state == DASH) {
        cw.slide_mode = 1;
        cw.slide_dir = cw.facing;
    } else if (cw.slide_mode == 1) {
        cw.slide_mode = 2;
        cw.slide_speed = SLIDE_START_WALKS * cw.walk_speed;
    }
}

// A row's timers of moving and attacking: the turn, jump start, wake-up,
// hit hold, locks, the stock cancel's charge, the dash slide and latch, and
// the opponent's life trail.
void Update_Row_Motion_Timers(int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    Char_Work &o = g_Char_Work[static_cast<size_t>(Opponent_Of(row))];
    Turn_Model(cw);
    Count_Down(cw.jump_start_timer);
    Count_Down(cw.wake_timer);
    // The hold timer is decremented only in attack state 3, because the && skips it otherwise.
    if (cw.attack_state == 3 && --cw.hit_hold_timer <= 0)
        cw.attack_state = 4;
    Count_Down(cw.lock_timer);
    if (cw.stock_cancel_timer > 0) {
        cw.back_charge = STOCK_CANCEL_CHARGE;
        cw.down_charge = STOCK_CANCEL_CHARGE;
        cw.stock_cancel_timer -= 1;
    }
    Slide_After_Dash(row, cw);
    Count_Down(cw.dash_latch_timer);
    // The latch is released only when its timer has run out and the dash itself is over, so a long
    // dash keeps it set.
    if (cw.dash_latch_timer <= 0 && cw.state != DASH)
        cw.dash_latch = 0;
    Count_Down(cw.jump_lock);
    Count_Down(cw.trail_delay);
    // The opponent's trail waits for its delay, then falls 2 a frame without passing the target. A
    // target above the trail is taken at once.
    if (o.trail_delay == 0 && o.trail_life != o.trail_target)
        o.trail_life = std::max(o.trail_life - 2.0f, o.trail_target);
}

// The aura's particles: a new one around the fighter every few frames, and
// the live ones moved on.
void Update_Aura(int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    auto &aura = g_Aura_Particle[static_cast<size_t>(row)];
    if (++cw.aura_spawn_counter > AURA_SPAWN_EVERY) {
        cw.aura_spawn_counter = 0;
        // With no free particle nothing is spawned, and since the counter is already reset the
        // next try comes two frames later.
        auto it = std::find_if(aura.begin(), aura.end(), [](const Obj_Work &p) { return p.state == 0; });
        if (it != aura.end()) {
            Obj_Work &p = *it;
            const Gfx_Matrix &joint = g_Char_Bone_Matrix[static_cast<size_t>(row)][ROOT];
            p.state = 1;
            p.angle = static_cast<float>(Random(360));
            const float a = p.angle * FRAME_DEG_TO_RAD;
            p.pos_x = joint._41 + AURA_RADIUS * std::cos(a) + static_cast<float>(Random(500) - 250);
            p.pos_y = joint._42 + AURA_RADIUS * std::sin(a);
            // After the random x offset of -250 to 249, the particle is moved up to 199 further
            // out on whichever side of the joint it landed.
            if (joint._41 <= p.pos_x)
                p.pos_x += static_cast<float>(Random(200));
            else
                p.pos_x -= static_cast<float>(Random(200));
            p.pos_z = joint._43;
            p.size = AURA_SIZE;
        }
    }
    for (Obj_Work &p : aura) {
        if (p.state == 0)
            continue;
        const float a = p.angle * FRAME_DEG_TO_RAD;
        p.pos_x += AURA_SPEED * std::cos(a);
        p.pos_y += AURA_SPEED * std::sin(a);
        // From 0.3 at 0.01 a frame a particle lives about 30 frames; state 0 then returns it to
        // the pool.
        p.size -= AURA_SHRINK;
        if (p.size <= 0.0f)
            p.state = 0;
    }
}

bool Holds_Apart(const Char_Work &cw)
{
    return cw.pass_through == 0 && cw.hold_victim == 0 && cw.hold_no_push == 0;
}

/*
Push_Apart

Only fighters whose bodies overlap are pushed. A row near the right edge
stays in the corner and pushes the other out; otherwise the row is put a
body's width beside the other, on its own side.
*/
void Push_Apart(Char_Work &r, Char_Work &o)
{
    if (!Holds_Apart(r) || !Holds_Apart(o))
        return;
    if (std::fabs(o.pos_x - r.pos_x) >= PUSH_WIDTH || std::fabs(o.pos_y - r.pos_y) >= PUSH_HEIGHT)
        return;
    const float edge = g_Stage_Edge;
    // The x part of one walk step, used below to tell whether the row is within a step of the
    // edge.
    const float w = std::sin(-(static_cast<float>(r.facing) * r.yaw)) * r.walk_speed;
    if (r.pos_x >= o.pos_x) {
        // With the edge at 2000, a row at 1990 stepping 20 and the other at 1800, the row is set
        // to 2000 and the other to 1670. Away from the edge only the row itself moves: at 100
        // against 0 it goes to 330.
        if (r.pos_x + w > edge) {
            r.pos_x = edge;
            if (o.pos_x == r.pos_x)
                r.pos_x = r.facing == 1 ? o.pos_x - PUSH_WIDTH : o.pos_x + PUSH_WIDTH;
            if (o.pos_x < r.pos_x)
                o.pos_x = r.pos_x - PUSH_WIDTH;
        } else if (!(r.pos_x == -edge && r.facing == 1)) {
            r.pos_x = o.pos_x + PUSH_WIDTH;
        }
    }
    // This tests the positions as the block above left them. A row within a step of the left edge
    // is put on the edge and the other is not moved here; the other's own call does that.
    if (o.pos_x > r.pos_x)
        r.pos_x = r.pos_x - w < -edge ? -edge : o.pos_x - PUSH_WIDTH;
}

// The camera span: a row farther from the other than the span on the side
// it faces away from comes halfway back.
void Keep_In_Span(Char_Work &r, const Char_Work &o)
{
    const float s = g_Camera_Span;
    if (r.facing == -1) {
        // The limit removes half of the excess. With a span of 1000, the other at 600 and the row
        // at -600, they are 200 too far apart and the row moves to (600 - 600 - 1000) / 2 = -500.
        // A limit at or beyond the stage edge is ignored.
        const float limit = (o.pos_x + r.pos_x - s) / 2.0f;
        if (limit > -g_Stage_Edge && limit > r.pos_x)
            r.pos_x = limit;
    } else if (r.facing == 1) {
        const float limit = (o.pos_x + r.pos_x + s) / 2.0f;
        if (limit < g_Stage_Edge && limit < r.pos_x)
            r.pos_x = limit;
    }
}

// A row's action for this frame: its script (unless it is held), its jump,
// and the refill of its cancel charges.
void Update_Row_Action(int row)
{
    Char_Work &r = g_Char_Work[static_cast<size_t>(row)];
    Char_Work &o = g_Char_Work[static_cast<size_t>(Opponent_Of(row))];
    // Stored before the script can change the state, so next frame's dummy logic can tell what has
    // just ended.
    g_Prev_State[static_cast<size_t>(row)] = r.state;
    g_Prev_Sub_State[static_cast<size_t>(row)] = r.sub_state;
    // A held row's script is skipped, but its jump, push and span steps below still run.
    if (o.hold_victim == 0)
        Update_Char_Action(row);
    Update_Jump(row);
    // The count advances only while the row is not attacking and is short of charges. An attack
    // pauses it without resetting it, and on the 30th counted frame all charges come back at once.
    if (r.attack_armed == 0 && r.cancel_charges < CANCEL_CHARGES_FULL &&
        ++r.cancel_refill_timer >= CANCEL_REFILL_FRAMES) {
        r.cancel_refill_timer = 0;
        r.cancel_charges = CANCEL_CHARGES_FULL;
    }
    if (r.air_kind <= 0) {
        Reset_Air_Actions(row);
        if (r.air_kind <= 0)
            r.air_action_flag = 0;
    }
    if (r.state == STAND || r.state == WALK)
        g_Menu_Up_Latch[row] = 0;
    Push_Apart(r, o);
    const bool held = r.hold_victim != 0 || r.hold_no_push != 0 || o.hold_victim != 0 || o.hold_no_push != 0;
    // The clamp follows the push because the push can place a row past the edge. While either row
    // holds the other it is left out, so the hold may carry them beyond.
    if (!held)
        r.pos_x = std::clamp(r.pos_x, -g_Stage_Edge, g_Stage_Edge);
    Keep_In_Span(r, o);
}

// Two fighters at the very same x are parted toward the centre.
void Part_Exact_Overlap()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &i = g_Char_Work[static_cast<size_t>(row)];
        const Char_Work &o = g_Char_Work[static_cast<size_t>(Opponent_Of(row))];
        // Runs even for rows that Push_Apart skipped. At x = 100 row 0 goes to -230, and row 1
        // then no longer matches and stays; at x = 0 row 0 goes to +330.
        if (i.pos_x == o.pos_x && std::fabs(i.pos_y - o.pos_y) < PUSH_HEIGHT)
            i.pos_x = i.pos_x > 0.0f ? o.pos_x - PUSH_WIDTH : o.pos_x + PUSH_WIDTH;
    }
}

// Both rows face each other again, unless one holds the other.
void Update_Free_Facing()
{
    if (g_Char_Work[0].hold_victim != 0 || g_Char_Work[1].hold_victim != 0)
        return;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        // Only states in which the row is free to turn count; a blend out of a knock-down or a
        // get-up keeps its old facing.
        const bool free_state = In_States(cw.state, {STAND, SIT, WALK, DASH}) ||
                                (cw.state == BLEND && cw.sub_state != BLEND_KNOCKED && cw.sub_state != BLEND_GET_UP);
        if (cw.air_kind <= 0 && free_state)
            Update_Facing(row);
    }
}

// Each row posed in its current motion at its clock: the joints the hits,
// beams and shots of the next frame read.
void Pose_Fighters()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const int slot = Get_Model_Slot(row);
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        // The state is used directly as an index into the motion table, so a row without a slot or
        // motion set, or with a state outside the table, is left unposed.
        if (slot < 0 || !g_Motion_Set[slot] || cw.state < 0 || cw.state >= MOTION_SET_SIZE)
            continue;
        Char_Math(&g_Motion_Set[slot]->motions[cw.state], slot, cw.clock, row, g_Model_Work[slot], 0);
    }
}

bool Opponent_Has_Shots(int row)
{
    const int other = Opponent_Of(row);
    // Each row has two shot banks: 0 and 2 for row 0, 1 and 3 for row 1.
    for (int bank : {other, other + 2})
        for (const Obj_Work &s : g_Shot[static_cast<size_t>(bank)])
            if (s.state != SHOT_FREE)
                return true;
    return false;
}

void Set_Computer_Guard(int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    const bool grounded = cw.air_kind <= 0;
    if (cw.air_hits >= 2)
        g_Cpu_Guard_Threshold = 0;
    if (g_Difficulty == 0) {
        cw.guard_state = 0;
        g_Cpu_Guard_Threshold = 9;
    } else if (g_Difficulty == 1) {
        cw.guard_state = 0;
        g_Cpu_Guard_Threshold = 7;
    } else if (g_Difficulty == 2) {
        // Draws 0 to 6 drop the guard, 70 % of the time. The other draws raise it only if the row
        // is idle or already guarding, and otherwise leave it as it was.
        if (Random(10) <= 6)
            cw.guard_state = 0;
        else if ((cw.busy_a == 0 && cw.attack_state == 0) ||
                 (cw.guard_active == 1 && (grounded || Random(10) > 6)))
            cw.guard_state = 1;
        g_Cpu_Guard_Threshold = 0;
    } else if (g_Difficulty >= 3) {
        // Here only draws 0 and 1 drop the guard, 20 % of the time.
        if (Random(10) <= 1) {
            cw.guard_state = 0;
        } else {
            if ((cw.busy_a == 0 && cw.attack_state == 0) || cw.guard_active == 1)
                cw.guard_state = 1;
            if (Opponent_Has_Shots(row) && cw.guard_active == 1 && In_States(cw.state, {ST_BG, D_BG, J_BG}))
                cw.guard_state = 1;
        }
        g_Cpu_Guard_Threshold = 0;
    }
    // Comes last so that it overrides the difficulty: a jumping row passes the guard draw at any
    // setting.
    if (cw.state == JUMP)
        g_Cpu_Guard_Threshold = 0;
}

/*
Set_Guard_Odds

The computer guards by a draw of Random(g_Cpu_Guard_Mod) >= threshold: 10 %
of the time at difficulty 0, 30 % at 1, always from 2 on. The threshold is
one shared word, so the last row that writes it sets the odds of both.
*/
void Set_Guard_Odds()
{
    // These defaults apply when no row is played by the computer. Each step below may overwrite
    // them, so the order decides which rule wins, with the training rules last.
    g_Cpu_Guard_Mod = 10;
    g_Cpu_Guard_Threshold = 1;
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (Is_Computer(row))
            Set_Computer_Guard(row);
    const bool training = g_Game_Mode == GAME_MODE_TRAINING;
    Char_Work &dummy = g_Char_Work[DUMMY_ROW];
    if (training) {
        // No draw from 0 to 9 reaches 10, so in training guarding is off unless a dummy mode below
        // turns it on with threshold 0.
        g_Cpu_Guard_Threshold = 10;
        dummy.guard_state = 0;
    }
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        // For a player's row the guard state simply mirrors whether it is in a guard motion.
        if (!Is_Computer(row))
            cw.guard_state = In_States(cw.state, {ST_BG, D_BG, J_BG}) ? 1 : 0;
    }
    if (training && g_Dummy_Mode == 1) {
        g_Cpu_Guard_Threshold = 0;
        dummy.guard_state = 0;
    }
    Count_Down(g_Dummy_Guard_Timer);
    if (training && g_Dummy_Mode == 3 && g_Dummy_Guard_Timer > 0) {
        dummy.guard_state = 0;
        g_Cpu_Guard_Mod = 10;
        g_Cpu_Guard_Threshold = 0;
    }
}

bool Is_Dodging(const Char_Work &cw)
{
    // The dodge covers only the middle of the dash: both clock bounds are exclusive.
    return cw.char_id == 13 && In_States(cw.state, {J_DASH_ADV, J_DASH_BACK, DASH, BACK_DASH}) && cw.clock > 0.4f &&
           cw.clock < 1.6f;
}

}  // namespace

int Update_Battle()
{
    g_Hit_Light_Off = 0;
    g_Anim_Phase += ANIM_PHASE_STEP;
    if (g_Anim_Phase >= ANIM_PHASE_WRAP)
        g_Anim_Phase -= ANIM_PHASE_WRAP;

    Start_Frame_Rows();
    if (g_Game_Mode == GAME_MODE_TRAINING)
        Update_Training_Dummy();
    Count_Frame();
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS))
        Update_Row_Timers(cw);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Update_Row_Motion_Timers(row);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (g_Char_Work[static_cast<size_t>(row)].char_id == AURA_CHAR)
            Update_Aura(row);
    g_Frame_Cycle3 = (g_Frame_Cycle3 + 1) % 3;

    for (int row = 0; row < FIGHTER_ROWS; row++)
        Update_Row_Action(row);
    Part_Exact_Overlap();
    Update_Free_Facing();

    // The human controls' second look, after the movement.
    if (g_Round_Phase >= ROUND_FIGHT) {
        Check_Button_Input(1);
        // The phase is tested again in case the button input has just moved it below ROUND_FIGHT.
        if (g_Round_Phase >= ROUND_FIGHT)
            Check_Mode_Input(0);
    }

    Pose_Fighters();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        if (cw.air_kind <= 0)
            Reset_Air_Actions(row);
        Count_Down(cw.guard_flash_timer);
    }
    Set_Guard_Odds();

    // Starts zeroed every frame, so a guard recorded last frame cannot leak into this one. Row 0's
    // attack window is sampled before shots and hits can change its attack state.
    Frame_Hit_Words words = {};
    words.row0_open_window = g_Char_Work[0].attack_state == 2;
    Update_Shots();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (g_Char_Work[static_cast<size_t>(row)].attack_state == 2)
            Check_Attack_Breaks_Shots(row);
    // Both rows' dodge and state are taken before any hit is resolved, so a hit on one row cannot
    // alter what is recorded for the other.
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        words.dodge[static_cast<size_t>(row)] = Is_Dodging(cw);
        g_Published_State[static_cast<size_t>(row)] = cw.state;
    }

    Resolve_Beam_Clashes();
    Resolve_Shots(words);
    Strike_Balls();
    Resolve_Attacks(words);

    // Hurt or guarding rows lose their attack only after all hits are resolved, so this loop
    // cannot cancel a blow in a trade within the same frame.
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS))
        if (In_States(cw.state, {DAM, S_DAM, J_DAM, GD, S_GD, J_GD}))
            cw.attack_state = 0;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        // Knock_Out sets ko further down, so the frame of the finishing hit can still raise the
        // record.
        if (g_Char_Work[static_cast<size_t>(Opponent_Of(row))].ko == 0 && cw.combo_hits_shown >= cw.combo_record &&
            cw.combo_escapable != 2)
            cw.combo_record = cw.combo_hits_shown;
    }

    // Must come before the life clamp below: a knock-out needs life under zero, and the clamp
    // would hide it. Life 5 less 12 damage is -7, which counts, and only then becomes 0; exactly 0
    // is no knock-out.
    if (g_Game_Mode != GAME_MODE_TRAINING)
        Check_Knock_Outs();

    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        if (words.guarded[static_cast<size_t>(row)]) {
            cw.guard_active = 1;
            cw.guard_state = 0;
            cw.guard_timer = 0;
            cw.guard_flash_timer = 5;
        }
        // Renewed every frame the row is free, so once it gets busy the timer reaches zero on the
        // tenth frame after the last free one.
        if (cw.attack_armed == 0 && cw.busy_b == 0 && cw.busy_a == 0)
            cw.free_timer = 10;
    }
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS))
        cw.life = std::max(cw.life, 0.0f);

    // Runs last because it may set up the next round or change the scene, and no later step of
    // this frame should touch the fresh rows.
    Finish_Round();
    return 1;
}
