// options_test.cpp -- the options screen: cursor, value cycles and wraps, stray values, back to the
// title, and "Option.dat" as the game writes it at shutdown
#include "scenes_fixture.h"

#include "platform/gfx_draw_capture.h"
#include "platform/text.h"
#include "support/demo_data.h"
#include "support/process.h"
#include "support/split_lines.h"

#include <string>
#include <vector>

namespace {

using namespace scenes_test;

class OptionScreen : public SceneTest {
protected:
    // The options screen as the title's confirm leaves it, on the given line.
    void Enter_Options(int line)
    {
        g_Scene = SCENE_OPTIONS;
        g_Game_Mode = line;
    }

    // Each press a frame of its own, with a frame of nothing between.
    static std::string Presses(const char *key, int n)
    {
        std::string s;
        for (int i = 0; i < n; i++)
            s += std::string("key=") + key + "\n1\n";
        return s;
    }

    static std::string Line(int n)
    {
        char text[256];
        return Format_Option_Line(n, text, sizeof text);
    }
};

// ---------------------------------------------------------------------------
// Value cycles: each press of the key moves the value of the line one step.

struct Cycle_Case {
    const char *name;
    int line;
    int *value;
    int start;
    const char *key;
    std::vector<int> values;   // after each press
};

const Cycle_Case CYCLE_CASES[] = {
    {"RoundsLeft", OPTION_ROUNDS, &g_Round_Count, 3, "D", {1, 5, 3}},
    {"RoundsRight", OPTION_ROUNDS, &g_Round_Count, 3, "G", {5, 1, 3}},
    {"SpeedLeftSlowsThenWraps", OPTION_GAME_SPEED, &g_Game_Speed, 0, "D", {1, 2, 3, 0}},
    {"SpeedRight", OPTION_GAME_SPEED, &g_Game_Speed, 0, "G", {3, 2, 1, 0}},
    {"DifficultyLeftWraps", OPTION_DIFFICULTY, &g_Difficulty, 0, "D", {3, 2}},
    {"DifficultyRightWraps", OPTION_DIFFICULTY, &g_Difficulty, 2, "G", {3, 0}},
    {"SkillRightWraps", OPTION_SKILL_COUNT, &g_Skill_Count, 8, "G", {9, 0, 1}},
    {"SkillLeftWraps", OPTION_SKILL_COUNT, &g_Skill_Count, 0, "D", {9, 8}},
    {"VoiceToggles", OPTION_VOICE, &g_Voice_Lines, 0, "G", {1, 0}},
    {"RenderLeftWraps", OPTION_RENDER_TYPE, &g_Render_Type, 0, "D", {2, 1, 0}},
    {"MirrorEditsTheSavedValue", OPTION_MIRROR, &g_Mirror_Mode_Saved, 0, "D", {1, 0}},
};

class OptionCycle : public OptionScreen, public testing::WithParamInterface<Cycle_Case> {};

TEST_P(OptionCycle, StepsAndWraps)
{
    const Cycle_Case &c = GetParam();
    *c.value = c.start;
    Enter_Options(c.line);
    Start(Presses(c.key, static_cast<int>(c.values.size())));
    for (size_t i = 0; i < c.values.size(); i++) {
        Frames(2);
        EXPECT_EQ(*c.value, c.values[i]) << "press " << i + 1;
    }
    EXPECT_EQ(g_Scene, SCENE_OPTIONS);
    EXPECT_EQ(g_Game_Mode, c.line);
    EXPECT_EQ(Plays(SE_GD), static_cast<int>(c.values.size()));
    EXPECT_EQ(g_Mirror_Mode, 0);   // the live symmetry waits for the next battle
    if (c.value == &g_Round_Count) {
        EXPECT_EQ(g_Round_Count_Saved, g_Round_Count);   // kept even if the game closes here
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionCycle, testing::ValuesIn(CYCLE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(OptionScreen, LinesShowTheValuesAsTheyCycle)
{
    g_Game_Speed = 3;
    g_Round_Count = 5;
    g_Difficulty = 3;
    g_Aspect_Fixed = 1;
    EXPECT_EQ(Line(OPTION_GAME_SPEED), "ゲームスピード\t130％");
    EXPECT_EQ(Line(OPTION_ROUNDS), "ラウンド数\t\t５");
    EXPECT_EQ(Line(OPTION_DIFFICULTY), "難易度\t\tＶＥＲＹ　ＨＡＲＤ");
    EXPECT_EQ(Line(OPTION_ASPECT), "ワイドモード時のアスペクト設定\t固定");
    EXPECT_EQ(Line(OPTION_ITEM_COUNT), "");
}

// Values from a damaged settings file, or left by anything else, are brought
// into range before a text table is indexed with them.
TEST_F(OptionScreen, StrayValuesAreBroughtIntoRangeBeforeTheyAreShown)
{
    g_Difficulty = 7;
    g_Round_Count = 4;
    g_Skill_Count = -2;
    g_Voice_Lines = 9;
    g_Game_Speed = -1;
    g_Render_Type = 3;
    g_Mirror_Mode_Saved = 2;
    g_Aspect_Fixed = 5;
    Enter_Options(OPTION_DIFFICULTY);
    Start("");
    Frame();
    EXPECT_EQ(g_Difficulty, 3);
    EXPECT_EQ(g_Round_Count, 3);
    EXPECT_EQ(g_Skill_Count, 0);
    EXPECT_EQ(g_Voice_Lines, 1);
    EXPECT_EQ(g_Game_Speed, 0);
    EXPECT_EQ(g_Render_Type, 2);
    EXPECT_EQ(g_Mirror_Mode_Saved, 1);
    EXPECT_EQ(g_Aspect_Fixed, 1);
    for (int n = 0; n < OPTION_ITEM_COUNT; n++)
        EXPECT_EQ(Line(n).find("%"), std::string::npos) << n;
}

TEST_F(OptionScreen, CursorWrapsBothWaysWithASoundEachMove)
{
    Enter_Options(OPTION_DIFFICULTY);
    Start(Presses("R", 1) + Presses("F", 2));
    Frames(2);
    EXPECT_EQ(g_Game_Mode, OPTION_ASPECT);
    Frames(2);
    EXPECT_EQ(g_Game_Mode, OPTION_DIFFICULTY);
    Frames(2);
    EXPECT_EQ(g_Game_Mode, OPTION_ROUNDS);
    EXPECT_EQ(Plays(SE_GD), 3);
}

// Back goes to the title with its cursor on arcade, silently, and keeps the
// rounds; the title's options item then opens the screen on line 0 again.
TEST_F(OptionScreen, BackReturnsToTheTitleAndReentersOnTheFirstLine)
{
    Enter_Title();
    Start("key=R\n1\nkey=RETURN\n1\nkey=F\n1\nkey=D\n1\nkey=K\n1\nkey=R\n1\nkey=RETURN\n1\n");
    Frames(4);
    ASSERT_EQ(g_Scene, SCENE_OPTIONS);
    EXPECT_EQ(g_Game_Mode, OPTION_DIFFICULTY);
    Frames(4);
    EXPECT_EQ(g_Round_Count, 1);
    const int sounds = Plays(SE_GD);
    Frames(2);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_EQ(g_Game_Mode, TITLE_ARCADE);
    EXPECT_EQ(g_Round_Count_Saved, 1);
    EXPECT_EQ(g_Button2_Latch[0], 1);
    EXPECT_EQ(Plays(SE_GD), sounds);
    Frames(4);
    EXPECT_EQ(g_Scene, SCENE_OPTIONS);
    EXPECT_EQ(g_Game_Mode, OPTION_DIFFICULTY);
    EXPECT_EQ(g_Round_Count, 1);   // no title reset on the way: the rounds stay
}

// In a wide resolution the text scale follows the aspect at once; in a 4:3
// one only the flag changes.
struct Aspect_Case {
    const char *name;
    int resolution;
    float width, height;
    float text_scale_x_fixed, text_scale_x_stretched;
};

const Aspect_Case ASPECT_CASES[] = {
    {"Wide1280", 6, 1280.0f, 720.0f, 1.5f, 2.0f},
    {"Wide1920", 9, 1920.0f, 1080.0f, 2.25f, 3.0f},
    {"Square640", 2, 640.0f, 480.0f, 1.0f, 1.0f},
};

class OptionAspect : public OptionScreen, public testing::WithParamInterface<Aspect_Case> {};

TEST_P(OptionAspect, ToggleRescalesTextInWideResolutions)
{
    const Aspect_Case &c = GetParam();
    g_Resolution_Index = c.resolution;
    g_Screen_Width = c.width;
    g_Screen_Height = c.height;
    g_Aspect_Fixed = 0;
    g_Text_Scale_X = g_Text_Scale_Y = 1.0f;
    Enter_Options(OPTION_ASPECT);
    Start(Presses("G", 1) + Presses("D", 1));
    Frames(2);
    EXPECT_EQ(g_Aspect_Fixed, 1);
    const float y = c.resolution >= 6 ? c.height / 480.0f : 1.0f;
    EXPECT_FLOAT_EQ(g_Text_Scale_X, c.resolution >= 6 ? c.text_scale_x_fixed : 1.0f);
    EXPECT_FLOAT_EQ(g_Text_Scale_Y, y);
    Frames(2);
    EXPECT_EQ(g_Aspect_Fixed, 0);
    EXPECT_FLOAT_EQ(g_Text_Scale_X, c.resolution >= 6 ? c.text_scale_x_stretched : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionAspect, testing::ValuesIn(ASPECT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The cursor picture stands left of its line.
TEST_F(OptionScreen, CursorIsDrawnBesideItsLine)
{
    ASSERT_EQ(g_Device->CreateTexture(256, 256, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_Texture[CONTINUE_TEXTURE]),
              GFX_OK);
    Draw_Capture capture;
    capture.Attach(g_Device);
    Enter_Options(OPTION_SKILL_COUNT);
    Start("");
    Frame();
    Set_Record_Draw_Hook(g_Device, nullptr);
    Release_Object(g_Texture[CONTINUE_TEXTURE]);
    const auto quads = capture.Quads();
    ASSERT_EQ(quads.size(), 1u);   // no fonts in this test: the cursor only
    EXPECT_FLOAT_EQ(quads[0][0].x, 50.0f);
    EXPECT_FLOAT_EQ(quads[0][0].y, 122.0f);
    EXPECT_FLOAT_EQ(quads[0][3].x, 86.0f);
    EXPECT_FLOAT_EQ(quads[0][3].y, 158.0f);
}

// ---------------------------------------------------------------------------
// The whole game: changes made on the screen reach "Option.dat" at shutdown,
// also when the game is closed on the screen itself.

class OptionFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Copy_Demo_Data(dir.path()), 1); }

    std::vector<std::string> Saved_Values()
    {
        std::vector<std::string> lines = Split_Lines(Sjis_To_Utf8(dir.read("Option.dat")));
        std::vector<std::string> values;
        for (size_t i = 1; i < lines.size(); i += 2)
            values.push_back(lines[i]);
        return values;
    }

    Scoped_Work_Dir dir;
};

TEST_F(OptionFile, ChangesAreWrittenAtShutdown)
{
    // Demo settings: difficulty 2, rounds 3, skills 3, lines 1, speed 0,
    // rendering 0, symmetry 1, aspect 1, volume 5.
    const std::vector<std::string> shipped = {"2", "3", "3", "1", "0", "0", "1", "1", "5"};
    ASSERT_EQ(Saved_Values(), shipped);
    // Title: up to the options, confirm. Options: difficulty right, rounds
    // right, speed left twice, symmetry right; then Esc on the screen.
    const char *script =
        "5\nkey=R\n1\nkey=RETURN\n2\n"
        "key=G\n1\nkey=F\n1\nkey=G\n1\n"
        "key=F\n1\nkey=F\n1\nkey=F\n1\nkey=D\n1\nkey=D\n1\n"
        "key=F\n1\nkey=F\n1\nkey=G\n3\nkey=ESCAPE\n";
    dir.write("options.txt", script);
    ASSERT_EQ(Run_Game({"QUILLANE_MSGBOX=no", "QUILLANE_INPUT=options.txt"}), 0) << dir.read("err.txt");
    const std::vector<std::string> changed = {"3", "5", "3", "1", "2", "0", "0", "1", "5"};
    EXPECT_EQ(Saved_Values(), changed);
}

}  // namespace
