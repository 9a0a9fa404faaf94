// window_test.cpp -- the in-process window service: lifecycle, pump, timers, activation, keys, IME, lock
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Seen {
    unsigned msg;
    uintptr_t wparam;
    intptr_t lparam;
};

std::vector<Seen> g_seen;

// Records what arrives; WM_CLOSE goes to the default handling, as an unhandled message would.
intptr_t Record_Proc(Window_Handle w, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    g_seen.push_back({msg, wparam, lparam});
    if (msg == WM_CLOSE)
        return Def_Window_Proc(w, msg, wparam, lparam);
    return 0;
}

class WindowService : public testing::Test {
protected:
    void SetUp() override
    {
        Test_Reset_Platform();
        Use_Virtual_Clock(1, 1000);
        g_seen.clear();
        Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Record_Proc, nullptr, IDC_ARROW, "Test Class"};
        ASSERT_NE(Register_Class_Ex(&wc), 0u);
    }
    void TearDown() override
    {
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
    }

    Window_Handle Make(uint32_t style = WS_POPUP)
    {
        return Create_Window_Ex(0, "Test Class", "title", style, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }

    // Dispatches everything queued now, as the game's loop does before a frame.
    void Drain()
    {
        Window_Message m{};
        while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_TIMER || m.message == WM_QUIT)
                continue;
            Dispatch_Message(&m);
        }
    }

    std::vector<unsigned> Messages() const
    {
        std::vector<unsigned> out;
        for (const Seen &s : g_seen)
            out.push_back(s.msg);
        return out;
    }
};

