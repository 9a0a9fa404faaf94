// window.h -- the game window, its message pump, key-state queries, the input method,
// the single-instance lock and the per-frame hook of headless runs
#pragma once

#include <cstdint>

#include "platform/handles.h"

// ---------------------------------------------------------------------------
// Messages. The values are this platform's own; only the names are familiar.

enum Window_Message_Id : unsigned {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_ACTIVATE = 0x0003,
    WM_CLOSE = 0x0004,
    WM_QUIT = 0x0005,
    WM_PAINT = 0x0006,
    WM_KEYDOWN = 0x0010,
    WM_KEYUP = 0x0011,
    WM_CHAR = 0x0012,
    WM_TIMER = 0x0020,
    WM_IME_STARTCOMPOSITION = 0x0030,
    WM_IME_COMPOSITION = 0x0031,
    WM_IME_ENDCOMPOSITION = 0x0032,
    WM_IME_NOTIFY = 0x0033,
    WM_USER = 0x0400,   // first value free for the program's own messages
};

// WM_ACTIVATE: low word of wParam.
enum Window_Activation : unsigned {
    WA_INACTIVE = 0,
    WA_ACTIVE = 1,
    WA_CLICKACTIVE = 2,
};

inline constexpr unsigned Low_Word(uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
inline constexpr unsigned High_Word(uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }

// WM_KEYDOWN / WM_KEYUP carry the virtual-key code in wParam and in lParam:
// bits 0-15 the repeat count (1), bits 16-23 the keyboard scan code (the
// numbering of input.h, low 7 bits), bit 24 set for extended keys (scan code
// 128 and above), bit 30 the previous state (1 = the key was already down, so
// a WM_KEYDOWN with it set is an auto-repeat), bit 31 the transition (1 = up).
inline constexpr intptr_t KEY_LPARAM_EXTENDED = intptr_t(1) << 24;
inline constexpr intptr_t KEY_LPARAM_PREVIOUS = intptr_t(1) << 30;
inline constexpr intptr_t KEY_LPARAM_UP = intptr_t(1) << 31;

// WM_IME_COMPOSITION: lParam says which strings changed (GCS_* below).

// ---------------------------------------------------------------------------
// Virtual-key codes. Letters and digits are their upper-case characters
// ('A'..'Z', '0'..'9'), so GetKeyState('W') style calls pass the character.

enum Virtual_Key : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,   // Alt
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_KANA = 0x15,
    VK_KANJI = 0x19,
    VK_ESCAPE = 0x1B,
    VK_CONVERT = 0x1C,
    VK_NONCONVERT = 0x1D,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,   // Page Up
    VK_NEXT = 0x22,    // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60,
    VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5,
    VK_NUMPAD6, VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
    VK_F13, VK_F14, VK_F15,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_OEM_NEC_EQUAL = 0x92,
    VK_VOLUME_MUTE = 0xAD,
    VK_VOLUME_DOWN = 0xAE,
    VK_VOLUME_UP = 0xAF,
    VK_OEM_1 = 0xBA,       // ; :
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,       // / ?
    VK_OEM_3 = 0xC0,       // ` ~
    VK_OEM_4 = 0xDB,       // [
    VK_OEM_5 = 0xDC,       // backslash (yen on Japanese keyboards)
    VK_OEM_6 = 0xDD,       // ]
    VK_OEM_7 = 0xDE,       // '
    VK_OEM_102 = 0xE2,
};
inline constexpr int VIRTUAL_KEY_COUNT = 256;

// ---------------------------------------------------------------------------
// Window classes, styles and windows

// The window procedure: the result of a handled message is usually 0.
using Window_Proc = intptr_t (*)(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam);

enum Class_Style : unsigned {
    CS_CLASSDC = 0x0040,
};

enum Cursor_Id : int {
    IDC_ARROW = 1,
};

struct Window_Class {
    unsigned size;              // sizeof(Window_Class)
    unsigned style;             // CS_*
    Window_Proc proc;
    Instance_Handle instance;
    int cursor;                 // Cursor_Id; the desktop's arrow either way
    const char *class_name;     // UTF-8; compared exactly
};

// Window styles. A popup has no frame; the overlapped window has a caption
// and a resizing frame (drawn inside the window's outer rectangle).
enum Window_Style : uint32_t {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_VISIBLE = 0x10000000,
    WS_MINIMIZE = 0x20000000,
    WS_CAPTION = 0x00C00000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};

// The frame that Adjust_Window_Rect adds for a style with a caption, in pixels.
inline constexpr int WINDOW_FRAME_BORDER = 4;    // left, right and bottom
inline constexpr int WINDOW_FRAME_CAPTION = 24;  // title bar, above the top border

// Set_Window_Long / Get_Window_Long
inline constexpr int GWL_STYLE = -16;

