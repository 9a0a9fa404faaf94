// char_script_sweep_test.cpp -- every special and super of characters 0-3, 5-9 and 11-14, started every way
// the sweep starts a move: each leaves its state in bounded time with no window open and no hold left; and
// the win pose of those that have one ends
#include "tests/moves/char_script_fixture.h"
#include "tests/moves/sweep_coverage.h"

#include <string>

namespace {

using char_script_test::Char_Script_Test;
using script_sweep::Run_Script_Sweep;
using script_sweep::Sweep_Result;
using script_sweep::Sweep_Start_Row;

struct Move_Case {
    int char_id;
    int action;
};

// The moves each of these characters has in the move data.
const Move_Case SWEPT_MOVES[] = {
    {0, SP_1}, {0, SP_2}, {0, SP_3}, {0, SP_4}, {0, SP_5}, {0, SP_6}, {0, SP_7}, {0, SP_8}, {0, SP_10},
    {0, SP_11}, {0, O_D_1}, {0, O_D_2},
    {1, SP_1}, {1, SP_2}, {1, SP_3}, {1, SP_4}, {1, SP_5}, {1, O_D_1},
    {2, SP_1}, {2, SP_3}, {2, O_D_1},
    {3, SP_1}, {3, SP_2}, {3, SP_3}, {3, SP_5}, {3, SP_6}, {3, O_D_1},
    {5, SP_1}, {5, SP_3}, {5, SP_4}, {5, O_D_1},
    {6, SP_2}, {6, O_D_1},
    {7, SP_1}, {7, SP_2}, {7, SP_3}, {7, SP_4}, {7, SP_5}, {7, SP_6}, {7, SP_7}, {7, SP_8},
    {8, SP_1}, {8, SP_2}, {8, SP_3}, {8, O_D_1},
    {9, SP_1}, {9, SP_2}, {9, SP_3}, {9, SP_4}, {9, SP_5}, {9, SP_6}, {9, O_D_1},
    {11, SP_1}, {11, SP_2}, {11, SP_3}, {11, O_D_1},
    {12, SP_1}, {12, SP_2}, {12, O_D_1},
    {13, SP_1}, {13, O_D_1},
    {14, SP_1}, {14, SP_2}, {14, SP_3}, {14, SP_4}, {14, SP_5}, {14, SP_6}, {14, SP_7}, {14, SP_8},
};

constexpr int OPPONENT_CHAR = 0;
constexpr int THROW_FRAME_LIMIT = 300;

// A strike that turns into a throw hands the rows to the common Throw
// state, whose hold is its own: the hold fields are looked at once it is over.
int Finish_Common_Throw()
{
    for (int frame = 0; frame < THROW_FRAME_LIMIT && g_Char_Work[0].state == Throw; frame++)
        script_sweep::Run_Sweep_Frame();
    EXPECT_NE(g_Char_Work[0].state, Throw);
    return script_sweep::Has_Hold_Field(g_Char_Work[0]) || script_sweep::Has_Hold_Field(g_Char_Work[1]);
}

class CharScriptSweep : public Char_Script_Test, public testing::WithParamInterface<Move_Case> {};

TEST_P(CharScriptSweep, EndsCleanlyFromEveryStart)
{
    const Move_Case &c = GetParam();
    for (const Sweep_Start_Row &start : script_sweep::SWEEP_STARTS) {
        Use_Fighter(0, c.char_id);
        Use_Fighter(1, OPPONENT_CHAR);
        Sweep_Result r = Run_Script_Sweep(script_sweep::Sweep_Case_For(c.action, start));
        const std::string where = start.name;
        ASSERT_EQ(r.started, 1) << where;
        EXPECT_GT(r.end_frame, 0) << where << ", still in state " << r.end_state;
        EXPECT_EQ(r.window_open, 0) << where;
        if (r.end_state == Throw)
            r.hold_set = Finish_Common_Throw();
        EXPECT_EQ(r.hold_set, 0) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, CharScriptSweep, testing::ValuesIn(SWEPT_MOVES), [](const auto &i) {
    return "C" + std::to_string(i.param.char_id) + "_" + g_Motion_Name[static_cast<size_t>(i.param.action)];
});

// The win pose of each of these characters that has one ends its round.
class CharScriptWinPoses : public Char_Script_Test {};

TEST_F(CharScriptWinPoses, End)
{
    for (int char_id : {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        Use_Fighter(0, char_id);
        Use_Fighter(1, OPPONENT_CHAR);
        if (Has_Win_Pose(0) != 1)
            continue;
        EXPECT_GT(script_sweep::Run_Win_Sweep(), 0) << "character " << char_id;
        EXPECT_EQ(g_Char_Work[0].state, WIN_0) << "character " << char_id;
    }
}

// A move of the move data left off the list above would never be seen to end.
TEST(CharScriptSweepList, HoldsEveryMoveOfTheMoveData)
{
    Init_Move_Data();
    for (int char_id : {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        std::set<int> swept;
        for (const Move_Case &c : SWEPT_MOVES)
            if (c.char_id == char_id)
                swept.insert(c.action);
        EXPECT_EQ(sweep_coverage::Unswept_Moves(char_id, swept), "") << "character " << char_id;
    }
}

}  // namespace
