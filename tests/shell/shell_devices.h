// shell_devices.h -- releasing the devices a test or benchmark made through Init_Dx_G, so the next one starts clean
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/font.h"
#include "render/render.h"

// Releases what Init_Dx_G and Create_Font make, as Release_All would, and forgets it.
inline void Release_Test_Device()
{
    for (Gfx_Font *&font : g_Font)
        Release_Object(font);
    Release_Object(g_Fade_Quad_Vb);
    Release_Object(g_Ddraw);
    Release_Object(g_Sprite);
    Release_Object(g_Device);
    Release_Object(g_D3d);
    g_Device_Busy = 0;
}
