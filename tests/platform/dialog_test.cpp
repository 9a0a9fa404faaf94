// dialog_test.cpp -- dialogs on the in-process backend: layout from dialog units, controls by
// id, what a person does, closing and ending, the frame timer, and scripted dialog input
#include "platform/clock.h"
#include "platform/dialog_local.h"
#include "platform/input.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "platform/window_local.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each id is the handle the tests use for a control. The same numbers appear as text in the
// scripted input below (click=11, select=12:1, slider=14:60), so a change here must be made there
// too.
constexpr int ID_LABEL = 10;
constexpr int ID_BUTTON = 11;
constexpr int ID_LIST = 12;
constexpr int ID_EDIT = 13;
constexpr int ID_TRACK = 14;

// Each row gives kind, id, text, x, y, width, height and style, with the four measures in dialog
// units, not pixels. The layout test checks the pixels that come out of these numbers.
constexpr Dialog_Control_Template CONTROLS[] = {
    {CONTROL_STATIC, ID_LABEL, "ラベル", 6, 9, 66, 10, 0},
    {CONTROL_BUTTON, ID_BUTTON, "ＬＯＡＤ", 6, 39, 47, 10, 0},
    {CONTROL_COMBO_LIST, ID_LIST, nullptr, 6, 20, 104, 102, 0},
    {CONTROL_EDIT, ID_EDIT, "", 17, 94, 15, 12, ES_READONLY},
    {CONTROL_TRACKBAR, ID_TRACK, nullptr, 35, 94, 55, 11, 0},
};

// 9 points at 96 dpi: a 12-pixel face, so a dialog unit is 1.5 pixels both ways.
constexpr Dialog_Template TEMPLATE = {
    "ダイアログ", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 100, 255, 240, "ＭＳ Ｐゴシック", 9,
    CONTROLS, 5,
};

// One message as the procedure received it. lparam is kept as a bare number, so a pointer passed
// in it must not be followed later.
struct Seen {
    unsigned msg;
    uintptr_t wparam;
    intptr_t lparam;
};

// A global because the dialog procedure is a plain function with no fixture to reach. Most tests
// clear it again after creating their dialog, to drop the messages that creation itself sends.
std::vector<Seen> g_seen;
int g_end_on_command = 0;   // the procedure ends the dialog on any WM_COMMAND

// Answers 1 for WM_INITDIALOG and for a command that ended the dialog, 0 for the rest. The 0
// leaves WM_CLOSE to the dialog service, which is how it turns into a cancel command.
intptr_t Record_Proc(Window_Handle dialog, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    // Frame timer ticks are left out: they would land between the messages a test compares as an
    // exact list.
    if (msg == WM_TIMER)
        return 0;
    // Recorded before End_Dialog is called, so the command stands ahead of whatever ending the
    // dialog brings.
    g_seen.push_back({msg, wparam, lparam});
    if (msg == WM_COMMAND && g_end_on_command) {
        End_Dialog(dialog, 1);
        // Still there until the procedure returns.
        EXPECT_EQ(Is_Dialog(dialog), 1);
        return 1;
    }
    return msg == WM_INITDIALOG ? 1 : 0;
}

class DialogService : public testing::Test {
protected:
    void SetUp() override
    {
        Test_Reset_Platform();
        // On the virtual clock time moves only by sleeps and advances, so the frame timer does not
        // depend on how loaded the machine is.
        Use_Virtual_Clock(1, 1000);
        g_seen.clear();
        g_end_on_command = 0;
    }
    void TearDown() override
    {
        Test_Reset_Platform();
        // The clock setting outlasts the fixture, so the real clock is put back for whatever test
        // runs next.
        Use_Virtual_Clock(0, 0);
    }

    // The 42 is the creation parameter, which must come back as the lparam of WM_INITDIALOG.
    Window_Handle Make() { return Create_Dialog_Param(nullptr, &TEMPLATE, nullptr, Record_Proc, 42); }

