// command_entry_test.cpp -- every character's specials entered by player 1 from the keyboard: the motion
// and the button go through the input step, the human controls and the battle frame, as in a battle
#include "tests/battle/battle_input_fixture.h"
#include "tests/moves/char_script_fixture.h"
#include "tests/moves/two_form_fixture.h"

#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "scenes/scenes.h"
#include "shell/shell_local.h"

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using char_script_test::Char_Script_Test;

// ---------------------------------------------------------------------------
// What player 1 holds, frame by frame
//
// Frames are written separated by spaces, directions relative to the
// fighter's facing (6 forward, 4 back, 5 nothing). A frame is a direction,
// then the buttons held with it, then "*N" when it is held for N frames:
//   L light   M medium   S strong   P special (button 4)   H H attack (button 5)
// so "4*40 6L" is back for 40 frames, then forward with light.

struct Frame_Input {
    int dir = 5;
    std::string buttons;
};

std::vector<Frame_Input> Parse_Frames(std::string_view text)
{
    std::vector<Frame_Input> frames;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            at++;
            continue;
        }
        Frame_Input f;
        f.dir = text[at++] - '0';
        while (at < text.size() && std::isupper(static_cast<unsigned char>(text[at])))
            f.buttons += text[at++];
        int repeat = 1;
        if (at < text.size() && text[at] == '*') {
            size_t end = at + 1;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                end++;
            repeat = std::atoi(std::string(text.substr(at + 1, end - at - 1)).c_str());
            at = end;
        }
        for (int i = 0; i < repeat; i++)
            frames.push_back(f);
    }
    return frames;
}

// The same frames with the last one's buttons let go.
std::vector<Frame_Input> Without_Last_Buttons(std::vector<Frame_Input> frames)
{
    if (!frames.empty())
        frames.back().buttons.clear();
    return frames;
}

// Player 1's keys of the test layout.
constexpr int DIR_KEYS[] = {SC_W, SC_S, SC_A, SC_D};
constexpr std::string_view BUTTON_LETTERS = "LMSPH";
constexpr int BUTTON_KEYS[] = {SC_J, SC_K, SC_L, SC_U, SC_I};

// The keys held for a frame: a relative direction is turned into screen
// left and right by the facing.
void Hold_Keys(const Frame_Input &f, int facing)
{
    const int d = f.dir;
    const bool up = d >= 7;
    const bool down = d <= 3;
    const bool forward = d == 3 || d == 6 || d == 9;
    const bool back = d == 1 || d == 4 || d == 7;
    const bool right = facing > 0 ? forward : back;
    const bool left = facing > 0 ? back : forward;
    const bool held[4] = {up, down, left, right};
    for (int i = 0; i < 4; i++)
        held[i] ? Test_Press_Scan_Code(DIR_KEYS[i]) : Test_Release_Scan_Code(DIR_KEYS[i]);
    for (size_t b = 0; b < BUTTON_LETTERS.size(); b++) {
        const bool on = f.buttons.find(BUTTON_LETTERS[b]) != std::string::npos;
        on ? Test_Press_Scan_Code(BUTTON_KEYS[b]) : Test_Release_Scan_Code(BUTTON_KEYS[b]);
    }
}

void Release_Keys()
{
    Hold_Keys({}, 1);
}

