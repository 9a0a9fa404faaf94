// char_script_grab_test.cpp -- the grabs and carries of characters 0, 3, 5, 6 and 7: catch, miss and
// counter, the carries' end at the wall or after their frame bound, and a key write past a motion's keys
#include "tests/moves/char_script_fixture.h"

#include "platform/msgbox.h"

#include <ostream>
#include <string>

namespace {

using char_script_test::Char_Script_Test;
using script_sweep::Has_Hold_Field;
using script_sweep::Is_Script_State;
using script_sweep::Run_Sweep_Frame;

constexpr int FRAME_LIMIT = 600;

// Frames until row 0 is out of its move: that frame, or 0 within the limit.
int Run_Out_Of_Move()
{
    for (int frame = 1; frame <= FRAME_LIMIT; frame++) {
        Run_Sweep_Frame();
        if (!Is_Script_State(g_Char_Work[0].state))
            return frame;
    }
    return 0;
}

struct Grab_Case {
    const char *name;
    int char_id;
    int action;
    float distance;         // the opponent ahead; negative: behind
    int opponent_state;     // the opponent's state as the grab starts
    int hit_lock;           // 1: the grab is the automatic chain's last step
    float damage;           // life the opponent lost; 0: missed
    int thrower_turns;      // 1: the thrower ends facing the other way
};

void PrintTo(const Grab_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Grab_Case GRAB_CASES[] = {
    {"C3CommandGrabCatches", 3, SP_3, 600.0f, STAND, 0, 65.0f, 1},
    {"C3CommandGrabMissesOutOfReach", 3, SP_3, 1500.0f, STAND, 0, 0.0f, 0},
    {"C3CommandGrabRefusesAReactingOpponent", 3, SP_3, 600.0f, DAM, 0, 0.0f, 0},
    // In the chain: 50 scaled by the combo scale of 0.93, and reacting opponents are taken.
    {"C3ChainGrabTakesAReactingOpponent", 3, SP_3, 600.0f, DAM, 1, 46.0f, 1},
    {"C6SwingCatchesAtItsReach", 6, SP_2, 800.0f, STAND, 0, 80.0f, 1},
    {"C6SwingMissesBeyondItsReach", 6, SP_2, 801.0f, STAND, 0, 0.0f, 0},
    {"C6SwingCatchesBehindAtAnyDistance", 6, SP_2, -2500.0f, STAND, 0, 80.0f, 1},
    // The rider lands behind the victim's hips, posed in the lent motion, and so turns.
    {"C0DiveGrabCatches", 0, SP_6, 600.0f, STAND, 0, 55.0f, 1},
    {"C0DiveGrabMissesAndLands", 0, SP_6, 3000.0f, STAND, 0, 0.0f, 0},
};

class CharScriptGrab : public Char_Script_Test, public testing::WithParamInterface<Grab_Case> {};

TEST_P(CharScriptGrab, CatchOrMissLeavesNoHold)
{
    const Grab_Case &c = GetParam();
    Face_Off(c.char_id, 0, c.distance < 0.0f ? 600.0f : c.distance);
    Char_Work &me = g_Char_Work[0];
    Char_Work &op = g_Char_Work[1];
    if (c.distance < 0.0f)
        op.pos_x = me.pos_x + c.distance;   // behind me; I keep facing +x
    op.state = c.opponent_state;
    const int facing = me.facing;
    ASSERT_EQ(Set_Char_Action(0, c.action, BUTTON_SPECIAL), 1);
    me.hit_lock = c.hit_lock;
    me.combo_scale = 0.93f;
    EXPECT_GT(Run_Out_Of_Move(), 0);
    EXPECT_FLOAT_EQ(action_test::TEST_LIFE - op.life, c.damage);
    EXPECT_EQ(me.facing, c.thrower_turns ? -facing : facing);
    EXPECT_FALSE(Has_Hold_Field(me));
    EXPECT_FALSE(Has_Hold_Field(op));
    if (c.damage > 0.0f) {
        EXPECT_EQ(op.thrown, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Grabs, CharScriptGrab, testing::ValuesIn(GRAB_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A command grab into the counter stance of character 3: the thrower is held
// by the stance, spun, launched into J_DAM with 80 damage, and both rows
// come out of the hold.
TEST_F(Char_Script_Test, CommandGrabIntoTheCounterStance)
{
    Face_Off(3, 3, 600.0f);
    Char_Work &thrower = g_Char_Work[0];
    Char_Work &stance = g_Char_Work[1];
    ASSERT_EQ(Set_Char_Action(1, SP_5, BUTTON_SPECIAL), 1);
    ASSERT_EQ(Set_Char_Action(0, SP_3, BUTTON_SPECIAL), 1);
    Run_Sweep_Frame();   // the grab's first frame, the stance's first
    Run_Sweep_Frame();   // the catch test meets the stance
    EXPECT_EQ(thrower.state, BLEND);
    EXPECT_EQ(stance.state, SP_5);
    EXPECT_EQ(stance.phase, 6);
    EXPECT_EQ(stance.hold_victim, 1);
    int released = 0;
    for (int frame = 0; frame < FRAME_LIMIT && Is_Script_State(stance.state); frame++) {
        Run_Sweep_Frame();
        if (!released && stance.hold_victim == 0) {
            released = 1;
            EXPECT_EQ(thrower.state, J_DAM);
            EXPECT_FLOAT_EQ(thrower.life, action_test::TEST_LIFE - 80.0f);
        }
    }
    EXPECT_EQ(released, 1);
    EXPECT_EQ(stance.state, STAND);
    EXPECT_FALSE(Has_Hold_Field(stance));
    EXPECT_EQ(thrower.in_throw, 0);
}

// Character 3's catch spends the newest entry of the direction history;
// its super's carry lifts the opponent the same way but leaves the history.
struct History_Case {
    const char *name;
    int action;
    int phase;
    int grab_pending;
    int attack_state;
    int newest_dir;     // dir_history[0] after the frame
};

void PrintTo(const History_Case &c, std::ostream *os)
{
    *os << c.name;
}

const History_Case HISTORY_CASES[] = {
    {"CommandGrabCatch", SP_3, 10, 1, 1, 0},
    {"SuperCarryStart", O_D_1, 2, 0, 4, 6},
};

class Char3History : public Char_Script_Test, public testing::WithParamInterface<History_Case> {};

TEST_P(Char3History, CatchAndCarry)
{
    const History_Case &c = GetParam();
    Face_Off(3, 0, 600.0f);
    Char_Work &me = g_Char_Work[0];
    ASSERT_EQ(Set_Char_Action(0, c.action, BUTTON_SPECIAL), 1);
    me.freeze = 0;
    me.phase = c.phase;
    me.clock = 1.0f;
    me.grab_pending = c.grab_pending;
    me.attack_state = c.attack_state;
    me.dir_history[0] = 6;
    Update_Char_Special(3, 0);
    EXPECT_EQ(me.hold_victim, 1);
    EXPECT_EQ(me.dir_history[0], c.newest_dir);
}

INSTANTIATE_TEST_SUITE_P(Lifts, Char3History, testing::ValuesIn(HISTORY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Carries into the wall

struct Carry_Case {
    const char *name;
    int char_id;
    int action;
    float stage_edge;
    float start_x;          // mine; the opponent 600 ahead
    int bounded;            // 1: the edge is out of reach, the frame bound ends the carry
    int end_state;          // mine, once out of the move
    float damage;
};

void PrintTo(const Carry_Case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr int CARRY_BOUND = 60;

const Carry_Case CARRY_CASES[] = {
    {"C3ReachesTheWall", 3, O_D_1, 4000.0f, 2000.0f, 0, S_ATT_1, 20.0f},
    {"C3WithNoWallInReach", 3, O_D_1, 1.0e6f, 0.0f, 1, S_ATT_1, 20.0f},
    {"C7ReachesTheWall", 7, SP_8, 4000.0f, 2000.0f, 0, STAND, 30.0f},
    {"C7WithNoWallInReach", 7, SP_8, 1.0e6f, 0.0f, 1, STAND, 30.0f},
};

class CharScriptCarry : public Char_Script_Test, public testing::WithParamInterface<Carry_Case> {};

TEST_P(CharScriptCarry, EndsAndReleasesBothRows)
{
    const Carry_Case &c = GetParam();
    Face_Off(c.char_id, 0, 600.0f);
    g_Stage_Edge = c.stage_edge;
    Char_Work &me = g_Char_Work[0];
    Char_Work &op = g_Char_Work[1];
    me.pos_x = c.start_x;
    op.pos_x = c.start_x + 600.0f;
    script_sweep::Pose_Row(0);
    script_sweep::Pose_Row(1);
    ASSERT_EQ(Set_Char_Action(0, c.action, BUTTON_SPECIAL), 1);
    int carry_frames = 0;
    int wall_x_checked = 0;
    for (int frame = 0; frame < FRAME_LIMIT && Is_Script_State(me.state); frame++) {
        Run_Sweep_Frame();
        if (me.phase == 4 && me.hold_victim == 1)
            carry_frames++;
        if (!wall_x_checked && me.phase == 5 && !c.bounded) {
            wall_x_checked = 1;
            EXPECT_FLOAT_EQ(me.pos_x, c.stage_edge - 400.0f);
        }
    }
    ASSERT_GT(carry_frames, 0) << "the strike did not connect";
    if (c.bounded) {
        EXPECT_EQ(carry_frames, CARRY_BOUND);   // the frame it began and 59 frames of carrying
    } else {
        EXPECT_LT(carry_frames, CARRY_BOUND);
    }
    EXPECT_EQ(me.state, c.end_state);
    EXPECT_FALSE(Has_Hold_Field(me));
    EXPECT_FALSE(Has_Hold_Field(op));
    EXPECT_EQ(me.invulnerable, 0);
    EXPECT_GE(action_test::TEST_LIFE - op.life, c.damage);
}

INSTANTIATE_TEST_SUITE_P(Carries, CharScriptCarry, testing::ValuesIn(CARRY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The recovery of character 5's SP_1 writes key 4 of SP_1: a motion with
// fewer keys refuses the write and the trace says so; no box stops the battle.
TEST_F(Char_Script_Test, KeyWritePastTheMotionIsTracedNotShown)
{
    Face_Off(5, 0, 3000.0f);
    Motion &sp1 = Slot_Motion(0, SP_1);
    const int keys = sp1.key_count;
    sp1.key_count = 4;
    const int boxes = Get_Message_Box_Count();
    ASSERT_EQ(Set_Char_Action(0, SP_1, BUTTON_SPECIAL), 1);
    const int end = Run_Out_Of_Move();
    sp1.key_count = keys;
    EXPECT_GT(end, 0);
    EXPECT_EQ(Get_Message_Box_Count(), boxes);
    EXPECT_NE(Trace().find("Move_B_Err"), std::string::npos);
}

}  // namespace
