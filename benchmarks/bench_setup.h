// bench_setup.h -- what several benchmarks set up alike: the game window, scripted input, a recording device
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/record/record_gfx.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/shell_local.h"

// A fresh in-process platform on the virtual clock, and the game window
// with its real window procedure, shown (so it is active).
inline void Open_Bench_Window()
{
    Test_Reset_Platform();
    Use_Virtual_Clock(1, 0);
    Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Handle_Window_Message, nullptr, IDC_ARROW, WINDOW_CLASS_NAME};
    Register_Class_Ex(&wc);
    g_Main_Window = Create_Window_Ex(0, WINDOW_CLASS_NAME, WINDOW_TITLE, WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                     nullptr, nullptr);
    Show_Window(g_Main_Window, SW_SHOWNORMAL);
}

// The input devices set up anew, reading the script from the next frame on.
inline void Start_Bench_Input(const std::string &script)
{
    std::string error;
    Release_Input_Devices();
    Start_Input_Script(script, error);
    Init_Dx_Input();
}

// A fresh recording adapter and a windowed device on it (24-bit depth with
// stencil), into d3d and device.
inline void Make_Record_Device(Gfx_Direct3D *&d3d, Gfx_Device *&device)
{
    Reset_Record_Gfx_Adapter();
    d3d = Create_Record_Direct3D();
    Gfx_Present_Params p = {};
    p.Windowed = 1;
    p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = GFX_FMT_D24S8;
    d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
}

// The same, as the game's own g_D3d and g_Device.
inline void Make_Bench_Record_Device()
{
    Make_Record_Device(g_D3d, g_Device);
}
