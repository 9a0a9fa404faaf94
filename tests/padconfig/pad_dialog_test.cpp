// pad_dialog_test.cpp -- the pad tool's dialog on the in-process backend: arming slots, taking
// presses, the controller lists, and whole scripted sessions that end with the file saved
#include "padconfig/padconfig.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/test/test_backend.h"
#include "platform/text.h"
#include "shell/settings_reset.h"
#include "shell/shell.h"
#include "support/process.h"
#include "support/save_cases.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Player 1 on the first controller, player 2 on the second; buttons 1-5.
std::string Pad_File(int position_1, int position_2)
{
    std::string text = Utf8_To_Sjis("パッドコンフィグ") + "\n";
    for (int i = 0; i < 10; i++)
        text += std::to_string(i / 5 + 1) + "P_Button_" + std::to_string(i % 5 + 1) + ":" + std::to_string(i % 5 + 1) +
                "\n";
    return text + "2P_Index:" + std::to_string(position_1) + "\n2P_Index:" + std::to_string(position_2) + "\n";
}

std::string Label(int pad, int slot)
{
    char text[64] = {};
    Get_Dlg_Item_Text(g_Tool_Dialog, Get_Slot_Label_Id(pad, slot), text, sizeof text);
    return text;
}

int Waiting(int pad, int slot)
{
    return g_Tool_Pad_Slot[TOOL_WAIT_BASE + pad * 10 + slot];
}

int Combo_Choice(int pad)
{
    return static_cast<int>(Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[pad], CB_GETCURSEL, 0, 0));
}

Pad_Input Held(std::initializer_list<int> buttons)
{
    Pad_Input in = {};
    in.pov = -1;
    for (int b : buttons)
        in.button[b - 1] = 1;
    return in;
}

class PadTool : public testing::Test {
protected:
    void SetUp() override
    {
        Test_Reset_Platform();
        Reset_Pad_Tool();
        Use_Virtual_Clock(1, 1000);
        Set_Message_Box_Script("");
    }
    void TearDown() override
    {
        Reset_Pad_Tool();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
    }

    // The tool's start as Pad_Config_Main makes it, without its loop.
    void Start(int pads, int position_1 = 0, int position_2 = 1)
    {
        dir_.write("Pad Config.dat", Pad_File(position_1, position_2));
        Test_Attach_Pads(pads);
        ASSERT_EQ(Read_Pad_Config(), 1);
        g_Tool_Dialog = Create_Dialog_Param(nullptr, &PAD_DIALOG_TEMPLATE, nullptr, Pad_Dialog_Proc, 0);
        ASSERT_NE(g_Tool_Dialog, nullptr);
        ASSERT_TRUE(Init_Pad_Input());
    }

    void Command(int id) { Send_Message(g_Tool_Dialog, WM_COMMAND, Make_Wparam(id, BN_CLICKED), id); }

    Scoped_Work_Dir dir_;
};

