// assets_targets.cpp -- the option-made device objects of the shadow, glare and edge passes, and the white picture
#include "assets/assets_device.h"

#include "platform/gfx/image.h"

namespace {

constexpr int GLARE_TARGET_SIZE = 256;
constexpr uint32_t SHADOW_TARGET_SIZE = 512;
constexpr uint32_t SHADOW_MAP_SIZE = 2048;
// All 16 bits set gives alpha 1 and 31 in each of red, green and blue, which is opaque white.
constexpr uint16_t WHITE_A1R5G5B5 = 0xFFFF;

}  // namespace

// The screen-space edges need a depth buffer of their own with
// multisampling; the settings reader never leaves that pair selected.
void Make_Edge_Depth()
{
    // An early return leaves g_Edge_Depth as it was; only a failed creation sets it to null.
    if (g_Custom.edge_type != EDGE_POST || g_Custom.antialias != 1 || !g_Device)
        return;
    // The surface takes the screen's size and the automatic depth buffer's format, with four
    // samples to go with antialias 1.
    if (Gfx_Failed(g_Device->CreateDepthStencilSurface(
            static_cast<uint32_t>(g_Screen_Width), static_cast<uint32_t>(g_Screen_Height),
            g_Present_Params.AutoDepthStencilFormat, GFX_MULTISAMPLE_4_SAMPLES, 0, 0, &g_Edge_Depth)))
        g_Edge_Depth = nullptr;
}

void Make_Shadow_Targets()
{
    // Sprite and map shadows are separate values of one setting, so at most one of this method and
    // Make_Shadow_Map creates anything on a given setting.
    if (g_Custom.shadow_mode != SHADOW_SPRITE || !g_Device)
        return;
    // The loop variable is a reference to the pointer, so creation fills the global array itself.
    // A failure nulls that entry and the loop goes on to the next.
    for (Gfx_Texture *&target : g_Shadow_Target)
        if (Gfx_Failed(Create_Fitted_Texture(g_Device, SHADOW_TARGET_SIZE, SHADOW_TARGET_SIZE, 1, GFX_USAGE_RENDERTARGET,
                                             GFX_FMT_A4R4G4B4, GFX_POOL_DEFAULT, &target)))
            target = nullptr;
}

void Make_Shadow_Map()
{
    if (g_Custom.shadow_mode != SHADOW_MAP || !g_Device)
        return;
    // The surface is fetched only when the texture exists, since the call goes through
    // g_Shadow_Map.
    if (Gfx_Failed(g_Device->CreateTexture(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_R32F,
                                           GFX_POOL_DEFAULT, &g_Shadow_Map)))
        g_Shadow_Map = nullptr;
    else if (Gfx_Failed(g_Shadow_Map->GetSurfaceLevel(0, &g_Shadow_Map_Surface)))
        g_Shadow_Map_Surface = nullptr;
    // The depth buffer has the map's size and is attempted even when the map could not be made, so
    // the pointers must be checked separately.
    if (Gfx_Failed(g_Device->CreateDepthStencilSurface(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, GFX_FMT_D16,
                                                       GFX_MULTISAMPLE_NONE, 0, 0, &g_Shadow_Map_Depth)))
        g_Shadow_Map_Depth = nullptr;
}

void Make_Glare_Targets()
{
    if (g_Custom.glare != 1)
        return;
    for (Gfx_Texture *&target : g_Glare_Target)
        Load_Target_Texture(TARGET_PICTURE_NAME, &target, GLARE_TARGET_SIZE, GFX_FMT_A1R5G5B5);
    // The last two targets follow the screen size, unlike the fixed 256 by 256 ones above.
    const int w = static_cast<int>(g_Screen_Width);
    const int h = static_cast<int>(g_Screen_Height);
    Load_Target_Texture_Wh(TARGET_PICTURE_NAME, &g_Glare_Full_Target, w, h, GFX_FMT_A1R5G5B5);
    Load_Target_Texture_Wh(TARGET_PICTURE_NAME, &g_Screen_Copy, w, h, GFX_FMT_A1R5G5B5);
}

void Make_White_Texture()
{
    if (!g_Device)
        return;
    if (Gfx_Failed(g_Device->CreateTexture(1, 1, 1, 0, GFX_FMT_A1R5G5B5, GFX_POOL_MANAGED, &g_White_Texture))) {
        g_White_Texture = nullptr;
        return;
    }
    // The texture is a single 16-bit pixel, so one write fills it and the row pitch plays no part.
    Gfx_Locked_Rect locked = {};
    if (Gfx_Succeeded(g_White_Texture->LockRect(0, &locked, nullptr, 0))) {
        *static_cast<uint16_t *>(locked.pBits) = WHITE_A1R5G5B5;
        g_White_Texture->UnlockRect(0);
    }
}
