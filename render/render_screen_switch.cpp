// render_screen_switch.cpp -- the windowed/fullscreen switch: objects released, the device reset, objects made again
#include "render/render_local.h"

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"
#include "platform/window.h"
#include "core/core.h"

namespace {

// The pause before a switch resets the device, and before a recovery
// looks at a lost device again.
constexpr int SCREEN_SWITCH_PAUSE_MS = 500;
constexpr int RECOVERY_PAUSE_MS = 100;

// Cleared only by the switch and the recovery.
struct Screen_Switch_Work {
    int objects_released;   // 1 from the release before a reset until the objects are made again
};
constinit Screen_Switch_Work g_Screen_Switch_Work = {};

// The option that loads each effect slot (none: always), in slot order.
struct Effect_Slot_Option {
    Effect_Slot slot;
    int Custom_Settings::*field;
    int value;
};

constexpr Effect_Slot_Option EFFECT_SLOT_OPTIONS[] = {
    {FX_TOON, nullptr, 0},
    {FX_ANIME, nullptr, 0},
    {FX_N3_TOON, nullptr, 0},
    {FX_SHADOW_VOLUME, &Custom_Settings::shadow_mode, SHADOW_VOLUME},
    {FX_SHADOW_NV, &Custom_Settings::shadow_mode, SHADOW_VOLUME},
    {FX_SHADOW_MAP, &Custom_Settings::shadow_mode, SHADOW_MAP},
    {FX_BUMP, &Custom_Settings::bump, 1},
    {FX_GLARE, &Custom_Settings::glare, 1},
    {FX_EDGE, &Custom_Settings::edge_type, EDGE_POST},
    {FX_TOON_EX, &Custom_Settings::halo_shader, 1},
};

const char *Effect_File_Name(int slot)
{
    for (const Startup_Effect &e : STARTUP_EFFECTS) {
        if (e.slot == slot)
            return e.name;
    }
    return nullptr;
}

template <class T>
void Release_And_Clear(T *&object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// The sprite's and the fonts' own default-pool buffers go before a reset
// and come back after it (a reset refuses while they exist).
void Lose_Sprite_And_Fonts()
{
    if (g_Sprite)
        g_Sprite->OnLostDevice();
    for (Gfx_Font *font : g_Font) {
        if (font)
            font->OnLostDevice();
    }
}

void Reset_Sprite_And_Fonts()
{
    if (g_Sprite)
        g_Sprite->OnResetDevice();
    for (Gfx_Font *font : g_Font) {
        if (font)
            font->OnResetDevice();
    }
}

/*
Release_Device_Objects

Everything in the default pool, whatever option made it, and the effects
and the white picture, which the switch makes again. The shadow map and
the edges' depth buffer are default-pool objects too: a reset would be
refused while they exist. The stencil shadow meshes are managed and stay.
*/
void Release_Device_Objects()
{
    for (Gfx_Texture *&target : g_Shadow_Target)
        Release_And_Clear(target);
    Release_And_Clear(g_Screen_Capture);
    Release_And_Clear(g_Edge_Id_Target);
    Release_And_Clear(g_Edge_Target);
    Release_And_Clear(g_Edge_Depth);
    Release_And_Clear(g_Shadow_Map_Surface);
    Release_And_Clear(g_Shadow_Map);
    Release_And_Clear(g_Shadow_Map_Depth);
    for (Gfx_Effect *&effect : g_Effect)
        Release_And_Clear(effect);
    Release_And_Clear(g_White_Texture);
    for (Gfx_Texture *&target : g_Glare_Target)
        Release_And_Clear(target);
    Release_And_Clear(g_Glare_Full_Target);
    Release_And_Clear(g_Screen_Copy);
    g_Screen_Switch_Work.objects_released = 1;
}

void Load_Effect_Slots()
{
    for (const Effect_Slot_Option &o : EFFECT_SLOT_OPTIONS) {
        if (o.field && g_Custom.*o.field != o.value)
            continue;
        if (const char *name = Effect_File_Name(o.slot))
            Load_Effect(name, o.slot);
    }
}

// The render targets of the options, in the order the switch makes them.
void Make_Targets()
{
    Load_Target_Texture(TARGET_PICTURE_NAME, &g_Screen_Capture, 0, GFX_FMT_A1R5G5B5);
    Make_Glare_Targets();
    g_Target_Screen_Size = 1;
    if (g_Custom.edge_type == EDGE_POST) {
        Load_Target_Texture(TARGET_PICTURE_NAME, &g_Edge_Id_Target, g_Edge_Target_Size, GFX_FMT_A1R5G5B5);
        Load_Target_Texture(TARGET_PICTURE_NAME, &g_Edge_Target, g_Edge_Target_Size, GFX_FMT_A1R5G5B5);
        Make_Edge_Depth();
    }
    g_Target_Screen_Size = 0;
    Make_Shadow_Targets();
    Make_Shadow_Map();
}

/*
Make_Device_Objects

What Release_Device_Objects let go, made again under the same options,
before any frame draws with them. Ramps 0 and 1 come from their own
pictures here, not the start-up ones.
*/
void Make_Device_Objects()
{
    Make_Targets();
    Make_White_Texture();
    int ramp = 0;
    for (const Startup_Ramp &r : SWITCH_RAMPS)
        Load_Texture(r.name, &g_Toon_Texture[static_cast<size_t>(ramp++)], r.size, GFX_FMT_A1R5G5B5, 0);
    Load_Effect_Slots();
    g_Screen_Switch_Work.objects_released = 0;
}

// After a successful reset: the view, the sprite and fonts, the objects.
void Finish_Reset()
{
    Set_View_State();
    Reset_Sprite_And_Fonts();
    Make_Device_Objects();
}

/*
Place_Game_Window

A window's back buffer of size 0 takes its client area, so the windowed
frame is sized to keep the client area at the screen size, and it goes on
before the reset reads it as well as after. Fullscreen takes a popup.
*/
void Place_Game_Window(int show)
{
    if (g_Display_Mode != DISPLAY_WINDOWED) {
        if (show)
            Set_Window_Long(g_Main_Window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        return;
    }
    const uint32_t style = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    Window_Rect r = {0, 0, static_cast<int>(g_Screen_Width), static_cast<int>(g_Screen_Height)};
    Adjust_Window_Rect(&r, style, 0);
    Set_Window_Long(g_Main_Window, GWL_STYLE, style);
    Set_Window_Pos(g_Main_Window, HWND_NOTOPMOST, 0, 0, r.right - r.left, r.bottom - r.top,
                   SWP_FRAMECHANGED | (show ? SWP_SHOWWINDOW : 0u));
    if (show)
        Show_Window(g_Main_Window, SW_SHOW);
}

}  // namespace

/*
Toggle_Screen_Mode

A device lost at the reset leaves g_Device_Busy and g_Device_Lost set with
the objects released; the recovery (at the end of the next switch, or from
the frame step) resets the device and makes them again. Parameters that
cannot be built leave the device as it was: the objects are made again and
the frames go on, in the new g_Display_Mode's name.
*/
bool Toggle_Screen_Mode()
{
    // The loader thread makes resources on the device the reset would rebuild.
    if (g_Loader_Busy == 1 || !g_Device)
        return false;
    g_Device_Busy = 1;
    Sleep_Ms(SCREEN_SWITCH_PAUSE_MS);
    Lose_Sprite_And_Fonts();
    Release_Device_Objects();
    g_Display_Mode = g_Display_Mode == DISPLAY_WINDOWED ? DISPLAY_FULLSCREEN : DISPLAY_WINDOWED;
    if (!Set_Present_Params()) {
        Reset_Sprite_And_Fonts();
        Make_Device_Objects();
        g_Device_Busy = 0;
        return false;
    }
    g_Present_Params = g_Present_Params_New;
    if (g_Display_Mode == DISPLAY_WINDOWED)
        Place_Game_Window(0);
    const Gfx_Result reset = g_Device->Reset(&g_Present_Params);
    if (reset == GFX_ERR_DEVICE_LOST) {
        g_Device_Lost = 1;
        return false;
    }
    if (Gfx_Failed(reset)) {
        // The program ends through the window's close path.
        Destroy_Window(g_Main_Window);
        return false;
    }
    Finish_Reset();
    Place_Game_Window(1);
    if (g_Device_Lost == 1)
        return Recover_Lost_Device();
    g_Device_Busy = 0;
    return true;
}

/*
Recover_Lost_Device

The objects the switch released are made again as soon as the device
answers, whichever way it came back, so no frame draws without them.
*/
bool Recover_Lost_Device()
{
    if (!g_Device)
        return false;
    Sleep_Ms(RECOVERY_PAUSE_MS);
    const Gfx_Result level = g_Device->TestCooperativeLevel();
    if (level == GFX_ERR_DEVICE_LOST)
        return true;
    if (level == GFX_OK) {
        if (g_Screen_Switch_Work.objects_released) {
            Reset_Sprite_And_Fonts();
            Make_Device_Objects();
        }
        g_Device_Lost = 0;
        g_Device_Busy = 0;
        return true;
    }
    if (level != GFX_ERR_DEVICE_NOT_RESET)
        return false;
    Lose_Sprite_And_Fonts();
    const Gfx_Result reset = g_Device->Reset(&g_Present_Params);
    if (Gfx_Failed(reset))
        return reset == GFX_ERR_DEVICE_LOST;
    Finish_Reset();
    g_Device_Lost = 0;
    g_Device_Busy = 0;
    return true;
}