// Show_Window commands
enum Show_Command : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
    SW_SHOWDEFAULT = 10,
};

// Set_Window_Pos: the insert-after handles and the flags.
inline const Window_Handle HWND_TOP = nullptr;
inline const Window_Handle HWND_TOPMOST = reinterpret_cast<Window_Handle>(intptr_t(-1));
inline const Window_Handle HWND_NOTOPMOST = reinterpret_cast<Window_Handle>(intptr_t(-2));
enum Window_Pos_Flag : unsigned {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_FRAMECHANGED = 0x0020,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};

// Get_System_Metrics
enum System_Metric : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
};

struct Window_Rect {
    int left, top, right, bottom;
};

// Registers a class. 0 when the record is incomplete, its size is wrong or
// the name is taken already; otherwise a non-zero class number.
unsigned Register_Class_Ex(const Window_Class *wc);

// Creates a window of a registered class; its procedure receives WM_CREATE
// before this returns (a result of -1 there destroys the window again).
// x, y, width and height are the outer rectangle. Null on failure.
// Not a child: parent, menu and param are kept for the shape only.
Window_Handle Create_Window_Ex(uint32_t ex_style, const char *class_name, const char *title, uint32_t style,
                               int x, int y, int width, int height, Window_Handle parent, void *menu,
                               Instance_Handle instance, void *param);

// WM_DESTROY reaches the procedure, then the window is gone: its timers end,
// its queued messages are dropped, and later calls with its handle fail.
int Destroy_Window(Window_Handle window);

int Is_Window(Window_Handle window);   // 1 while the handle names a live window

// Shows, hides or minimises. The first show of a window activates it: its
// procedure receives WM_ACTIVATE (WA_ACTIVE) before this returns. Later
// changes of activation (focus, minimising) are sent the same way from inside
// the pump calls. Returns 1 when it was visible.
int Show_Window(Window_Handle window, int show_cmd);
int Update_Window(Window_Handle window);   // nothing to paint here; 1 for a live window
int Move_Window(Window_Handle window, int x, int y, int width, int height, int repaint);

// GWL_STYLE only; returns the previous value (0 for a dead window or another index).
uint32_t Set_Window_Long(Window_Handle window, int index, uint32_t value);
uint32_t Get_Window_Long(Window_Handle window, int index);

// Position, size and z-order as the flags allow; SWP_FRAMECHANGED applies the
// current style's frame. 1 on success.
int Set_Window_Pos(Window_Handle window, Window_Handle insert_after, int x, int y, int width, int height,
                   unsigned flags);

// Grows rect from the client area to the outer rectangle of a window of
// that style (no change for a popup). 1 on success.
int Adjust_Window_Rect(Window_Rect *rect, uint32_t style, int menu);

int Get_Client_Rect(Window_Handle window, Window_Rect *rect);   // (0, 0, width, height)
int Get_Window_Rect(Window_Handle window, Window_Rect *rect);   // outer, desktop coordinates

// The desktop size (SM_CXSCREEN, SM_CYSCREEN); 0 for other metrics.
int Get_System_Metrics(int index);

// Takes the screen for a fullscreen presentation of width x height, or gives
// it back (on = 0). Called by the graphics device when it is created or reset
// with fullscreen or windowed parameters; the window's style is not changed.
int Set_Window_Fullscreen(Window_Handle window, int on, int width, int height);

// ---------------------------------------------------------------------------
// The message pump

struct Window_Message {
    Window_Handle window;   // null for thread messages (WM_QUIT)
    unsigned message;
    uintptr_t wparam;
    intptr_t lparam;
    uint64_t time;          // Get_Time_Ms() when it was queued
};

enum Peek_Flag : unsigned {
    PM_NOREMOVE = 0x0000,
    PM_REMOVE = 0x0001,
};

// Looks at the queue after taking in the desktop's events. window null means
// any window; min and max 0 mean any message. 1 when a message is there
// (copied into msg). WM_TIMER is made when a timer is due and nothing else
// waits; WM_QUIT comes once every other message is taken.
int Peek_Message(Window_Message *msg, Window_Handle window, unsigned min, unsigned max, unsigned flags);

// Waits for a message and removes it: 0 for WM_QUIT, else 1.
int Get_Message(Window_Message *msg, Window_Handle window, unsigned min, unsigned max);

// Nothing to translate here (text arrives through the input method); returns 0.
int Translate_Message(const Window_Message *msg);

// Calls the procedure of the message's window; 0 for a thread message.
intptr_t Dispatch_Message(const Window_Message *msg);

// Waits until a message, a due timer or WM_QUIT is there. With the virtual
// clock it never blocks: the clock is moved to the next due timer instead.
int Wait_Message();

// Queues a message for a window (null: a thread message). 0 for a dead window.
// Safe from any thread.
int Post_Message(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam);

// WM_QUIT with this exit code follows the messages already queued.
void Post_Quit_Message(int exit_code);