    // Dispatches until the queue is empty and never waits. Messages posted while one is being
    // dispatched are handled in the same call, so a whole chain such as close, cancel, destroy
    // runs to its end here.
    void Drain()
    {
        Window_Message m{};
        // Without PM_REMOVE the same message would be found again and again and the loop would not
        // end.
        while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE))
            Dispatch_Message(&m);
    }

    std::vector<unsigned> Messages() const
    {
        std::vector<unsigned> out;
        for (const Seen &s : g_seen)
            out.push_back(s.msg);
        return out;
    }
};

TEST_F(DialogService, CreationLaysOutInPixelsAndInitialisesBeforeShowing)
{
    Window_Handle d = Make();
    ASSERT_NE(d, nullptr);
    // Nothing has been drained yet, so both messages must have arrived during creation itself. The
    // assertion also guards the two indexed reads below.
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].msg, WM_INITDIALOG);
    EXPECT_EQ(g_seen[0].lparam, 42);
    EXPECT_EQ(g_seen[1].msg, WM_ACTIVATE);

    Window_Rect client{}, outer{};
    ASSERT_EQ(Get_Client_Rect(d, &client), 1);
    // 255 * 1.5 is 382.5, and halves round up; 240 * 1.5 is exactly 360.
    EXPECT_EQ(client.right, 383);   // 255 units
    EXPECT_EQ(client.bottom, 360);  // 240 units
    ASSERT_EQ(Get_Window_Rect(d, &outer), 1);
    // The template's 200, 100 becomes 300, 150 in pixels and places the client area. The frame
    // lies outside it, so the window starts one border further left, and one border and a caption
    // higher.
    EXPECT_EQ(outer.left, 300 - WINDOW_FRAME_BORDER);
    EXPECT_EQ(outer.top, 150 - WINDOW_FRAME_BORDER - WINDOW_FRAME_CAPTION);

    Dialog_Rec *rec = Find_Dialog(d);
    ASSERT_NE(rec, nullptr);
    const Dialog_Control *b = Find_Dialog_Control(*rec, ID_BUTTON);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 9);
    EXPECT_EQ(b->y, 59);   // 39 units: 58.5 rounds up
    // 47 * 1.5 is 70.5 and rounds up to 71; the height, 10 units, is 15 exactly.
    EXPECT_EQ(b->width, 71);
    EXPECT_EQ(b->height, 15);
    EXPECT_EQ(rec->font_pixels, 12);
}

