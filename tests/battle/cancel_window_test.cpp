// cancel_window_test.cpp -- the clock windows in which a fighter's drawn weapon replaces its hands
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Window_Case {
    const char *name;
    int state;
    float clock;
    bool open;
};

// Both ends of every window are outside it.
const Window_Case WINDOW_CASES[] = {
    {"JumpAttack2AtOne", J_ATT_2, 1.0f, false},
    {"JumpAttack2Late", J_ATT_2, 30.0f, true},
    {"DuckAttack3", D_ATT_3, 1.5f, true},
    {"JumpAttack4Never", J_ATT_4, 3.0f, false},
    {"Special1Inside", SP_1, 4.9f, true},
    {"Special2AtFive", SP_2, 5.0f, false},
    {"Special4Inside", SP_4, 5.5f, true},
    {"Special6AtFour", SP_6, 4.0f, false},
    {"Special7Never", SP_7, 2.0f, false},
    {"Super1Inside", O_D_1, 5.9f, true},
    {"Super2Never", O_D_2, 2.0f, false},
    {"Stand", STAND, 2.0f, false},
};

class IsInCancelWindow : public testing::TestWithParam<Window_Case> {
protected:
    // Row 1 is cleared first, so nothing left by another test can affect the answer and only state
    // and clock differ between cases.
    void SetUp() override { g_Char_Work[1] = {}; }
};

TEST_P(IsInCancelWindow, OpensStrictlyInsideTheStatesWindow)
{
    const Window_Case &c = GetParam();
    g_Char_Work[1].state = c.state;
    g_Char_Work[1].clock = c.clock;
    EXPECT_EQ(Is_In_Cancel_Window(1), c.open);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsInCancelWindow, testing::ValuesIn(WINDOW_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(IsInCancelWindowRow, ARowThatDoesNotExistIsNeverInAWindow)
{
    // The nearest index on each side of the table: both must answer false instead of reading
    // outside g_Char_Work.
    EXPECT_FALSE(Is_In_Cancel_Window(-1));
    EXPECT_FALSE(Is_In_Cancel_Window(CHAR_WORK_ROWS));
}

}  // namespace
