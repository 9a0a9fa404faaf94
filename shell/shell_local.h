// shell_local.h -- helpers private to the program's folder
#pragma once

// The pre-battle screen outside team mode, where Esc and the screen switch
// are held back (shell_window.cpp).
int Is_Pre_Battle_Locked();

// The scene trace (QUILLANE_SCENE_TRACE, shell_scene_trace.cpp): opened
// (emptied) at start-up, written after every frame's scene step with the
// scene the frame began in, closed at shutdown.
void Open_Scene_Trace();
void Write_Scene_Trace(int scene_before);
void Close_Scene_Trace();
// The human fighters' controls of a battle frame, or the intro input while
// the round has not started (shell_frame.cpp).
void Run_Human_Control();

// Network play: stops the game thread, closes the session and joins the
// thread (shell_window.cpp). The window's close runs it, and so does the
// end of the message loop when the session asked the program to close.
void Stop_Game_Thread();
