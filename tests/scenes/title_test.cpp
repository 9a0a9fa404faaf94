// title_test.cpp -- the title reset and menu: cursor and wrap, each item's confirm, refusals, the marker's trail
#include "scenes_fixture.h"

#include "battle/battle_view.h"
#include "net/net.h"
#include "platform/gfx/mesh.h"

#include <cstdio>
#include <string>

namespace {

using namespace scenes_test;

// ---------------------------------------------------------------------------
// The cursor

struct Cursor_Case {
    const char *name;
    const char *script;
    int cursor;
    int sounds;   // cursor sounds
};

const Cursor_Case CURSOR_CASES[] = {
    {"UpFromArcadeWrapsToOptions", "key=R\n", TITLE_OPTIONS, 1},
    {"DownFromOptionsWrapsToArcade", "key=R\n1\nkey=F\n", TITLE_ARCADE, 2},
    {"HeldDownMovesOnce", "20 key=F\n", TITLE_TEAM_ARCADE, 1},
    {"PressAgainMovesAgain", "3 key=F\n1\n3 key=F\n", TITLE_VERSUS, 2},
    {"KeyAndStickTogetherMoveOnce", "pads=1\nkey=F pad1.y=1000\npad1.y=1000\nkey=F\n", TITLE_TEAM_ARCADE, 1},
    {"StickAloneMoves", "pads=1\n2 pad1.y=-1000\n", TITLE_OPTIONS, 1},
    // Up and down held together read as up alone.
    {"UpWinsOverDown", "key=R key=F\n", TITLE_OPTIONS, 1},
};

class TitleCursor : public SceneTest, public testing::WithParamInterface<Cursor_Case> {};

TEST_P(TitleCursor, MovesOncePerPressAndWraps)
{
    const Cursor_Case &c = GetParam();
    Enter_Title();
    Start(c.script);
    Frames(25);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_EQ(g_Game_Mode, c.cursor);
    EXPECT_EQ(Plays(SE_GD), c.sounds);
    EXPECT_EQ(Plays(SE_KINN), 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TitleCursor, testing::ValuesIn(CURSOR_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Confirming an item

struct Confirm_Case {
    const char *name;
    int item;
    int scene;
    int game_mode;   // after the frame step, which puts the options cursor on line 0
    int cpu_1;
    int team;
};

const Confirm_Case CONFIRM_CASES[] = {
    {"Arcade", TITLE_ARCADE, SCENE_SELECT_START, GAME_MODE_ARCADE, 1, 0},
    {"TeamArcade", TITLE_TEAM_ARCADE, SCENE_SELECT_START, GAME_MODE_ARCADE, 1, 1},
    {"Versus", TITLE_VERSUS, SCENE_SELECT_START, GAME_MODE_VERSUS, 0, 0},
    {"Training", TITLE_TRAINING, SCENE_SELECT_START, GAME_MODE_TRAINING, 1, 0},
    {"Options", TITLE_OPTIONS, SCENE_OPTIONS, 0, -1, 0},
};

class TitleConfirm : public SceneTest, public testing::WithParamInterface<Confirm_Case> {};

TEST_P(TitleConfirm, SetsTheModeAndLeaves)
{
    const Confirm_Case &c = GetParam();
    Enter_Title();
    g_Cpu_Control[1] = -1;   // so that an item that leaves it can be seen to
    std::string script;
    for (int i = 0; i < c.item; i++)
        script += "key=F\n1\n";
    script += "key=RETURN\n";
    Start(script);
    Frames(2 * c.item + 1);
    EXPECT_EQ(g_Scene, c.scene);
    EXPECT_EQ(g_Game_Mode, c.game_mode);
    EXPECT_EQ(g_Cpu_Control[1], c.cpu_1);
    EXPECT_EQ(g_Team_Mode, c.team);
    EXPECT_EQ(g_Button1_Latch[0], 1);
    EXPECT_EQ(Plays(SE_KINN), 1);
}

INSTANTIATE_TEST_SUITE_P(Items, TitleConfirm, testing::ValuesIn(CONFIRM_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Team versus is refused without a sound and without its latch, so that a
// confirm still held acts at once on the item the cursor moves to.
TEST_F(SceneTest, TeamVersusIsRefusedAndTheHeldConfirmActsAfterAMove)
{
    Enter_Title();
    Start("key=F\n1\nkey=F\n1\nkey=F\n1\n5 key=RETURN\nkey=RETURN key=R\n");
    Frames(11);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_EQ(g_Game_Mode, TITLE_TEAM_VERSUS);
    EXPECT_EQ(g_Button1_Latch[0], 0);
    EXPECT_EQ(Plays(SE_KINN), 0);
    Frame();
    EXPECT_EQ(g_Scene, SCENE_SELECT_START);
    EXPECT_EQ(g_Game_Mode, GAME_MODE_VERSUS);
    EXPECT_EQ(Plays(SE_KINN), 1);
}

// In network play only versus and the options can be chosen.
struct Net_Title_Case {
    const char *name;
    int item;
    int refused;
};

const Net_Title_Case NET_TITLE_CASES[] = {
    {"Arcade", TITLE_ARCADE, 1},     {"TeamArcade", TITLE_TEAM_ARCADE, 1}, {"Versus", TITLE_VERSUS, 0},
    {"TeamVersus", TITLE_TEAM_VERSUS, 1}, {"Training", TITLE_TRAINING, 1},     {"Options", TITLE_OPTIONS, 0},
};

class NetTitle : public SceneTest, public testing::WithParamInterface<Net_Title_Case> {};

TEST_P(NetTitle, RefusesWhatOneMachinePlays)
{
    const Net_Title_Case &c = GetParam();
    Enter_Title();
    Start("");
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Game_Mode = c.item;
    std::snprintf(g_Net_Input[0][10], NET_INPUT_SLOT_SIZE, "128");   // the light key
    Read_Title_Input();
    EXPECT_EQ(g_Scene == SCENE_TITLE, c.refused == 1);
    EXPECT_EQ(g_Button1_Latch[0], c.refused ? 0 : 1);
    EXPECT_EQ(Plays(SE_KINN), c.refused ? 0 : 1);
    EXPECT_EQ(Is_Title_Item_Refused(c.item), c.refused);
}

INSTANTIATE_TEST_SUITE_P(Items, NetTitle, testing::ValuesIn(NET_TITLE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The reset

TEST_F(SceneTest, ResetPutsTheMenuAndTheMatchBackToTheStart)
{
    g_Round_Count = 5;
    g_Round_Count_Saved = 1;
    g_Pass_Values[0] = 1;
    g_Game_Mode = GAME_MODE_TRAINING;
    g_Team_Mode = 1;
    g_Arcade_Stage = 6;
    g_Match_Wins[0] = 3;
    g_Match_Wins[1] = 2;
    g_Loading_Busy = 1;
    g_Pre_Battle_Entered = 1;
    g_Char_Work[0].char_id = 12;
    g_Char_Work[1].sel_char = 9;
    g_Char_Work[1].team_pick_count = 2;
    g_Menu_Left_Latch[1] = 1;
    g_Button2_Latch[0] = 1;   // the buttons' latches are left as the last scene set them
    g_Camera_Target = {5.0f, 6.0f, 7.0f};

    Enter_Title();

    EXPECT_EQ(g_Round_Count, 1);
    EXPECT_EQ(g_Roster_Unlocked[10], 1);
    EXPECT_EQ(g_Roster_Locked[10], 0);
    EXPECT_EQ(g_Game_Mode, TITLE_ARCADE);
    EXPECT_EQ(g_Team_Mode, 0);
    EXPECT_EQ(g_Arcade_Stage, 0);
    EXPECT_EQ(g_Match_Wins[0] + g_Match_Wins[1], 0);
    EXPECT_EQ(g_Loading_Busy, 0);
    EXPECT_EQ(g_Pre_Battle_Entered, 0);
    EXPECT_EQ(g_Char_Work[0].char_id, 0);
    EXPECT_EQ(g_Char_Work[1].char_id, 1);
    EXPECT_EQ(g_Char_Work[1].sel_char, 1);
    EXPECT_EQ(g_Char_Work[1].team_pick_count, 0);
    EXPECT_EQ(g_Menu_Left_Latch[1], 0);
    EXPECT_EQ(g_Button2_Latch[0], 1);
    EXPECT_EQ(g_Camera_Target[0] + g_Camera_Target[1] + g_Camera_Target[2], 0.0f);
}

// ---------------------------------------------------------------------------
// The marker and its trail

constexpr int MARKER_ROW = 30;

// A one-triangle mesh in the marker's row, so that its draws can be counted.
class TitleMarker : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Mesh_Slot &slot = g_Mesh_Slot[MARKER_ROW];
        ASSERT_EQ(Create_Mesh_FVF(1, 3, GFX_MESH_MANAGED, MESH_SLOT_FVF, g_Device, &slot.mesh), GFX_OK);
        uint16_t *indices = nullptr;
        slot.mesh->LockIndexBuffer(0, reinterpret_cast<void **>(&indices));
        for (uint16_t i = 0; i < 3; i++)
            indices[i] = i;
        slot.mesh->UnlockIndexBuffer();
        const Gfx_Attribute_Range range = {0, 0, 1, 0, 3};
        slot.mesh->SetAttributeTable(&range, 1);
        slot.material_count = 1;
        slot.materials = new Gfx_Material[1]{};
        slot.textures = new Gfx_Texture *[1]{};
    }

    void TearDown() override
    {
        Release_Mesh_Slot(MARKER_ROW);
        SceneTest::TearDown();
    }

    static uint32_t Draws() { return Get_Record_Device(g_Device)->Stats().draw_calls_total; }
};

// The first frame seeds the ten copies at the reset's height 70; from then
// on copy i closes 1/i of its distance to arcade's 67 each frame.
TEST_F(TitleMarker, TrailStartsAtTheResetHeightAndEasesToTheItem)
{
    Enter_Title();
    Start("");
    Frame();
    for (float t : g_Title_Trail)
        EXPECT_FLOAT_EQ(t, 70.0f);
    Frame();
    EXPECT_FLOAT_EQ(g_Title_Trail[0], 67.0f);
    EXPECT_FLOAT_EQ(g_Title_Trail[1], 68.5f);
    EXPECT_FLOAT_EQ(g_Title_Trail[9], 69.7f);
    Frames(200);
    for (float t : g_Title_Trail)
        EXPECT_NEAR(t, 67.0f, 0.001f);
}

TEST_F(TitleMarker, TrailFollowsTheCursorBothWays)
{
    Enter_Title();
    Start("1\nkey=R\n60\nkey=F\n");
    Frames(2);
    EXPECT_FLOAT_EQ(g_Title_Trail[0], 67.0f);   // last frame's height: a move shows a frame later
    Frame();
    EXPECT_FLOAT_EQ(g_Title_Trail[0], -333.0f);
    EXPECT_GT(g_Title_Trail[9], -333.0f);
    Frames(59);
    EXPECT_LT(g_Title_Trail[9], -330.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(g_Title_Trail[0], 67.0f);
    EXPECT_LT(g_Title_Trail[9], 67.0f);
    EXPECT_GT(g_Title_Trail[9], -333.0f);
}

// The confirming frame still presents the title, without the marker and its trail.
TEST_F(TitleMarker, ConfirmFramePresentsWithoutTheMarker)
{
    Enter_Title();
    Start("1\nkey=RETURN\n");
    const uint32_t presents = Presents();
    uint32_t draws = Draws();
    Frame();
    EXPECT_EQ(Draws() - draws, 1u + TITLE_TRAIL_COUNT);
    draws = Draws();
    Frame();
    EXPECT_EQ(g_Scene, SCENE_SELECT_START);
    EXPECT_EQ(Draws(), draws);
    EXPECT_EQ(Presents(), presents + 2);
}

}  // namespace

// ---------------------------------------------------------------------------
// The menu frame's end

// In network play the delay, chat lines and input-method state go over every
// menu frame; off the network the frame ends with the popup alone.
TEST_F(SceneTest, MenuFrameEndDrawsTheNetworkOverlayOnlyInNetworkPlay)
{
    for (int h : {12, 16, 20})
        ASSERT_EQ(Create_Font(h), 1);
    auto draws_of_one_frame = [] {
        const uint32_t before = Get_Record_Device(g_Device)->Stats().draw_calls_total;
        g_Device->BeginScene();
        End_Menu_Frame(1);
        return Get_Record_Device(g_Device)->Stats().draw_calls_total - before;
    };
    g_Net_Mode = NET_MODE_OFF;
    const uint32_t local = draws_of_one_frame();
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    const uint32_t net = draws_of_one_frame();
    g_Net_Mode = NET_MODE_OFF;
    EXPECT_GT(net, local);   // at least the "IME OFF" line
}
