// script_frame_test.cpp -- the frame of the character scripts: the timeline and its phase ends, hit windows,
// running on, exact clock values, direct damage, endings and continuations
#include "tests/moves/script_fixture.h"

#include <array>
#include <cstring>
#include <ostream>
#include <string>

namespace {

using action_test::Reset_Fighter;
using action_test::Run_Action_Frame;
using action_test::Run_Until;
using script_test::g_Test_Body;
using script_test::Script_Test;

// What the test bodies note, cleared by each test.
int g_Events = 0;
int g_Flag = 0;
std::string g_Log;

void Note(const char *what)
{
    if (!g_Log.empty())
        g_Log += ' ';
    g_Log += what;
}

class ScriptFrame : public Script_Test {
protected:
    void SetUp() override
    {
        Script_Test::SetUp();
        g_Events = 0;
        g_Flag = 0;
        g_Log.clear();
    }

    // Row 0 in the special at the clock given, armed as Set_Char_Action arms it.
    void Put_In_Special(float clock, int phase = 0)
    {
        Char_Work &cw = Row(0);
        cw.state = SP_1;
        cw.clock = clock;
        cw.clock_speed = 0.0f;
        cw.phase = phase;
        cw.attack_armed = 1;
        cw.attack_state = 1;
    }
};

// ---------------------------------------------------------------------------
// Timeline

// "0.05 / 0.03 -> 2" from clock 1.0: the eighth step reaches 2.24, which is
// pinned to 2.0, and the phase-end event fires in exactly that frame.
TEST_F(ScriptFrame, PhaseEndPinsTheClockInTheFrameItIsPassed)
{
    g_Test_Body = [](Script_Frame &s) {
        if (s.me.phase == 0 && Run_Phase(s, 0.05f, 0.03f, 2.0f))
            g_Events++;
    };
    Put_In_Special(1.0f);
    const float expected[] = {1.05f, 1.13f, 1.24f, 1.38f, 1.55f, 1.75f, 1.98f, 2.0f};
    for (int frame = 1; frame <= 8; frame++) {
        Update_Char_Action(0);
        EXPECT_NEAR(Row(0).clock, expected[frame - 1], 1e-5f) << "frame " << frame;
        EXPECT_EQ(g_Events, frame == 8 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(Row(0).clock, 2.0f);
    EXPECT_EQ(Row(0).clock_speed, 0.0f);
    EXPECT_EQ(Row(0).phase, 1);
    // Phase 1 has no code: the clock stands.
    Update_Char_Action(0);
    EXPECT_EQ(Row(0).clock, 2.0f);
    EXPECT_EQ(g_Events, 1);
}

// A phase pinned at 2.1 is seen at "clock = 2.1" in the next frame, by the
// same single-precision constant (a double 2.1 is another value).
TEST_F(ScriptFrame, ExactClockTestSeesThePinnedValueOnce)
{
    g_Test_Body = [](Script_Frame &s) {
        switch (s.me.phase) {
        case 0: Run_Phase(s, 0.3f, 0.0f, 2.1f); break;
        case 1:
            if (At_Clock(s, 2.1f))
                g_Events++;
            Step_Clock(s, 0.1f, 0.0f);
            break;
        default: break;
        }
    };
    Put_In_Special(1.0f);
    EXPECT_EQ(Run_Until([] { return g_Char_Work[0].phase == 1; }), 4);
    EXPECT_NE(static_cast<double>(Row(0).clock), 2.1);
    for (int frame = 0; frame < 3; frame++)
        Update_Char_Action(0);
    EXPECT_EQ(g_Events, 1);
}

// ---------------------------------------------------------------------------
// Hit windows

struct Window_Case {
    const char *name;
    float r, a, e;
    float from, until;
    int open_frame;   // 0: never
};

void PrintTo(const Window_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Window_Case WINDOW_CASES[] = {
    {"OpensInTheFirstFrameInside", 0.05f, 0.03f, 2.0f, 1.2f, 1.3f, 3},   // 1.05, 1.13, 1.24
    {"SkippedWhenOneStepJumpsOver", 0.05f, 0.03f, 2.0f, 1.25f, 1.35f, 0}, // 1.24 -> 1.38
    {"SeesTheClockPinnedAtItsEnd", 0.05f, 0.03f, 2.0f, 2.0f, 2.0f, 8},    // 2.24 pinned to 2.0
    {"LowerBoundInclusive", 0.25f, 0.0f, 3.0f, 1.5f, 1.75f, 2},
    {"UpperBoundInclusive", 0.25f, 0.0f, 3.0f, 1.1f, 1.25f, 1},
};

class TestWindow : public ScriptFrame, public testing::WithParamInterface<Window_Case> {};

TEST_P(TestWindow, OpensOnTheSteppedClock)
{
    static Window_Case c;
    c = GetParam();
    Move_Data &m = Entry(SP_1);
    m.hit_from = c.from;
    m.hit_until = c.until;
    m.damage = 42.0f;
    m.guard_damage = 4.0f;
    m.hit_level_1 = HIT_LOW;
    m.hit_stop_ms = 120;
    g_Test_Body = [](Script_Frame &s) {
        if (s.me.phase == 0)
            Run_Phase(s, c.r, c.a, c.e);
        Test_Window(s);
    };
    Put_In_Special(1.0f);
    Row(0).attack_action = -1;
    int opened = 0;
    for (int frame = 1; frame <= 10 && opened == 0; frame++) {
        Update_Char_Action(0);
        if (Row(0).attack_state == 2)
            opened = frame;
    }
    EXPECT_EQ(opened, c.open_frame);
    if (opened == 0)
        return;
    EXPECT_EQ(Row(0).atk_damage, 42.0f);
    EXPECT_EQ(Row(0).atk_guard_damage, 4.0f);
    EXPECT_EQ(Row(0).atk_hit_level, HIT_LOW);
    EXPECT_EQ(Row(0).atk_hit_stop_ms, 120);
    EXPECT_EQ(Row(0).attack_action, SP_1);
}

INSTANTIATE_TEST_SUITE_P(Spans, TestWindow, testing::ValuesIn(WINDOW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Close_Case {
    const char *name;
    Hit_Window window;
    float start, r;      // the clock runs from start by r per frame
    int state_frame_2;   // attack_state after the second frame (the first opens it)
    float hit_until = 1.75f;
};

void PrintTo(const Close_Case &c, std::ostream *os)
{
    *os << c.name;
}

// Hit 1 spans [1.25, hit_until], hit 2 [3.25, 3.75]. The window opens in the
// first frame; the second frame leaves it on one side.
const Close_Case CLOSE_CASES[] = {
    {"PlainWindowStaysOpenPastItsEnd", {.close = CLOSE_NEVER}, 1.0f, 0.5f, 2},
    {"ClosingAfterClosesPastItsEnd", {.close = CLOSE_AFTER}, 1.0f, 0.5f, 0},
    {"ClosingAfterStaysOpenBeforeIt", {.close = CLOSE_AFTER}, 2.25f, -0.75f, 2},
    {"ClosingOutsideClosesBeforeIt", {.close = CLOSE_OUTSIDE}, 2.25f, -0.75f, 0},
    {"ClosingOutsideClosesPastItsEnd", {.close = CLOSE_OUTSIDE}, 1.0f, 0.5f, 0},
    {"ClockedClosesPastItsEnd", CLOCKED_WINDOW_1, 1.0f, 0.5f, 0},
    {"ClockedStaysOpenBeforeIt", CLOCKED_WINDOW_1, 2.25f, -0.75f, 2},
    {"ClockedSecondClosesPastItsEnd", CLOCKED_WINDOW_2, 3.0f, 0.5f, 0},
    {"ClockedSecondClosesBeforeItPastHit1", CLOCKED_WINDOW_2, 4.0f, -0.75f, 0},
    {"ClockedSecondWaitsForHit1sEnd", CLOCKED_WINDOW_2, 3.0f, 0.5f, 2, 4.5f},
    {"OpeningOnlyStaysOpen", OPENING_WINDOW_1, 1.0f, 0.5f, 2},
};

class CloseWindow : public ScriptFrame, public testing::WithParamInterface<Close_Case> {};

TEST_P(CloseWindow, ClosesOnlyAsTheMoveSays)
{
    static Close_Case c;
    c = GetParam();
    Entry(SP_1).hit_from = 1.25f;
    Entry(SP_1).hit_until = c.hit_until;
    Entry(SP_1).hit2_from = 3.25f;
    Entry(SP_1).hit2_until = 3.75f;
    g_Test_Body = [](Script_Frame &s) {
        Step_Clock(s, c.r, 0.0f);
        Test_Window(s, c.window);
    };
    Put_In_Special(c.start);
    Update_Char_Action(0);
    ASSERT_EQ(Row(0).attack_state, 2);
    Update_Char_Action(0);
    EXPECT_EQ(Row(0).attack_state, c.state_frame_2);
}

INSTANTIATE_TEST_SUITE_P(Variants, CloseWindow, testing::ValuesIn(CLOSE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The second window and a fixed level: its own span, the level the move
// names instead of the entry's.
TEST_F(ScriptFrame, SecondWindowWithAFixedLevel)
{
    Move_Data &m = Entry(SP_1);
    m.hit_from = 5.0f;
    m.hit_until = 6.0f;
    m.hit2_from = 1.5f;
    m.hit2_until = 1.5f;
    m.hit_level_1 = HIT_HIGH;
    g_Test_Body = [](Script_Frame &s) {
        Step_Clock(s, 0.25f, 0.0f);
        Test_Window(s);
        if (Test_Window(s, {.span = SPAN_HIT_2, .fixed_level = HIT_UNBLOCKABLE}))
            g_Events++;
    };
    Put_In_Special(1.0f);
    Update_Char_Action(0);
    EXPECT_EQ(Row(0).attack_state, 1);
    Update_Char_Action(0);
    EXPECT_EQ(Row(0).attack_state, 2);
    EXPECT_EQ(Row(0).atk_hit_level, HIT_UNBLOCKABLE);
    EXPECT_EQ(g_Events, 1);
}

// A phase whose window opens as it ends runs on into a recovery that closes
// windows: the window stays open for the battle frame's hit test of that
// frame, and closes in the next.
TEST_F(ScriptFrame, WindowOpenedInAFrameIsNotClosedInIt)
{
    Entry(SP_1).hit_from = 1.5f;
    Entry(SP_1).hit_until = 1.5f;
    g_Test_Body = [](Script_Frame &s) {
        switch (s.me.phase) {
        case 0:
            if (Run_Phase(s, 0.25f, 0.0f, 1.5f))
                Run_On(s);
            Test_Window(s);
            break;
        case 1:
            Close_Window(s);
            Step_Clock(s, 0.1f, 0.0f);
            break;
        default: break;
        }
    };
    Put_In_Special(1.0f);
    Update_Char_Action(0);
    Update_Char_Action(0);
    EXPECT_EQ(Row(0).phase, 1);
    EXPECT_EQ(Row(0).attack_state, 2);
    Update_Char_Action(0);
    EXPECT_EQ(Row(0).attack_state, 0);
}

// ---------------------------------------------------------------------------
// Running on

// A phase that runs on: the new phase's code follows in the same frame,
// after all of the ending phase's code, its window test included. Without
// it the new phase waits for the next frame.
TEST_F(ScriptFrame, RunOnOrder)
{
    Entry(SP_1).hit_from = 1.0f;
    Entry(SP_1).hit_until = 1.0f;
    g_Test_Body = [](Script_Frame &s) {
        switch (s.me.phase) {
        case 0:
            Note("step0");
            if (Run_Phase(s, 0.5f, 0.0f, 1.0f)) {
                Note("end0");
                if (g_Flag == 1)
                    Run_On(s);
            }
            if (Test_Window(s))
                Note("window0");
            break;
        case 1: Note("phase1"); break;
        default: break;
        }
    };
    const struct {
        int run_on;
        const char *frame_2;
        const char *frame_3;
    } cases[] = {{1, "step0 end0 window0 phase1", "phase1"}, {0, "step0 end0 window0", "phase1"}};
    for (const auto &c : cases) {
        g_Flag = c.run_on;
        Put_In_Special(0.0f);
        Update_Char_Action(0);
        g_Log.clear();
        Update_Char_Action(0);
        EXPECT_EQ(g_Log, c.frame_2) << c.run_on;
        g_Log.clear();
        Update_Char_Action(0);
        EXPECT_EQ(g_Log, c.frame_3) << c.run_on;
    }
}

// A body that asks to run on in every pass stops after RUN_ON_MAX passes.
TEST_F(ScriptFrame, RunOnIsBounded)
{
    g_Test_Body = [](Script_Frame &s) {
        g_Events++;
        Run_On(s);
    };
    Put_In_Special(0.0f);
    Update_Char_Action(0);
    EXPECT_EQ(g_Events, RUN_ON_MAX);
}

// ---------------------------------------------------------------------------
// Direct damage and endings

TEST_F(ScriptFrame, DirectDamageTruncatesTheScaledAmount)
{
    const struct {
        bool scaled;
        float life_after;
    } cases[] = {{true, action_test::TEST_LIFE - 51.0f}, {false, action_test::TEST_LIFE - 55.0f}};
    for (const auto &c : cases) {
        Reset_Fighter(1, action_test::ROW1_CHAR);
        Row(0).combo_scale = 0.93f;
        Row(0).combo_hits = 0;
        g_Refill_Delay = 0;
        g_Flag = c.scaled;
        g_Test_Body = [](Script_Frame &s) { Deal_Direct_Damage(s, 100.0f, 700.0f, 55, g_Flag == 1); };
        Put_In_Special(0.0f);
        const float gauge = Row(0).gauge;
        Update_Char_Action(0);
        EXPECT_EQ(Row(1).life, c.life_after) << c.scaled;
        EXPECT_EQ(Row(1).trail_target, c.life_after);
        EXPECT_EQ(g_Hit_Pos[0], 100.0f);
        EXPECT_EQ(g_Hit_Pos[1], 700.0f);
        EXPECT_EQ(g_Refill_Delay, REFILL_DELAY_FRAMES);
        EXPECT_EQ(Row(0).combo_hits, 1);
        EXPECT_EQ(Row(0).combo_scale, 0.93f);   // booked without a scale step
        EXPECT_EQ(Row(0).gauge, gauge);
    }
}

// The two resets end the move alike, but only the full one frees the row
// for ten frames; neither brings an airborne row down.
TEST_F(ScriptFrame, EndingsSetTheirFields)
{
    const struct {
        const char *name;
        Script_Body end;
        int free_timer;
    } cases[] = {
        {"Reset", [](Script_Frame &s) { Reset_Char_Action(s.row); }, 10},
        {"ShortReset", [](Script_Frame &s) { Short_Reset(s); }, 3},
    };
    for (const auto &c : cases) {
        g_Test_Body = c.end;
        Put_In_Special(2.5f, 4);
        Char_Work &cw = Row(0);
        cw.clock_speed = 0.2f;
        cw.busy_a = cw.busy_b = 1;
        cw.chain_used.fill(1);
        cw.free_timer = 3;
        cw.air_kind = AIR_SCRIPT;
        cw.pos_y = 250.0f;
        cw.hit_lock = 1;
        Update_Char_Action(0);
        EXPECT_EQ(cw.state, STAND) << c.name;
        EXPECT_EQ(cw.clock, 0.0f) << c.name;
        EXPECT_EQ(cw.clock_speed, 0.0f) << c.name;
        EXPECT_EQ(cw.phase, 0) << c.name;
        EXPECT_EQ(cw.attack_state + cw.attack_armed + cw.busy_a + cw.busy_b, 0) << c.name;
        for (int used : cw.chain_used)
            EXPECT_EQ(used, 0) << c.name;
        EXPECT_EQ(cw.free_timer, c.free_timer) << c.name;
        EXPECT_EQ(cw.air_kind, AIR_SCRIPT) << c.name;
        EXPECT_EQ(cw.pos_y, 250.0f) << c.name;
        EXPECT_EQ(cw.hit_lock, 1) << c.name;
    }
}

// A continuation starts the next action at once, sliding forward; the
// script of that action runs from the next frame.
TEST_F(ScriptFrame, ContinuationSlidesIntoTheNextAction)
{
    g_Test_Body = [](Script_Frame &s) {
        if (s.me.state == SP_1)
            Continue_Into(s, SP_3);
        else
            g_Events++;
    };
    Put_In_Special(3.0f, 2);
    Row(0).attack_state = 4;
    Row(0).chain_used = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    Update_Char_Action(0);
    const Char_Work &cw = Row(0);
    EXPECT_EQ(cw.state, SP_3);
    EXPECT_EQ(cw.clock + cw.clock_speed, 0.0f);
    EXPECT_EQ(cw.phase, 0);
    EXPECT_EQ(cw.attack_state, 1);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b, 3);
    for (int i = 0; i < CHAIN_FLAG_COUNT; i++)
        EXPECT_EQ(cw.chain_used[static_cast<size_t>(i)], i < 6 ? 1 : 0) << i;
    EXPECT_EQ(cw.slide_mode, 2);
    EXPECT_EQ(cw.slide_speed, action_test::TEST_WALK * 3.0f);
    EXPECT_EQ(cw.slide_dir, cw.facing);
    EXPECT_EQ(g_Events, 0);
    Update_Char_Action(0);
    EXPECT_EQ(g_Events, 1);
}

// The automatic chain takes over from S_ATT_1 in the next frame.
TEST_F(ScriptFrame, AutoChainHandsTheRowToTheNormals)
{
    g_Test_Body = [](Script_Frame &s) { Start_Auto_Chain(s); };
    Put_In_Special(3.0f, 5);
    Update_Char_Action(0);
    EXPECT_EQ(Row(0).state, S_ATT_1);
    EXPECT_EQ(Row(0).hit_lock, 1);
    EXPECT_EQ(Row(0).attack_state, 1);
    EXPECT_EQ(Row(0).clock, 0.0f);
    Update_Char_Action(0);
    EXPECT_GT(Row(0).clock, 0.0f);
}

// ---------------------------------------------------------------------------
// Steps, jumps, shots, trails and input

// A script jump belongs to the script: the flight code leaves it alone; the
// rise ends in the frame vel_y falls below 10, and a landing ends the move.
TEST_F(ScriptFrame, ScriptJumpRisesFallsAndLands)
{
    g_Test_Body = [](Script_Frame &s) {
        switch (s.me.phase) {
        case 0:
            Start_Script_Jump(s, 45.0f);
            s.me.phase = 1;
            break;
        case 1:
            if (Rise(s)) {
                g_Events++;
                s.me.phase = 2;
            }
            break;
        case 2:
            Fall(s);
            Land(s);
            break;
        default: break;
        }
    };
    Put_In_Special(0.0f);
    const float x = Row(0).pos_x;
    int rise_end = 0;
    for (int frame = 1; frame <= 100 && Row(0).state == SP_1; frame++) {
        Run_Action_Frame();
        if (g_Events != 0 && rise_end == 0) {
            rise_end = frame;
            EXPECT_EQ(Row(0).vel_y, FALL_START_SPEED);
        }
        EXPECT_EQ(Row(0).pos_x, x);
    }
    EXPECT_EQ(rise_end, 17);   // the first frame starts the jump, then 16 rising steps
    EXPECT_EQ(Row(0).state, BLEND);
    EXPECT_EQ(Row(0).sub_state, BLEND_SCRIPT_LANDING);
    EXPECT_EQ(Row(0).pos_y, 0.0f);
    EXPECT_EQ(Row(0).air_kind, AIR_STAND);
    EXPECT_EQ(Row(0).blend_speed, LANDING_BLEND_SPEED);
}

// Steps go along the facing; a step the mover settles itself (the stage
// edge, the opponent's body) moves the row no further.
TEST_F(ScriptFrame, StepsFollowTheFacingAndTheMover)
{
    static float d;
    g_Test_Body = [](Script_Frame &s) { g_Events = Step_Forward(s, d); };
    const struct {
        int row;
        float x, opponent_x, d;
        int result;
        float x_after;
    } cases[] = {
        {0, -560.0f, 560.0f, 50.0f, MOVE_FREE, -510.0f},
        {1, 560.0f, -560.0f, 50.0f, MOVE_FREE, 510.0f},
        {0, -560.0f, 560.0f, -50.0f, MOVE_FREE, -610.0f},
        {0, -3990.0f, -3000.0f, -50.0f, MOVE_AT_EDGE, -4000.0f},
        {0, 0.0f, 400.0f, 100.0f, MOVE_AGAINST, 70.0f},
    };
    for (const auto &c : cases) {
        Reset_Fighter(0, action_test::ROW0_CHAR);
        Reset_Fighter(1, action_test::ROW1_CHAR);
        Char_Work &cw = Row(c.row);
        cw.pos_x = c.x;
        Row(1 - c.row).pos_x = c.opponent_x;
        cw.state = SP_1;
        d = c.d;
        Update_Char_Action(c.row);
        EXPECT_EQ(g_Events, c.result) << c.row << " " << c.x;
        EXPECT_FLOAT_EQ(cw.pos_x, c.x_after) << c.row << " " << c.x;
        EXPECT_NEAR(cw.pos_z, 0.0f, 1e-3f) << c.row << " " << c.x;
    }
}

// A spawn writes the fields it lists; the slot's other fields keep what the
// previous shot left. A slot outside the bank writes nothing of the bank.
TEST_F(ScriptFrame, ShotSpawnKeepsTheFieldsItDoesNotList)
{
    Obj_Work &slot = g_Shot[1][3];
    slot.timer = 7;
    slot.counter = 9;
    slot.spin = 5.0f;
    slot.clash_power = 0.5;
    slot.clash_class = 2;
    slot.beam = 1;
    g_Test_Body = [](Script_Frame &s) {
        const Shot_Spec spec = {.size = 7.0f, .half_w = 350.0f, .half_h = 200.0f, .speed = 30.0f, .damage = 30.0f,
                                .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100,
                                .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f, .straight = 1,
                                .durability = 1.0, .fade = 1.0f};
        Spawn_Shot(s, 3, s.me.pos_x + static_cast<float>(s.f) * 100.0f, 550.0f, s.me.pos_z, spec);
        Spawn_Shot(s, SHOT_SLOT_COUNT, 0.0f, 0.0f, 0.0f, spec).timer = 99;
    };
    Row(1).state = SP_1;
    const auto other_banks = std::array{g_Shot[0], g_Shot[2], g_Shot[3]};
    Update_Char_Action(1);
    EXPECT_EQ(slot.kind, script_test::TEST_OBJ);
    EXPECT_EQ(slot.state, SHOT_LIVE);
    EXPECT_EQ(slot.dir, -1);
    EXPECT_EQ(slot.pos_x, 460.0f);
    EXPECT_EQ(slot.pos_y, 550.0f);
    EXPECT_EQ(slot.half_w, 350.0f);
    EXPECT_EQ(slot.speed, 30.0f);
    EXPECT_EQ(slot.hit_mark_kind, 2);
    EXPECT_EQ(slot.durability, 1.0);
    EXPECT_EQ(slot.timer, 7);
    EXPECT_EQ(slot.counter, 9);
    EXPECT_EQ(slot.spin, 5.0f);
    EXPECT_EQ(slot.clash_power, 0.5);
    EXPECT_EQ(slot.clash_class, 2);
    EXPECT_EQ(slot.beam, 1);
    for (int i = 0; i < SHOT_SLOT_COUNT; i++)
        EXPECT_EQ(g_Shot[1][static_cast<size_t>(i)].state, i == 3 ? SHOT_LIVE : SHOT_FREE) << i;
    EXPECT_EQ(std::memcmp(&other_banks[0], &g_Shot[0], sizeof(g_Shot[0])), 0);
    EXPECT_EQ(std::memcmp(&other_banks[2], &g_Shot[3], sizeof(g_Shot[3])), 0);
}

// A spawn leaves the fields its spec keeps as the slot's previous shot left
// them and writes the rest of the usual set.
Shot_Spec g_Kept_Spec = {};

TEST_F(ScriptFrame, ShotSpawnLeavesTheKeptFields)
{
    struct Keep_Case {
        int keep;
        bool mark_kind, straight, durability, fade;     // true: left as it was
    };
    const Keep_Case CASES[] = {
        {KEEP_NONE, false, false, false, false},
        {KEEP_HIT_MARK_KIND | KEEP_STRAIGHT, true, true, false, false},
        {KEEP_DURABILITY, false, false, true, false},
        {KEEP_DURABILITY | KEEP_FADE, false, false, true, true},
        {KEEP_FADE, false, false, false, true},
    };
    g_Test_Body = [](Script_Frame &s) { Spawn_Shot(s, 2, 0.0f, 0.0f, 0.0f, g_Kept_Spec); };
    for (const Keep_Case &c : CASES) {
        Obj_Work &slot = g_Shot[0][2];
        slot.hit_mark_kind = 5;
        slot.straight = 7;
        slot.durability = 0.25;
        slot.fade = 0.5f;
        g_Kept_Spec = {.size = 7.0f, .half_w = 350.0f, .half_h = 200.0f, .speed = 30.0f, .damage = 30.0f,
                       .guard_damage = 3.0f, .hit_level = HIT_LOW, .launcher = 1, .hit_stop_ms = 100, .hit_mark = 1,
                       .hit_mark_kind = 2, .launch = 1.2f, .straight = 1, .durability = 3.0, .fade = 1.0f,
                       .keep = c.keep};
        Row(0).state = SP_1;
        Row(0).phase = 0;
        Update_Char_Action(0);
        const std::string where = "keep " + std::to_string(c.keep);
        EXPECT_EQ(slot.state, SHOT_LIVE) << where;
        EXPECT_EQ(slot.half_h, 200.0f) << where;
        EXPECT_EQ(slot.hit_level, HIT_LOW) << where;
        EXPECT_EQ(slot.hit_mark, 1) << where;
        EXPECT_EQ(slot.launch, 1.2f) << where;
        EXPECT_EQ(slot.hit_mark_kind, c.mark_kind ? 5 : 2) << where;
        EXPECT_EQ(slot.straight, c.straight ? 7 : 1) << where;
        EXPECT_EQ(slot.durability, c.durability ? 0.25 : 3.0) << where;
        EXPECT_EQ(slot.fade, c.fade ? 0.5f : 1.0f) << where;
    }
}

TEST_F(ScriptFrame, TrailTakesTheFirstFreeRecordOrNone)
{
    g_Test_Body = [](Script_Frame &s) { g_Events = Spawn_Trail(s); };
    for (Obj_Work &t : g_Effect_Trail[0])
        t.active = 1;
    Row(0).state = SP_1;
    const auto before = g_Effect_Trail[0];
    Update_Char_Action(0);
    EXPECT_EQ(g_Events, 0);
    EXPECT_EQ(std::memcmp(&before, &g_Effect_Trail[0], sizeof(before)), 0);

    g_Effect_Trail[0][3].active = 0;
    g_Effect_Trail[0][7].active = 0;
    Row(0).pos_y = 120.0f;
    Update_Char_Action(0);
    const Obj_Work &t = g_Effect_Trail[0][3];
    EXPECT_EQ(g_Events, 1);
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.pos_x, Row(0).pos_x);
    EXPECT_EQ(t.pos_y, 120.0f);
    EXPECT_EQ(t.angle, Row(0).yaw);
    EXPECT_EQ(t.scale, 0.0f);
    EXPECT_EQ(t.scale_end, TRAIL_SCALE_END);
    EXPECT_EQ(g_Effect_Trail[0][7].active, 0);
}

// Held input reads the row's own devices; the human test never holds for a
// row the computer plays.
TEST_F(ScriptFrame, HeldInputOfTheRow)
{
    const int saved_key = g_Key_Strong[1];
    const int strong_key = 45;
    g_Key_Strong[1] = strong_key;
    g_Stick_Dir[1][STICK_LEFT] = 1;
    g_Key_State[static_cast<size_t>(strong_key)] = 0x80;
    const struct {
        int row;
        int cpu;
        int input;
        int held;
        int human_held;
    } cases[] = {{1, 0, HELD_LEFT, 1, 1},   {1, 0, HELD_RIGHT, 0, 0}, {1, 0, HELD_STRONG, 1, 1},
                 {1, 1, HELD_STRONG, 1, 0}, {0, 0, HELD_LEFT, 0, 0},  {1, 0, HELD_LIGHT, 0, 0}};
    for (const auto &c : cases) {
        g_Cpu_Control[c.row] = c.cpu;
        Script_Frame s = {c.row, Row(c.row), Row(1 - c.row), Row(c.row).facing, 0, 0};
        EXPECT_EQ(Is_Held(s, c.input), c.held) << c.row << " " << c.input;
        EXPECT_EQ(Is_Human_Held(s, c.input), c.human_held) << c.row << " " << c.input << " cpu " << c.cpu;
        g_Cpu_Control[c.row] = 0;
    }
    g_Key_Strong[1] = saved_key;
}

}  // namespace
