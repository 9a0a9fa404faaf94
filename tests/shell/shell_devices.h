// shell_devices.h -- releasing the devices a shell test or benchmark made, so the next one starts clean
#pragma once

#include "render/render.h"
#include "shell/shell.h"
#include "shell/shell_local.h"

inline void Release_Test_Device()
{
    for (Gfx_Font *&font : g_Font) {
        if (font)
            font->Release();
        font = nullptr;
    }
    if (g_Sprite)
        g_Sprite->Release();
    if (g_Device)
        g_Device->Release();
    if (g_D3d)
        g_D3d->Release();
    if (g_Ddraw)
        g_Ddraw->Release();
    g_Sprite = nullptr;
    g_Device = nullptr;
    g_D3d = nullptr;
    g_Ddraw = nullptr;
    g_Device_Busy = 0;
}

inline void Release_Test_Input()
{
    Release_Input_Devices();
}
