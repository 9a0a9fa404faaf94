// render_standin.cpp -- stand-ins for the screen switch and the drawing until they are built
#include "render/render.h"

#include "battle/battle.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/shell.h"

namespace {

// The pause before a screen switch, as the device reset needs.
constexpr int SCREEN_SWITCH_PAUSE_MS = 500;

constexpr uint32_t BATTLE_CLEAR_COLOR = 0xFF203040;

}  // namespace

// The sprite's own buffer goes before the reset and comes back after it;
// a device that cannot be reset now stays busy for a later try.
bool Toggle_Screen_Mode()
{
    g_Device_Busy = 1;
    Sleep_Ms(SCREEN_SWITCH_PAUSE_MS);
    g_Display_Mode = g_Display_Mode == DISPLAY_FULLSCREEN ? DISPLAY_WINDOWED : DISPLAY_FULLSCREEN;
    if (!g_Device || !Set_Present_Params()) {
        g_Device_Busy = 0;
        return false;
    }
    g_Present_Params = g_Present_Params_New;
    if (g_Sprite)
        g_Sprite->OnLostDevice();
    Gfx_Result reset = g_Device->Reset(&g_Present_Params);
    if (g_Sprite)
        g_Sprite->OnResetDevice();
    if (Gfx_Succeeded(reset))
        Set_View_State();
    if (g_Display_Mode == DISPLAY_WINDOWED) {
        Set_Window_Long(g_Main_Window, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        Set_Window_Pos(g_Main_Window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    if (reset == GFX_ERR_DEVICE_LOST)
        return true;
    g_Device_Busy = 0;
    return !Gfx_Failed(reset);
}

int Draw_Battle()
{
    Tick_Battle_Presentation();
    Note_Standin_Call("Draw_Battle");
    Present_Standin_Frame(BATTLE_CLEAR_COLOR);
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