/*
Command_Entry_Test

The character scripts' fighters (row 0 the character under test, row 1
character 0 standing by), both human in versus play, read from the
keyboard of an in-memory window through the game's own keyboard device.
The second form's pack goes into row 0's slot two up when a case asks for
it. A frame is the battle frame's own: the input step, the human
controls, then the battle.
*/
class Command_Entry_Test : public Char_Script_Test {
protected:
    static void SetUpTestSuite()
    {
        Char_Script_Test::SetUpTestSuite();
        Test_Reset_Platform();
        Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Def_Window_Proc, nullptr, IDC_ARROW, "CommandEntry"};
        if (Register_Class_Ex(&wc) == 0)
            return;
        g_Main_Window = Create_Window_Ex(0, "CommandEntry", "CommandEntry", WS_POPUP, 0, 0, 640, 480, nullptr,
                                         nullptr, nullptr, nullptr);
        if (!g_Main_Window)
            return;
        Show_Window(g_Main_Window, SW_SHOWNORMAL);
        Test_Attach_Pads(2);
        Init_Dx_Input();
    }

    static void TearDownTestSuite()
    {
        Release_Input_Devices();
        Test_Reset_Platform();
        g_Main_Window = nullptr;
        s_alt_loaded = -1;
        Char_Script_Test::TearDownTestSuite();
    }

    void SetUp() override
    {
        Char_Script_Test::SetUp();
        ASSERT_NE(g_Keyboard_Device, nullptr);
        saved_mode = g_Game_Mode;
        g_Game_Mode = GAME_MODE_VERSUS;
        g_Net_Mode = NET_MODE_OFF;
        Use_Test_Layout();
    }

    void TearDown() override
    {
        Release_Keys();
        Drain_Messages();
        g_Game_Mode = saved_mode;
        Char_Script_Test::TearDown();
    }

    // The key messages go nowhere: the battle reads the device.
    static void Drain_Messages()
    {
        Window_Message m{};
        while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Row 0 plays char_id in the form given, facing the opponent from the
    // left (facing +1) or from the right (-1); the input words start empty
    // and a couple of idle frames put the fight under way (the grounded
    // rows get their air actions).
    void Place(int char_id, int form, int facing)
    {
        const float distance = script_sweep::SWEEP_DISTANCE;
        Face_Off(char_id, action_test::ROW1_CHAR, facing > 0 ? distance : -distance);
        if (form == 1) {
            Load_Alt_Form(char_id);
            Row(0).alt_form = 1;
            Row(0).obj_id = two_form_test::Alt_Obj_Id(char_id);
        }
        Update_Facing_Always(0);
        Update_Facing_Always(1);
        Reset_Facing_Angles();
        g_Dir_Expire_Timer.fill(0);
        g_Held_Dir_Timer.fill(0);
        g_Held_Dir_Latch.fill(0);
        for (int *latch : {g_Menu_Up_Latch, g_Menu_Down_Latch, g_Menu_Left_Latch, g_Menu_Right_Latch})
            latch[0] = latch[1] = 0;
        for (int *hold : {g_Button1_Hold, g_Button2_Hold, g_Button3_Hold, g_Button5_Hold})
            hold[0] = hold[1] = 0;
        Release_Keys();
        Drain_Messages();
        for (int i = 0; i < IDLE_FRAMES; i++)
            Frame({}, facing);
    }

    static void Load_Alt_Form(int char_id)
    {
        const int slot = two_form_test::ALT_SLOT;
        if (s_alt_loaded == char_id && g_Motion_Set_Loaded[slot] == 1)
            return;
        figure_test::Free_Model_Slot(slot);
        char path[64];
        std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", two_form_test::Alt_Obj_Id(char_id));
        Load_Char_Motion_Mot(two_form_test::Alt_Obj_Id(char_id), path, slot, false);
        s_alt_loaded = char_id;
    }

    // One battle frame with player 1 holding f.
    static void Frame(const Frame_Input &f, int facing)
    {
        Hold_Keys(f, facing);
        Drain_Messages();
        Update_Input();
        Run_Human_Control();
        script_sweep::Run_Sweep_Frame();
    }

    // Plays the frames, then a few with nothing held: whether row 0 was in
    // the state after any of them.
    bool Enters(const std::vector<Frame_Input> &frames, int facing, int state)
    {
        bool entered = false;
        for (const Frame_Input &f : frames) {
            Frame(f, facing);
            entered = entered || Row(0).state == state;
        }
        for (int i = 0; i < SETTLE_FRAMES; i++) {
            Frame({}, facing);
            entered = entered || Row(0).state == state;
        }
        return entered;
    }

    static constexpr int IDLE_FRAMES = 2;
    static constexpr int SETTLE_FRAMES = 8;
    static inline int s_alt_loaded = -1;
    int saved_mode = 0;
};

// ---------------------------------------------------------------------------
// Each character's specials by their commands, in both facings

struct Entry_Case {
    const char *name;
    int char_id;
    int form;            // 1: the second form
    const char *input;
    int state;           // the special the input starts
};

