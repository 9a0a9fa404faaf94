// window_local.h -- shared by the window and input services and their backends (sdl/, test/)
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/input.h"
#include "platform/window.h"

// ---------------------------------------------------------------------------
// Window records (window_core.cpp)

inline constexpr int WINDOW_MAX = 16;
inline constexpr int WINDOW_TITLE_SIZE = 256;

struct Window_Rec {
    int alive;
    int class_index;
    uint32_t style;
    char title[WINDOW_TITLE_SIZE];
    int x, y, width, height;      // outer rectangle, desktop coordinates
    int minimised;
    int active;
    int shown_once;               // the first show activates
    int topmost;
    int fullscreen;               // taken by the graphics device
    int fullscreen_width, fullscreen_height;
    uint32_t deactivations;       // counts losses of activation (foreground devices read it)
    uint32_t serial;              // creation order
    void *native;                 // the backend's window
};

// Guards the queue and the words other threads read (alive, active,
// deactivations). Never held while a window procedure runs.
std::mutex &Get_Window_Lock();
int Is_Window_Alive_Locked(Window_Handle window);   // caller holds the lock

Window_Proc Get_Window_Proc(Window_Handle window);

// The queue (window_queue.cpp): a destroyed window's messages and timers go.
void Drop_Window_Messages(Window_Handle window);
void Reset_Message_Queue();

// 1 when a style has the frame (caption and borders) around the client area.
int Has_Frame(uint32_t style);

// The client size of a window record under its current style.
void Get_Client_Size(const Window_Rec &w, int *width, int *height);

// Where the client area starts: the outer rectangle holds the frame.
void Get_Client_Origin(const Window_Rec &w, int *x, int *y);

// The main window: the first live window, which gets key messages and the
// WM_CLOSE of QUILLANE_FRAMES. Null when there is none.
Window_Rec *Get_Main_Window_Rec();
Window_Rec *Find_Window_Rec(void *native);

// A change of activation (first show, focus, minimise): updates the record
// and, when the state changed, sends WM_ACTIVATE to the procedure at once.
void Set_Window_Activation(Window_Rec *w, int active, int minimised);

// Foreground test of input devices, safe from the thread that runs frames:
// 1 while the window lives and is active; epoch gets its deactivation count.
int Get_Window_Focus(Window_Handle window, uint32_t *epoch);

// Tests: forget every window, class, timer and queued message.
void Reset_Window_Service();

// Tests: let go of the single-instance lock.
void Release_Instance_Lock();

// ---------------------------------------------------------------------------
// Keyboard, input method and pads (input_keyboard.cpp, window_ime.cpp, input_pads.cpp)

// A key went down (again, for an auto-repeat) or up: the keyboard state,
// the key-state queries and the key messages to the main window follow.
// Scan code 0 is ignored.
void Handle_Key_Event(int scan_code, int down);

void Copy_Keyboard_State(uint8_t out[KEYBOARD_STATE_SIZE]);
void Reset_Keyboard_State();

// The input method: the composition being typed (cursor and target clause in
// characters) and committed text. Text committed without a composition is
// plain typing (WM_CHAR per character), not a chat line.
void Set_Ime_Composition(std::string_view utf8, int cursor, int target_start, int target_length);
void Commit_Ime_Text(std::string_view utf8);
void Reset_Ime_State();

// A controller reading in the desktop's raw units: axes -32768..32767.
struct Pad_Reading {
    int32_t axis[PAD_AXIS_MAX];
    uint32_t pov[PAD_POV_MAX];     // POV_CENTRED or hundredths of a degree
    uint8_t button[PAD_BUTTON_MAX];
};

// One attached controller as the enumeration lists it.
struct Pad_Info {
    uint32_t id;                   // Input_Guid.id
    char name[64];
    int axes, buttons, povs;
};

// Scripted and test pads: attached first in every enumeration.
inline constexpr int VIRTUAL_PAD_BUTTONS = 32;
inline constexpr uint32_t VIRTUAL_PAD_ID_BIT = 0x80000000u;
void Set_Virtual_Pad_Count(int count);            // attaches or detaches from the end
void Detach_Virtual_Pad(int index);               // that pad alone goes away
void Set_Virtual_Pad(int index, const Pad_Input &input);
Pad_Input Rest_Pad_Input();                       // no axis moved, no button held, pov centred
int List_Virtual_Pads(Pad_Info *out, int max);
int Read_Virtual_Pad(uint32_t id, Pad_Reading *out);   // 0 when not attached
void Reset_Virtual_Pads();

// Script value (-1000..1000) to raw units and back through a device range.
int32_t Pad_Input_To_Raw(int32_t value);
int32_t Scale_Raw_Axis(int32_t raw, int32_t min, int32_t max);

// The script's per-frame step (input_script.cpp), run by Begin_Platform_Frame.
void Advance_Input_Script();

// ---------------------------------------------------------------------------
// Backend hooks: platform/sdl/ and platform/test/ each define all of these.

int Backend_Create_Window(Window_Rec &w);          // 1 on success
void Backend_Destroy_Window(Window_Rec &w);
void Backend_Apply_Window(Window_Rec &w);          // style, visibility, position, size, z-order
int Backend_Set_Fullscreen(Window_Rec &w, int on, int width, int height);
void Backend_Pump_Events();                        // takes in what waits, never blocks
// Blocks up to timeout_ms (-1: until an event) for an event, then pumps.
// Returns 0 at once when nothing can ever arrive (no desktop events).
int Backend_Wait_Events(int timeout_ms);
void Backend_Wake();                               // any thread: ends a wait
void Backend_Get_Desktop_Size(int *width, int *height);
void Backend_Set_Ime_Position(Window_Rec &w, int x, int y);

// The desktop's controllers, in its own stable order.
int Backend_List_Pads(Pad_Info *out, int max);
void *Backend_Open_Pad(uint32_t id);
void Backend_Close_Pad(void *pad);
int Backend_Read_Pad(void *pad, Pad_Reading *out);   // 0 once unplugged
