// test_window.cpp -- the window and input backend of in-process tests (no SDL)
#include "platform/test/test_backend.h"
#include "platform/window_local.h"

#include <thread>

namespace {

inline constexpr int DEFAULT_DESKTOP_WIDTH = 1920;
inline constexpr int DEFAULT_DESKTOP_HEIGHT = 1080;

constinit int s_desktop_width = DEFAULT_DESKTOP_WIDTH;
constinit int s_desktop_height = DEFAULT_DESKTOP_HEIGHT;
constinit int s_ime_x = 0;
constinit int s_ime_y = 0;

// Null for a handle that is no window, so callers can test the result before they use the record.
Window_Rec *Rec(Window_Handle window)
{
    return Is_Window(window) ? window : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Backend hooks: the window is its record.

int Backend_Create_Window(Window_Rec &)
{
    // Reports success without a native window behind the record.
    return 1;
}

void Backend_Destroy_Window(Window_Rec &) {}

void Backend_Apply_Window(Window_Rec &) {}

int Backend_Set_Fullscreen(Window_Rec &, int, int, int)
{
    return 1;
}

void Backend_Pump_Events() {}

int Backend_Wait_Events(int timeout_ms)
{
    // Nothing arrives from outside; only a timer can end the wait.
    if (timeout_ms < 0)
        return 0;
    // Sleeps for the whole time in real time, because Backend_Wake is empty here and cannot cut it
    // short. Long timeouts make slow tests.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    return 1;
}

void Backend_Wake() {}

void Backend_Get_Desktop_Size(int *width, int *height)
{
    *width = s_desktop_width;
    *height = s_desktop_height;
}

void Backend_Set_Ime_Position(Window_Rec &, int x, int y)
{
    // Kept only for Test_Get_Ime_Position to read back.
    s_ime_x = x;
    s_ime_y = y;
}

int Backend_List_Pads(Pad_Info *, int)
{
    // There are no machine pads here. The controllers of a test are virtual ones, set through
    // Test_Attach_Pads and Test_Set_Pad, and do not pass through these hooks.
    return 0;
}

void *Backend_Open_Pad(uint32_t)
{
    return nullptr;
}

void Backend_Close_Pad(void *) {}

int Backend_Read_Pad(void *, Pad_Reading *)
{
    return 0;
}

// ---------------------------------------------------------------------------
// Test calls

void Test_Reset_Platform()
{
    Stop_Input_Script();
    Reset_Window_Service();
    Reset_Keyboard_State();
    Reset_Virtual_Pads();
    Reset_Ime_State();
    Release_Instance_Lock();
    // This file's own values go back as well, so a desktop size set by one test does not reach the
    // next. A new static here needs its line too.
    s_desktop_width = DEFAULT_DESKTOP_WIDTH;
    s_desktop_height = DEFAULT_DESKTOP_HEIGHT;
    s_ime_x = 0;
    s_ime_y = 0;
}

void Test_Press_Key(int vk)
{
    // Goes through the scan code into Handle_Key_Event, the same entry the SDL backend uses for
    // real keys.
    Handle_Key_Event(Scan_Code_From_Virtual_Key(vk), 1);
}

void Test_Release_Key(int vk)
{
    Handle_Key_Event(Scan_Code_From_Virtual_Key(vk), 0);
}

void Test_Press_Scan_Code(int scan_code)
{
    Handle_Key_Event(scan_code, 1);
}

void Test_Release_Scan_Code(int scan_code)
{
    Handle_Key_Event(scan_code, 0);
}

void Test_Attach_Pads(int n)
{
    Set_Virtual_Pad_Count(n);
}

void Test_Detach_Pad(int index)
{
    Detach_Virtual_Pad(index);
}

void Test_Set_Pad(int index, const Pad_Input &input)
{
    Set_Virtual_Pad(index, input);
}

void Test_Activate_Window(Window_Handle window, int active, int minimised)
{
    Set_Window_Activation(Rec(window), active, minimised);
}

void Test_Close_Window(Window_Handle window)
{
    // Only queues the message, as the SDL backend does for a real close button; a handle that is
    // no window is ignored.
    if (Rec(window))
        Post_Message(window, WM_CLOSE, 0, 0);
}

void Test_Compose_Text(const char *utf8, int cursor)
{
    int chars = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped. The bytes E3 81 82 61 are one Japanese character and an "a", so the count is 2. The
    // text must not be null.
    for (const char *p = utf8; *p; p++)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            chars++;
    // The marked span runs from 0 over all the characters, so the whole composition is marked
    // wherever the cursor is.
    Set_Ime_Composition(utf8, cursor, 0, chars);
}

void Test_Commit_Text(const char *utf8)
{
    Commit_Ime_Text(utf8);
}

void Test_Set_Desktop_Size(int width, int height)
{
    s_desktop_width = width;
    s_desktop_height = height;
}

int Test_Is_Fullscreen(Window_Handle window)
{
    Window_Rec *w = Rec(window);
    // A window that is gone reads as not fullscreen.
    return w ? w->fullscreen : 0;
}

void Test_Get_Ime_Position(int *x, int *y)
{
    *x = s_ime_x;
    *y = s_ime_y;
}
