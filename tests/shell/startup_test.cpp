// startup_test.cpp -- the game program started and shut down as a subprocess in a generated data folder
#include "anim/anim.h"
#include "support/demo_data.h"
#include "support/process.h"
#include "support/split_lines.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tags of start-up, up to the start-up loader, and of shutdown. The
// loader writes tags of its own between "Init_Data" and "M_Loop_Start".
const std::vector<std::string> START_TAGS = {
    "Start", "Net_Load", "Com_Load", "Option_Load", "Pad_Load", "Init_Dx_Input",
    "Init_Dx_G_Init", "Init_Dx_G_0", "Init_Dx_G_1", "Init_Dx_G_2", "Init_Dx_Draw_Create", "Init_Dx_Draw_Create_2",
    "Init_Dx_Audio", "Init_Data",
};
const std::vector<std::string> SHUTDOWN_TAGS = {
    "M_Loop_Start", "M_Loop_End", "CoUninit", "Font_Release", "Dx_Input_Release", "R_0", "R_1", "R_2", "R_3",
    "R_3_0", "R_3_1", "R_4", "R_5", "R_6", "R_7", "R_8", "Init_Dx_Draw_Release", "R_9", "Save_Option",
    "All_Close:0", "End",
};

// The select's loader thread reads the previews of both rows (the player's
// and the opponent's); then the pre-battle screen loads both fighters
// (motion set, model and palette, then the blend keys), then the stage's
// background figures; shutdown releases the two fighters' model slots as
// well.
const std::vector<std::string> BATTLE_LOAD_TAGS = {
    "M_St", "E_5", "Ch:0", "E_5_1", "pcf_Load",
    "M_St", "E_5", "Ch:1", "E_5_1", "pcf_Load",
    "M_St", "E_5", "Ch:0", "E_5_1", "pcf_Load", "Init_Char_Motion", "Init_Char_Motion_2",
    "M_St", "E_5", "Ch:1", "E_5_1", "pcf_Load", "Init_Char_Motion", "Init_Char_Motion_2",
    "E_5",  "Ch:0", "E_5_1", "pcf_Load", "E_5", "Ch:1", "E_5_1", "pcf_Load",
};
const std::vector<std::string> SLOT_RELEASE_TAGS = {"R_0_1", "R_0_2", "R_1_1", "R_1_2"};

class GameStartup : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        // Removed, so that a run that must not save can be seen not to.
        std::remove("Option.dat");
        std::remove("Pass.dat");
    }

    void Expect_Normal_Trace(bool battle = false)
    {
        std::vector<std::string> lines = Split_Lines(dir.read("Game_Debug.txt"));
        ASSERT_GE(lines.size(), START_TAGS.size() + SHUTDOWN_TAGS.size());
        std::vector<std::string> head(lines.begin(), lines.begin() + START_TAGS.size());
        EXPECT_EQ(head, START_TAGS);
        auto loop = std::find(lines.begin(), lines.end(), "M_Loop_Start");
        ASSERT_NE(loop, lines.end());
        std::vector<std::string> expected = SHUTDOWN_TAGS;
        if (battle) {
            expected.insert(expected.begin() + 1, BATTLE_LOAD_TAGS.begin(), BATTLE_LOAD_TAGS.end());
            auto r0 = std::find(expected.begin(), expected.end(), "R_0");
            expected.insert(r0 + 1, SLOT_RELEASE_TAGS.begin(), SLOT_RELEASE_TAGS.end());
        }
        EXPECT_EQ(std::vector<std::string>(loop, lines.end()), expected);
        // "End" closes the file without a line break.
        std::string text = dir.read("Game_Debug.txt");
        EXPECT_EQ(text.substr(text.size() - 16), "\nAll_Close:0\nEnd");
    }

    Scoped_Work_Dir dir;
};

TEST_F(GameStartup, NormalRunWritesItsTraceInOrderAndSaves)
{
    EXPECT_EQ(Run_Game({"QUILLANE_MSGBOX=no", "QUILLANE_FRAMES=120"}), 0) << dir.read("err.txt");
    Expect_Normal_Trace();
    EXPECT_TRUE(dir.exists("Option.dat"));
    EXPECT_TRUE(dir.exists("Pass.dat"));
    EXPECT_EQ(dir.read("err.txt"), "MSGBOX: フルスクリーンで起動しますか？\n");
}