TEST_F(WindowService, RegisterClassRefusesIncompleteAndDuplicateClasses)
{
    Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Record_Proc, nullptr, IDC_ARROW, "Test Class"};
    EXPECT_EQ(Register_Class_Ex(&wc), 0u);   // taken in SetUp
    wc.class_name = "Other";
    wc.proc = nullptr;
    EXPECT_EQ(Register_Class_Ex(&wc), 0u);
    wc.proc = Record_Proc;
    wc.size = 4;
    EXPECT_EQ(Register_Class_Ex(&wc), 0u);
    EXPECT_EQ(Register_Class_Ex(nullptr), 0u);
    EXPECT_EQ(Create_Window_Ex(0, "No Such Class", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowService, LifecycleSendsCreateActivateAndDestroyInOrder)
{
    Window_Handle w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Messages(), std::vector<unsigned>{WM_CREATE});   // sent during creation
    EXPECT_EQ(Show_Window(w, SW_SHOWNORMAL), 0);               // was not visible
    // Activated during the show, not later from the queue.
    ASSERT_EQ(Messages(), (std::vector<unsigned>{WM_CREATE, WM_ACTIVATE}));
    EXPECT_EQ(Update_Window(w), 1);
    EXPECT_EQ(Low_Word(g_seen[1].wparam), unsigned(WA_ACTIVE));
    EXPECT_EQ(High_Word(g_seen[1].wparam), 0u);
    EXPECT_NE(Get_Window_Long(w, GWL_STYLE) & WS_VISIBLE, 0u);

    // A second show does not activate again.
    Show_Window(w, SW_SHOW);
    Drain();
    EXPECT_EQ(g_seen.size(), 2u);

    Post_Message(w, WM_USER, 1, 2);   // dropped with the window
    EXPECT_EQ(Destroy_Window(w), 1);
    EXPECT_EQ(Messages().back(), unsigned(WM_DESTROY));
    EXPECT_EQ(Is_Window(w), 0);
    Window_Message m{};
    EXPECT_EQ(Peek_Message(&m, nullptr, 0, 0, PM_REMOVE), 0);
    // A stale handle is refused everywhere, never followed.
    EXPECT_EQ(Destroy_Window(w), 0);
    EXPECT_EQ(Post_Message(w, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Move_Window(w, 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(Set_Window_Long(w, GWL_STYLE, WS_POPUP), 0u);
}

TEST_F(WindowService, CloseThroughDefaultHandlingEndsTheLoopWithTheQuitCode)
{
    // The shape of the game's loop: peek, get, dispatch; WM_DESTROY posts the quit.
    struct Local {
        static intptr_t Proc(Window_Handle w, unsigned msg, uintptr_t wp, intptr_t lp)
        {
            g_seen.push_back({msg, wp, lp});
            if (msg == WM_DESTROY) {
                Post_Quit_Message(7);
                return 0;
            }
            return Def_Window_Proc(w, msg, wp, lp);
        }
    };
    Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Local::Proc, nullptr, IDC_ARROW, "Closing"};
    ASSERT_NE(Register_Class_Ex(&wc), 0u);
    Window_Handle w = Create_Window_Ex(0, "Closing", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    Show_Window(w, SW_SHOWNORMAL);
    Post_Message(w, WM_USER, 0, 0);
    Test_Close_Window(w);

    Window_Message m{};
    int got;
    std::vector<unsigned> order;
    while ((got = Get_Message(&m, nullptr, 0, 0)) > 0) {
        order.push_back(m.message);
        Dispatch_Message(&m);
    }
    EXPECT_EQ(got, 0);
    EXPECT_EQ(m.message, unsigned(WM_QUIT));
    EXPECT_EQ(m.wparam, 7u);
    EXPECT_EQ(order, (std::vector<unsigned>{WM_USER, WM_CLOSE}));
    EXPECT_EQ(Is_Window(w), 0);
}

TEST_F(WindowService, PeekWithoutRemovingLeavesTheMessageAndQuitComesLast)
{
    Window_Handle w = Make();
    Post_Quit_Message(3);
    Post_Message(w, WM_USER + 1, 0, 0);
    Post_Message(nullptr, WM_USER + 2, 0, 0);
    Window_Message m{};
    ASSERT_EQ(Peek_Message(&m, nullptr, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(m.message, unsigned(WM_USER + 1));
    ASSERT_EQ(Peek_Message(&m, nullptr, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(m.message, unsigned(WM_USER + 1));
    EXPECT_EQ(Get_Message(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(Get_Message(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, unsigned(WM_USER + 2));
    EXPECT_EQ(m.window, nullptr);
    EXPECT_EQ(Dispatch_Message(&m), 0);   // a thread message reaches no procedure
    EXPECT_EQ(Get_Message(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.wparam, 3u);
}

TEST_F(WindowService, TimerOfPeriodZeroWakesTheWaitEveryTenMilliseconds)
{
    Window_Handle w = Make();
    EXPECT_EQ(Set_Timer(w, 1, 0, nullptr), 1u);
    Window_Message m{};
    EXPECT_EQ(Peek_Message(&m, nullptr, 0, 0, PM_NOREMOVE), 0);   // not due yet

    // Minimised, the loop only waits: on the virtual clock the wait moves
    // time to the timer instead of blocking.
    uint64_t before = Get_Time_Ms();
    EXPECT_EQ(Wait_Message(), 1);
    EXPECT_EQ(Get_Time_Ms() - before, uint64_t(TIMER_MIN_PERIOD_MS));
    ASSERT_EQ(Peek_Message(&m, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(m.message, unsigned(WM_TIMER));
    EXPECT_EQ(m.wparam, 1u);
    EXPECT_EQ(Dispatch_Message(&m), 0);
    EXPECT_EQ(Peek_Message(&m, nullptr, 0, 0, PM_REMOVE), 0);   // rescheduled, not repeated at once

    EXPECT_EQ(Kill_Timer(w, 1), 1);
    EXPECT_EQ(Kill_Timer(w, 1), 0);
    // Nothing can arrive any more: Get_Message says so instead of hanging.
    EXPECT_EQ(Get_Message(&m, nullptr, 0, 0), -1);
}

TEST_F(WindowService, StartUpGeometryKeepsTheOuterSizeAndCentres)
{
    // Resolution 800 x 600 centred on a 640 x 480 desktop: negative offsets.
    Test_Set_Desktop_Size(640, 480);
    ASSERT_EQ(Get_System_Metrics(SM_CXSCREEN), 640);
    ASSERT_EQ(Get_System_Metrics(SM_CYSCREEN), 480);
    Window_Rect r{(640 - 800) / 2, (480 - 600) / 2, 0, 0};
    r.right = r.left + 800;
    r.bottom = r.top + 600;
    Window_Rect popup = r;
    ASSERT_EQ(Adjust_Window_Rect(&popup, WS_POPUP, 0), 1);
    EXPECT_EQ(std::memcmp(&popup, &r, sizeof r), 0);   // a popup has no frame

    Window_Handle w = Make();
    Move_Window(w, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
    Show_Window(w, SW_SHOWNORMAL);
    Window_Rect got{};
    Get_Client_Rect(w, &got);
    EXPECT_EQ(got.right, 800);
    EXPECT_EQ(got.bottom, 600);

    // Windowed: the overlapped frame is drawn inside the same outer rectangle.
    EXPECT_EQ(Set_Window_Long(w, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW) & WS_POPUP, uint32_t(WS_POPUP));
    EXPECT_EQ(Set_Window_Pos(w, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED), 1);
    Get_Window_Rect(w, &got);
    EXPECT_EQ(got.left, -80);
    EXPECT_EQ(got.top, -60);
    EXPECT_EQ(got.right, 720);
    EXPECT_EQ(got.bottom, 540);
    Get_Client_Rect(w, &got);
    EXPECT_EQ(got.right, 800 - 2 * WINDOW_FRAME_BORDER);
    EXPECT_EQ(got.bottom, 600 - 2 * WINDOW_FRAME_BORDER - WINDOW_FRAME_CAPTION);
    Window_Rect framed{0, 0, 800, 600};
    Adjust_Window_Rect(&framed, WS_OVERLAPPEDWINDOW, 0);
    EXPECT_EQ(framed.right - framed.left, 800 + 2 * WINDOW_FRAME_BORDER);

    // The graphics device takes the screen and gives it back.
    EXPECT_EQ(Set_Window_Fullscreen(w, 1, 800, 600), 1);
    EXPECT_EQ(Test_Is_Fullscreen(w), 1);
    Get_Client_Rect(w, &got);
    EXPECT_EQ(got.right, 800);
    EXPECT_EQ(Set_Window_Fullscreen(w, 0, 0, 0), 1);
    EXPECT_EQ(Test_Is_Fullscreen(w), 0);
    EXPECT_EQ(Set_Window_Fullscreen(w, 1, 0, 600), 0);
}

TEST_F(WindowService, ActivationMessagesCarryTheMinimisedFlagAndComeOncePerChange)
{
    Window_Handle w = Make();
    Show_Window(w, SW_SHOWNORMAL);
    Drain();
    g_seen.clear();
    Test_Activate_Window(w, 0, 0);
    Test_Activate_Window(w, 0, 0);   // no change, no message
    Test_Activate_Window(w, 0, 1);
    Test_Activate_Window(w, 1, 0);
    Drain();
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].wparam, uintptr_t(WA_INACTIVE));
    EXPECT_EQ(Low_Word(g_seen[1].wparam), unsigned(WA_INACTIVE));
    EXPECT_EQ(High_Word(g_seen[1].wparam), 1u);
    EXPECT_EQ(g_seen[2].wparam, uintptr_t(WA_ACTIVE));
}

TEST_F(WindowService, KeysSendMessagesWithRepeatAndStateBits)
{
    Window_Handle w = Make();
    Show_Window(w, SW_SHOWNORMAL);
    Drain();
    g_seen.clear();

    Test_Press_Key(VK_F5);
    Test_Press_Key(VK_F5);   // held: auto-repeat
    EXPECT_LT(Get_Key_State(VK_F5), 0);
    Test_Release_Key(VK_F5);
    Test_Release_Key(VK_F5);   // not held: nothing
    EXPECT_EQ(Get_Key_State(VK_F5) & 0x8000, 0);
    Drain();
    ASSERT_EQ(Messages(), (std::vector<unsigned>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}));
    for (const Seen &s : g_seen) {
        EXPECT_EQ(s.wparam, uintptr_t(VK_F5));
        EXPECT_EQ((s.lparam >> 16) & 0xFF, 0x3F);   // F5's scan code
        EXPECT_EQ(s.lparam & 0xFFFF, 1);
    }
    EXPECT_EQ(g_seen[0].lparam & KEY_LPARAM_PREVIOUS, 0);
    EXPECT_NE(g_seen[1].lparam & KEY_LPARAM_PREVIOUS, 0);
    EXPECT_NE(g_seen[2].lparam & KEY_LPARAM_UP, 0);

    // Extended keys say so.
    g_seen.clear();
    Test_Press_Key(VK_NEXT);
    Drain();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_NE(g_seen[0].lparam & KEY_LPARAM_EXTENDED, 0);
    EXPECT_EQ((g_seen[0].lparam >> 16) & 0xFF, 209 & 0x7F);
}

TEST_F(WindowService, AsyncKeyStateLatchesAPressUntilQueried)
{
    Make();
    EXPECT_EQ(Get_Async_Key_State(VK_SPACE), 0);
    Test_Press_Key(VK_SPACE);
    Test_Release_Key(VK_SPACE);
    EXPECT_EQ(Get_Async_Key_State(VK_SPACE), 1);   // pressed since the last query, up now
    EXPECT_EQ(Get_Async_Key_State(VK_SPACE), 0);
    Test_Press_Key(VK_SPACE);
    EXPECT_EQ(Get_Async_Key_State(VK_SPACE) & 0xFFFF, 0x8001);
    Test_Press_Key(VK_SPACE);   // a repeat is no new press
    EXPECT_EQ(Get_Async_Key_State(VK_SPACE) & 0xFFFF, 0x8000);
    // Both shift keys count for the shared code.
    Test_Press_Scan_Code(0x2A);
    Test_Press_Scan_Code(0x36);
    Test_Release_Scan_Code(0x2A);
    EXPECT_LT(Get_Key_State(VK_SHIFT), 0);
    Test_Release_Scan_Code(0x36);
    EXPECT_GE(Get_Key_State(VK_SHIFT), 0);
    EXPECT_EQ(Get_Key_State(-1), 0);
    EXPECT_EQ(Get_Async_Key_State(4096), 0);
}

TEST_F(WindowService, FramesSwitchPostsCloseAtTheStartOfTheLastFrame)
{
    Platform_Env &env = Get_Platform_Env();
    const int saved = env.frames;
    env.frames = 3;
    Window_Handle w = Make();
    Show_Window(w, SW_SHOWNORMAL);
    Drain();
    g_seen.clear();
    for (int frame = 1; frame <= 3; frame++) {
        Begin_Platform_Frame();
        Drain();
        EXPECT_EQ(g_seen.empty(), frame < 3) << "frame " << frame;
    }
    EXPECT_EQ(Get_Platform_Frame_Count(), 3);
    EXPECT_EQ(Messages().front(), unsigned(WM_CLOSE));
    env.frames = saved;
}

// A program that waits for the person to close its window: a desktop keeps
// waiting for that person, a headless run (no one there) is closed and fails.
TEST_F(WindowService, ExpectedCloseComesOnlyWhenNobodyIsThere)
{
    Platform_Env &env = Get_Platform_Env();
    const bool saved = env.headless;
    Window_Handle w = Make();
    Show_Window(w, SW_SHOWNORMAL);
    for (bool headless : {false, true}) {
        env.headless = headless;
        Drain();
        g_seen.clear();
        testing::internal::CaptureStderr();
        Expect_Window_Close(w);
        Drain();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Get_Headless_Close(), headless ? 1 : 0);
        EXPECT_EQ(!g_seen.empty() && g_seen.front().msg == WM_CLOSE, headless) << "headless " << headless;
        EXPECT_EQ(said.find("headless run") != std::string::npos, headless) << said;
    }
    env.headless = saved;
}

TEST_F(WindowService, CompositionEndsWithAShiftJisResult)
{
    Window_Handle w = Make();
    Show_Window(w, SW_SHOWNORMAL);
    Drain();
    g_seen.clear();
    Imm_Context c = Imm_Get_Context(w);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(Imm_Get_Open_Status(c), 0);

    Test_Compose_Text("かな", 1);
    EXPECT_EQ(Imm_Get_Open_Status(c), 1);
    EXPECT_EQ(Imm_Get_Composition_String(c, GCS_COMPSTR, nullptr, 0), 4);
    EXPECT_EQ(Imm_Get_Composition_String(c, GCS_CURSORPOS, nullptr, 0), 2);
    Test_Commit_Text("漢字a");
    EXPECT_EQ(Imm_Get_Open_Status(c), 0);
    Drain();
    EXPECT_EQ(Messages(), (std::vector<unsigned>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                                                 WM_IME_ENDCOMPOSITION}));
    EXPECT_EQ(g_seen[2].lparam, intptr_t(GCS_RESULTSTR));

    char buf[16] = {};
    ASSERT_EQ(Imm_Get_Composition_String(c, GCS_RESULTSTR, nullptr, 0), 5);
    EXPECT_EQ(Imm_Get_Composition_String(c, GCS_RESULTSTR, buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "\x8A\xBF\x8E\x9A" "a");
    // A short buffer takes whole characters only.
    std::memset(buf, 0, sizeof buf);
    EXPECT_EQ(Imm_Get_Composition_String(c, GCS_RESULTSTR, buf, 3), 2);
    EXPECT_EQ(Imm_Get_Composition_String(c, 0x1234, buf, 3), -1);
    EXPECT_EQ(Imm_Get_Composition_String(0, GCS_RESULTSTR, buf, 3), -1);
    EXPECT_EQ(Imm_Get_Candidate_List(c, 0, nullptr, 0), 0u);
    EXPECT_EQ(Imm_Set_Composition_Window(c, 0, 460), 1);
    int x, y;
    Test_Get_Ime_Position(&x, &y);
    EXPECT_EQ(y, 460);
    EXPECT_EQ(Imm_Release_Context(w, c), 1);

    // Typing without a composition is no chat line.
    g_seen.clear();
    Test_Commit_Text("ab");
    Drain();
    EXPECT_EQ(Messages(), (std::vector<unsigned>{WM_CHAR, WM_CHAR}));
}

class SingleInstanceLock : public testing::Test {
protected:
    void SetUp() override { Test_Reset_Platform(); }
    void TearDown() override { Test_Reset_Platform(); }

    // Find_Running_Copy as a second process sees it. A forked child shares
    // our lock file until it lets go of it, which a started program never had.
    static int Ask_Another_Process(const char *class_name)
    {
        pid_t pid = fork();
        if (pid == 0) {
            Test_Reset_Platform();
            _exit(Find_Running_Copy(class_name) ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SingleInstanceLock, SecondProcessInTheSameFolderFindsTheFirst)
{
    Scoped_Work_Dir dir;
    EXPECT_EQ(Ask_Another_Process("Quillane Ver 1.00"), 0);   // nobody holds it yet
    ASSERT_EQ(Find_Running_Copy("Quillane Ver 1.00"), 0);
    EXPECT_EQ(Find_Running_Copy("Quillane Ver 1.00"), 0);      // our own lock is no other copy
    EXPECT_EQ(Ask_Another_Process("Quillane Ver 1.00"), 1);
    EXPECT_EQ(Ask_Another_Process("Another Class"), 0);
    EXPECT_TRUE(dir.exists(".Quillane_Ver_1.00.lock"));
    Test_Reset_Platform();   // as if the first copy ended
    EXPECT_EQ(Ask_Another_Process("Quillane Ver 1.00"), 0);
}

}  // namespace