TEST_F(PadTool, StartShowsTheFileAndListsTheControllers)
{
    Start(2);
    EXPECT_EQ(g_Tool_Active, 1);
    EXPECT_NE(g_Tool_Pad_Device[0], nullptr);
    EXPECT_NE(g_Tool_Pad_Device[1], nullptr);
    EXPECT_EQ(g_Tool_Enum_Player, 2);
    for (int pad = 0; pad < 2; pad++) {
        EXPECT_EQ(Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[pad], CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(Combo_Choice(pad), pad);
        for (int slot = 0; slot < 5; slot++)
            EXPECT_EQ(Label(pad, slot), "ボタン" + std::to_string(slot + 1));
    }
}

// Arming slot 1-4 stops slots 1-4 of both players waiting (slot 5 waits on);
// arming slot 5 stops all ten first.
TEST_F(PadTool, ArmingStopsTheOtherSlotsWaiting)
{
    Start(2);
    Command(1108);   // player 1, slot 5
    Command(1100);   // player 1, slot 1
    Command(1105);   // player 2, slot 2
    EXPECT_EQ(Waiting(0, 4), 1);
    EXPECT_EQ(Waiting(0, 0), 0);
    EXPECT_EQ(Waiting(1, 1), 1);
    EXPECT_EQ(Label(0, 4), "設定中");
    EXPECT_EQ(Label(0, 0), "ボタン1");
    EXPECT_EQ(Label(1, 1), "設定中");

    Command(1109);   // player 2, slot 5
    for (int pad = 0; pad < 2; pad++)
        for (int slot = 0; slot < 5; slot++)
            EXPECT_EQ(Waiting(pad, slot), pad == 1 && slot == 4) << pad << " " << slot;
    EXPECT_EQ(Label(0, 4), "ボタン5");
    EXPECT_EQ(Label(1, 1), "ボタン2");
    EXPECT_EQ(Label(1, 4), "設定中");
}

struct Press_Case {
    const char *name;
    std::initializer_list<int> held;
    int assigned;   // 0: the slot still waits
};

// Several held: the highest wins; buttons past 30 are never taken.
const Press_Case PRESS_CASES[] = {
    {"OneButton", {4}, 4},
    {"ThreeAndSevenGiveSeven", {3, 7}, 7},
    {"TwoDigitButton", {30}, 30},
    {"PastThirtyIgnored", {31}, 0},
    {"PastThirtyBesideAnother", {12, 31}, 12},
};

class PadToolPress : public PadTool, public testing::WithParamInterface<Press_Case> {};

TEST_P(PadToolPress, WaitingSlotTakesThePress)
{
    const Press_Case &c = GetParam();
    Start(2);
    Command(1101);   // player 1, slot 2
    Test_Set_Pad(0, Held(c.held));
    Test_Set_Pad(1, Held({9}));   // player 2's presses go nowhere: none of its slots waits
    Poll_Pads();
    EXPECT_EQ(Waiting(0, 1), c.assigned ? 0 : 1);
    EXPECT_EQ(g_Tool_Pad_Slot[1], c.assigned ? c.assigned : 2);
    EXPECT_EQ(Label(0, 1), c.assigned ? "ボタン" + std::to_string(c.assigned) : "設定中");
    for (int slot = 0; slot < 5; slot++)
        EXPECT_EQ(g_Tool_Pad_Slot[10 + slot], slot + 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, PadToolPress, testing::ValuesIn(PRESS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(PadTool, MissingControllerLeavesItsListEmptyAndItsButtonsDead)
{
    Start(2, 0, 3);
    EXPECT_EQ(g_Tool_Pad_Device[1], nullptr);
    EXPECT_EQ(Combo_Choice(1), CB_ERR);
    Command(1104);
    Command(1109);
    for (int slot = 0; slot < 5; slot++)
        EXPECT_EQ(Waiting(1, slot), 0);
    EXPECT_EQ(Save_Pad_Config(), 1);
    EXPECT_NE(dir_.read("Pad Config.dat").find("2P_Index:0\n2P_Index:-1\n"), std::string::npos);
}

TEST_F(PadTool, SameControllerForBothPlayersTakesItFromPlayerTwo)
{
    Start(2);
    ASSERT_EQ(Choose_Dialog_Combo_Item(g_Tool_Dialog, IDC_PAD_COMBO[1], 0), 1);
    Poll_Pads();
    EXPECT_EQ(Combo_Choice(1), CB_ERR);
    Poll_Pads();
    EXPECT_EQ(g_Tool_Pad_Device[1], nullptr);
    EXPECT_NE(g_Tool_Pad_Device[0], nullptr);
    EXPECT_EQ(Combo_Choice(0), 0);
    Command(1104);
    EXPECT_EQ(Waiting(1, 0), 0);
}

TEST_F(PadTool, ChoosingAnotherControllerReopensThePad)
{
    Start(3);
    ASSERT_EQ(Choose_Dialog_Combo_Item(g_Tool_Dialog, IDC_PAD_COMBO[1], 2), 1);
    Poll_Pads();
    EXPECT_EQ(g_Tool_Pad_Combo_Index[1], 2);
    Command(1104);
    Test_Set_Pad(1, Held({5}));   // the old controller of player 2
    Test_Set_Pad(2, Held({8}));
    Poll_Pads();
    EXPECT_EQ(g_Tool_Pad_Slot[10], 8);
}

// ---------------------------------------------------------------------------
// Whole sessions through Pad_Config_Main and the scripted person.

class PadToolSession : public PadTool {
protected:
    int Run(const std::string &script)
    {
        std::string error;
        EXPECT_EQ(Start_Input_Script(script, error), 1) << error;
        Get_Platform_Env().frames = 2000;   // a session the script forgot to close still ends
        int code = Pad_Config_Main(nullptr);
        Get_Platform_Env().frames = 0;
        return code;
    }
};

TEST_F(PadToolSession, AssignsButtonsOnTwoPadsAndSaves)
{
    dir_.write("Pad Config.dat", Pad_File(0, 1));
    const int code = Run("pads=2\n"
                         "3\n"
                         "click=1100\n"          // player 1, light attack
                         "2 pad1.b12\n"
                         "click=1109\n"          // player 2, H attack
                         "pad2.b3 pad2.b7\n"
                         "click=1106\n"          // player 2, strong attack
                         "pad2.b30\n"
                         "2\n"
                         "close\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_Tool_Dialog, nullptr);
    EXPECT_EQ(g_Tool_Pad_Device[0], nullptr);   // everything let go
    EXPECT_EQ(g_Tool_Dinput, nullptr);

    const std::string text = dir_.read("Pad Config.dat");
    EXPECT_EQ(text, Utf8_To_Sjis("パッドコンフィグ\n") +
                        "1P_Button_1:12\n1P_Button_2:2\n1P_Button_3:3\n1P_Button_4:4\n1P_Button_5:5\n"
                        "2P_Button_1:1\n2P_Button_2:2\n2P_Button_3:30\n2P_Button_4:4\n2P_Button_5:7\n"
                        "2P_Index:0\n2P_Index:1\n");
    // The game takes the same buttons, 0-based.
    Reset_Settings_Globals();
    ASSERT_EQ(Load_Pad_Config(), 1);
    EXPECT_EQ(g_Pad_Button[0][0], 11);
    EXPECT_EQ(g_Pad_Button[1][2], 29);
    EXPECT_EQ(g_Pad_Button[1][4], 6);
}

TEST_F(PadToolSession, ClosingWithoutChangesRewritesTheWholeFile)
{
    dir_.write("Pad Config.dat", "a:3 b:12 junk");
    EXPECT_EQ(Run("close\n"), 0);
    EXPECT_EQ(dir_.read("Pad Config.dat"),
              Utf8_To_Sjis("パッドコンフィグ\n") +
                  "1P_Button_1:3\n1P_Button_2:12\n1P_Button_3:0\n1P_Button_4:0\n1P_Button_5:0\n"
                  "2P_Button_1:0\n2P_Button_2:0\n2P_Button_3:0\n2P_Button_4:0\n2P_Button_5:0\n"
                  "2P_Index:-1\n2P_Index:-1\n");
}

TEST_F(PadToolSession, MissingFileEndsAtOnceWithoutADialog)
{
    EXPECT_EQ(Run("close\n"), 0);
    EXPECT_FALSE(dir_.exists("Pad Config.dat"));
    EXPECT_EQ(Get_Platform_Frame_Count(), 0);
}

// The file cannot be replaced (a folder holds its name, which reads as an
// empty file): the person is told, the old one stays, no temporary file is
// left, and the exit code says so.
TEST_F(PadToolSession, SaveThatCannotWriteIsReportedAndKeepsTheOldFile)
{
    dir_.write("Pad Config.dat/keep.txt", "old");
    const int boxes = Get_Message_Box_Count();
    EXPECT_EQ(Run("pads=2\n2\nclose\n"), 1);
    EXPECT_EQ(Get_Message_Box_Count(), boxes + 1);
    EXPECT_EQ(dir_.read("Pad Config.dat/keep.txt"), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir_.path()))
        entries++;
    EXPECT_EQ(entries, 1);
}

// The tool's save over every way the old file can stand. Closing the dialog
// rewrites the file (the value after the twelfth is dropped); a file the
// tool may not replace is reported once and kept, and a file it cannot read
// ends the tool at once, before any dialog, with nothing written.
class PadToolSave : public PadToolSession, public testing::WithParamInterface<Save_Case> {
protected:
    void TearDown() override
    {
        Finish_Save_Case();
        PadToolSession::TearDown();
    }
};

TEST_P(PadToolSave, ReplacesOnlyWhatThePlayerLetsItWrite)
{
    const Save_Case &c = GetParam();
    const std::string saved_text = Pad_File(-1, -1);
    const std::string old_text = saved_text + "x:9\n";
    const Save_Folder before = Prepare_Save_Case(c, "Pad Config.dat", old_text);
    const int boxes = Get_Message_Box_Count();
    const int code = Run("close\n");
    const Save_Folder after = Read_Save_Folder();

    const bool saves = c.readable && c.writable;
    const bool refused = c.readable && !c.writable;
    EXPECT_EQ(code, refused ? 1 : 0);
    EXPECT_EQ(Get_Message_Box_Count(), boxes + (refused ? 1 : 0));
    const Save_Folder expected = saves ? Expect_Saved(c, before, "Pad Config.dat", saved_text) : before;
    EXPECT_EQ(Describe(after, old_text, saved_text), Describe(expected, old_text, saved_text));
}

INSTANTIATE_TEST_SUITE_P(Files, PadToolSave, testing::ValuesIn(SAVE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The program itself, headless, with a scripted person.
TEST(PadConfigProgram, RunsHeadlessFromAScript)
{
    Scoped_Work_Dir dir;
    dir.write("Pad Config.dat", Pad_File(0, 1));
    dir.write("s.txt", "pads=2\n2\nclick=1103\npad1.b21\nclose\n");
    const Process_Spec run = {
        .argv = {PADCONFIG_BINARY},
        .env = {"QUILLANE_HEADLESS=1", "QUILLANE_FAST=1", "QUILLANE_INPUT=s.txt", "QUILLANE_FRAMES=500"},
        .err = "err.txt"};
    int status = Run_Process(run);
    ASSERT_NE(status, -1);   // it exited
    EXPECT_EQ(status, 0) << dir.read("err.txt");
    EXPECT_NE(dir.read("Pad Config.dat").find("1P_Button_4:21\n"), std::string::npos);

    std::filesystem::remove(dir.path() + "/Pad Config.dat");
    dir.write("Pad Config.dat/x", "");
    dir.write("s.txt", "close\n");
    status = Run_Process(run);
    ASSERT_NE(status, -1);
    EXPECT_EQ(status, 1);
    EXPECT_NE(dir.read("err.txt").find("MSGBOX: "), std::string::npos);
}

}  // namespace
