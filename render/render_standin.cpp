// render_standin.cpp -- stand-ins for the drawing until it is built
#include "render/render.h"

#include "battle/battle.h"
#include "shell/shell.h"

namespace {

constexpr uint32_t BATTLE_CLEAR_COLOR = 0xFF203040;

}  // namespace

// A cleared frame under the HUD, which ends the scene and presents.
int Draw_Battle()
{
    Tick_Battle_Presentation();
    Note_Standin_Call("Draw_Battle");
    if (!g_D3d || !g_Device)
        return 1;
    g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), BATTLE_CLEAR_COLOR, 1.0f, 0);
    g_Device->BeginScene();
    Invalidate_State_Caches();
    Draw_Battle_Hud();
    return 1;
}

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
