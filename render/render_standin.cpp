// render_standin.cpp -- stand-ins for the graphics device and the drawing until they are built
#include "render/render.h"

#include "battle/battle.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/shell.h"

#include <new>

constinit Gfx_Direct3D *g_D3d = nullptr;
constinit Gfx_Device *g_Device = nullptr;
constinit Gfx_Sprite *g_Sprite = nullptr;
constinit Standin_Object *g_Ddraw = nullptr;
constinit std::atomic<uint8_t> g_Device_Busy = 0;

constinit Standin_Object *g_Font[FONT_COUNT] = {};
constinit Gfx_Texture *g_Texture[TEXTURE_COUNT] = {};
constinit Gfx_Texture *g_Texture_Bump[TEXTURE_COUNT] = {};
constinit Gfx_Texture *g_Char_Picture[CHAR_PICTURE_COUNT] = {};
constinit Gfx_Texture *g_Char_Sel_Picture[CHAR_PICTURE_COUNT] = {};
constinit Gfx_Texture *g_Toon_Texture[TOON_TEXTURE_COUNT] = {};
constinit Standin_Object *g_Effect[EFFECT_COUNT] = {};
constinit Gfx_Texture *g_Shadow_Target[SHADOW_TARGET_COUNT] = {};
constinit Gfx_Texture *g_Portrait_Texture[2] = {};
constinit Gfx_Texture *g_Face_Texture[2][3] = {};
constinit Gfx_Texture *g_White_Texture = nullptr;
constinit Gfx_Texture *g_Shadow_Map = nullptr;
constinit Gfx_Surface *g_Shadow_Map_Surface = nullptr;
constinit Gfx_Surface *g_Shadow_Map_Depth = nullptr;
constinit Gfx_Vertex_Buffer *g_Fade_Quad_Vb = nullptr;
constinit Gfx_Texture *g_Screen_Capture = nullptr;
constinit Gfx_Texture *g_Screen_Copy = nullptr;
constinit Gfx_Surface *g_Back_Buffer_Save = nullptr;
constinit Gfx_Surface *g_Edge_Depth = nullptr;
constinit Gfx_Surface *g_Depth_Save = nullptr;
constinit Gfx_Cube_Texture *g_Cube_Texture = nullptr;
constinit Gfx_Index_Buffer *g_Screen_Quad_Ib = nullptr;
constinit Gfx_Vertex_Buffer *g_Screen_Quad_Vb = nullptr;
constinit Gfx_Texture *g_Edge_Id_Target = nullptr;
constinit Gfx_Texture *g_Edge_Target = nullptr;

namespace {

// The pause before a screen switch, as the device reset needs.
constexpr int SCREEN_SWITCH_PAUSE_MS = 500;

constexpr uint32_t BATTLE_CLEAR_COLOR = 0xFF203040;

// A windowed swap chain takes the window's client area; a fullscreen one
// the configured resolution.
Gfx_Present_Params Make_Present_Params()
{
    Gfx_Present_Params p = {};
    p.Windowed = g_Display_Mode != DISPLAY_FULLSCREEN;
    if (!p.Windowed) {
        p.BackBufferWidth = static_cast<uint32_t>(g_Screen_Width);
        p.BackBufferHeight = static_cast<uint32_t>(g_Screen_Height);
        p.BackBufferFormat = GFX_FMT_X8R8G8B8;
    }
    p.BackBufferCount = 1;
    p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
    p.hDeviceWindow = g_Main_Window;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = GFX_FMT_D24S8;
    p.PresentationInterval = GFX_PRESENT_INTERVAL_IMMEDIATE;
    return p;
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

int Init_Dx_G()
{
    g_D3d = Create_Direct3D(GFX_SDK_VERSION);
    if (!g_D3d)
        return 0;
    Gfx_Present_Params params = Make_Present_Params();
    if (Gfx_Failed(g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, g_Main_Window,
                                       GFX_CREATE_HARDWARE_VERTEXPROCESSING | GFX_CREATE_MULTITHREADED, &params,
                                       &g_Device))) {
        g_Device = nullptr;
        return 0;
    }
    if (Gfx_Failed(Create_Sprite(g_Device, &g_Sprite)))
        g_Sprite = nullptr;
    g_Ddraw = new (std::nothrow) Standin_Object;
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

// The sprite's own buffer goes before the reset and comes back after it;
// a device that cannot be reset now stays busy for a later try.
bool Toggle_Screen_Mode()
{
    g_Device_Busy = 1;
    Sleep_Ms(SCREEN_SWITCH_PAUSE_MS);
    g_Display_Mode = g_Display_Mode == DISPLAY_FULLSCREEN ? DISPLAY_WINDOWED : DISPLAY_FULLSCREEN;
    if (!g_Device)
        return false;
    if (g_Sprite)
        g_Sprite->OnLostDevice();
    Gfx_Present_Params params = Make_Present_Params();
    Gfx_Result reset = g_Device->Reset(&params);
    if (g_Sprite)
        g_Sprite->OnResetDevice();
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
    Note_Standin_Call("Draw_Battle");
    Present_Standin_Frame(BATTLE_CLEAR_COLOR);
    return 1;
}

int Present_Standin_Frame(uint32_t color)
{
    if (!g_D3d || !g_Device)
        return 0;
    g_Device->BeginScene();
    g_Device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, color, 1.0f, 0);
    g_Device->EndScene();
    g_Device->Present(nullptr, nullptr, nullptr, nullptr);
    return 1;
}
