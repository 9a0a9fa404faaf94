// sdl_local.h -- shared by the SDL backend files only
#pragma once

#include "platform/handles.h"

struct SDL_Window;
union SDL_Event;

// The SDL window behind a game window handle (null for none). It is made
// with SDL_WINDOW_OPENGL whenever the video driver can, so the gl device can
// make its context on it.
SDL_Window *Get_Sdl_Window(Window_Handle window);

void Install_Sdl_Message_Box();

// 1 when SDL fell back to a driver that shows nothing, outside headless mode
// (desktop.h): a box cannot reach a person there.
int Has_No_Display();

// 1 while the video driver is one that shows nothing ("offscreen" or
// "dummy"), whether it was named or fallen back to.
int On_Invisible_Driver();

// Makes the SDL audio device the engine's output on the desktop.
void Install_Sdl_Audio_Output();

// Dialogs drawn with Dear ImGui (sdl_dialog.cpp): the drawer is installed
// when SDL's video can make OpenGL windows, and every event of the pump is
// shown to it, so a dialog's window hears its mouse and keys.
void Install_Sdl_Dialog_Drawer();
void Forward_Sdl_Dialog_Event(const SDL_Event &e);
