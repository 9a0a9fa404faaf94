// render_standin.cpp -- stand-ins for the drawing until it is built
#include "render/render.h"

int Present_Standin_Frame(uint32_t color)
{
    if (!g_D3d || !g_Device)
        return 0;
    g_Device->BeginScene();
    g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), color, 1.0f, 0);
    g_Device->EndScene();
    g_Device->Present(nullptr, nullptr, nullptr, nullptr);
    return 1;
}
