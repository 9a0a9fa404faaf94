// script_sweep_test.cpp -- the termination sweep: what it reports of a move that ends cleanly, of one that
// never ends and of ones that leave a window or a hold behind, and that equal runs give equal checksums
#include "tests/moves/script_fixture.h"

#include <ostream>
#include <string>

namespace {

using script_sweep::Run_Script_Sweep;
using script_sweep::Sweep_Case;
using script_sweep::Sweep_Result;
using action_test::Reset_Fighter;
using script_test::g_Test_Body;
using script_test::Script_Test;

// A jumping special of the test's own: it steps in, rises and falls with
// its window open from clock 1 to 2, fires a shot at the top, and lands.
void Leap_Body(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        Step_Forward(s, 20.0f);
        if (Run_Phase(s, 0.1f, 0.02f, 1.0f))
            Start_Script_Jump(s, 60.0f);
        Test_Window(s);
        break;
    case 1:
        Step_Forward(s, 30.0f);
        if (Rise(s)) {
            const Shot_Spec spec = {.size = 7.0f, .half_w = 300.0f, .half_h = 200.0f, .speed = 40.0f,
                                    .damage = 20.0f, .guard_damage = 2.0f, .hit_level = HIT_MID, .launcher = 0,
                                    .hit_stop_ms = 80, .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f,
                                    .straight = 1, .durability = 1.0, .fade = 1.0f};
            Spawn_Shot(s, 0, s.me.pos_x + static_cast<float>(s.f) * 100.0f, s.me.pos_y, s.me.pos_z, spec);
            s.me.phase = 2;
        }
        Step_Clock(s, 0.04f, 0.0f);
        Cap_Clock(s, 2.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Fall(s);
        Step_Clock(s, 0.04f, 0.0f);
        Cap_Clock(s, 3.0f);
        Close_Window(s);
        Land(s);
        break;
    default: break;
    }
}

class ScriptSweep : public Script_Test {
protected:
    void SetUp() override
    {
        Script_Test::SetUp();
        Move_Data &m = Entry(SP_1);
        m.hit_from = 1.0f;
        m.hit_until = 2.0f;
        m.hit_box = {100, 900, 600, 0};
        m.damage = 20.0f;
        g_Test_Body = Leap_Body;
    }
};

TEST_F(ScriptSweep, MoveThatLandsEndsCleanly)
{
    for (int air = 0; air <= 1; air++) {
        Reset_Fighter(0, action_test::ROW0_CHAR);
        Reset_Fighter(1, action_test::ROW1_CHAR);
        Row(0).obj_id = script_test::TEST_OBJ;
        const Sweep_Result r = Run_Script_Sweep({.action = SP_1, .opponent_air = air});
        EXPECT_EQ(r.started, 1) << air;
        EXPECT_GT(r.end_frame, 0) << air;
        EXPECT_EQ(r.end_state, BLEND) << air;
        EXPECT_EQ(r.window_open, 0) << air;
        EXPECT_EQ(r.hold_set, 0) << air;
    }
}

// The same case twice gives the same state; the opponent in the air does not.
TEST_F(ScriptSweep, EqualCasesGiveEqualChecksums)
{
    uint64_t sums[3] = {};
    const int airs[3] = {0, 0, 1};
    for (int i = 0; i < 3; i++) {
        Set_Random_Seed(1);   // the round start draws the blink timers
        Reset_Fighter(0, action_test::ROW0_CHAR);
        Reset_Fighter(1, action_test::ROW1_CHAR);
        Row(0).obj_id = script_test::TEST_OBJ;
        g_Char_Special_Statics[5][0].n[1] = 77;   // left by an earlier battle: the sweep starts clean
        sums[i] = Run_Script_Sweep({.action = SP_1, .opponent_air = airs[i]}).checksum;
    }
    EXPECT_EQ(sums[0], sums[1]);
    EXPECT_NE(sums[0], sums[2]);
}

// Faulty endings the sweep is there to find.
struct Faulty_Case {
    const char *name;
    Script_Body body;
    bool ends;
    int window_open;
    int hold_set;
};

void PrintTo(const Faulty_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Faulty_Case FAULTY_CASES[] = {
    {"PhaseWithoutCodeNeverEnds", [](Script_Frame &s) { Run_Phase_To(s, 0.1f, 0.0f, 1.0f, 7); }, false, 0, 0},
    {"EndingThatKeepsItsWindow",
     [](Script_Frame &s) {
         Step_Clock(s, 0.25f, 0.0f);
         Test_Window(s);
         if (Cap_Clock(s, 2.0f))
             s.me.state = STAND;
     },
     true, 1, 0},
    {"EndingThatKeepsItsHold",
     [](Script_Frame &s) {
         s.me.hold_no_push = 1;
         if (Run_Phase(s, 0.25f, 0.0f, 2.0f))
             Reset_Char_Action(s.row);
     },
     true, 0, 1},
};

class ScriptSweepFaults : public ScriptSweep, public testing::WithParamInterface<Faulty_Case> {};

TEST_P(ScriptSweepFaults, ReportsWhatTheMoveLeft)
{
    const Faulty_Case &c = GetParam();
    g_Test_Body = c.body;
    Entry(SP_1).hit_box = {0, 0, 0, 0};
    const Sweep_Result r = Run_Script_Sweep({.action = SP_1, .frame_limit = 100});
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(r.end_frame > 0, c.ends);
    EXPECT_EQ(r.window_open, c.window_open);
    EXPECT_EQ(r.hold_set, c.hold_set);
    EXPECT_EQ(r.end_state == SP_1, !c.ends);
}

INSTANTIATE_TEST_SUITE_P(Endings, ScriptSweepFaults, testing::ValuesIn(FAULTY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A super waits out its freeze first, and a move its character's script
// does not play (here: no script at all) is reported as never ending.
TEST_F(ScriptSweep, SuperFreezeAndScriptlessMoves)
{
    Entry(O_D_1) = Entry(SP_1);
    g_Test_Body = [](Script_Frame &s) {
        if (Run_Phase(s, 0.5f, 0.0f, 1.0f))
            Reset_Char_Action(s.row);
    };
    const Sweep_Result super = Run_Script_Sweep({.action = O_D_1});
    EXPECT_EQ(super.started, 1);
    EXPECT_EQ(super.end_frame, 13 + 2);   // a freeze of 25 lasts 13 frames, then two steps

    g_Char_Special_Route[action_test::ROW0_CHAR] = {};
    const Sweep_Result none = Run_Script_Sweep({.action = SP_1, .frame_limit = 50});
    EXPECT_EQ(none.started, 1);
    EXPECT_EQ(none.end_frame, 0);
    EXPECT_EQ(none.end_state, SP_1);
}

// What the script saw in the move's first frame.
struct First_Frame {
    int hit_lock;
    int opponent_state;
    int computer;
    int forward_held;
    int strong_held;
    float x;
    float opponent_x;
    int facing;
};
First_Frame g_First;

// Each start puts the attacker where it says, and what it holds or hands to
// the computer is given back once the sweep is over.
TEST_F(ScriptSweep, EveryStartIsWhatItSays)
{
    Entry(SP_1).command = CMD_236;
    Entry(SP_1).button = BUTTON_HEAVY;
    Entry(SP_1).hit_box = {0, 0, 0, 0};
    g_Test_Body = [](Script_Frame &s) {
        if (At_Start(s))
            g_First = {s.me.hit_lock, s.op.state,     g_Cpu_Control[s.row], Is_Held(s, HELD_RIGHT),
                       Is_Held(s, HELD_STRONG), s.me.pos_x, s.op.pos_x, s.me.facing};
        if (Run_Phase(s, 0.25f, 0.0f, 1.0f))
            Short_Reset(s);
    };
    const float edge = g_Stage_Edge;
    for (const script_sweep::Sweep_Start_Row &start : script_sweep::SWEEP_STARTS) {
        Reset_Fighter(0, action_test::ROW0_CHAR);
        Reset_Fighter(1, action_test::ROW1_CHAR);
        Row(0).obj_id = Row(1).obj_id = script_test::TEST_OBJ;
        g_First = {};
        const Sweep_Result r = Run_Script_Sweep(script_sweep::Sweep_Case_For(SP_1, start));
        EXPECT_GT(r.end_frame, 0) << start.name;
        const int s = start.start;
        EXPECT_EQ(g_First.hit_lock, s == script_sweep::START_IN_CHAIN ? 1 : 0) << start.name;
        if (s == script_sweep::START_IN_CHAIN) {
            EXPECT_EQ(g_First.opponent_state, DAM) << start.name;
        }
        EXPECT_EQ(g_First.computer, s == script_sweep::START_BY_COMPUTER ? 1 : 0) << start.name;
        EXPECT_EQ(g_First.forward_held, s == script_sweep::START_COMMAND_HELD ? 1 : 0) << start.name;
        EXPECT_EQ(g_First.strong_held, s == script_sweep::START_COMMAND_HELD ? 1 : 0) << start.name;
        EXPECT_EQ(g_First.facing, 1) << start.name;
        const float x = s == script_sweep::START_BACK_TO_EDGE ? -edge
                        : s == script_sweep::START_FACING_EDGE ? edge
                                                                : -script_sweep::SWEEP_DISTANCE / 2.0f;
        EXPECT_FLOAT_EQ(g_First.x, x) << start.name;
        EXPECT_EQ(g_First.opponent_x < g_First.x, s == script_sweep::START_FACING_EDGE) << start.name;
        EXPECT_EQ(g_Cpu_Control[0], 0) << start.name;
        EXPECT_EQ(Is_Button_Pressed(0, 3), 0) << start.name;
        EXPECT_EQ(Is_Dir_Held(0, STICK_RIGHT), 0) << start.name;
    }
}

}  // namespace
