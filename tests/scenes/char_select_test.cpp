// char_select_test.cpp -- the character select: grid moves and wraps, confirms and refusals, the team
// lists that never pass three entries, cancels, and the exit to the pre-battle scene
#include "scenes_fixture.h"

#include "assets/assets.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace scenes_test;

// Grid moves, by the last index the grid has (15 on the very first select
// frame after start-up, 29 afterwards).
struct Move_Case {
    const char *name;
    int from;
    int input;
    int last;
    int to;
};

const Move_Case MOVE_CASES[] = {
    {"UpWrapsToTheBottomRow", 2, MENU_UP, 29, 27},
    {"DownWrapsToTheTopRow", 27, MENU_DOWN, 29, 2},
    {"LeftWrapsWithinTheRow", 5, MENU_LEFT, 29, 9},
    {"RightWrapsWithinTheRow", 9, MENU_RIGHT, 29, 5},
    {"UpInside", 12, MENU_UP, 29, 7},
    {"DownInside", 12, MENU_DOWN, 29, 17},
    {"LeftInside", 13, MENU_LEFT, 29, 12},
    {"RightInside", 13, MENU_RIGHT, 29, 14},
    {"ShortGridDownPastTheEnd", 12, MENU_DOWN, 15, 2},
    {"ShortGridDownFromTheLastCell", 15, MENU_DOWN, 15, 0},
    {"ShortGridUp", 0, MENU_UP, 15, 11},
};

class MoveSelectCursor : public testing::TestWithParam<Move_Case> {};

TEST_P(MoveSelectCursor, LandsOnTheCell)
{
    const Move_Case &c = GetParam();
    EXPECT_EQ(Move_Select_Cursor(c.from, c.input, c.last), c.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveSelectCursor, testing::ValuesIn(MOVE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Every cell reached from every cell by every move stays on the grid.
TEST(MoveSelectCursorAll, StaysOnTheGrid)
{
    for (int s = 0; s < ROSTER_SIZE; s++)
        for (int input : {MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT}) {
            const int to = Move_Select_Cursor(s, input, ROSTER_SIZE - 1);
            EXPECT_GE(to, 0) << s << " " << input;
            EXPECT_LT(to, ROSTER_SIZE) << s << " " << input;
        }
}

void No_Load(const Motion_Load_Job &) {}

/*
CharSelect

The select scene run through the frame step from a script, on the
recording device. Previews load through a loader that reads nothing, and
every frame waits for it, so that a run is the same every time.
*/
class CharSelect : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_Motion_Loader = No_Load;
        for (int r = 0; r < FIGHTER_ROWS; r++) {
            Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
            cw = {};
            cw.sel_char = r;
            cw.char_id = r;
        }
        g_Team_Mode = 0;
    }

    void TearDown() override
    {
        Join_Motion_Loader();
        g_Motion_Loader = Load_Fighter_Motion;
        Free_Model_Slots();
        g_Roster_Unlocked[10] = 0;
        g_Roster_Locked[10] = 1;
        g_Team_Mode = 0;
        g_Cpu_Control[1] = 0;
        SceneTest::TearDown();
    }

    void Enter(int game_mode, int cpu, int team)
    {
        g_Game_Mode = game_mode;
        g_Cpu_Control[1] = cpu;
        g_Team_Mode = team;
        g_Scene = SCENE_SELECT_START;
    }

    void Settled_Frames(int n)
    {
        for (int i = 0; i < n; i++) {
            Frame();
            while (g_Loader_Busy.load(std::memory_order_acquire) != 0)
                std::this_thread::yield();
        }
    }
};

// Arcade: player 1's confirm, then the opponent's with the second button;
// the scene leaves 20 frames after the confirm's frame.
TEST_F(CharSelect, ArcadePicksThePlayerThenTheOpponentAndLeaves)
{
    Enter(GAME_MODE_ARCADE, 1, 0);
    Start("2\nkey=RETURN\n22\nkey=G\n1\nkey=L\n30\n");
    Settled_Frames(3);
    EXPECT_EQ(g_Char_Work[0].select_state, SELECT_CONFIRMED);
    EXPECT_EQ(Plays(SE_KINN), 1);
    Settled_Frames(22);
    EXPECT_EQ(g_Char_Work[0].select_state, SELECT_DONE);
    Settled_Frames(2);   // the cursor moves row 1's pick
    EXPECT_EQ(g_Char_Work[1].sel_char, 2);
    EXPECT_EQ(g_Char_Work[0].sel_char, 0);
    Settled_Frames(1);   // confirmed with button 3: costume 1
    EXPECT_EQ(g_Char_Work[1].select_state, SELECT_CONFIRMED);
    EXPECT_EQ(g_Cpu_Pick_Button, 1);
    Settled_Frames(19);
    EXPECT_EQ(g_Scene, SCENE_SELECT);
    Settled_Frames(1);
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);
    EXPECT_EQ(g_Char_Work[1].char_id, 2);
    EXPECT_EQ(g_Char_Work[1].costume, 1);
    EXPECT_EQ(g_Roster_Beaten[2], 1);
    EXPECT_EQ(g_Arcade_Stage, 1);
    EXPECT_EQ(g_Screen_Capture_Alpha, 255.0f);
}

// A preview load that takes real time, as reading a pack from disk does.
void Slow_Load(const Motion_Load_Job &)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

class CharSelectLoadTime : public CharSelect, public testing::WithParamInterface<Motion_Loader> {};

