// move_windows_test.cpp -- every window of the move table lies on clock values that the timing rows (normals)
// and the character scripts (specials and supers) really step through
#include "movedata/movedata.h"
#include "support/fighter_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Normals: the clock and the windows of the action machine, frame by frame.

struct Normal_Run {
    // Index 0 stands for window 1. A flag stays set after its window closes, so at the end of a
    // run it tells whether the window opened on any frame.
    bool opened[3] = {false, false, false};   // windows 1-3
    bool first_in_wind_up = false;            // window 1 opened while phase 0 ran the clock through it
};

// Decides the state that an opening window leaves behind in Run_Normal: 2 after a miss, 3 after a
// hit. The two take different ways to windows 2 and 3, so both are worth running.
enum Normal_Mode {
    MISSES,      // no window connects
    CONNECTS,    // every window connects in the frame it opens
};

bool Inside(float c, float from, float until)
{
    // Both ends are inclusive. The clock is often pinned exactly on a phase end, and a window that
    // begins or finishes on that value still has to count.
    return from <= c && c <= until;
}

// One normal from its start to its end (or, when it ends only on landing,
// for the frames a jump lasts). chain_k: 0 alone, else the speed factor of
// the automatic chain (the clock then runs at twice its rate).
Normal_Run Run_Normal(const Move_Data &m, const Action_Timing &t, Normal_Mode mode, int chain_k)
{
    // Stands in for the landing, which the simulation has no other way to see.
    constexpr int JUMP_FRAMES = 40;
    Normal_Run run;
    float clock = 0.0f, speed = 0.0f;
    // State 1 is armed, 2 is a window open without a hit, 3 is a window that connected, and 0 is
    // spent until something arms it again. Phase 0 is the wind-up and phase 1 everything after it.
    int phase = 0, state = 1;
    // Once set, these stay set, so windows 2 and 3 each open at most once in a run even if the
    // clock passes through them again.
    bool latch2 = false, latch3 = false;
    int p = 0;
    // Captures p by reference, and p keeps the phase the frame began with. A window that opens on
    // the very frame that ends phase 0 therefore still counts as opened in the wind-up.
    auto open = [&](int k) {
        state = mode == CONNECTS ? 3 : 2;
        run.opened[k] = true;
        if (k == 0 && p == 0)
            run.first_in_wind_up = true;
    };
    // The cap ends runs whose finish condition is never met, for example a row that stays in phase
    // 0, where no finish test is made.
    for (int frame = 0; frame < 400; frame++) {
        p = phase;
        const size_t ps = static_cast<size_t>(p);
        if (p == 1) {
            // The exact comparison works because the pin further down stores phase_end[0] itself
            // in the clock. It holds on the first frame of phase 1, and re-arms a missed window 1
            // that was still open at the switch so that window 2 can follow.
            if (state == 2 && m.hit2_mode == 1 && clock == t.phase_end[0])
                state = 1;
            // Arms window 3 once the clock is past the end of the second phase. It repeats on
            // later frames until latch3 is set, whatever state the earlier windows left.
            if (!latch3 && m.hit3_mode == 1 && clock > t.phase_end[1])
                state = 1;
        }
        // The step uses the speed from before this frame, and the acceleration is added
        // afterwards. With rate 0.06 and accel 0.08 the plain clock reads 0.06, 0.20, 0.42, 0.72
        // and then passes 1.0; with chain_k 5 it reads 0.12, 0.64 and passes 1.0 on the third
        // frame, so a narrow window can be stepped over.
        if (chain_k) {
            clock = 2.0f * t.rate[ps] + speed + clock;
            // In this finish mode the third set of rates takes over by clock value alone; phase
            // itself stays at 1.
            speed += t.accel[ps] * static_cast<float>(chain_k);
        } else if (t.finish_mode == FINISH_THIRD_PHASE && clock > t.phase_end[1]) {
            clock = t.rate[2] + speed + clock;
            speed += t.accel[2];
        } else {
            clock = t.rate[ps] + speed + clock;
            speed += t.accel[ps];
        }
        // Drops the overshoot: a clock that reached 1.10 with an end of 1.0 is set back to 1.0,
        // and phase 1 starts without leftover speed. This must come before the window tests, so
        // that a window touching the phase end sees exactly that value.
        if (p == 0 && clock >= t.phase_end[0]) {
            speed = 0.0f;
            clock = t.phase_end[0];
            if (t.end_mode == END_NEXT_PHASE)
                phase = 1;
        }
        // Windows 2 and 3 exist only when their mode is not zero, so bounds left in an entry with
        // the mode off have no effect.
        const bool in1 = Inside(clock, m.hit_from, m.hit_until);
        const bool in2 = m.hit2_mode && Inside(clock, m.hit2_from, m.hit2_until);
        const bool in3 = m.hit3_mode && Inside(clock, m.hit3_from, m.hit3_until);
        // In phase 0 only an armed state may open the next window, while in phase 1 a connected
        // one may as well. The value is taken before window 1 is handled, so an arming done below
        // for window 2 takes effect on the next frame.
        const bool rearmable = p == 0 ? state == 1 : (state == 1 || state == 3 || state == 4);
        if (p == 0) {
            if (in1) {
                if (state == 1)
                    open(0);
            } else if (clock > m.hit_until && (state == 2 || state == 3)) {
                // Past window 1, a miss is spent, while a hit keeps state 3 and can lead to a
                // later window in phase 1.
                if (state == 2)
                    state = 0;
                // Still short of window 2 in the same wind-up, so arm again after a hit or a miss.
                // Without this step window 2 could not open in phase 0, where only state 1 is
                // accepted.
                if (m.hit2_mode == 1 && clock < m.hit2_from)
                    state = 1;
            }
        } else if (m.hit2_mode == 0) {
            // A move with a single window can still open it after the wind-up, as long as the
            // clock has not dropped below the upper bound. Such a late opening leaves
            // first_in_wind_up false, which is what the normals test rejects.
            if (clock >= m.hit_until - m.until_margin) {
                if (state == 1)
                    open(0);
            } else if (state == 2) {
                state = 0;
            }
        }
        if (m.hit2_mode) {
            // The latch keeps a connected window 2 from opening again on each further frame inside
            // its bounds, since state 3 is accepted in phase 1.
            if (in2 && rearmable && !latch2) {
                open(1);
                latch2 = true;
            } else if (!in2 && state == 2 && m.hit2_mode == 1 && clock > m.hit2_until) {
                state = 0;
            }
        }
        if (m.hit3_mode) {
            // Worked out afresh because window 2 may have changed the state a few lines earlier in
            // this same frame.
            const bool rearmable3 = p == 0 ? state == 1 : (state == 1 || state == 3 || state == 4);
            if (in3 && rearmable3 && !latch3) {
                open(2);
                latch3 = true;
            } else if (!in3 && state == 2 && clock > m.hit3_until) {
                state = 0;
            }
        }
        // Tests p, not phase, so the frame that switches to phase 1 cannot also end the run; the
        // move gets at least one frame in phase 1.
        if (p == 1) {
            const int f = t.finish_mode;
            if ((clock <= 0.0f && f == FINISH_AT_ZERO) || (f == FINISH_AT_PHASE_END && clock >= t.phase_end[1]) ||
                (f == FINISH_THIRD_PHASE && clock >= t.phase_end[2]) || f == FINISH_AT_ONCE)
                break;
            // Reached only when the finish mode did not end the run at zero. A clock running
            // backwards then rests at 0 instead of going negative.
            if (clock < 0.0f)
                clock = 0.0f;
        }
        // frame counts from 0, so a jump normal is stepped 41 times before it is cut off, unless
        // another condition ends it first.
        if (t.finish_mode == FINISH_ON_LANDING && frame >= JUMP_FRAMES)
            break;
    }
    return run;
}

