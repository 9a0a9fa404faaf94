// pre_battle_test.cpp -- the pre-battle scene: the computer's opponent by arcade stage with a seeded
// Random, the order select's sequences, the fade, the hold and the way into the battle
#include "scenes_fixture.h"

#include "assets/assets.h"

#include <string>

namespace {

using namespace scenes_test;

class PreBattle : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        for (int &b : g_Roster_Beaten)
            b = 0;
        g_Roster_Last_Index = ROSTER_SIZE - 1;
        g_Pre_Battle_Entered = 0;
        g_Pre_Battle_Fade = 255;
        g_Pre_Battle_Hold = 0;
        g_Cpu_Control[1] = 1;
        g_Game_Mode = GAME_MODE_ARCADE;
        g_Team_Mode = 0;
        g_Stage_Type = 0;
        g_Cpu_Pick_Button = 0;
        g_Char_Work[0].char_id = 3;
        g_Char_Work[1].char_id = 5;
        Set_Random_Seed(1234);
        g_Scene = SCENE_PRE_BATTLE;
    }

    void TearDown() override
    {
        Free_Model_Slots();
        g_Team_Mode = 0;
        g_Cpu_Control[1] = 0;
        g_Pre_Battle_Fade = 0;
        g_Pre_Battle_Hold = 0;
        g_Pre_Battle_Entered = 0;
        g_Stage_Type = 0;
        for (int &b : g_Roster_Beaten)
            b = 0;
        SceneTest::TearDown();
    }
};

struct Stage_Case {
    const char *name;
    int stage;
    int difficulty;
    int opponent;     // -1: drawn at random
    int stage_type;
};

const Stage_Case STAGE_CASES[] = {
    {"Stage1KeepsThePick", 1, 2, 5, 0},
    {"Stage2Draws", 2, 2, -1, 0},
    {"Stage6Draws", 6, 2, -1, 0},
    {"Stage7FirstBoss", 7, 2, 10, 4},
    {"Stage8SecondBoss", 8, 2, 11, 4},
    {"Stage9ThirdBoss", 9, 2, 12, 4},
    {"Stage10ExtraBossOnHardest", 10, 3, 13, 4},
    {"Stage10NoBossBelowHardest", 10, 2, 5, 0},
};

class PreBattleOpponent : public PreBattle, public testing::WithParamInterface<Stage_Case> {};

// A drawn opponent is unbeaten, pickable and no boss, and is marked met.
TEST_P(PreBattleOpponent, ComesFromTheStage)
{
    const Stage_Case &c = GetParam();
    g_Arcade_Stage = c.stage;
    g_Difficulty = c.difficulty;
    for (int n = 0; n < 9; n++)
        g_Roster_Beaten[n] = 1;   // met earlier in the run
    Start("1\n");
    Frame();
    EXPECT_EQ(g_Pre_Battle_Entered, 1);
    const int opponent = g_Char_Work[1].char_id;
    if (c.opponent >= 0) {
        EXPECT_EQ(opponent, c.opponent);
    } else {
        ASSERT_GE(opponent, 9);
        ASSERT_LT(opponent, ROSTER_SIZE);
        EXPECT_EQ(g_Roster_Cpu_Pickable[opponent], 1);
        EXPECT_EQ(g_Roster_Boss[opponent], 0);
        EXPECT_EQ(g_Roster_Beaten[opponent], 1);
    }
    EXPECT_EQ(g_Stage_Type, c.stage_type);
}