// On the virtual clock the frame that starts a preview load waits for it,
// so plain frames (no settling by the test) leave the select on the same
// frame however long the loads take.
TEST_P(CharSelectLoadTime, LeavesOnTheSameFrame)
{
    g_Motion_Loader = GetParam();
    Enter(GAME_MODE_ARCADE, 1, 0);
    Start("2\nkey=RETURN\n22\nkey=G\n1\nkey=L\n30\n");
    int frames = 0;
    while (g_Scene != SCENE_PRE_BATTLE && frames < 60) {
        Frame();
        frames++;
        EXPECT_EQ(g_Loader_Busy.load(), 0) << "frame " << frames;
    }
    EXPECT_EQ(frames, 48);
}

INSTANTIATE_TEST_SUITE_P(Loaders, CharSelectLoadTime, testing::Values(No_Load, Slow_Load),
                         [](const auto &i) { return std::string(i.index == 0 ? "Instant" : "Slow"); });

struct Boss_Case {
    const char *name;
    int game_mode;
    int confirmed;
};

const Boss_Case BOSS_CASES[] = {
    {"ArcadeRefuses", GAME_MODE_ARCADE, 0},
    {"TrainingTakes", GAME_MODE_TRAINING, 1},
};

class CharSelectBoss : public CharSelect, public testing::WithParamInterface<Boss_Case> {};

// An unlocked boss cell under the opponent's cursor: arcade refuses it
// without a sound, but every press still goes on the list, which keeps
// three entries however often it is pressed.
TEST_P(CharSelectBoss, TheFirstArcadeOpponentIsNoBoss)
{
    const Boss_Case &c = GetParam();
    g_Roster_Unlocked[10] = 1;
    g_Roster_Locked[10] = 0;
    Enter(c.game_mode, 1, 0);
    Start("2\nkey=RETURN\n25\nkey=RETURN\n1\nkey=RETURN\n1\nkey=RETURN\n1\nkey=RETURN\n1\nkey=RETURN\n5\n");
    Settled_Frames(27);
    ASSERT_EQ(g_Char_Work[0].select_state, SELECT_DONE);
    g_Char_Work[1].sel_char = 10;
    Settled_Frames(10);
    const Char_Work &cpu = g_Char_Work[1];
    EXPECT_EQ(cpu.select_state != SELECT_CHOOSING, c.confirmed == 1);
    EXPECT_EQ(Plays(SE_KINN), 1 + c.confirmed);
    EXPECT_EQ(cpu.team_pick_count, c.confirmed ? 1 : TEAM_MEMBER_COUNT);
    for (int j = 0; j < cpu.team_pick_count; j++)
        EXPECT_EQ(cpu.team_order[static_cast<size_t>(j)], 10);
}

INSTANTIATE_TEST_SUITE_P(Modes, CharSelectBoss, testing::ValuesIn(BOSS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Versus: confirm, cancel once the card has flown, confirm again... the
// list still holds the first three picks.
TEST_F(CharSelect, ConfirmAndCancelRepeatedKeepThreePicks)
{
    Enter(GAME_MODE_VERSUS, 0, 0);
    std::string script = "2\n";
    for (int i = 0; i < 5; i++)
        script += "key=RETURN\n22\nkey=G\n1\nkey=K\n1\n";
    Start(script);
    Settled_Frames(150);
    const Char_Work &p1 = g_Char_Work[0];
    EXPECT_EQ(p1.team_pick_count, TEAM_MEMBER_COUNT);
    EXPECT_EQ(p1.team_order[0], 0);
    EXPECT_EQ(p1.team_order[1], 0);
    EXPECT_EQ(p1.team_order[2], 0);
    EXPECT_EQ(p1.select_state, SELECT_CHOOSING);   // the last cancel
    EXPECT_EQ(g_Scene, SCENE_SELECT);
}

// Team arcade: three picks in a row, each after its card's flight, then the
// pre-battle scene with the picks in pick order and no order yet.
TEST_F(CharSelect, TeamArcadeTakesThreePicksAndHandsThemOn)
{
    Enter(GAME_MODE_ARCADE, 1, 1);
    Start("2\nkey=RETURN\n21\nkey=G\n1\nkey=L\n21\nkey=G\n1\nkey=U\n30\n");
    Settled_Frames(2 + 1 + 21 + 2);
    EXPECT_EQ(g_Char_Work[0].team_pick_count, 1);
    Settled_Frames(1 + 21 + 2 + 1 + 20);
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);
    const Char_Work &p1 = g_Char_Work[0];
    EXPECT_EQ(p1.prev_team_order, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(p1.prev_team_costume, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(p1.team_pick_state, 0);
    EXPECT_EQ(p1.team_pick_flags, (std::array<int, 3>{0, 0, 0}));
}

// A cancel is taken only once the card has flown off.
TEST_F(CharSelect, ACancelWaitsForTheCardsFlight)
{
    Enter(GAME_MODE_VERSUS, 0, 0);
    Start("2\nkey=RETURN\n5\nkey=K\n20\nkey=K\n3\n");
    Settled_Frames(8);
    EXPECT_EQ(g_Char_Work[0].select_state, SELECT_CONFIRMED);
    Settled_Frames(22);
    EXPECT_EQ(g_Char_Work[0].select_state, SELECT_CHOOSING);
    EXPECT_EQ(g_Char_Work[0].preview_anim[0], SELECT_CARD_START_X - 20.0f);
}

}  // namespace