class MoveWindows : public testing::Test {
protected:
    // The windows and rows are read from the global tables, so they are built anew before each
    // test.
    void SetUp() override { Init_Move_Data(); }
};

// Requires window 1 to open during phase 0 and each further window the entry switches on to open
// at some point, whether or not the hits connect. An entry with hit_until at zero or below has no
// window and is passed over.
TEST_F(MoveWindows, EveryWindowOfANormalOpensOnItsTimingRow)
{
    int normals = 0;
    for (int id : Fighter_Obj_Ids()) {
        for (int a = S_ATT_1; a <= J_ATT_4; a++) {
            const Move_Data &m = Get_Move_Data(id, a);
            if (a == S_ATT_4 || m.hit_until <= 0.0f)
                continue;   // the shared rush runs a timeline of its own
            normals++;
            SCOPED_TRACE("object id " + std::to_string(id) + " " + g_Motion_Name[static_cast<size_t>(a)]);
            const Action_Timing &t = Get_Action_Timing(id, a);
            for (Normal_Mode mode : {MISSES, CONNECTS}) {
                const Normal_Run run = Run_Normal(m, t, mode, 0);
                // Window 1 opens on the way to the strike, not late in the recovery.
                EXPECT_TRUE(run.first_in_wind_up) << "window 1, mode " << mode;
                if (m.hit2_mode) {
                    EXPECT_TRUE(run.opened[1]) << "window 2, mode " << mode;
                }
                if (m.hit3_mode) {
                    EXPECT_TRUE(run.opened[2]) << "window 3, mode " << mode;
                }
            }
        }
    }
    // Without this, an empty id list or a table with no windows would pass without checking
    // anything.
    EXPECT_GT(normals, 0);
}

