// char_17_29_sweep_test.cpp -- the termination sweep over every special and super of the characters 17,
// 18 and 20-29, started every way the sweep starts a move: each ends, and leaves no window open and no hold
// behind; and the win pose of those that have one ends
#include "tests/moves/char_17_29_fixture.h"
#include "tests/moves/sweep_coverage.h"

#include <ostream>
#include <string>

namespace {

using char_17_29_test::Char_Script_Test;
using script_sweep::Run_Script_Sweep;
using script_sweep::Sweep_Result;
using script_sweep::Sweep_Start_Row;

struct Move_Case {
    int char_id;
    int action;
    float distance = script_sweep::SWEEP_DISTANCE;
};

void PrintTo(const Move_Case &c, std::ostream *os)
{
    *os << c.char_id << ' ' << g_Motion_Name[static_cast<size_t>(c.action)] << " at " << c.distance;
}

// Every state the scripts play, those reached only from another move
// included, each started as the move data allows it (on the floor unless
// it is usable only in the air); the grab also from close by, where it
// catches. Character 26's dive, reached in play from its mid-air turn, is
// started on the floor here too.
const Move_Case MOVE_CASES[] = {
    {17, SP_1}, {17, SP_2}, {17, SP_3}, {17, SP_4}, {17, SP_5}, {17, SP_6}, {17, SP_7},
    {17, SP_8}, {17, SP_9}, {17, SP_10}, {17, SP_11}, {17, SP_12}, {17, SP_13}, {17, SP_14},
    {17, SP_14, 400.0f}, {17, O_D_1}, {17, O_D_1, 300.0f}, {17, O_D_2},
    {18, SP_1}, {18, SP_2}, {18, SP_3}, {18, SP_4}, {18, SP_5}, {18, SP_6}, {18, SP_7},
    {18, SP_8}, {18, O_D_1}, {18, O_D_2},
    {20, SP_1}, {20, SP_4}, {20, SP_5}, {20, SP_6}, {20, O_D_1}, {20, O_D_1, 300.0f},
    {21, SP_1},
    {22, SP_1}, {22, SP_2}, {22, SP_3}, {22, SP_4}, {22, SP_5}, {22, SP_6},
    {23, SP_1},
    {24, SP_1}, {24, SP_2}, {24, SP_3},
    {25, SP_1}, {25, SP_2}, {25, SP_3}, {25, SP_4}, {25, SP_5}, {25, SP_6}, {25, SP_7},
    {25, SP_8}, {25, O_D_1},
    {26, SP_1}, {26, SP_2}, {26, SP_3}, {26, SP_4}, {26, SP_5}, {26, SP_6}, {26, O_D_1},
    {27, SP_1}, {27, SP_2}, {27, SP_3}, {27, SP_4}, {27, SP_5}, {27, O_D_1},
    {28, SP_1}, {28, SP_2}, {28, SP_3}, {28, SP_4}, {28, SP_5}, {28, SP_6}, {28, SP_7},
    {28, SP_8}, {28, O_D_1}, {28, O_D_1, 300.0f}, {28, O_D_2},
    {29, SP_1}, {29, SP_2}, {29, SP_3}, {29, SP_4}, {29, SP_5}, {29, O_D_1},
};

class CharScriptSweep17To29 : public Char_Script_Test, public testing::WithParamInterface<Move_Case> {};

TEST_P(CharScriptSweep17To29, EndsCleanly)
{
    const Move_Case &c = GetParam();
    for (const Sweep_Start_Row &start : script_sweep::SWEEP_STARTS) {
        Place(c.char_id);
        const Sweep_Result r = Run_Script_Sweep(script_sweep::Sweep_Case_For(c.action, start, c.distance));
        ASSERT_EQ(r.started, 1) << start.name;
        EXPECT_GT(r.end_frame, 0) << start.name << ", still in " << g_Motion_Name[static_cast<size_t>(r.end_state)]
                                  << " phase " << Row(0).phase;
        EXPECT_EQ(r.window_open, 0) << start.name;
        EXPECT_EQ(r.hold_set, 0) << start.name;
    }
}

// The win pose of each of these characters that has one ends its round.
class CharScriptWinPoses17To29 : public Char_Script_Test {};

TEST_F(CharScriptWinPoses17To29, End)
{
    for (int char_id : {17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) {
        Place(char_id);
        if (Has_Win_Pose(0) != 1)
            continue;
        EXPECT_GT(script_sweep::Run_Win_Sweep(), 0) << "character " << char_id;
        EXPECT_EQ(Row(0).state, WIN_0) << "character " << char_id;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, CharScriptSweep17To29, testing::ValuesIn(MOVE_CASES), [](const auto &i) {
    return std::to_string(i.param.char_id) + "_" + g_Motion_Name[static_cast<size_t>(i.param.action)] + "_" +
           std::to_string(static_cast<int>(i.param.distance));
});

// A move of the move data left off the list above would never be seen to
// end. Character 17's SP_15 is no move of its own: nothing starts it, its
// entry and motion only lend the grab's victim its pose.
TEST(CharScriptSweep17To29List, HoldsEveryMoveOfTheMoveData)
{
    Init_Move_Data();
    for (int char_id : {17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) {
        std::set<int> swept = char_id == 17 ? std::set<int>{SP_15} : std::set<int>{};
        for (const Move_Case &c : MOVE_CASES)
            if (c.char_id == char_id)
                swept.insert(c.action);
        EXPECT_EQ(sweep_coverage::Unswept_Moves(char_id, swept), "") << "character " << char_id;
    }
}

}  // namespace