TEST_F(DialogService, RefusesBadTemplates)
{
    // Only the kind is out of order here; the size is valid, so a refusal can come from nothing
    // else.
    Dialog_Control_Template bad_kind = {99, 1, "", 0, 0, 10, 10, 0};
    Dialog_Template t = TEMPLATE;
    t.controls = &bad_kind;
    t.control_count = 1;
    EXPECT_EQ(Create_Dialog_Param(nullptr, &t, nullptr, Record_Proc, 0), nullptr);
    // Starts again from the good template, or the bad control would still cause the refusal and
    // the zero width would go untested.
    t = TEMPLATE;
    t.width = 0;
    EXPECT_EQ(Create_Dialog_Param(nullptr, &t, nullptr, Record_Proc, 0), nullptr);
    EXPECT_EQ(Create_Dialog_Param(nullptr, &TEMPLATE, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(Create_Dialog_Param(nullptr, nullptr, nullptr, Record_Proc, 0), nullptr);
}

TEST_F(DialogService, TextsByIdAndUnknownIds)
{
    Window_Handle d = Make();
    char text[8];
    // The buffer of 8 keeps one byte for the terminator. Each kana takes three bytes in UTF-8, so
    // the cut falls inside the third one: the limit counts bytes, not characters.
    EXPECT_EQ(Get_Dlg_Item_Text(d, ID_LABEL, text, sizeof text), 7);   // cut to 7 of the 9 bytes
    EXPECT_EQ(std::string(text), std::string("ラベル").substr(0, 7));
    // ES_READONLY does not stop the program from setting the text.
    EXPECT_EQ(Set_Dlg_Item_Text(d, ID_EDIT, "128"), 1);
    EXPECT_EQ(Get_Dlg_Item_Text(d, ID_EDIT, text, sizeof text), 3);
    EXPECT_EQ(std::string(text), "128");
    EXPECT_EQ(Set_Dlg_Item_Text(d, 999, "x"), 0);
    EXPECT_EQ(Send_Dlg_Item_Message(d, 999, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Set_Dlg_Item_Text(nullptr, ID_EDIT, "x"), 0);
}

TEST_F(DialogService, DropDownListSelection)
{
    Window_Handle d = Make();
    // The index is signed so that -1 can be passed; the cast wraps it into the unsigned wparam.
    // The text travels as a pointer in lparam.
    auto send = [&](unsigned msg, intptr_t w, const char *text = nullptr) {
        return Send_Dlg_Item_Message(d, ID_LIST, msg, static_cast<uintptr_t>(w), reinterpret_cast<intptr_t>(text));
    };
    EXPECT_EQ(send(CB_GETCURSEL, 0), CB_ERR);
    EXPECT_EQ(send(CB_SETCURSEL, 0), CB_ERR);   // nothing listed yet
    EXPECT_EQ(send(CB_ADDSTRING, 0, "Pad A"), 0);
    EXPECT_EQ(send(CB_ADDSTRING, 0, "Pad B"), 1);
    EXPECT_EQ(send(CB_GETCOUNT, 0), 2);
    EXPECT_EQ(send(CB_SETCURSEL, 1), 1);
    EXPECT_EQ(send(CB_GETCURSEL, 0), 1);
    // -1, or any index past the end, clears the choice.
    for (intptr_t index : {intptr_t(2), intptr_t(-1), intptr_t(-3)}) {
        // Item 0 is chosen first in each round. Otherwise the choice would still be empty from the
        // round before, and the last check would pass without anything having been cleared.
        send(CB_SETCURSEL, 0);
        EXPECT_EQ(send(CB_SETCURSEL, index), CB_ERR) << index;
        EXPECT_EQ(send(CB_GETCURSEL, 0), CB_ERR) << index;
    }
    // Choices made by the program send nothing; a person's choice does, once.
    g_seen.clear();
    // Both calls succeed, but the second finds item 1 already chosen and so adds no message. Index
    // 2 is refused, as the list holds only 0 and 1.
    EXPECT_EQ(Choose_Dialog_Combo_Item(d, ID_LIST, 1), 1);
    EXPECT_EQ(Choose_Dialog_Combo_Item(d, ID_LIST, 1), 1);
    EXPECT_EQ(Choose_Dialog_Combo_Item(d, ID_LIST, 2), 0);
    Drain();
    ASSERT_EQ(Messages(), std::vector<unsigned>{WM_COMMAND});
    EXPECT_EQ(g_seen[0].wparam, Make_Wparam(ID_LIST, CBN_SELCHANGE));
    EXPECT_EQ(send(CB_GETCURSEL, 0), 1);
    EXPECT_EQ(send(CB_RESETCONTENT, 0), 0);
    EXPECT_EQ(send(CB_GETCOUNT, 0), 0);
    EXPECT_EQ(send(CB_GETCURSEL, 0), CB_ERR);
}

TEST_F(DialogService, TrackbarKeepsItsPositionInsideItsRange)
{
    Window_Handle d = Make();
    // The range is packed into lparam with the minimum in the low word and the maximum in the high
    // word, here 0 and 255.
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_TRACK, TBM_SETRANGE, 1, static_cast<intptr_t>(Make_Wparam(0, 255))), 0);
    Send_Dlg_Item_Message(d, ID_TRACK, TBM_SETPOS, 1, 300);
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_TRACK, TBM_GETPOS, 0, 0), 255);
    Send_Dlg_Item_Message(d, ID_TRACK, TBM_SETPOS, 1, -4);
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_TRACK, TBM_GETPOS, 0, 0), 0);
    g_seen.clear();
    EXPECT_EQ(Move_Dialog_Trackbar(d, ID_TRACK, 128), 1);
    Drain();
    // One move by a person gives two scroll messages. The first carries the new position in the
    // high word of its wparam.
    ASSERT_EQ(Messages(), (std::vector<unsigned>{WM_HSCROLL, WM_HSCROLL}));
    EXPECT_EQ(g_seen[0].wparam, Make_Wparam(TB_THUMBTRACK, 128));
    // lparam holds the control's id, where Win32 itself would pass the trackbar's window handle.
    EXPECT_EQ(g_seen[0].lparam, ID_TRACK);
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_TRACK, TBM_GETPOS, 0, 0), 128);
    // A person's action on a control of another kind does nothing.
    EXPECT_EQ(Move_Dialog_Trackbar(d, ID_BUTTON, 1), 0);
    EXPECT_EQ(Click_Dialog_Button(d, ID_TRACK), 0);
}