// Characters 3, 17 and 19 run their ground normals in the automatic chain,
// at twice the clock rate: each still hits.
TEST_F(MoveWindows, ChainedNormalsStillOpenAWindow)
{
    // k multiplies the acceleration in Run_Normal. It has to be non-zero, since 0 selects the
    // normal speed there.
    struct Chain_Step {
        int action;
        int k;   // the chain's speed factor for the action
    };
    const Chain_Step chain[] = {{S_ATT_1, 5}, {D_ATT_1, 5}, {S_ATT_2, 6}, {D_ATT_2, 6}, {S_ATT_3, 8}, {D_ATT_3, 8}};
    for (int id : {3, 17, 19}) {
        for (const Chain_Step &s : chain) {
            const Normal_Run run = Run_Normal(Get_Move_Data(id, s.action), Get_Action_Timing(id, s.action), MISSES, s.k);
            // Any one window is enough here: at this pace the clock may jump over some of them,
            // and the test only demands that the move can hit at all.
            EXPECT_TRUE(run.opened[0] || run.opened[1] || run.opened[2])
                << "object id " << id << " " << g_Motion_Name[static_cast<size_t>(s.action)];
        }
    }
}

// ---------------------------------------------------------------------------
// Specials and supers: the stretches of clock their scripts test a window on.

// From start, each frame: clock += speed + rate, speed += accel, until the
// clock reaches end (pinned there; that frame's window test sees end only
// when end_tested) or for `frames` frames.
struct Clock_Run {
    // The value before the first step. It is not tested itself: the first clock value a run yields
    // is start + speed + rate.
    float start;
    float rate;
    float accel;
    float end;
    // 0 means no limit of its own, so the run lasts until end is reached or Clock_Values gives up
    // after 400 steps.
    int frames = 0;
    // When false, the frame that reaches end yields nothing. A run from 3.0 at 0.12 towards 4.0
    // then finishes on about 3.96, and a window that starts at 4.0 is not reached.
    bool end_tested = true;
    float speed = 0.0f;
};

// Lists the clock values on which a window test takes place. Start 0, rate 0.3, end 1.0 gives 0.3,
// 0.6, 0.9 and then 1.0, because the overshoot to 1.2 is pinned.
std::vector<float> Clock_Values(const Clock_Run &r)
{
    std::vector<float> out;
    float clock = r.start, speed = r.speed;
    const int limit = r.frames ? r.frames : 400;
    for (int f = 0; f < limit; f++) {
        clock += speed + r.rate;
        speed += r.accel;
        // A clock held still is written as start equal to end with rate 0. The first step already
        // satisfies this test, so the run yields that one value and stops.
        if (clock >= r.end) {
            if (r.end_tested)
                out.push_back(r.end);
            break;
        }
        out.push_back(clock);
    }
    return out;
}