// Calls the procedure at once.
intptr_t Send_Message(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam);

// The default handling: WM_CLOSE destroys the window; everything else is 0.
intptr_t Def_Window_Proc(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam);

// A timer of period ms (at least TIMER_MIN_PERIOD_MS) posts WM_TIMER (wParam:
// the id) to the window's queue when it is due; a period of 0 therefore
// wakes the message loop every 10 ms, also while the window is minimised.
// Returns the id (non-zero) or 0.
inline constexpr int TIMER_MIN_PERIOD_MS = 10;
uintptr_t Set_Timer(Window_Handle window, uintptr_t id, unsigned period_ms, void *unused_proc);
int Kill_Timer(Window_Handle window, uintptr_t id);

// ---------------------------------------------------------------------------
// Key-state queries, by virtual-key code

// The high bit (0x8000, so the result is negative) is set while the key is
// down; bit 0 toggles with every press.
int16_t Get_Key_State(int vk);

// The high bit while the key is down; bit 0 when it was pressed since the
// previous Get_Async_Key_State of that key (the query clears it).
int16_t Get_Async_Key_State(int vk);

// ---------------------------------------------------------------------------
// The input method (Japanese text entry for the network chat line)

using Imm_Context = uintptr_t;   // 0: none

enum Composition_Index : unsigned {
    GCS_COMPSTR = 0x0008,     // the composition being typed
    GCS_COMPATTR = 0x0010,    // one attribute byte per byte of it (ATTR_*)
    GCS_CURSORPOS = 0x0080,   // the cursor, in bytes of the composition
    GCS_RESULTSTR = 0x0800,   // the text the last composition ended with
};

enum Composition_Attr : uint8_t {
    ATTR_INPUT = 0,
    ATTR_TARGET_CONVERTED = 1,
    ATTR_CONVERTED = 2,
    ATTR_TARGET_NOTCONVERTED = 3,
    ATTR_INPUT_ERROR = 4,
};

Imm_Context Imm_Get_Context(Window_Handle window);
int Imm_Release_Context(Window_Handle window, Imm_Context context);

// 1 while a composition is under way (the desktop does not tell whether the
// input method is switched on while nothing is being composed).
int Imm_Get_Open_Status(Imm_Context context);

// The strings are Shift-JIS bytes, not terminated. With no buffer (or size 0)
// the result is the size in bytes; otherwise the bytes copied, never more
// than size and never half a double-byte character. GCS_CURSORPOS returns the
// cursor position. Negative for a bad context or index.
long Imm_Get_Composition_String(Imm_Context context, unsigned index, void *buffer, unsigned size);

// Where the desktop's composition window goes (CFS_POINT), client pixels.
int Imm_Set_Composition_Window(Imm_Context context, int x, int y);

// A candidate list as Imm_Get_Candidate_List fills it: this record, then
// the candidates (Shift-JIS, each ended by a zero) at offset[i] bytes from
// the record's start, for i below count.
struct Imm_Candidate_List {
    uint32_t size;          // bytes of the whole list
    uint32_t style;
    uint32_t count;
    uint32_t selection;
    uint32_t page_start;
    uint32_t page_size;
    uint32_t offset[1];     // count entries
};

// The size of candidate list index (with no buffer), or the bytes copied.
// Candidate lists are not available from the desktop: the size is always 0.
unsigned Imm_Get_Candidate_List(Imm_Context context, unsigned index, void *list, unsigned size);

// ---------------------------------------------------------------------------
// The single-instance lock

/*
Find_Running_Copy

1 when another process of the same class runs in this working folder. The
check is a lock file (".<class>.lock") locked by the first copy: when the
lock is free this process takes it and keeps it until it exits, and the
result is 0. A folder where the file cannot be made counts as no copy.
*/
int Find_Running_Copy(const char *class_name);

// ---------------------------------------------------------------------------
// The frame hook of headless runs and tests

/*
Begin_Platform_Frame

The game's frame loop calls this once per frame, right before it runs the
frame. It moves the scripted input (QUILLANE_INPUT, see input.h) on by one
frame, and it counts frames for QUILLANE_FRAMES: at the start of frame N the
main window is sent WM_CLOSE (posted, through the normal close path), so
exactly N frames run when the game closes on it.
*/
void Begin_Platform_Frame();

int Get_Platform_Frame_Count();   // frames begun since start-up

/*
Expect_Window_Close

The program has said why it cannot go on and now waits, in its own loop,
for the person to close window. On a desktop that person is there and
nothing happens here. A headless run has nobody: window is sent WM_CLOSE
(posted, through the normal close path), one line on stderr says why, and
the program's entry ends with a non-zero status.
*/
void Expect_Window_Close(Window_Handle window);
int Get_Headless_Close();   // 1 once a headless run was closed for want of a person