TEST_F(GameStartup, FullscreenAnswerRunsAndClosesTheSameWay)
{
    EXPECT_EQ(Run_Game({"QUILLANE_MSGBOX=yes", "QUILLANE_FRAMES=30"}), 0) << dir.read("err.txt");
    Expect_Normal_Trace();
}

TEST_F(GameStartup, EscapeInTheTitleEndsThroughTheNormalShutdown)
{
    dir.write("esc.txt", "29\nkey=ESCAPE\n");
    EXPECT_EQ(Run_Game({"QUILLANE_MSGBOX=no", "QUILLANE_INPUT=esc.txt"}), 0) << dir.read("err.txt");
    Expect_Normal_Trace();
    EXPECT_TRUE(dir.exists("Option.dat"));
}

TEST_F(GameStartup, EscapeInABattleEndsThroughTheNormalShutdown)
{
    // Return takes the title's arcade item; in the select it confirms the
    // player's fighter, then the computer's, each after its card came in.
    // The pre-battle screen loads both and runs into the battle; Space
    // pauses it. Esc during the pre-battle screen and the battle start is
    // not taken, so it comes well after both: the run is the same on every
    // machine, since a frame on the virtual clock waits for the preview load
    // it started.
    dir.write("battle.txt", "5\nkey=RETURN\n40\nkey=RETURN\n40\nkey=RETURN\n400\nkey=SPACE\n10\nkey=ESCAPE\n");
    EXPECT_EQ(Run_Game({"QUILLANE_MSGBOX=no", "QUILLANE_INPUT=battle.txt"}), 0) << dir.read("err.txt");
    Expect_Normal_Trace(true);
}

TEST_F(GameStartup, CancelAtTheFullscreenQuestionSavesNothing)
{
    EXPECT_EQ(Run_Game({"QUILLANE_MSGBOX=cancel", "QUILLANE_FRAMES=5"}), 0);
    EXPECT_FALSE(dir.exists("Option.dat"));
    EXPECT_FALSE(dir.exists("Pass.dat"));
    EXPECT_EQ(dir.read("Game_Debug.txt"), "Start\nNet_Load\nCom_Load\nOption_Load\n");
}

// Outside headless mode a desktop that cannot show the game ends it with a
// status that says so and one line that says why; a box answered (here by
// script) still quits quietly.
struct No_Display_Case {
    const char *name;
    std::vector<std::string> env;
    int status;
    const char *reason;        // in the one line besides the boxes; null: no line
    const char *not_said = nullptr;   // advice that would not help there
};

const No_Display_Case NO_DISPLAY_CASES[] = {
    // No variable names any display: the one line is all the console shows.
    {"DriverChosenByFallback", {}, 1, "no display (SDL fell back"},
    {"DriverChosenByFallbackWithRunTimeFolder", {"XDG_RUNTIME_DIR=/nonexistent"}, 1, "no display (SDL fell back"},
    {"DriverChosenByFallbackWithRelativeRunTimeFolder", {"XDG_RUNTIME_DIR=run"}, 1, "no display (SDL fell back"},
    {"AskedDriverMissing", {"SDL_VIDEODRIVER=x11"}, 1, "no display (SDL: "},
    {"CancelAnsweredByScript", {"QUILLANE_MSGBOX=cancel"}, 0, nullptr},
    // The offscreen driver asked for, the question unanswered: only the
    // scripted answers help.
    {"OffscreenWithoutAnswers", {"SDL_VIDEODRIVER=offscreen"}, 1, "answer the questions with QUILLANE_MSGBOX",
     "SDL_VIDEODRIVER"},
    {"NoOpenGlContext", {"SDL_VIDEODRIVER=offscreen", "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so", "QUILLANE_MSGBOX=no"},
     1, "gl: "},
};

class GameStartupNoDisplay : public GameStartup, public testing::WithParamInterface<No_Display_Case> {};

