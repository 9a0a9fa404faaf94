// battle_action_normals.cpp -- the normal attacks on the motion clock: lunges, hit windows, recovery,
// the automatic chain, and the button-4 rush S_ATT_4
#include "battle/battle_local.h"

#include "sound/sound.h"

namespace {

constexpr int REHIT_CYCLE = 3;              // g_Rehit_Cycle runs 0, 1, 2
constexpr float CHAIN_STEP = 40.0f;         // the automatic chain walks in this far every frame
constexpr float CHAIN_RATE_FACTOR = 2.0f;
constexpr float REHIT_CLOCK_END = 2.0f;     // character 24's S_ATT_2 hits again up to here
constexpr int CHAIN_FLAGS_OF_CHAIN = 8;     // chain_used[0..7]

// Characters whose moves have rules of their own here.
constexpr int CHAR_REARM_D_ATT_2 = 13;      // D_ATT_2 re-arms every frame inside its window
constexpr int CHAR_HIGH_SECOND_HIT = 13;    // S_ATT_3's second window hits high
constexpr int CHAR_REHIT_S_ATT_2 = 24;      // S_ATT_2 hits again every third frame
constexpr int CHAR_STEADY_CHAIN = 27;       // its chained S_ATT_3 keeps its clock speed

// The automatic chain ends in a special of some characters after D_ATT_3.
struct Chain_Finisher {
    int char_id;
    int action;
};
constexpr Chain_Finisher CHAIN_FINISHERS[] = {{3, SP_3}, {17, SP_9}, {19, O_D_3}};

// The rush: a run-up, a hold of a few frames, the swing, and the recovery.
constexpr int RUSH_HOLD_PHASE = 100;
constexpr float RUSH_EX_STEP = 0.1f;
constexpr float RUSH_STEP = 0.125f;
constexpr float RUSH_SLOW_STEP = 0.1f;
constexpr float RUSH_RUN_STRIDE = 45.0f;
constexpr float RUSH_HOLD_STRIDE = 30.0f;
constexpr int RUSH_HOLD_FRAMES = 6;
constexpr float RUSH_SWING_STEP = 0.08f;
constexpr float RUSH_SWING_ACCEL = 0.075f;
constexpr float RUSH_SWING_END = 2.0f;
constexpr float RUSH_RECOVER_DECEL = 0.008f;
constexpr float RUSH_EX_RECOVER_DECEL = 0.004f;

bool Is_Timing_Phase(int p)
{
    return p >= 0 && p < TIMING_PHASE_COUNT;
}

bool Is_Jumping_Normal(int state)
{
    return state == J_ATT_1 || state == J_ATT_2 || state == J_ATT_3 || state == J_ATT_4;
}

bool In_Span(float c, float from, float until)
{
    return c >= from && c <= until;
}

// How much faster the automatic chain accelerates the clock: heavier normals more.
float Chain_Accel_Factor(int state)
{
    if (state >= S_ATT_3)
        return 8.0f;
    if (state >= S_ATT_2)
        return 6.0f;
    return 5.0f;
}

// Per-frame rules before the clock moves: the latches of a fresh normal,
// the lunge, the re-hits of two characters, and the re-arming at the
// start of the recovery.
void Start_Normal_Frame(int row, Char_Work &cw, const Move_Data &m, const Action_Timing &t, int p)
{
    if (p == 0 && cw.clock == 0.0f) {
        g_Rehit_Cycle[row] = 0;
        g_Hit2_Latch[row] = 0;
        g_Hit3_Latch[row] = 0;
    }
    if (m.lunge != 0 && p == 0)
        Step_Char(row, static_cast<float>(m.lunge) * cw.clock);
    if (cw.char_id == CHAR_REARM_D_ATT_2 && cw.state == D_ATT_2 && In_Span(cw.clock, m.hit_from, m.hit_until) &&
        cw.attack_state == 3)
        cw.attack_state = 1;
    if (cw.char_id == CHAR_REHIT_S_ATT_2 && cw.state == S_ATT_2 && cw.clock >= m.hit_from &&
        cw.clock <= REHIT_CLOCK_END && cw.attack_state == 3 && g_Rehit_Cycle[row] == 0)
        cw.attack_state = 1;
    g_Rehit_Cycle[row] = (g_Rehit_Cycle[row] + 1) % REHIT_CYCLE;
    if (p != 1)
        return;
    if (cw.attack_state == 2 && m.hit2_mode == 1 && cw.clock == t.phase_end[0])
        cw.attack_state = 1;
    if (g_Hit3_Latch[row] == 0 && m.hit3_mode == 1 && cw.clock > t.phase_end[1])
        cw.attack_state = 1;
}

void Advance_Normal_Clock(int row, Char_Work &cw, const Action_Timing &t, int p)
{
    if (!Is_Timing_Phase(p))
        return;
    if (cw.hit_lock == 0) {
        const int q = t.finish_mode == FINISH_THIRD_PHASE && cw.clock > t.phase_end[1] ? 2 : p;
        cw.clock = t.rate[q] + cw.clock_speed + cw.clock;
        cw.clock_speed += t.accel[q];
    } else {
        // The automatic chain runs the clock at twice the rate, walking in.
        cw.clock = CHAIN_RATE_FACTOR * t.rate[p] + cw.clock_speed + cw.clock;
        Step_Char(row, CHAIN_STEP);
        if (cw.char_id != CHAR_STEADY_CHAIN || cw.state != S_ATT_3)
            cw.clock_speed += t.accel[p] * Chain_Accel_Factor(cw.state);
    }
    if (p == 0 && cw.clock >= t.phase_end[0]) {
        cw.clock_speed = 0.0f;
        cw.clock = t.phase_end[0];
        if (t.end_mode == END_NEXT_PHASE) {
            cw.phase = 1;
            // character 14's J_ATT_3 at the end of its swing
            if (cw.char_id == SE_BOM && cw.state == J_ATT_3)
                Play_Se(SE_GUN24, SE_VOLUME_ARG);
        }
    }
}

// Window 2 or 3 of a normal: opens once per attack (its latch), and
// closes past its end (mode 1) or before its start (mode 2). In the
// recovery it also opens after a connected hit.
struct Later_Window {
    float from;
    float until;
    int mode;
    int window;   // 2 or 3
};

void Test_Later_Window(int row, Char_Work &cw, const Move_Data &m, const Later_Window &w, bool recovery)
{
    int &latch = w.window == 2 ? g_Hit2_Latch[row] : g_Hit3_Latch[row];
    const float c = cw.clock;
    if (In_Span(c, w.from, w.until)) {
        const int s = cw.attack_state;
        const bool ready = s == 1 || (recovery && (s == 3 || s == 4));
        if (cw.attack_armed == 1 && ready && latch == 0) {
            Open_Hit_Window(cw, m, cw.state);
            latch = 1;
            if (w.window == 2 && cw.char_id == CHAR_HIGH_SECOND_HIT && cw.state == S_ATT_3)
                cw.atk_hit_level = HIT_HIGH;
        }
        return;
    }
    if (cw.attack_state == 2 && ((w.mode == 1 && c > w.until) || (w.mode == 2 && c < w.from)))
        cw.attack_state = 0;
}

void Test_First_Window(Char_Work &cw, const Move_Data &m)
{
    const float c = cw.clock;
    if (In_Span(c, m.hit_from, m.hit_until)) {
        if (cw.attack_armed == 1 && cw.attack_state == 1)
            Open_Hit_Window(cw, m, cw.state);
        return;
    }
    const bool past = c > m.hit_until;
    const bool closed = cw.attack_state == 2 && past;
    const bool connected = cw.attack_state == 3 && past;
    if (closed)
        cw.attack_state = 0;
    // Past window 1 the attack re-arms for window 2.
    if ((closed || connected) && m.hit2_mode == 1 && c < m.hit2_from)
        cw.attack_state = 1;
}

// In the recovery the clock runs back: window 1 opens again from its end
// (less until_margin) while the clock is above it.
void Test_First_Window_Recovery(Char_Work &cw, const Move_Data &m)
{
    const float edge = m.hit_until - m.until_margin;
    if (cw.clock >= edge) {
        if (cw.attack_armed == 1 && cw.attack_state == 1)
            Open_Hit_Window(cw, m, cw.state);
    } else if (cw.attack_state == 2) {
        cw.attack_state = 0;
    }
}

void Test_Normal_Windows(int row, Char_Work &cw, const Move_Data &m, int p)
{
    if (p != 0 && p != 1)
        return;
    const bool recovery = p == 1;
    if (!recovery)
        Test_First_Window(cw, m);
    else if (m.hit2_mode == 0)
        Test_First_Window_Recovery(cw, m);
    if (m.hit2_mode != 0)
        Test_Later_Window(row, cw, m, {m.hit2_from, m.hit2_until, m.hit2_mode, 2}, recovery);
    if (m.hit3_mode != 0)
        Test_Later_Window(row, cw, m, {m.hit3_from, m.hit3_until, m.hit3_mode, 3}, recovery);
}

int Chain_Finisher_Of(int char_id)
{
    for (const Chain_Finisher &f : CHAIN_FINISHERS)
        if (f.char_id == char_id)
            return f.action;
    return J_ATT_3;
}

// The automatic chain: S_ATT_1, D_ATT_1, S_ATT_2, D_ATT_2, S_ATT_3, D_ATT_3,
// then J_ATT_3 or the character's finisher; the jumping light and medium
// normals are skipped.
void Chain_Next_Normal(Char_Work &cw)
{
    int next = cw.state + 1;
    if (next == J_ATT_1 || next == J_ATT_2)
        next += 1;
    else if (next == J_ATT_3)
        next = Chain_Finisher_Of(cw.char_id);
    cw.state = next;
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.attack_state = 1;
    cw.attack_armed = 1;
    cw.busy_a = 1;
    cw.busy_b = 1;
    for (int i = 0; i < CHAIN_FLAGS_OF_CHAIN; i++)
        cw.chain_used[static_cast<size_t>(i)] = 1;
}

/*
End_Normal

A jumping normal keeps its recovery phase and clock: the blend it goes to
(sub-state 16) runs only in phase 1, and lets the row fall on as JUMP. The
attack stays armed only for that blend.
*/
void End_Normal(int row, Char_Work &cw, const Action_Timing &t)
{
    const int state = cw.state;
    if (Is_Jumping_Normal(state)) {
        const float from = t.finish_mode == FINISH_AT_ZERO ? 0.0f : t.phase_end[1];
        Rekey_Motion(row, BLEND, {state, from}, {JUMP, 1.0f});
        cw.clock = 0.0f;
        cw.state = BLEND;
        cw.sub_state = BLEND_AFTER_AIR_NORMAL;
        cw.air_phase = 1;
        return;
    }
    cw.clock = 0.0f;
    if (t.end_mode == END_NEXT_PHASE)
        cw.phase = 0;
    cw.state = state == S_ATT_1 || state == S_ATT_2 || state == S_ATT_3 ? STAND : SIT;
    Clear_Attack_And_Busy(cw);
}

void Finish_Normal(int row, Char_Work &cw, const Action_Timing &t)
{
    const int fm = t.finish_mode;
    const bool finished = (cw.clock <= 0.0f && fm == FINISH_AT_ZERO) ||
                          (fm == FINISH_AT_PHASE_END && cw.clock >= t.phase_end[1]) ||
                          (fm == FINISH_THIRD_PHASE && cw.clock >= t.phase_end[2]) || fm == FINISH_AT_ONCE;
    if (!finished) {
        if (fm == FINISH_ON_LANDING && cw.clock <= 0.0f)
            cw.clock = 0.0f;
        return;
    }
    cw.clock_speed = 0.0f;
    if (cw.hit_lock == 1)
        Chain_Next_Normal(cw);
    else
        End_Normal(row, cw, t);
}

// The run-up: twice as far and fast with stance_ex.
void Rush_Run_Up(int row, Char_Work &cw)
{
    if (cw.stance_ex == 1) {
        cw.clock += cw.clock_speed + RUSH_EX_STEP;
        Step_Char(row, RUSH_RUN_STRIDE);
    }
    cw.clock += cw.clock_speed + (cw.rush_slow == 0 ? RUSH_STEP : RUSH_SLOW_STEP);
    Step_Char(row, RUSH_RUN_STRIDE);
    if (cw.clock >= 1.0f) {
        g_Rush_Frames[row] = RUSH_HOLD_FRAMES;
        cw.clock_speed = 0.0f;
        cw.phase = RUSH_HOLD_PHASE;
        cw.clock = 1.0f;
    }
}

void Rush_Hold(int row, Char_Work &cw)
{
    Step_Char(row, RUSH_HOLD_STRIDE);
    g_Rush_Frames[row] -= cw.stance_ex == 1 ? 2 : 1;
    if (g_Rush_Frames[row] < 1) {
        cw.clock_speed = 0.0f;
        cw.phase = 1;
        cw.clock = 1.0f;
    }
}

void Rush_Swing(Char_Work &cw)
{
    const int steps = cw.stance_ex == 1 ? 2 : 1;
    for (int i = 0; i < steps; i++) {
        cw.clock += cw.clock_speed + RUSH_SWING_STEP;
        cw.clock_speed += RUSH_SWING_ACCEL;
    }
    if (cw.clock >= RUSH_SWING_END) {
        cw.phase = 2;
        cw.clock_speed = 0.0f;
        cw.clock = RUSH_SWING_END;
    }
    const Move_Data &m = Get_Move_Data(cw.obj_id, S_ATT_4);
    if (In_Span(cw.clock, m.hit_from, m.hit_until)) {
        if (cw.attack_armed == 1 && cw.attack_state == 1)
            Open_Hit_Window(cw, m, S_ATT_4);
    } else if (cw.clock > m.hit_until && cw.attack_state == 2) {
        cw.attack_state = 0;
    }
}

void Rush_Recover(Char_Work &cw)
{
    if (cw.attack_state == 2)
        cw.attack_state = 0;
    cw.clock += cw.clock_speed;
    cw.clock_speed -= cw.stance_ex == 1 ? RUSH_EX_RECOVER_DECEL : RUSH_RECOVER_DECEL;
    if (cw.clock > 0.0f)
        return;
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.stance_move = 0;
    cw.lock_timer = 0;
    cw.phase = 0;
    cw.state = STAND;
    Clear_Attack_And_Busy(cw);
}

}  // namespace

void Update_Normal_Action(int row, Char_Work &cw)
{
    const int p = cw.phase;
    const Move_Data &m = Get_Move_Data(cw.obj_id, cw.state);
    const Action_Timing &t = Get_Action_Timing(cw.obj_id, cw.state);
    Start_Normal_Frame(row, cw, m, t, p);
    Advance_Normal_Clock(row, cw, t, p);
    Test_Normal_Windows(row, cw, m, p);
    if (p == 1)
        Finish_Normal(row, cw, t);
}

void Update_Rush_Action(int row, Char_Work &cw)
{
    switch (cw.phase) {
    case 0: Rush_Run_Up(row, cw); break;
    case RUSH_HOLD_PHASE: Rush_Hold(row, cw); break;
    case 1: Rush_Swing(cw); break;
    case 2: Rush_Recover(cw); break;
    default: break;
    }
}