TEST_F(DialogService, CloseBecomesCancelAndEndingDestroysAfterTheProcedure)
{
    Window_Handle d = Make();
    g_seen.clear();
    g_end_on_command = 1;
    EXPECT_EQ(Close_Dialog_Window(d), 1);
    Drain();
    // The procedure returns 0 for WM_CLOSE, the service then delivers a cancel command, and the
    // procedure ends the dialog on it. WM_DESTROY comes last because destruction waits until the
    // procedure has returned.
    EXPECT_EQ(Messages(), (std::vector<unsigned>{WM_CLOSE, WM_COMMAND, WM_DESTROY}));
    EXPECT_EQ(g_seen[1].wparam, Make_Wparam(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(Is_Dialog(d), 0);
    EXPECT_EQ(Is_Window(d), 0);
    EXPECT_EQ(Click_Dialog_Button(d, ID_BUTTON), 0);
}

TEST_F(DialogService, ButtonClickReachesTheProcedureFromTheLoop)
{
    Window_Handle d = Make();
    g_seen.clear();
    EXPECT_EQ(Click_Dialog_Button(d, ID_BUTTON), 1);
    EXPECT_TRUE(g_seen.empty());   // posted, not sent
    Drain();
    ASSERT_EQ(Messages(), std::vector<unsigned>{WM_COMMAND});
    EXPECT_EQ(g_seen[0].wparam, Make_Wparam(ID_BUTTON, BN_CLICKED));
}

// Two groups of radio buttons, split by a push button in the template.
constexpr int ID_RADIO_A = 20;   // 20-22 the first group
constexpr int ID_RADIO_B = 30;   // 30-31 the second
// The order of the rows matters: neighbouring radio buttons form a group, so moving the push
// button would join or re-split the two groups.
constexpr Dialog_Control_Template RADIO_CONTROLS[] = {
    {CONTROL_RADIO, ID_RADIO_A, "A0", 6, 10, 49, 8, 0},    {CONTROL_RADIO, ID_RADIO_A + 1, "A1", 6, 20, 49, 8, 0},
    {CONTROL_RADIO, ID_RADIO_A + 2, "A2", 6, 30, 49, 8, 0}, {CONTROL_BUTTON, ID_BUTTON, "OK", 6, 40, 47, 10, 0},
    {CONTROL_RADIO, ID_RADIO_B, "B0", 6, 50, 49, 8, 0},    {CONTROL_RADIO, ID_RADIO_B + 1, "B1", 6, 60, 49, 8, 0},
    {CONTROL_TRACKBAR, ID_TRACK, nullptr, 35, 94, 55, 11, 0},
};
// The 7 must match the number of rows in RADIO_CONTROLS.
constexpr Dialog_Template RADIO_TEMPLATE = {
    "ラジオ", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 120, "ＭＳ Ｐゴシック", 9, RADIO_CONTROLS, 7,
};

// Gives 1 or 0 for A0, A1, A2, B0, B1 in that order.
std::vector<int> Checked(Window_Handle d)
{
    std::vector<int> out;
    for (int id : {ID_RADIO_A, ID_RADIO_A + 1, ID_RADIO_A + 2, ID_RADIO_B, ID_RADIO_B + 1})
        out.push_back(Is_Dlg_Button_Checked(d, id) == BST_CHECKED ? 1 : 0);
    return out;
}

TEST_F(DialogService, RadioClickChecksOnlyWithinItsGroup)
{
    Window_Handle d = Create_Dialog_Param(nullptr, &RADIO_TEMPLATE, nullptr, Record_Proc, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Checked(d), (std::vector<int>{0, 0, 0, 0, 0}));
    // The arguments are the first and last id of the range, then the one to check. After both
    // calls A2 and B0 are checked, so the click on A1 has one check to clear and one to leave
    // alone.
    EXPECT_EQ(Check_Radio_Button(d, ID_RADIO_A, ID_RADIO_A + 2, ID_RADIO_A + 2), 1);
    EXPECT_EQ(Check_Radio_Button(d, ID_RADIO_B, ID_RADIO_B + 1, ID_RADIO_B), 1);
    g_seen.clear();
    EXPECT_EQ(Click_Dialog_Button(d, ID_RADIO_A + 1), 1);
    EXPECT_EQ(Checked(d), (std::vector<int>{0, 1, 0, 1, 0}));   // checked at once, the other group kept
    Drain();
    ASSERT_EQ(Messages(), std::vector<unsigned>{WM_COMMAND});
    EXPECT_EQ(g_seen[0].wparam, Make_Wparam(ID_RADIO_A + 1, BN_CLICKED));
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_RADIO_A + 1, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The program may clear a button directly, which leaves its group with none checked.
    Send_Dlg_Item_Message(d, ID_RADIO_A + 1, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(Checked(d), (std::vector<int>{0, 0, 0, 1, 0}));
    // A check outside the radio buttons changes nothing.
    EXPECT_EQ(Check_Radio_Button(d, ID_RADIO_A, ID_RADIO_B + 1, ID_BUTTON), 0);
    // ID_BUTTON is 11, outside the range 20 to 31. B0 still being checked shows that a refused
    // call does not clear the range first.
    EXPECT_EQ(Checked(d), (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(DialogService, DisabledControlsTakeNothingFromAPerson)
{
    Window_Handle d = Create_Dialog_Param(nullptr, &RADIO_TEMPLATE, nullptr, Record_Proc, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Is_Dlg_Item_Enabled(d, ID_TRACK), 1);
    for (int id : {ID_RADIO_A, ID_BUTTON, ID_TRACK})
        EXPECT_EQ(Enable_Dlg_Item(d, id, 0), 1);
    EXPECT_EQ(Enable_Dlg_Item(d, 999, 0), 0);
    // An unknown id reads the same as a disabled control, so a 0 here does not show that the
    // control exists.
    EXPECT_EQ(Is_Dlg_Item_Enabled(d, 999), 0);
    g_seen.clear();
    EXPECT_EQ(Click_Dialog_Button(d, ID_RADIO_A), 0);
    EXPECT_EQ(Click_Dialog_Button(d, ID_BUTTON), 0);
    EXPECT_EQ(Move_Dialog_Trackbar(d, ID_TRACK, 50), 0);
    // Clicks are posted, so without draining, an empty record would prove nothing.
    Drain();
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(Checked(d), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_TRACK, TBM_GETPOS, 0, 0), 0);
    // The program still sets what it shows.
    Send_Dlg_Item_Message(d, ID_TRACK, TBM_SETPOS, 1, 40);
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_TRACK, TBM_GETPOS, 0, 0), 40);
    EXPECT_EQ(Check_Radio_Button(d, ID_RADIO_A, ID_RADIO_A + 2, ID_RADIO_A), 1);
    EXPECT_EQ(Enable_Dlg_Item(d, ID_TRACK, 1), 1);
    EXPECT_EQ(Move_Dialog_Trackbar(d, ID_TRACK, 50), 1);
}

// The dialog that is the program's main window keeps the platform's frames;
// a dialog beside another window does not.
TEST_F(DialogService, FrameTimerBeginsPlatformFramesOnlyForTheMainWindow)
{
    Window_Handle d = Make();
    const int before = Get_Platform_Frame_Count();
    for (int i = 0; i < 3; i++) {
        // Each pass is one frame: the wait ends when the timer is due, and the drain dispatches
        // its tick.
        ASSERT_EQ(Wait_Message(), 1);
        Drain();
    }
    EXPECT_EQ(Get_Platform_Frame_Count(), before + 3);
    EXPECT_EQ(Find_Dialog(d)->frames, 3u);

    // Clears the first dialog away, so that the plain window created next is the main window when
    // the second dialog appears.
    Test_Reset_Platform();
    Window_Class wc{sizeof(Window_Class), 0, Def_Window_Proc, nullptr, IDC_ARROW, "Main"};
    ASSERT_NE(Register_Class_Ex(&wc), 0u);
    ASSERT_NE(Create_Window_Ex(0, "Main", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    Window_Handle beside = Make();
    const int frames = Get_Platform_Frame_Count();
    ASSERT_EQ(Wait_Message(), 1);
    Drain();
    EXPECT_EQ(Get_Platform_Frame_Count(), frames);
    // The second dialog's own frame count still advances; only the platform's count stays put.
    EXPECT_EQ(Find_Dialog(beside)->frames, 1u);
}

TEST_F(DialogService, ScriptedPersonActsOnTheFirstFrameOfItsLine)
{
    Window_Handle d = Make();
    Send_Dlg_Item_Message(d, ID_LIST, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("a"));
    Send_Dlg_Item_Message(d, ID_LIST, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("b"));
    std::string error;
    // The first line lasts three frames and the second starts on the fourth. The list was filled
    // beforehand because select=12:1 needs an item at index 1.
    ASSERT_EQ(Start_Input_Script("3 click=11 select=12:1 slider=14:60\nclose\n", error), 1) << error;
    g_seen.clear();
    // Three frames run but the click is recorded once: a line's actions happen on its first frame
    // and are not repeated while it lasts.
    for (int i = 0; i < 3; i++) {
        Begin_Platform_Frame();
        Drain();
    }
    ASSERT_EQ(Messages(), (std::vector<unsigned>{WM_COMMAND, WM_COMMAND, WM_HSCROLL, WM_HSCROLL}));
    EXPECT_EQ(g_seen[0].wparam, Make_Wparam(ID_BUTTON, BN_CLICKED));
    EXPECT_EQ(g_seen[1].wparam, Make_Wparam(ID_LIST, CBN_SELCHANGE));
    EXPECT_EQ(Send_Dlg_Item_Message(d, ID_TRACK, TBM_GETPOS, 0, 0), 60);
    g_seen.clear();
    Begin_Platform_Frame();
    Drain();
    // No WM_DESTROY follows, since g_end_on_command is 0 and the procedure leaves the dialog open.
    EXPECT_EQ(Messages(), (std::vector<unsigned>{WM_CLOSE, WM_COMMAND}));
}

struct Bad_Script {
    const char *text;
    const char *error;
};

// Uses no fixture and creates no dialog, so the refusals come from reading the script, not from
// looking up a control.
TEST(DialogScript, RefusesBadDialogInput)
{
    // 70000 does not fit the 16-bit half of wparam that carries a control id. The blank first line
    // in the slider case shows that empty lines count towards the line number, and "closed" that a
    // token must match whole, not just begin with "close".
    const Bad_Script cases[] = {
        {"click=\n", "line 1: bad dialog input 'click='"},
        {"click=70000\n", "line 1: bad dialog input 'click=70000'"},
        {"select=12\n", "line 1: bad dialog input 'select=12'"},
        {"\nslider=14:x\n", "line 2: bad dialog input 'slider=14:x'"},
        {"closed\n", "line 1: unknown token 'closed'"},
    };
    for (const Bad_Script &c : cases) {
        std::string error;
        EXPECT_EQ(Start_Input_Script(c.text, error), 0) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
