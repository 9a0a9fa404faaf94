// sdl_window.cpp -- the game window on SDL
#include "platform/sdl/sdl_local.h"

SDL_Window *Get_Sdl_Window(Window_Handle window)
{
    return reinterpret_cast<SDL_Window *>(window);
}
