// padconfig_main.cpp -- the program entry of the pad configuration tool: the desktop platform
// starts, then the tool runs
#include "padconfig/padconfig.h"
#include "platform/desktop.h"

int main()
{
    return Run_Desktop_Program([] { return Pad_Config_Main(nullptr); });
}