TEST_P(GameStartupNoDisplay, EndsWithItsStatusAndOneLine)
{
    const No_Display_Case &c = GetParam();
    std::vector<std::string> env = c.env;
    env.push_back("QUILLANE_FRAMES=5");
    EXPECT_EQ(Run_Game_Without_Display(env), c.status) << dir.read("err.txt");
    std::vector<std::string> lines;
    for (const std::string &line : Split_Lines(dir.read("err.txt")))
        if (line.rfind("MSGBOX: ", 0) != 0)
            lines.push_back(line);
    if (!c.reason) {
        EXPECT_TRUE(lines.empty()) << dir.read("err.txt");
    } else {
        ASSERT_EQ(lines.size(), 1u) << dir.read("err.txt");
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        if (c.not_said) {
            EXPECT_EQ(lines[0].find(c.not_said), std::string::npos) << lines[0];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, GameStartupNoDisplay, testing::ValuesIn(NO_DISPLAY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Missing_Case {
    const char *name;
    const char *file;
    const char *last_tag;
    int asked;   // the fullscreen question came before the file was needed
};

const Missing_Case MISSING_CASES[] = {
    {"Custom", "Custom.dat", "Option_Load", 0},
    {"PadConfig", "Pad Config.dat", "Pad_Load", 1},
    {"KeyboardConfig", "Keyboard Config.dat", "Pad_Load", 1},
};

class GameStartupMissing : public GameStartup, public testing::WithParamInterface<Missing_Case> {};

TEST_P(GameStartupMissing, EndsQuietlyWithoutSaving)
{
    const Missing_Case &c = GetParam();
    std::remove(c.file);
    EXPECT_EQ(Run_Game({"QUILLANE_MSGBOX=no", "QUILLANE_FRAMES=5"}), 0);
    EXPECT_FALSE(dir.exists("Option.dat"));
    EXPECT_FALSE(dir.exists("Pass.dat"));
    std::vector<std::string> lines = Split_Lines(dir.read("Game_Debug.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last_tag);
    std::string err = dir.read("err.txt");
    EXPECT_EQ(err.find("MSGBOX:") != std::string::npos, c.asked != 0) << err;
}

INSTANTIATE_TEST_SUITE_P(Rows, GameStartupMissing, testing::ValuesIn(MISSING_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(GameStartup, SecondCopyQuitsBeforeAnyQuestion)
{
    // The first copy runs on the real clock until it is told to stop.
    Child_Process first;
    ASSERT_EQ(first.Start({.argv = {GAME_BINARY},
                           .env = {"QUILLANE_HEADLESS=1", "QUILLANE_MSGBOX=no"},
                           .err = "first_err.txt"}),
              1);
    // Wait until the first copy runs its frames (its loading can take
    // seconds on a busy machine).
    bool running = false;
    for (int i = 0; i < 3000 && !running; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = dir.read("Game_Debug.txt").find("M_Loop_Start") != std::string::npos;
    }
    EXPECT_TRUE(running);

    const std::string trace_before = dir.read("Game_Debug.txt");
    const int status = Run_Process(
        {.argv = {GAME_BINARY}, .env = {"QUILLANE_HEADLESS=1", "QUILLANE_MSGBOX=no", "QUILLANE_FRAMES=5"}, .err = "err.txt"});
    EXPECT_NE(status, -1);   // it exited
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("err.txt"), "");   // no question was asked
    EXPECT_FALSE(dir.exists("Option.dat"));
    // The running copy's trace is neither emptied nor written to.
    EXPECT_EQ(dir.read("Game_Debug.txt").substr(0, trace_before.size()), trace_before);
    EXPECT_EQ(dir.read("Game_Debug.txt").find("Start\nNet_Load\nCom_Load\nStart"), std::string::npos);

    // A termination signal closes the first copy as its close button would.
    first.Signal(SIGTERM);
    const int first_status = first.Wait();
    EXPECT_NE(first_status, -1);   // it exited
    EXPECT_EQ(first_status, 0) << dir.read("first_err.txt");
    EXPECT_TRUE(dir.exists("Option.dat"));
}

}  // namespace
