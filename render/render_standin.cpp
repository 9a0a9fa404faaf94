// render_standin.cpp -- stand-ins for the graphics device and the drawing until they are built
#include "render/render.h"

#include "battle/battle.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/shell.h"

#include <new>

constinit Standin_Object *g_D3d = nullptr;
constinit Standin_Device *g_Device = nullptr;
constinit Standin_Sprite *g_Sprite = nullptr;
constinit Standin_Object *g_Ddraw = nullptr;
constinit std::atomic<uint8_t> g_Device_Busy = 0;

constinit Standin_Object *g_Font[FONT_COUNT] = {};
constinit Standin_Object *g_Texture[TEXTURE_COUNT] = {};
constinit Standin_Object *g_Texture_Bump[TEXTURE_COUNT] = {};
constinit Standin_Object *g_Char_Picture[CHAR_PICTURE_COUNT] = {};
constinit Standin_Object *g_Char_Sel_Picture[CHAR_PICTURE_COUNT] = {};
constinit Standin_Object *g_Toon_Texture[TOON_TEXTURE_COUNT] = {};
constinit Standin_Object *g_Effect[EFFECT_COUNT] = {};
constinit Standin_Object *g_Shadow_Target[SHADOW_TARGET_COUNT] = {};
constinit Standin_Object *g_Portrait_Texture[2] = {};
constinit Standin_Object *g_Face_Texture[2][3] = {};
constinit Standin_Object *g_White_Texture = nullptr;
constinit Standin_Object *g_Shadow_Map = nullptr;
constinit Standin_Object *g_Shadow_Map_Surface = nullptr;
constinit Standin_Object *g_Shadow_Map_Depth = nullptr;
constinit Standin_Object *g_Fade_Quad_Vb = nullptr;
constinit Standin_Object *g_Screen_Capture = nullptr;
constinit Standin_Object *g_Screen_Copy = nullptr;
constinit Standin_Object *g_Back_Buffer_Save = nullptr;
constinit Standin_Object *g_Edge_Depth = nullptr;
constinit Standin_Object *g_Depth_Save = nullptr;
constinit Standin_Object *g_Cube_Texture = nullptr;
constinit Standin_Object *g_Screen_Quad_Ib = nullptr;
constinit Standin_Object *g_Screen_Quad_Vb = nullptr;
constinit Standin_Object *g_Edge_Id_Target = nullptr;
constinit Standin_Object *g_Edge_Target = nullptr;

namespace {

// The pause before a screen switch, as the device reset needs.
constexpr int SCREEN_SWITCH_PAUSE_MS = 500;

constexpr uint32_t BATTLE_CLEAR_COLOR = 0xFF203040;

void Apply_Display_Mode()
{
    if (g_Display_Mode == DISPLAY_FULLSCREEN) {
        Set_Window_Fullscreen(g_Main_Window, 1, static_cast<int>(g_Screen_Width), static_cast<int>(g_Screen_Height));
        return;
    }
    Set_Window_Fullscreen(g_Main_Window, 0, 0, 0);
}

}  // namespace

uint32_t Standin_Object::AddRef()
{
    return ++refs_;
}

uint32_t Standin_Object::Release()
{
    uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

Gfx_Result Standin_Device::TestCooperativeLevel()
{
    return cooperative_level;
}

Gfx_Result Standin_Device::BeginScene()
{
    return GFX_OK;
}

Gfx_Result Standin_Device::EndScene()
{
    return GFX_OK;
}

Gfx_Result Standin_Device::Clear(uint32_t, const void *, uint32_t, uint32_t color, float, uint32_t)
{
    last_clear_color = color;
    return GFX_OK;
}

Gfx_Result Standin_Device::Present(const void *, const void *, void *, const void *)
{
    presents++;
    return GFX_OK;
}

Gfx_Result Standin_Sprite::OnLostDevice()
{
    lost_calls++;
    return GFX_OK;
}

Gfx_Result Standin_Sprite::OnResetDevice()
{
    reset_calls++;
    return GFX_OK;
}

int Init_Dx_G()
{
    g_D3d = new (std::nothrow) Standin_Object;
    g_Device = new (std::nothrow) Standin_Device;
    g_Sprite = new (std::nothrow) Standin_Sprite;
    g_Ddraw = new (std::nothrow) Standin_Object;
    if (!g_D3d || !g_Device || !g_Sprite)
        return 0;
    Apply_Display_Mode();
    return 1;
}

int Set_View_State()
{
    return 1;
}

void Create_Font(int height)
{
    if (height < 1 || height >= FONT_COUNT)
        return;
    if (g_Font[height])
        g_Font[height]->Release();
    g_Font[height] = new (std::nothrow) Standin_Object;
}

void Release_Mesh_Slot(int) {}

bool Toggle_Screen_Mode()
{
    g_Device_Busy = 1;
    Sleep_Ms(SCREEN_SWITCH_PAUSE_MS);
    g_Display_Mode = g_Display_Mode == DISPLAY_FULLSCREEN ? DISPLAY_WINDOWED : DISPLAY_FULLSCREEN;
    Apply_Display_Mode();
    if (g_Display_Mode == DISPLAY_WINDOWED) {
        Set_Window_Long(g_Main_Window, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        Set_Window_Pos(g_Main_Window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    g_Device_Busy = 0;
    return true;
}

int Draw_Battle()
{
    Note_Standin_Call("Draw_Battle");
    Present_Standin_Frame(BATTLE_CLEAR_COLOR);
    return 1;
}

int Present_Standin_Frame(uint32_t color)
{
    if (!g_D3d || !g_Device)
        return 0;
    g_Device->BeginScene();
    g_Device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, color, 1.0f, 0);
    g_Device->EndScene();
    g_Device->Present(nullptr, nullptr, nullptr, nullptr);
    return 1;
}
