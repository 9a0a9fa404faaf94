// render_present.cpp -- presentation parameters: back buffer, depth-stencil format, multisampling
#include "render/render_local.h"

#include "core/core.h"

namespace {

constexpr uint32_t FULLSCREEN_REFRESH_60 = 60;

int Check_Depth_Format(Gfx_Format back_buffer, Gfx_Format depth)
{
    return Gfx_Succeeded(g_D3d->CheckDeviceFormat(0, GFX_DEVTYPE_HAL, back_buffer, GFX_USAGE_DEPTHSTENCIL,
                                                  GFX_RTYPE_SURFACE, depth));
}

int Check_Depth_Match(Gfx_Format back_buffer, Gfx_Format depth)
{
    return Gfx_Succeeded(g_D3d->CheckDepthStencilMatch(0, GFX_DEVTYPE_HAL, back_buffer, back_buffer, depth));
}

/*
Probe_Stencil

Prefers a depth buffer without stencil: 0 when D24X8 is usable and matches
the back buffer, 1 when only D24S8 matches, and the previous answer when
neither format is usable at all.
*/
int Probe_Stencil(Gfx_Format back_buffer, int previous)
{
    const int d24x8_usable = Check_Depth_Format(back_buffer, GFX_FMT_D24X8);
    if (d24x8_usable && Check_Depth_Match(back_buffer, GFX_FMT_D24X8))
        return 0;
    if (!d24x8_usable && !Check_Depth_Format(back_buffer, GFX_FMT_D24S8))
        return previous;
    if (Check_Depth_Match(back_buffer, GFX_FMT_D24S8))
        return 1;
    return previous;
}

}  // namespace

/*
Set_Present_Params

Builds the parameters of the current display mode. The depth buffer is
decided last by the 16-bit request, which may leave a buffer without
stencil bits, or none at all; g_Stencil_Available then says so, and stencil
shadow volumes fall back to blob shadows, since they cannot be drawn
without a stencil buffer.
*/
bool Set_Present_Params()
{
    Gfx_Present_Params &p = g_Present_Params_New;
    p = {};
    if (!g_D3d)
        return false;

    if (g_Display_Mode == DISPLAY_WINDOWED) {
        Gfx_Display_Mode desktop = {};
        if (Gfx_Failed(g_D3d->GetAdapterDisplayMode(0, &desktop)))
            return false;
        p.BackBufferWidth = 0;
        p.BackBufferHeight = 0;
        p.BackBufferFormat = desktop.Format;
        p.Windowed = 1;
    } else {
        p.BackBufferWidth = static_cast<uint32_t>(g_Screen_Width);
        p.BackBufferHeight = static_cast<uint32_t>(g_Screen_Height);
        p.BackBufferFormat = Gfx_Succeeded(g_D3d->CheckDeviceType(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8,
                                                                  GFX_FMT_X8R8G8B8, 0))
                                 ? GFX_FMT_X8R8G8B8
                                 : GFX_FMT_R5G6B5;
        p.FullScreen_RefreshRateInHz = g_Custom.refresh_60 ? FULLSCREEN_REFRESH_60 : 0;
        p.Windowed = 0;
    }
    p.BackBufferCount = 1;
    p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
    p.PresentationInterval = g_Custom.vsync ? GFX_PRESENT_INTERVAL_ONE : GFX_PRESENT_INTERVAL_IMMEDIATE;

    const Gfx_Format back_buffer = p.BackBufferFormat;
    const int stencil_probe = Probe_Stencil(back_buffer, g_Stencil_Available);

    Gfx_Format depth = g_Custom.depth_no_stencil || stencil_probe == 1 ? GFX_FMT_D24S8 : GFX_FMT_D24X8;
    if (g_Custom.shadow_mode == SHADOW_VOLUME)
        depth = GFX_FMT_D24S8;
    p.EnableAutoDepthStencil = 1;
    if (g_Depth16_Request == 1) {
        if (Check_Depth_Match(back_buffer, GFX_FMT_D16)) {
            depth = GFX_FMT_D16;
            g_Custom.depth16 = 0;
        } else {
            g_Custom.depth16 = 1;   // no depth buffer: frames clear the colour target only
            p.EnableAutoDepthStencil = 0;
        }
    }
    p.AutoDepthStencilFormat = p.EnableAutoDepthStencil ? depth : GFX_FMT_UNKNOWN;

    g_Stencil_Available = p.EnableAutoDepthStencil && Gfx_Format_Stencil_Bits(depth) > 0;
    if (!g_Stencil_Available && g_Custom.shadow_mode == SHADOW_VOLUME)
        g_Custom.shadow_mode = SHADOW_BLOB;

    if (g_Custom.antialias == 1 &&
        Gfx_Succeeded(g_D3d->CheckDeviceMultiSampleType(0, GFX_DEVTYPE_HAL, back_buffer, p.Windowed,
                                                        GFX_MULTISAMPLE_4_SAMPLES, nullptr)))
        p.MultiSampleType = GFX_MULTISAMPLE_4_SAMPLES;
    return true;
}
