// cpu_test.cpp -- the computer opponent: its choices by difficulty as seeded traces, bursts, throw counters, grabs
#include "control_fixture.h"
#include "battle/battle_local.h"

#include <string>

namespace {

using control_test::ControlTest;

// Row 1 played by the computer in arcade mode against an idle row 0.
class CpuTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        g_Game_Mode = GAME_MODE_ARCADE;
        g_Cpu_Control[1] = 1;
        Start("");
    }

    // What row 1 did, frame by frame: "frame:state" each time its state or
    // its request changes ("frame:state>request" with a request).
    std::string Trace(int frames)
    {
        std::string trace;
        int last_state = -2;
        int last_req = -2;
        for (int f = 1; f <= frames; f++) {
            Frame();
            const Char_Work &cw = Row(1);
            if (cw.state == last_state && cw.req_action == last_req)
                continue;
            last_state = cw.state;
            last_req = cw.req_action;
            trace += std::to_string(f) + ":" + std::to_string(cw.state);
            if (cw.req_action >= 0)
                trace += ">" + std::to_string(cw.req_action);
            trace += " ";
        }
        return trace;
    }
};

/*
The traces pin the computer's choices for one seed, so that a change in
what it draws or in what it decides shows. Actions by number: 0 STAND,
1 BLEND, 6 J_DASH_ADV, 8 SIT, 10 D_ATT_1, 13 D_ATT_2, 21 SP_1, 25 SP_5,
30 SP_10, 47 JUMP, 48 Throw. Difficulty 0 first decides on frame 26,
difficulty 1 on frame 4; far is middle range (specials and normals), close
is within 500 (light attacks and throws).
*/
struct Trace_Case {
    const char *name;
    int difficulty;
    float distance;
    const char *trace;
};

const Trace_Case TRACE_CASES[] = {
    {"EasyFar", 0, 1120.0f, "1:0 26:25 "},
    {"NormalFar", 1, 1120.0f, "1:0 4:30 36:0 40:1 41:47 56:6 "},
    {"HardFar", 2, 1120.0f, "1:1 10:0 26:21 "},
    {"HardestFar", 3, 1120.0f, "1:1 10:0 22:1 23:47 30:6 "},
    {"EasyClose", 0, 450.0f, "1:0 26:10 41:8 52:1 "},
    {"NormalClose", 1, 450.0f, "1:0 4:1 13:0 32:10 47:8 48:1 52:10 "},
    {"HardClose", 2, 450.0f, "1:1 15:48 53:0 55:13 "},
    {"HardestClose", 3, 450.0f, "1:1 15:10 30:8 31:1 40:0 42:48 "},
};

class CpuTrace : public CpuTest, public testing::WithParamInterface<Trace_Case> {};

TEST_P(CpuTrace, ChoosesTheSameByTheSeed)
{
    const Trace_Case &c = GetParam();
    g_Difficulty = c.difficulty;
    Row(1).pos_x = Row(0).pos_x + c.distance;
    Set_Random_Seed(7);
    EXPECT_EQ(Trace(60), c.trace);
}