struct Script_Window_Case {
    // obj_id, action and window together form the key that Find_Script_Case looks up. A window
    // tested on several stretches belongs in one case with several runs.
    int obj_id;
    int action;
    int window;                  // 1-3
    std::vector<Clock_Run> runs;  // each of them must reach the window
};

// Lies above any clock value its runs reach, so the frame count ends them. The longest, 21 frames
// from 2.0 at 0.12 with accel 0.001, gets to about 4.73.
constexpr float NO_END = 99.0f;

// The windows, and the stretches of each script that test them: a phase's
// rate, acceleration and end (a few windows tested again after a re-arm
// start there).
const Script_Window_Case SCRIPT_WINDOW_CASES[] = {
    {0, SP_3, 1, {{0, 0.08f, 0.025f, 2.0f}}},
    {0, SP_4, 1, {{0, 0.08f, 0.025f, 2.0f}, {2.2f, 0.04f, 0.0001f, NO_END, 10}}},   // re-armed at 2.2
    {0, SP_5, 1, {{1.0f, 0.09f, 0, 4.0f}}},
    {0, SP_10, 1, {{1.0f, 0.1f, 0.003f, 2.1f}}},
    {0, SP_11, 1, {{1.0f, 0.07f, 0.001f, 2.0f}}},
    {0, O_D_1, 1, {{0, 0.16f, 0.025f, 2.0f}, {0, 0.15f, 0.025f, 2.0f}, {2.5f, 0.08f, 0.0001f, NO_END, 8}}},
    {1, SP_3, 1, {{0, 0.3f, 0, 1.0f}}},
    {1, SP_4, 1, {{0, 0.3f, 0, 1.0f}}},
    {1, SP_5, 1, {{1.0f, 0.04f, 0.005f, 2.0f}}},
    {2, SP_1, 1, {{1.0f, 0.04f, 0.1f, 2.0f}}},
    {2, O_D_1, 1, {{1.0f, 0.04f, 0.1f, 2.0f}}},
    {3, SP_1, 1, {{1.0f, 0.04f, 0.075f, 2.0f}}},
    {3, SP_2, 1, {{0, 0.06f, 0.08f, 1.0f}}},
    {3, O_D_1, 1, {{0.5f, 0.04f, 0.1f, 1.0f}}},
    // The dive starts where the rise left the clock (12, 15 or 17 frames of + 0.09 / 0.08).
    {4, SP_8, 1, {{2.08f, 0.08f, 0.15f, 3.0f}}},
    {4, SP_9, 1, {{2.2f, 0.08f, 0.15f, 3.0f}}},
    {4, SP_10, 1, {{2.36f, 0.08f, 0.15f, 3.0f}}},
    {4, SP_11, 1, {{0, 0.1f, 0.001f, 2.0f}}},
    {4, SP_11, 2, {{2.0f, 0.1f, 0.001f, 4.0f, 0, false}}},
    {4, SP_12, 1, {{0, 0.08f, 0.005f, 2.0f}}},
    {4, SP_13, 1, {{0, 0.08f, 0.005f, 2.0f}}},
    {4, SP_14, 1, {{0, 0.08f, 0.005f, 2.0f}}},
    {5, SP_1, 1, {{1.0f, 0.08f, 0.012f, 2.0f}}},
    {5, SP_3, 1, {{0, 0.3f, 0, 2.0f}, {2.24f, 0.08f, 0, 3.0f, 4}}},   // the first re-arm
    {5, SP_4, 1, {{0, 0.3f, 0, 2.0f}, {2.24f, 0.08f, 0, 3.0f, 4}}},
    {5, O_D_1, 1, {{0, 0.1f, 0.0005f, 3.0f}}},
    {5, O_D_1, 2, {{3.0f, 0.12f, 0, 4.0f, 0, false}}},
    {6, O_D_1, 1, {{1.0f, 0.1f, 0.0001f, 2.0f, 0, false}}},
    {7, SP_1, 1, {{1.0f, 0.04f, 0.1f, 2.1f}}},
    {7, SP_2, 1, {{1.0f, 0.04f, 0.1f, 2.1f}}},
    {7, SP_3, 1, {{1.0f, 0.04f, 0.1f, 2.1f}}},
    {7, SP_4, 1, {{0, 0.3f, 0, 1.0f}}},
    {7, SP_5, 1, {{0, 0.3f, 0, 1.0f}}},
    {7, SP_6, 1, {{1.0f, 0.04f, 0.1f, 2.0f}}},
    {7, SP_7, 1, {{1.0f, 0.04f, 0.1f, 2.0f}}},
    {7, SP_8, 1, {{1.0f, 0.04f, 0.1f, 2.0f}}},
    {8, SP_1, 1, {{1.0f, 0.04f, 0.075f, 2.0f}}},
    {8, SP_2, 1, {{1.0f, 0.04f, 0.075f, 2.0f}}},
    {8, SP_3, 1, {{1.0f, 0.03f, 0.05f, 2.0f}}},
    {8, O_D_1, 1, {{2.0f, 0, 0, 2.0f}}},   // tested once, at clock 2
    {9, SP_1, 1, {{1.0f, 0.2f, 0.0005f, 4.0f}}},
    {9, SP_2, 1, {{1.0f, 0.2f, 0.0005f, 4.0f}}},
    {9, SP_3, 1, {{1.0f, 0.25f, 0, 4.0f}}},
    {9, SP_4, 1, {{1.0f, 0.25f, 0, 4.0f}}},
    {9, SP_5, 1, {{1.0f, 0.04f, 0.02f, 2.0f}}},
    {9, SP_5, 2, {{2.0f, 0.04f, 0.02f, 3.1f}}},
    {9, SP_6, 1, {{1.0f, 0.04f, 0.02f, 2.0f}}},
    {9, SP_6, 2, {{2.0f, 0.04f, 0.02f, 3.1f}}},
    {9, O_D_1, 1, {{2.0f, 0.05f, 0.005f, 4.0f}}},
    {10, SP_1, 1, {{0, 0.08f, 0.04f, 1.0f}, {1.0f, 0.2f, 0.1f, 2.0f}}},
    {10, SP_2, 1, {{0, 0.08f, 0.04f, 1.0f}, {1.0f, 0.2f, 0.1f, 2.0f}}},
    {10, SP_3, 1, {{0, 0.08f, 0.04f, 1.0f}, {1.0f, 0.2f, 0.1f, 2.0f}}},
    {11, O_D_1, 1, {{1.0f, 0.04f, 0.075f, 2.1f}}},
    {11, O_D_1, 2, {{2.1f, 0.04f, 0.075f, 3.1f}}},
    {12, O_D_1, 1, {{1.0f, 0.04f, 0.075f, 2.0f}}},
    {17, SP_1, 1, {{1.0f, 0.04f, 0.01f, 2.0f}}},
    {17, SP_2, 1, {{0, 0.04f, 0.02f, 1.0f}}},
    {17, SP_3, 1, {{0, 0.04f, 0.02f, 1.0f}}},
    {17, SP_3, 2, {{2.0f, 0.04f, 0.02f, 3.0f}}},
    {17, SP_4, 1, {{0, 0.04f, 0.02f, 1.0f}}},
    {17, SP_4, 2, {{2.0f, 0.04f, 0.02f, 3.0f}}},
    {17, SP_4, 3, {{5.0f, 0.04f, 0.03f, 6.0f}}},
    {17, SP_5, 1, {{0, 0.04f, 0.005f, 3.0f, 17}}},   // rising 17 frames
    {17, SP_6, 1, {{0, 0.04f, 0.005f, 3.0f, 19}}},
    {17, SP_7, 1, {{0, 0.04f, 0.002f, 3.0f, 22}}},
    {17, SP_8, 1, {{0, 0.04f, 0.002f, 3.0f, 22}}},
    {17, SP_9, 1, {{0, 0.15f, 0.006f, 2.0f}}},
    {17, SP_10, 1, {{0, 0.04f, 0.04f, 1.0f}}},
    {17, SP_11, 1, {{2.0f, 0, 0, 2.0f}}},   // the clock rests at 2 through the dash
    {17, SP_12, 1, {{2.0f, 0, 0, 2.0f}}},
    {17, SP_13, 1, {{2.0f, 0.1f, 0.075f, 3.0f}}},
    {17, O_D_1, 1, {{1.0f, 0, 0, 1.0f}}},   // held at 1 through the rush
    {17, O_D_2, 1, {{1.0f, 0.1f, 0.005f, 2.0f}}},
    {18, SP_1, 1, {{0, 0.04f, 0.05f, 1.0f}}},
    {18, SP_2, 1, {{1.0f, 0, 0, 1.0f}}},    // the dive holds the clock at 1
    {18, SP_3, 1, {{1.0f, 0, 0, 1.0f}}},
    {18, SP_4, 1, {{0, 0.04f, 0.05f, 1.0f}}},
    {18, SP_5, 1, {{1.0f, 0.2f, 0.002f, 4.0f}}},
    {18, SP_6, 1, {{1.0f, 0.02f, 0.01f, 3.0f}}},
    {18, SP_7, 1, {{2.0f, 0.08f, 0.075f, 3.0f}}},
    {18, SP_8, 1, {{1.0f, 0.2f, 0.002f, 4.0f}}},
    {18, O_D_1, 1, {{1.0f, 0.04f, 0.02f, 2.0f}}},
    {18, O_D_2, 1, {{1.0f, 0.04f, 0.05f, 2.0f}}},
    {19, SP_1, 1, {{1.0f, 0.1f, 0.006f, 2.8f}}},
    {19, SP_2, 1, {{1.0f, 0.1f, 0.006f, 2.8f}}},
    {19, SP_5, 1, {{1.0f, 0.1f, 0.006f, 2.0f}}},
    {19, SP_6, 1, {{1.0f, 0.1f, 0.006f, 2.0f}}},
    {19, SP_7, 1, {{1.0f, 0.15f, 0.02f, 2.0f}}},
    {19, SP_8, 1, {{1.0f, 0.05f, 0.05f, 2.0f}}},
    {19, SP_9, 1, {{1.0f, 0.1f, 0, 2.0f}}},
    {19, SP_10, 1, {{1.125f, 0.075f, 0, 2.0f}}},
    {19, SP_11, 1, {{1.0f, 0.1f, 0.008f, 3.0f}}},
    {19, O_D_1, 1, {{2.0f, 0, 0, 2.0f}}},   // held at 2 through the rush
    {19, O_D_3, 1, {{1.0f, 0.1f, 0.006f, 2.8f}}},
    {OBJ_ALT_19, SP_1, 1, {{1.0f, 0.04f, 0.075f, 2.0f}}},
    {20, SP_1, 1, {{1.0f, 0.04f, 0.05f, 2.0f}}},
    {20, SP_4, 1, {{1.0f, 0.12f, 0.006f, 2.0f}}},
    {20, SP_4, 2, {{3.0f, 0.12f, 0.006f, 4.0f}}},
    {20, SP_5, 1, {{1.0f, 0.12f, 0.006f, 2.0f}}},
    {20, SP_5, 2, {{3.0f, 0.12f, 0.006f, 4.0f}}},
    {20, SP_6, 1, {{1.0f, 0.12f, 0.006f, 2.0f}}},
    {20, SP_6, 2, {{3.0f, 0.12f, 0.006f, 4.0f}}},
    {20, O_D_1, 1, {{1.0f, 0.5f, 0.006f, 2.0f}}},
    {20, O_D_1, 2, {{3.0f, 0.5f, 0.025f, 4.0f}}},
    {25, SP_1, 1, {{1.0f, 0.1f, 0.006f, 2.0f}}},
    {25, SP_2, 1, {{1.0f, 0.1f, 0.006f, 2.0f}}},
    {25, SP_3, 1, {{2.0f, 0, 0, 2.0f}}},    // the dive holds the clock at 2
    {25, SP_4, 1, {{2.0f, 0, 0, 2.0f}}},
    {25, SP_5, 1, {{0, 0.3f, 0, 2.0f}}},
    {25, SP_6, 1, {{0, 0.3f, 0, 2.0f}}},
    {25, SP_6, 2, {{3.0f, 0.25f, 0.00125f, 6.0f}}},
    {25, SP_7, 1, {{1.0f, 0.25f, 0.005f, 4.0f}}},
    {25, SP_8, 1, {{1.0f, 0.25f, 0.005f, 4.0f}}},
    {25, O_D_1, 1, {{1.0f, 0.12f, 0.0001f, 3.0f, 0, false}, {2.0f, 0.12f, 0.0001f, 3.0f, 0, false}}},
    {26, SP_3, 1, {{0, 0.1f, 0.025f, 2.0f}}},
    {26, SP_4, 1, {{0, 0.12f, 0.05f, 1.0f}, {1.0f, 0.08f, 0.001f, NO_END, 19}}},
    {26, SP_5, 1, {{2.0f, 0.05f, 0.005f, 3.1f}}},
    {26, SP_5, 2, {{3.1f, 0.05f, 0.008f, 5.0f}}},
    {26, SP_6, 1, {{1.0f, 0.08f, 0.005f, 2.0f}}},
    {26, O_D_1, 1, {{0.5f, 0.04f, 0.05f, 1.0f}}},
    {27, SP_1, 1, {{1.0f, 0.04f, 0.1f, 2.0f}}},
    {27, SP_2, 1, {{1.0f, 0.04f, 0.085f, 2.0f}}},
    {27, SP_3, 1, {{1.0f, 0.04f, 0.05f, 2.0f}}},
    {27, SP_4, 1, {{1.0f, 0.04f, 0.1f, 2.0f, 0, false}}},   // the end frame jumps the clock to 3
    {27, SP_5, 1, {{1.0f, 0.04f, 0.1f, 3.0f}}},
    {27, O_D_1, 1, {{0, 0.04f, 0.08f, 1.0f}}},
    {27, O_D_1, 2, {{2.0f, 0.1f, 0.05f, 3.0f}}},
    {27, O_D_1, 3, {{4.0f, 0.1f, 0.05f, 5.0f}}},
    {28, SP_1, 1, {{1.0f, 0.12f, 0.006f, 2.0f}}},
    {28, SP_1, 2, {{3.0f, 0.12f, 0.006f, 5.0f}}},
    {28, SP_2, 1, {{1.0f, 0.12f, 0.006f, 2.0f}}},
    {28, SP_2, 2, {{3.0f, 0.12f, 0.006f, 5.0f}}},
    {28, SP_3, 1, {{2.0f, 0.2f, 0.008f, 4.0f}}},   // the counter-attack
    {28, SP_4, 1, {{2.0f, 0.2f, 0.008f, 4.0f}}},
    {28, SP_5, 1, {{1.0f, 0.16f, 0, 2.0f}}},
    {28, SP_5, 2, {{3.0f, 0.16f, 0, 4.0f}}},
    {28, SP_5, 3, {{5.0f, 0.16f, 0, 6.0f}}},
    {28, SP_6, 1, {{1.0f, 0.04f, 0.005f, 2.1f}}},
    {28, SP_7, 1, {{1.0f, 0.04f, 0.005f, 2.1f}}},
    {28, SP_8, 1, {{1.0f, 0.04f, 0.005f, 2.1f}}},
    {28, O_D_1, 1, {{1.0f, 0.1f, 0.006f, 2.8f}}},
    {28, O_D_2, 1, {{0, 0.14f, 0.05f, 2.0f}, {2.0f, 0.12f, 0.001f, NO_END, 21}}},
    {29, SP_1, 1, {{0, 0.1f, 0.009f, 2.0f}}},
    {29, SP_2, 1, {{0, 0.12f, 0.05f, 2.0f}, {2.0f, 0.12f, 0.001f, NO_END, 19}}},
    {OBJ_ALT_04, SP_1, 1, {{1.0f, 0.04f, 0.05f, 2.0f}}},
    {OBJ_ALT_04, SP_3, 1, {{0, 0.3f, 0, 1.0f}}},
    {OBJ_ALT_04, SP_4, 1, {{0, 0.3f, 0, 1.0f}}},
};

