// game_main.cpp -- the program entry of the game: the desktop platform starts, then WinMain runs
#include "platform/sdl/sdl_local.h"
#include "shell/shell.h"

int main()
{
    Install_Sdl_Audio_Output();
    return WinMain(nullptr, nullptr, "", 1);
}