INSTANTIATE_TEST_SUITE_P(Stages, PreBattleOpponent, testing::ValuesIn(STAGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// With every other pickable character met, the draw must find the last one.
TEST_F(PreBattle, TheDrawFindsTheLastUnbeatenCharacter)
{
    g_Arcade_Stage = 3;
    for (int n = 0; n < ROSTER_SIZE; n++)
        g_Roster_Beaten[n] = n != 23;
    Start("1\n");
    Frame();
    EXPECT_EQ(g_Char_Work[1].char_id, 23);
}

// The same seed draws the same opponent and team.
TEST_F(PreBattle, TheSameSeedDrawsTheSameTeam)
{
    g_Team_Mode = 1;
    g_Arcade_Stage = 2;
    Start("3\n");
    Frame();
    const Char_Work first = g_Char_Work[1];
    for (int &b : g_Roster_Beaten)
        b = 0;
    Set_Random_Seed(1234);
    g_Pre_Battle_Entered = 0;
    Frame();
    EXPECT_EQ(g_Char_Work[1].team_order, first.team_order);
    EXPECT_EQ(g_Char_Work[1].team_costume, first.team_costume);
    for (int j = 0; j < TEAM_MEMBER_COUNT; j++) {
        const int n = first.team_order[static_cast<size_t>(j)];
        EXPECT_EQ(g_Roster_Boss[n], 0);
        EXPECT_LT(first.team_costume[static_cast<size_t>(j)], 3);
    }
    EXPECT_EQ(first.char_id, first.team_order[0]);
}

// The computer never looks like player 1: the same character gets the
// first other costume whose folder has a pack.
TEST_F(PreBattle, TheSameCharacterGetsAnotherCostume)
{
    for (const char *folder : {"Obj_0_A", "Obj_0_A3", "Obj_0_A4"})
        dir_->write(std::string("Obj_Data_Qv/") + folder + "/Motion.mot", "0");
    g_Pre_Battle_Hold = 50;   // no load in this frame
    g_Arcade_Stage = 1;
    g_Char_Work[0].char_id = 0;
    g_Char_Work[1].char_id = 0;
    g_Char_Work[0].costume = 1;
    g_Cpu_Pick_Button = 1;
    Start("1\n");
    Frame();
    EXPECT_EQ(g_Char_Work[0].costume, 1);
    EXPECT_EQ(g_Char_Work[1].costume, 3);
}

// The fade-in of the first visit, the load, then 71 frames to the battle.
TEST_F(PreBattle, FadesLoadsHoldsAndStartsTheBattle)
{
    g_Pre_Battle_Fade = 0;
    g_Arcade_Stage = 1;
    Start("300\n");
    Frames(127);
    EXPECT_EQ(g_Pre_Battle_Hold, 0);
    EXPECT_EQ(g_Motion_Set[0], nullptr);
    Frame();   // the fade reaches full: both fighters load
    EXPECT_EQ(g_Pre_Battle_Fade, 255);
    EXPECT_EQ(g_Pre_Battle_Hold, 70);
    EXPECT_NE(g_Motion_Set[0], nullptr);
    EXPECT_NE(g_Motion_Set[1], nullptr);
    EXPECT_EQ(g_Loading_Busy, 0);
    Frames(69);
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);
    Frame();
    EXPECT_EQ(g_Scene, SCENE_BATTLE_START);
    EXPECT_EQ(g_Screen_Capture_Show, 0);
}

// The order select: buttons 1-3 place picks 0-2, each once; button 4 takes the pick order.
struct Order_Case {
    const char *name;
    const char *script;
    std::array<int, 3> order;   // characters in fighting order, -1 unplaced
    std::array<int, 3> marks;
    int count;
};

const Order_Case ORDER_CASES[] = {
    {"ThreeOneTwo", "key=L\n1\nkey=RETURN\n1\nkey=K\n", {22, 20, 21}, {2, 3, 1}, 3},
    {"OneTwice", "key=RETURN\n1\nkey=RETURN\n", {20, -1, -1}, {1, 0, 0}, 1},
    {"FourAlone", "key=U\n", {20, 21, 22}, {1, 2, 3}, 3},
    {"FourAfterTwo", "key=K\n1\nkey=U\n", {20, 21, 22}, {1, 2, 3}, 3},
    {"FourOnTheSameFrame", "key=L key=U\n", {20, 21, 22}, {1, 2, 3}, 3},
    {"NothingAfterTheThird", "key=K\n1\nkey=L\n1\nkey=RETURN\n1\nkey=U\n", {21, 22, 20}, {3, 1, 2}, 3},
};

class OrderSelect : public PreBattle, public testing::WithParamInterface<Order_Case> {};

TEST_P(OrderSelect, PlacesTheMembers)
{
    const Order_Case &c = GetParam();
    g_Team_Mode = 1;
    g_Pre_Battle_Entered = 1;
    Char_Work &p1 = g_Char_Work[0];
    p1.prev_team_order = {20, 21, 22};
    p1.prev_team_costume = {0, 1, 2};
    p1.team_order = {-1, -1, -1};
    Start(std::string(c.script) + "3\n");
    Frames(10);
    EXPECT_EQ(p1.team_order, c.order);
    EXPECT_EQ(p1.team_pick_flags, c.marks);
    EXPECT_EQ(p1.team_pick_state, c.count);
}

INSTANTIATE_TEST_SUITE_P(Sequences, OrderSelect, testing::ValuesIn(ORDER_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A team battle leaves on the first 71-frame boundary that finds the order complete.
TEST_F(PreBattle, ATeamBattleLeavesOnAHoldBoundaryAfterTheOrder)
{
    g_Team_Mode = 1;
    g_Pre_Battle_Entered = 1;
    g_Char_Work[0].prev_team_order = {20, 21, 22};
    Start("80\nkey=U\n100\n");
    Frames(71);
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);   // no order yet: a new hold begins
    Frames(70);
    EXPECT_EQ(g_Scene, SCENE_PRE_BATTLE);
    Frame();
    EXPECT_EQ(g_Scene, SCENE_BATTLE_START);
}

}  // namespace