// Boxes whose clock bounds no script tests: the script opens them by its own
// clock values (object id 4's rising super), or never (object id 26's leap).
const std::pair<int, int> WINDOWS_OF_THEIR_OWN[] = {{4, O_D_1}, {26, SP_1}};

// Linear search that returns the first match, or null when the table has no case for the window.
// The pointer refers into the constant table.
const Script_Window_Case *Find_Script_Case(int obj_id, int action, int window)
{
    for (const Script_Window_Case &c : SCRIPT_WINDOW_CASES) {
        if (c.obj_id == obj_id && c.action == action && c.window == window)
            return &c;
    }
    return nullptr;
}

// Takes the bounds from the built entry and the clock values from the case, so a change to either
// one that moves them apart shows up here.
TEST_F(MoveWindows, EveryWindowOfASpecialLiesOnItsScriptsClock)
{
    for (const Script_Window_Case &c : SCRIPT_WINDOW_CASES) {
        SCOPED_TRACE("object id " + std::to_string(c.obj_id) + " " + g_Motion_Name[static_cast<size_t>(c.action)] +
                     " window " + std::to_string(c.window));
        const Move_Data &m = Get_Move_Data(c.obj_id, c.action);
        const float from = c.window == 1 ? m.hit_from : c.window == 2 ? m.hit2_from : m.hit3_from;
        const float until = c.window == 1 ? m.hit_until : c.window == 2 ? m.hit2_until : m.hit3_until;
        // Comes before the runs because bounds of zero would only give misleading misses. Being an
        // ASSERT, it ends the whole test, so the cases after the bad one are not examined.
        ASSERT_GT(until, 0.0f) << "the entry has no such window";
        for (const Clock_Run &r : c.runs) {
            // Reset for each run: a stretch that reaches the window does not make up for another
            // that steps past it.
            bool reached = false;
            for (float clock : Clock_Values(r))
                reached = reached || Inside(clock, from, until);
            EXPECT_TRUE(reached) << "run from " << r.start << ": window " << from << "-" << until;
        }
    }
}

