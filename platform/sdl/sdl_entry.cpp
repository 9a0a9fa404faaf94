// sdl_entry.cpp -- what the game and the pad tool do around their own run: platform, clock, input script
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/env.h"
#include "platform/input.h"
#include "platform/window.h"

#include <cstdio>
#include <string>

int Run_Desktop_Program(int (*program)())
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
    int result = program();
    Stop_Desktop_Platform();
    // The program may have left quietly (a box that could not be shown reads
    // as its cancel-like button); the failure already has its line on stderr.
    if (Get_Desktop_Failure() || Get_Headless_Close())
        return 1;
    return result;
}
