// test_backend.h -- the in-process window and input backend of tests: calls that play the desktop
#pragma once

#include "platform/input.h"
#include "platform/window.h"

/*
The window exists only in memory: creating, showing and moving it change
its record, nothing else. Nothing arrives by itself: the calls below stand
in for the person at the keyboard and the desktop, and their effects reach
the game through the same paths as real events (queued messages, key
states, device reads).
*/

// A fresh platform for one test: no windows, classes, timers, messages,
// held keys, pads, composition, script or instance lock; desktop 1920 x 1080.
void Test_Reset_Platform();

// A key goes down or up, by virtual-key code or by scan code. Pressing a key
// that is held already is an auto-repeat.
void Test_Press_Key(int vk);
void Test_Release_Key(int vk);
void Test_Press_Scan_Code(int scan_code);
void Test_Release_Scan_Code(int scan_code);

// Controllers: n attached (added or removed at the end), one unplugged, one's state.
void Test_Attach_Pads(int n);
void Test_Detach_Pad(int index);
void Test_Set_Pad(int index, const Pad_Input &input);

// The desktop activates, deactivates or minimises a window (WM_ACTIVATE follows).
void Test_Activate_Window(Window_Handle window, int active, int minimised);

// The close button (WM_CLOSE follows).
void Test_Close_Window(Window_Handle window);

// The input method: a composition in progress (cursor in characters), then its result.
void Test_Compose_Text(const char *utf8, int cursor);
void Test_Commit_Text(const char *utf8);

void Test_Set_Desktop_Size(int width, int height);

// What the graphics device asked of the window, and where the composition window is.
int Test_Is_Fullscreen(Window_Handle window);
void Test_Get_Ime_Position(int *x, int *y);