// The counterpart to the test above, going from the move table to the script cases. A new special
// with a window fails here until a case describes its clock.
TEST_F(MoveWindows, EverySpecialWindowHasItsScriptRun)
{
    for (int id : Fighter_Obj_Ids()) {
        for (int a = SP_1; a <= O_D_5; a++) {
            if (a == BURST)
                continue;
            const Move_Data &m = Get_Move_Data(id, a);
            // Applies to the whole move: a pair listed in WINDOWS_OF_THEIR_OWN must have no script
            // case for any of its three windows.
            bool own = false;
            for (const auto &[o, action] : WINDOWS_OF_THEIR_OWN)
                own = own || (o == id && action == a);
            // An optional window counts only while its mode is on; a leftover bound with mode 0 is
            // turned into 0, meaning no window.
            const float untils[3] = {m.hit_until, m.hit2_mode ? m.hit2_until : 0.0f, m.hit3_mode ? m.hit3_until : 0.0f};
            for (int w = 1; w <= 3; w++) {
                const bool has = untils[w - 1] > 0.0f;
                // Comparing the two truth values catches both directions: a window without a
                // script case, and a script case for a window that the entry lacks or that the
                // script opens on its own terms.
                EXPECT_EQ(Find_Script_Case(id, a, w) != nullptr, has && !own)
                    << "object id " << id << " " << g_Motion_Name[static_cast<size_t>(a)] << " window " << w;
            }
        }
    }
}

}  // namespace
