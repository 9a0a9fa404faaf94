// continue_test.cpp -- the continue prompt after a lost arcade match (its input gate, the choices,
// what a continue restarts) and the arcade end with its fade and the continue count
#include "scenes_fixture.h"

#include "battle/battle_view.h"
#include "platform/gfx_draw_capture.h"
#include "render/render.h"

#include <string>

namespace {

using namespace scenes_test;

class ContinueScreen : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_EQ(g_Device->CreateTexture(256, 256, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED,
                                          &g_Texture[CONTINUE_TEXTURE]),
                  GFX_OK);
    }

    void TearDown() override
    {
        Set_Record_Draw_Hook(g_Device, nullptr);
        Release_Object(g_Texture[CONTINUE_TEXTURE]);
        for (Gfx_Font *&font : g_Font)
            Release_Object(font);
        SceneTest::TearDown();
    }

    // What the battle and the win screen leave when the computer has won an
    // arcade match: stage 4, the second continue of the run, the computer
    // ahead on rounds, and button 1 held from the last screen (its latch set).
    void Lose_Arcade_Match()
    {
        g_Game_Mode = GAME_MODE_ARCADE;
        g_Cpu_Control[1] = 1;
        g_Arcade_Stage = 4;
        g_Player_Lost = 1;
        g_Continue_Count = 1;
        g_Round_Index = 3;
        g_Camera_Shake = 1;
        g_Won_Last_Round[1] = 1;
        Char_Work &a = g_Char_Work[0];
        Char_Work &b = g_Char_Work[1];
        a.char_id = 5;
        b.char_id = 7;
        a.round_wins = 1;
        b.round_wins = 2;
        a.round_wins_prev = 1;
        b.round_wins_prev = 1;
        a.gauge = 40.0f;
        b.gauge = 90.0f;
        a.combo_record = 6;
        b.cpu_flag = 1;
        g_Button1_Latch[0] = 1;
        g_Continue_Wait = 0;
        g_Scene = SCENE_CONTINUE;
    }
};

// ---------------------------------------------------------------------------
// The gate

// For 31 frames the screen reads nothing; a confirm still held from the win
// screen must then be let go and pressed again.
TEST_F(ContinueScreen, ReadsNoInputForItsFirstFramesAndWaitsForAHeldConfirm)
{
    Lose_Arcade_Match();
    Start("40 key=RETURN\n2\nkey=RETURN\n");
    Frames(CONTINUE_INPUT_WAIT);
    EXPECT_EQ(g_Continue_Wait, CONTINUE_INPUT_WAIT);
    EXPECT_EQ(g_Button1_Latch[0], 1);
    Frames(40 - CONTINUE_INPUT_WAIT + 1);
    EXPECT_EQ(g_Scene, SCENE_CONTINUE);
    EXPECT_EQ(Plays(SE_KINN), 0);
    EXPECT_EQ(g_Button1_Latch[0], 0);
    Frames(2);
    EXPECT_EQ(g_Scene, SCENE_BATTLE);
    EXPECT_EQ(Plays(SE_KINN), 1);
}

TEST_F(ContinueScreen, APressDuringTheWaitIsLost)
{
    Lose_Arcade_Match();
    g_Button1_Latch[0] = 0;
    Start("10\n5 key=RETURN\n5 key=G\n30\n");
    Frames(50);
    EXPECT_EQ(g_Scene, SCENE_CONTINUE);
    EXPECT_EQ(g_Game_Mode, CONTINUE_YES);
    EXPECT_EQ(Plays(SE_GD) + Plays(SE_KINN), 0);
}

// ---------------------------------------------------------------------------
// The choices

struct Choice_Case {
    const char *name;
    const char *script;
    int choice;
    int sounds;
};

const Choice_Case CHOICE_CASES[] = {
    {"RightToGiveUp", "key=G\n", CONTINUE_GIVE_UP, 1},
    {"LeftToGiveUp", "key=D\n", CONTINUE_GIVE_UP, 1},
    {"RightTwiceBack", "key=G\n1\nkey=G\n", CONTINUE_YES, 2},
    {"LeftThenRightBack", "key=D\n1\nkey=G\n", CONTINUE_YES, 2},
    {"HeldRightOnce", "10 key=G\n", CONTINUE_GIVE_UP, 1},
};

class ContinueChoice : public ContinueScreen, public testing::WithParamInterface<Choice_Case> {};

