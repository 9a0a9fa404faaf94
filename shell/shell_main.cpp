// shell_main.cpp -- the program entry of the game: the desktop platform starts, then WinMain runs
#include "platform/desktop.h"
#include "platform/window.h"
#include "shell/shell.h"

int main()
{
    // The show command a desktop gives a program started normally.
    return Run_Desktop_Program([] { return WinMain(nullptr, nullptr, "", SW_SHOWNORMAL); });
}
