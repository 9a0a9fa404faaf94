// game_main.cpp -- the program entry of the game: the desktop platform starts, then WinMain runs
#include "shell/shell.h"

int main()
{
    return WinMain(nullptr, nullptr, "", 1);
}
