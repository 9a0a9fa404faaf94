// moves_script_timeline.cpp -- the scripts' timeline: clock steps and phase ends, hit windows, continuations,
// win poses and endings
#include "moves/moves_script.h"

namespace {

constexpr float CONTINUE_SLIDE_WALKS = 3.0f;    // a continuation slides at three walking steps
constexpr int CONTINUE_CHAIN_FLAGS = 6;         // chain_used[0..5]

void End_Phase(Script_Frame &s, float e, int next)
{
    Pin_Clock(s, e);
    s.me.phase = next;
}

}  // namespace

bool At_Start(const Script_Frame &s)
{
    return s.me.phase == 0 && s.me.clock == 0.0f;
}

bool At_Clock(const Script_Frame &s, float v)
{
    return s.me.clock == v;
}

void Step_Clock(Script_Frame &s, float r, float a)
{
    s.me.clock += s.me.clock_speed + r;
    s.me.clock_speed += a;
}

void Step_Clock_Back(Script_Frame &s, float r, float a)
{
    s.me.clock -= r - s.me.clock_speed;
    s.me.clock_speed -= a;
}

void Step_Clock_Floored(Script_Frame &s, float a, float floor)
{
    s.me.clock += s.me.clock_speed;
    s.me.clock_speed -= a;
    if (s.me.clock_speed < floor)
        s.me.clock_speed = floor;
}

void Pin_Clock(Script_Frame &s, float e)
{
    s.me.clock = e;
    s.me.clock_speed = 0.0f;
}

int Cap_Clock(Script_Frame &s, float e)
{
    if (s.me.clock < e)
        return 0;
    Pin_Clock(s, e);
    return 1;
}

int Run_Phase(Script_Frame &s, float r, float a, float e)
{
    return Run_Phase_To(s, r, a, e, s.me.phase + 1);
}

/*
Run_Phase_To

The phase ends in the first frame whose stepped clock reaches or passes e,
with the clock pinned at e; the rest of the phase's code (its window test
included) still runs in that frame against the pinned clock, and the next
phase steps from e in the next frame unless the move runs on.
*/
int Run_Phase_To(Script_Frame &s, float r, float a, float e, int next)
{
    Step_Clock(s, r, a);
    if (s.me.clock < e)
        return 0;
    End_Phase(s, e, next);
    return 1;
}

int Run_Phase_Back(Script_Frame &s, float r, float a, float e, int next)
{
    Step_Clock_Back(s, r, a);
    if (s.me.clock > e)
        return 0;
    End_Phase(s, e, next);
    return 1;
}

int Run_Decelerating(Script_Frame &s, float a)
{
    s.me.clock += s.me.clock_speed;
    s.me.clock_speed -= a;
    return s.me.clock <= 0.0f;
}

// ---------------------------------------------------------------------------
// Hit windows

namespace {

struct Span {
    float from;
    float until;
    bool bounded;   // SPAN_FROM has no upper bound
};

Span Get_Span(const Move_Data &m, const Hit_Window &w)
{
    switch (w.span) {
    case SPAN_HIT_2: return {m.hit2_from, m.hit2_until, true};
    case SPAN_HIT_3: return {m.hit3_from, m.hit3_until, true};
    case SPAN_FIXED: return {w.from, w.until, true};
    case SPAN_FROM: return {w.from, 0.0f, false};
    default: return {m.hit_from, m.hit_until, true};
    }
}

int Get_Window_Level(const Move_Data &m, const Hit_Window &w)
{
    if (w.fixed_level >= 0)
        return w.fixed_level;
    switch (w.level) {
    case 2: return m.hit_level_2;
    case 3: return m.hit_level_3;
    default: return m.hit_level_1;
    }
}

}  // namespace

/*
Test_Window

The plain window only opens: a window closes where the move says so, by a
close variant here or by Close_Window, else it stays open until the move
ends or the battle frame changes attack_state. The clocked window closes
once the clock has left its span past hit 1's until, whichever window k
it is: a second window's close waits for the first window's end too.
*/
int Test_Window(Script_Frame &s, const Hit_Window &w)
{
    Char_Work &me = s.me;
    const Move_Data &m = Move_Entry(s);
    const Span span = Get_Span(m, w);
    const bool inside = span.from <= me.clock && (!span.bounded || me.clock <= span.until);
    if (inside && me.attack_armed == 1 && me.attack_state == 1) {
        me.attack_state = 2;
        me.atk_damage = m.damage;
        me.atk_guard_damage = m.guard_damage;
        me.atk_hit_level = Get_Window_Level(m, w);
        me.attack_action = me.state;
        me.atk_hit_stop_ms = m.hit_stop_ms;
        s.window_opened = 1;
        return 1;
    }
    const bool past = span.bounded && me.clock > span.until;
    const bool before = me.clock < span.from;
    const bool by_clock = (past || before) && me.clock > m.hit_until;
    if ((w.close == CLOSE_AFTER && past) || (w.close == CLOSE_OUTSIDE && (past || before)) ||
        (w.close == CLOSE_BY_CLOCK && by_clock))
        Close_Window(s);
    return 0;
}

void Close_Window(Script_Frame &s)
{
    if (s.me.attack_state == 2 && s.window_opened == 0)
        s.me.attack_state = 0;
}

// ---------------------------------------------------------------------------
// Continuations, win poses and endings

void Continue_Into(Script_Frame &s, int action)
{
    Char_Work &me = s.me;
    me.clock_speed = 0.0f;
    me.clock = 0.0f;
    me.phase = 0;
    me.attack_state = 1;
    me.attack_armed = 1;
    me.busy_a = 1;
    me.busy_b = 1;
    for (int i = 0; i < CONTINUE_CHAIN_FLAGS; i++)
        me.chain_used[static_cast<size_t>(i)] = 1;
    me.slide_speed = me.walk_speed * CONTINUE_SLIDE_WALKS;
    me.slide_mode = 2;
    me.slide_dir = s.f;
    me.state = action;
}

void Start_Auto_Chain(Script_Frame &s)
{
    Char_Work &me = s.me;
    me.state = S_ATT_1;
    me.hit_lock = 1;
    me.attack_state = 1;
    me.clock = 0.0f;
    me.clock_speed = 0.0f;
    me.phase = 0;
}

void Short_Reset(Script_Frame &s)
{
    const int free_timer = s.me.free_timer;
    Reset_Char_Action(s.row);
    s.me.free_timer = free_timer;
}

void Start_Win_Hold(Script_Frame &s)
{
    s.me.win_hold = Ms_To_Frames(WIN_HOLD_MS);
}

void Count_Win_Hold(Script_Frame &s)
{
    Char_Work &me = s.me;
    if (me.end_state == 3)
        return;
    me.win_hold -= 1;
    if (me.win_hold < 0)
        me.end_state = 3;
}
