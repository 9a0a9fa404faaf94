// shell_startup.cpp -- start-up and shutdown
#include "shell/shell.h"

int WinMain(Instance_Handle instance, Instance_Handle, const char *, int)
{
    g_Instance = instance;
    return 0;
}