INSTANTIATE_TEST_SUITE_P(Rows, CpuTrace, testing::ValuesIn(TRACE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------

struct Burst_Case {
    const char *name;
    int difficulty;
    int stocks;
    float life;             // of 1000
    bool bursts;
};

const Burst_Case BURST_CASES[] = {
    {"LowLifeThreeStocks", 2, 3, 200.0f, true},
    {"TwoStocks", 2, 2, 200.0f, false},
    {"LifeNotLowEnough", 3, 3, 300.0f, false},
    {"EasyNever", 1, 3, 100.0f, false},
};

class CpuBurst : public CpuTest, public testing::WithParamInterface<Burst_Case> {};

// About one frame in 25 while being hit; 200 frames find it at this seed.
TEST_P(CpuBurst, BurstsOutOfABeatingOnlyWhenLowAndStocked)
{
    const Burst_Case &c = GetParam();
    g_Difficulty = c.difficulty;
    Char_Work &cw = Row(1);
    cw.pos_x = Row(0).pos_x + 400.0f;
    cw.life = c.life;
    cw.stocks = c.stocks;
    Set_Random_Seed(3);
    bool burst = false;
    for (int f = 0; f < 200 && !burst; f++) {
        cw.state = DAM;
        cw.hit_lock = 1;   // held in the combo: no other choice is made
        Update_Cpu_Player(1);
        burst = cw.state == BURST;
    }
    EXPECT_EQ(burst, c.bursts);
    if (c.bursts) {
        EXPECT_EQ(cw.stocks, c.stocks - 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CpuBurst, testing::ValuesIn(BURST_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Counter_Case {
    const char *name;
    int game_mode;
    int difficulty;
    int dummy_mode;
    bool ever;
};

const Counter_Case COUNTER_CASES[] = {
    {"ArcadeEasy", GAME_MODE_ARCADE, 1, 0, false},
    {"ArcadeHard", GAME_MODE_ARCADE, 2, 0, true},
    {"ArcadeHardest", GAME_MODE_ARCADE, 3, 0, true},
    {"TrainingDummyPlaysNot", GAME_MODE_TRAINING, 3, 1, false},
    {"TrainingDummyComputer", GAME_MODE_TRAINING, 3, 2, true},
};

class CpuCounter : public CpuTest, public testing::WithParamInterface<Counter_Case> {};

TEST_P(CpuCounter, DecidesToCounterByDifficultyAndMode)
{
    const Counter_Case &c = GetParam();
    g_Game_Mode = c.game_mode;
    g_Difficulty = c.difficulty;
    g_Dummy_Mode = c.dummy_mode;
    bool ever = false;
    for (int i = 0; i < 100; i++)
        ever = ever || Decide_Cpu_Counter(1) == 1;
    EXPECT_EQ(ever, c.ever);
    Row(1).busy_b = 1;   // a busy row never counters
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(Decide_Cpu_Counter(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, CpuCounter, testing::ValuesIn(COUNTER_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(CpuTest, ThrowOfTheCounterCharacterIsCounteredInItsStance)
{
    Char_Work &o = Row(1);
    o.obj_id = 3;
    o.state = SP_5;
    o.phase = 1;
    Row(0).pos_x = o.pos_x - 300.0f;
    EXPECT_EQ(Check_Throw_Counter(0), 0);
    EXPECT_EQ(o.phase, 6);
    EXPECT_FLOAT_EQ(Row(0).pos_x, o.pos_x + static_cast<float>(o.facing) * 300.0f);
    EXPECT_EQ(Row(0).facing, -o.facing);
    EXPECT_EQ(Row(0).state, BLEND);
    EXPECT_EQ(Row(0).thrown, 1);
}

/*
Two command grabs within reach: the computer takes the first, puts the
row into it and requests that same move; the second is not looked at.
*/
TEST_F(CpuTest, CommandGrabStopsAtTheFirstQualifyingMove)
{
    g_Difficulty = 3;
    for (int k : {SP_2, SP_3}) {
        Move_Data &m = control_test::Move_Entry(Row(1).obj_id, k);
        m.cpu_near_only = 1;
        m.reach = 1000.0f;
    }
    Row(1).pos_x = Row(0).pos_x + 450.0f;   // out of throw range, within the grabs' reach
    Row(0).hit_immune = 1;                  // no attack choice this frame
    g_Char_Work[1].char_id = 43;            // nor a hop
    Set_Random_Seed(1);
    Update_Cpu_Player(1);
    EXPECT_EQ(Row(1).state, SP_2);
    EXPECT_EQ(Row(1).req_action, SP_2);
    EXPECT_EQ(Row(1).busy_b, 1);
}

TEST_F(CpuTest, StopsWhileAComboHoldsIt)
{
    g_Difficulty = 3;
    Row(1).hit_lock = 1;
    Row(1).pos_x = Row(0).pos_x + 450.0f;
    for (int f = 0; f < 30; f++)
        EXPECT_EQ(Update_Cpu_Player(1), 1);
    EXPECT_EQ(Row(1).state, STAND);
    EXPECT_EQ(Row(1).req_action, -1);
}

}  // namespace