TEST_P(ContinueChoice, LeftAndRightToggle)
{
    const Choice_Case &c = GetParam();
    Lose_Arcade_Match();
    g_Continue_Wait = CONTINUE_INPUT_WAIT;
    Draw_Capture capture;
    capture.Attach(g_Device);
    Start(c.script);
    Frames(12);
    EXPECT_EQ(g_Game_Mode, c.choice);
    EXPECT_EQ(Plays(SE_GD), c.sounds);
    // The cursor stands before the choice: heading, both choices, cursor.
    const auto quads = capture.Quads();
    ASSERT_GE(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads.back()[0].x, c.choice == CONTINUE_YES ? 50.0f : 390.0f);
    EXPECT_FLOAT_EQ(quads.back()[0].y, 200.0f);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ContinueChoice, testing::ValuesIn(CHOICE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A continue fights the same stage and opponent again from round 1, with
// both win counts and gauges at 0, and counts one more continue.
TEST_F(ContinueScreen, ContinueRestartsTheMatch)
{
    Lose_Arcade_Match();
    g_Continue_Wait = CONTINUE_INPUT_WAIT;
    g_Button1_Latch[0] = 0;
    Start("key=RETURN\n");
    Frame();
    EXPECT_EQ(g_Scene, SCENE_BATTLE);
    EXPECT_EQ(g_Continue_Count, 2);
    EXPECT_EQ(g_Round_Index, 1);   // the round set-up ran once
    EXPECT_EQ(g_Camera_Shake, 0);
    EXPECT_EQ(g_Arcade_Stage, 4);
    EXPECT_EQ(g_Game_Mode, GAME_MODE_ARCADE);
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        const Char_Work &cw = g_Char_Work[r];
        EXPECT_EQ(cw.round_wins, 0) << r;
        EXPECT_EQ(cw.round_wins_prev, 0) << r;
        EXPECT_EQ(cw.gauge, 0.0f) << r;
        EXPECT_EQ(cw.cpu_flag, 0) << r;
        EXPECT_EQ(cw.combo_record, 0) << r;
        EXPECT_EQ(g_Won_Last_Round[r], 0) << r;
    }
    EXPECT_EQ(g_Char_Work[0].char_id, 5);
    EXPECT_EQ(g_Char_Work[1].char_id, 7);
    for (int r : {2, 3}) {
        EXPECT_EQ(g_Char_Work[r].life_max, 302.0f);
        EXPECT_EQ(g_Char_Work[r].life, 53.0f);
    }
    EXPECT_EQ(g_Button1_Latch[0], 1);
    Frame();   // the battle runs on
    EXPECT_EQ(g_Scene, SCENE_BATTLE);
}

// In team mode the opponent's music starts again; outside it the music
// playing is left alone.
class ContinueMusic : public ContinueScreen, public testing::WithParamInterface<int> {};

TEST_P(ContinueMusic, StartsAgainOnlyInTeamMode)
{
    const int team = GetParam();
    const std::vector<float> pcm = sound_test::Make_Sine(4000, 2, 22050, 440.0f);
    dir_->write("Sozai/Sound/Battle/Battle_07.ogg", sound_test::Make_Ogg(pcm, 2, 22050));
    Lose_Arcade_Match();
    g_Team_Mode = team;
    g_Continue_Wait = CONTINUE_INPUT_WAIT;
    g_Button1_Latch[0] = 0;
    ASSERT_EQ(g_Sound.music_voice, nullptr);
    Start("key=RETURN\n");
    Frame();
    EXPECT_EQ(g_Scene, SCENE_BATTLE);
    EXPECT_EQ(g_Sound.music_voice != nullptr, team == 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinueMusic, testing::Values(0, 1),
                         [](const auto &i) { return i.param ? std::string("Team") : std::string("Single"); });

// ---------------------------------------------------------------------------
// Giving up and the arcade end

TEST_F(ContinueScreen, GivingUpEndsTheRunAndTheEndFadesToTheTitle)
{
    Lose_Arcade_Match();
    g_Continue_Wait = CONTINUE_INPUT_WAIT;
    g_Button1_Latch[0] = 0;
    g_Char_Work[0].hit_react = 1;
    g_Char_Work[1].hit_react = 1;
    Draw_Capture capture;
    capture.Attach(g_Device);
    Start("key=G\n1\nkey=RETURN\n");
    Frames(3);
    ASSERT_EQ(g_Scene, SCENE_CONTINUE_END);
    EXPECT_EQ(g_Arcade_End_Fade, ARCADE_END_FADE_START);
    EXPECT_EQ(g_Continue_Count, -1);
    EXPECT_EQ(g_Char_Work[0].char_id, 0);
    EXPECT_EQ(g_Char_Work[1].char_id, 2);
    EXPECT_EQ(g_Char_Work[0].hit_react + g_Char_Work[1].hit_react, 0);
    EXPECT_EQ(Plays(SE_KINN), 1);

    // 255 down by 2: 128 frames of the end picture, fully visible on the first.
    int frames = 0;
    while (g_Scene == SCENE_CONTINUE_END && frames < 1000) {
        capture.draws.clear();
        Frame();
        frames++;
        if (frames == 1 || frames == 128) {
            const auto quads = capture.Quads();
            ASSERT_EQ(quads.size(), 1u) << frames;   // the picture, and no count after giving up
            EXPECT_EQ(quads[0][0].color >> 24, frames == 1 ? 255u : 1u);
            EXPECT_FLOAT_EQ(quads[0][0].x, 125.0f);   // 1.5 times as wide, centred
            EXPECT_FLOAT_EQ(quads[0][3].x, 125.0f + 384.0f);
        }
    }
    EXPECT_EQ(frames, 128);
    EXPECT_EQ(g_Scene, SCENE_RESET);
    Frame();
    EXPECT_EQ(g_Scene, SCENE_TITLE);
}

// The end of a cleared run shows how many continues it took.
TEST_F(ContinueScreen, ClearedRunShowsTheContinueCount)
{
    ASSERT_EQ(Create_Font(18), 1);
    Draw_Capture capture;
    capture.Attach(g_Device);
    g_Scene = SCENE_CONTINUE_END;
    g_Arcade_End_Fade = ARCADE_END_FADE_START;
    g_Continue_Count = 2;
    Start("");
    Frame();
    const size_t with_count = capture.Quads().size();
    capture.draws.clear();
    g_Continue_Count = -1;
    Frame();
    EXPECT_EQ(capture.Quads().size(), 1u);
    // "コンティニュー回数:2" is eleven glyphs.
    EXPECT_EQ(with_count, 1u + 11u);
}

}  // namespace
