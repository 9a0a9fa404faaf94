// padconfig_main.cpp -- the program entry of the pad configuration tool: the desktop platform
// starts, then the tool runs
#include <cstdio>
#include <string>

#include "padconfig/padconfig.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/env.h"
#include "platform/input.h"

int main()
{
    const Platform_Env &env = Get_Platform_Env();
    if (!Start_Desktop_Platform())
        return 1;
    if (env.fast)
        Use_Virtual_Clock(1, 0);
    if (!env.input.empty()) {
        std::string error;
        if (!Load_Input_Script(env.input.c_str(), error)) {
            std::fprintf(stderr, "QUILLANE_INPUT: %s\n", error.c_str());
            Stop_Desktop_Platform();
            return 2;
        }
    }
    int result = Pad_Config_Main(nullptr);
    Stop_Desktop_Platform();
    // The program may have left quietly (a box that could not be shown reads
    // as its cancel-like button); the failure already has its line on stderr.
    if (Get_Desktop_Failure())
        return 1;
    return result;
}