void PrintTo(const Entry_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Entry_Case ENTRY_CASES[] = {
    {"Char00BackChargeForward", 0, 0, "4*40 6L", SP_1},
    {"Char00DownChargeUp", 0, 0, "2*40 8L", SP_3},
    {"Char00ForwardStrong", 0, 0, "6S", SP_10},
    {"Char00Super", 0, 0, "6 4 1 2 3 6S", O_D_1},
    {"Char00InTheAir", 0, 0, "8*2 5*12 2 1 4S", SP_11},
    {"Char01Rising", 1, 0, "6 2 3L", SP_3},
    {"Char01QuarterCircle", 1, 0, "2 3 6L", SP_1},
    {"Char02QuarterCircle", 2, 0, "2 3 6S", SP_1},
    {"Char02LongMotion", 2, 0, "6 4 1 2 3 6L", SP_3},
    {"Char03QuarterCircle", 3, 0, "2 3 6M", SP_2},
    {"Char03HalfCircleGrab", 3, 0, "4 1 2 3 6L", SP_3},
    {"Char03BackHalfCircle", 3, 0, "6 3 2 1 4M", SP_5},
    {"Char04QuarterCircle", 4, 0, "2 3 6L", SP_1},
    {"Char04BackQuarter", 4, 0, "2 1 4M", SP_6},
    {"Char04Rising", 4, 0, "6 2 3S", SP_14},
    {"Char04FormChange", 4, 0, "6 3 2 1 4H", SP_15},
    {"Char04SecondFormBackQuarter", 4, 1, "2 1 4L", SP_1},
    {"Char04SecondFormRising", 4, 1, "6 2 3L", SP_3},
    {"Char05BackQuarter", 5, 0, "2 1 4L", SP_1},
    {"Char05Rising", 5, 0, "6 2 3S", SP_4},
    {"Char06LongMotion", 6, 0, "6 4 1 2 3 6L", SP_2},
    {"Char06Super", 6, 0, "6 4 1 2 3 6S", O_D_1},
    {"Char07QuarterCircle", 7, 0, "2 3 6S", SP_1},
    {"Char07Rising", 7, 0, "6 2 3L", SP_4},
    {"Char07BackHalfCircle", 7, 0, "6 3 2 1 4M", SP_7},
    {"Char08QuarterCircle", 8, 0, "2 3 6L", SP_1},
    {"Char08InTheAir", 8, 0, "8*2 5*12 2 1 4S", SP_3},
    {"Char09BackQuarter", 9, 0, "2 1 4L", SP_3},
    {"Char09BackChargeForward", 9, 0, "4*40 6S", SP_6},
    {"Char10BackQuarter", 10, 0, "2 1 4L", SP_1},
    {"Char10FormChange", 10, 0, "6 3 2 1 4H", SP_10},
    {"Char10SecondFormQuarterCircle", 10, 1, "2 3 6M", SP_2},
    {"Char11QuarterCircle", 11, 0, "2 3 6L", SP_1},
    {"Char12QuarterCircle", 12, 0, "2 3 6M", SP_2},
    {"Char13QuarterCircle", 13, 0, "2 3 6L", SP_1},
    {"Char13Super", 13, 0, "6 4 1 2 3 6S", O_D_1},
    {"Char14LeapForward", 14, 0, "6P", SP_3},
    {"Char14LeapBack", 14, 0, "4P", SP_7},
    {"Char17Rising", 17, 0, "6 2 3M", SP_1},
    {"Char17DownForwardStrong", 17, 0, "3S", SP_10},
    {"Char17BackChargeForward", 17, 0, "4*40 6L", SP_11},
    {"Char17ReverseHalfCircle", 17, 0, "6 3 2 1 4 6L", O_D_2},
    {"Char18QuarterCircle", 18, 0, "2 3 6L", SP_1},
    {"Char18BackQuarter", 18, 0, "2 1 4S", SP_6},
    {"Char19ForwardStrong", 19, 0, "6S", SP_1},
    {"Char19QuarterCircle", 19, 0, "2 3 6L", SP_3},
    {"Char19DownForward", 19, 0, "3M", SP_11},
    {"Char19SecondFormHalfCircle", 19, 1, "4 1 2 3 6M", SP_2},
    {"Char19SecondFormForwardStrong", 19, 1, "6S", SP_1},
    {"Char20QuarterCircle", 20, 0, "2 3 6L", SP_4},
    {"Char20BackQuarter", 20, 0, "2 1 4S", SP_1},
    {"Char21QuarterCircle", 21, 0, "2 3 6L", SP_1},
    {"Char22QuarterCircle", 22, 0, "2 3 6M", SP_2},
    {"Char22InTheAir", 22, 0, "8*2 5*12 2 1 4L", SP_4},
    {"Char23QuarterCircle", 23, 0, "2 3 6S", SP_1},
    {"Char24QuarterCircle", 24, 0, "2 3 6L", SP_1},
    {"Char25QuarterCircle", 25, 0, "2 3 6L", SP_1},
    {"Char25DownChargeUp", 25, 0, "2*40 8L", SP_5},
    {"Char25BackQuarter", 25, 0, "2 1 4S", SP_8},
    {"Char26DownChargeUp", 26, 0, "2*40 8S", SP_1},
    {"Char26ForwardStrong", 26, 0, "6S", SP_5},
    {"Char26DownInTheAir", 26, 0, "8*2 5*12 2S", SP_6},
    {"Char27Rising", 27, 0, "6 2 3S", SP_4},
    {"Char27BackQuarter", 27, 0, "2 1 4S", SP_5},
    {"Char28BackQuarter", 28, 0, "2 1 4L", SP_3},
    {"Char28QuarterCircle", 28, 0, "2 3 6S", SP_2},
    {"Char29Rising", 29, 0, "6 2 3S", SP_2},
    {"Char29QuarterCircle", 29, 0, "2 3 6M", SP_4},
};

class CommandEntry : public Command_Entry_Test, public testing::WithParamInterface<Entry_Case> {};

TEST_P(CommandEntry, StartsTheSpecialFromTheKeysInBothFacings)
{
    const Entry_Case &c = GetParam();
    const std::vector<Frame_Input> frames = Parse_Frames(c.input);
    for (int facing : {1, -1}) {
        SCOPED_TRACE(facing > 0 ? "facing right" : "facing left");
        Place(c.char_id, c.form, facing);
        ASSERT_EQ(Row(0).facing, facing);
        EXPECT_TRUE(Enters(frames, facing, c.state)) << "state " << Row(0).state;
        // The motion alone, its button never pressed, starts nothing.
        Place(c.char_id, c.form, facing);
        EXPECT_FALSE(Enters(Without_Last_Buttons(frames), facing, c.state));
    }
}

INSTANTIATE_TEST_SUITE_P(Specials, CommandEntry, testing::ValuesIn(ENTRY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// During the round intro only the button-5 moves of the two-form characters
// are read: the form changes come out, the other specials do not

struct Intro_Case {
    const char *name;
    int char_id;
    int form;
    const char *input;
    int state;
    bool enters;
};

void PrintTo(const Intro_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Intro_Case INTRO_CASES[] = {
    {"Char04FormChange", 4, 0, "6 3 2 1 4H", SP_15, true},
    {"Char10SecondFormChange", 10, 1, "6 3 2 1 4H", SP_10, true},
    {"Char19SecondFormChange", 19, 1, "6 3 2 1 4H", SP_15, true},
    {"Char04QuarterCircleWaits", 4, 0, "2 3 6L", SP_1, false},
    {"Char01RisingWaits", 1, 0, "6 2 3L", SP_3, false},
};

class IntroEntry : public Command_Entry_Test, public testing::WithParamInterface<Intro_Case> {};

TEST_P(IntroEntry, ReadsOnlyTheIntroMoves)
{
    const Intro_Case &c = GetParam();
    for (int facing : {1, -1}) {
        SCOPED_TRACE(facing > 0 ? "facing right" : "facing left");
        Place(c.char_id, c.form, facing);
        g_Round_Phase = ROUND_INTRO;
        EXPECT_EQ(Enters(Parse_Frames(c.input), facing, c.state), c.enters) << "state " << Row(0).state;
        EXPECT_LT(g_Round_Phase, ROUND_FIGHT) << "the intro ran out";
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, IntroEntry, testing::ValuesIn(INTRO_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
