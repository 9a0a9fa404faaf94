// shell.h -- the program on top: start-up and shutdown, the frame loop and
// the scene dispatcher, the window procedure
#pragma once

#include <cstdint>

#include "core/core.h"
#include "platform/handles.h"

// ---------------------------------------------------------------------------
// The frame loop (shell_frame.cpp)

int Run_Frame();
bool Is_Pause_Pressed();
void Store_Pause_Button();
void Run_Game_Thread(void *unused);

// The battle period of a game speed; 16 ms for a speed outside 0-3.
int Get_Battle_Frame_Period(int game_speed);

// How long the game thread sleeps after a frame that started at frame_start
// (DirectPlay sleeps one millisecond less): never negative, 0 for a late frame.
int Get_Frame_Wait_Ms(uint64_t frame_start, int period, uint64_t now, int directplay);

// One pass of the frame loop of the main thread: every waiting message is
// handled first, a minimised window waits for messages, and a frame runs
// only once it is due. The next frame is due one period after this one's
// start, with no catch-up.
enum Frame_Loop_Step : int {
    LOOP_QUIT = 0,      // WM_QUIT, g_Quit_Request or no message can ever arrive: leave the loop
    LOOP_WAITED = 1,    // a message was handled, or the loop slept or waited
    LOOP_FRAME = 2,     // a frame ran
};
int Step_Frame_Loop();
uintptr_t Get_Last_Message_Param();   // wParam of the last message taken (WM_QUIT's exit code)

// ---------------------------------------------------------------------------
// Start-up, shutdown and the window procedure (shell_startup.cpp, shell_release.cpp, shell_window.cpp)

int WinMain(Instance_Handle instance, Instance_Handle prev, const char *cmd_line, int show_cmd);
int Release_All();
void Init_Master_Volume_Copy();

// The window procedure of the game window.
intptr_t Handle_Window_Message(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam);
