// win_screen_test.cpp -- the win screen: input only after the fade, where a confirm leads, the play
// time and the quote table read inside its bounds
#include "scenes_fixture.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

using namespace scenes_test;

struct Time_Case {
    const char *name;
    Local_Time start, end;
    const char *shown;
};

const Time_Case TIME_CASES[] = {
    {"MinutesAndSeconds", {.year = 0, .month = 0, .day = 0, .hour = 10, .minute = 0, .second = 0}, {.year = 0, .month = 0, .day = 0, .hour = 10, .minute = 3, .second = 7}, "0:3:7"},
    {"BorrowsASecondsMinute", {.year = 0, .month = 0, .day = 0, .hour = 10, .minute = 59, .second = 59}, {.year = 0, .month = 0, .day = 0, .hour = 11, .minute = 0, .second = 0}, "0:0:1"},
    {"BorrowsAnHour", {.year = 0, .month = 0, .day = 0, .hour = 9, .minute = 50, .second = 10}, {.year = 0, .month = 0, .day = 0, .hour = 11, .minute = 5, .second = 20}, "1:15:10"},
    {"OverMidnightShowsANegativeHour", {.year = 0, .month = 0, .day = 0, .hour = 23, .minute = 59, .second = 50}, {.year = 0, .month = 0, .day = 0, .hour = 0, .minute = 0, .second = 10}, "-24:0:20"},
};

class FormatPlayTime : public testing::TestWithParam<Time_Case> {};

TEST_P(FormatPlayTime, PrintsWithoutLeadingZeros)
{
    const Time_Case &c = GetParam();
    char text[32];
    EXPECT_STREQ(Format_Play_Time(c.start, c.end, text, sizeof text), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatPlayTime, testing::ValuesIn(TIME_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The meeting quotes, the usual ones, the empty ones, the select screen's
// extra numbers and numbers no table has.
TEST(GetWinQuote, StaysInsideTheTable)
{
    const std::string usual0 = Get_Win_Quote(0, 1);
    const std::string usual17 = Get_Win_Quote(17, 1);
    EXPECT_FALSE(usual0.empty());
    EXPECT_FALSE(usual17.empty());
    EXPECT_NE(Get_Win_Quote(0, 17), usual0);
    EXPECT_NE(Get_Win_Quote(17, 0), usual17);
    EXPECT_NE(std::string(Get_Win_Quote(0, 17)), Get_Win_Quote(17, 0));
    for (int id : {14, 15, 16, 25, 26, 27, 28, 29})
        EXPECT_STREQ(Get_Win_Quote(id, 0), "") << id;
    EXPECT_STREQ(Get_Win_Quote(37, 0), Get_Win_Quote(6, 0));    // plays character 6
    EXPECT_STREQ(Get_Win_Quote(33, 0), Get_Win_Quote(10, 0));   // plays character 10
    for (int id : {39, 42, 44, 100, -1, INT_MIN, INT_MAX})
        EXPECT_STREQ(Get_Win_Quote(id, 0), "") << id;
}

class WinScreen : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Char_Work[0].char_id = 3;
        g_Char_Work[1].char_id = 7;
        g_Win_Fade = 255;
        g_Scene = SCENE_RESULT;
    }

    void TearDown() override
    {
        g_Cpu_Control[1] = 0;
        g_Player_Lost = 0;
        g_Win_Fade = 0;
        SceneTest::TearDown();
    }
};

// The fade runs 26 frames (255 down to 0); a press during it is not seen,
// a button still held then confirms at once.
TEST_F(WinScreen, ReadsInputOnlyOnceTheFadeIsOver)
{
    g_Cpu_Control[1] = 1;
    Start("40 key=RETURN\n");
    Frames(26);
    EXPECT_EQ(g_Win_Fade, 0);
    EXPECT_EQ(g_Scene, SCENE_RESULT);
    EXPECT_EQ(g_Round_Phase, ROUND_OVER);
    EXPECT_EQ(g_Char_Work[0].end_state, 2);
    Frame();
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);
    EXPECT_EQ(g_Button1_Latch[0], 1);
}

// A button held from the fight, its latch still set, must be let go first.
TEST_F(WinScreen, AHeldButtonFromTheFightMustBeLetGo)
{
    g_Cpu_Control[1] = 1;
    g_Button1_Latch[0] = 1;
    Start("30 key=RETURN\n1\nkey=RETURN\n");
    Frames(30);
    EXPECT_EQ(g_Scene, SCENE_RESULT);
    Frames(2);
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);
}

struct Leave_Case {
    const char *name;
    int cpu;
    int lost;
    int scene;
};

const Leave_Case LEAVE_CASES[] = {
    {"ArcadeWonGoesToTheNextStage", 1, 0, SCENE_PRE_BATTLE},
    {"ArcadeLostGoesToTheContinue", 1, 1, SCENE_CONTINUE},
    {"VersusGoesToTheSelect", 0, 0, SCENE_SELECT_START},
    {"VersusPlayer2WonGoesToTheSelect", 0, 1, SCENE_SELECT_START},
};

class WinScreenLeave : public WinScreen, public testing::WithParamInterface<Leave_Case> {};

TEST_P(WinScreenLeave, GoesOn)
{
    const Leave_Case &c = GetParam();
    g_Cpu_Control[1] = c.cpu;
    g_Player_Lost = c.lost;
    g_Win_Fade = 0;
    g_Continue_Wait = 9;
    Start("key=RETURN\n");
    Frame();
    EXPECT_EQ(g_Scene, c.scene);
    if (c.scene == SCENE_CONTINUE) {
        EXPECT_EQ(g_Continue_Wait, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WinScreenLeave, testing::ValuesIn(LEAVE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
