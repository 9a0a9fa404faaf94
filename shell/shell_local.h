// shell_local.h -- helpers private to the shell folder
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Settings-file reading (shell_settings.cpp)

// Skips white space, then reads one word (up to the next white space). The
// whole word is consumed; at most max_len bytes of it are kept. 0 at the end
// of the file.
int Read_Settings_Word(FILE *f, std::string &word, size_t max_len);

// A decimal int at the start of a word: optional sign, then digits; what
// follows the digits is ignored. 0 when there are no digits or the number
// does not fit an int.
int Parse_Settings_Int(std::string_view word, int &value);

// A decimal int read straight from the stream: leading white space is
// skipped and the first character that is not part of the number stays
// unread. 0 when no number could be read.
int Read_Settings_Int(FILE *f, int &value);

// The "label:value" files read one character at a time: every ':' starts the
// next entry and the one character after it is the entry's value. Reads at
// most max_chars characters (value characters included) or to the end.
// values[k] gets the value character of entry k (0-255), or -1 when the file
// ends right after the ':'. Returns how many entries were seen; entries past
// max_values are counted but not stored.
int Read_Colon_Values(FILE *f, int max_chars, int *values, int max_values);

// ---------------------------------------------------------------------------
// Input devices (shell_input.cpp)

// The "Dx_Input_Release" stage of Release_All: the keyboard is unacquired,
// then both controllers, the keyboard and the input object are released.
void Release_Input_Devices();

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
