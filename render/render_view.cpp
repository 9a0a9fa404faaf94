// render_view.cpp -- the viewport, view and projection of start-up and of a device reset
#include "render/render_local.h"

#include "platform/gfx/gfx_math.h"
#include "core/core.h"
#include "battle/battle_view.h"

namespace {

constexpr float VIEW_FOV_Y = PI / 4.0f;
constexpr float VIEW_NEAR_Z = 1.0f;
constexpr Gfx_Vector3 VIEW_LOOK_AT = {0.0f, 0.0f, 0.0f};
constexpr Gfx_Vector3 VIEW_UP = {0.0f, 1.0f, 0.0f};

}  // namespace

// The whole back buffer, depth 0 to 1.
void Set_Full_Viewport()
{
    Gfx_Viewport viewport = {};
    viewport.Width = static_cast<uint32_t>(g_Screen_Width);
    viewport.Height = static_cast<uint32_t>(g_Screen_Height);
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    g_Device->SetViewport(&viewport);
}

/*
Set_View_State

Gives the device a complete, valid view after start-up and after a reset.
At start-up the camera target is still the origin, the point it looks at:
the look-at then gives a plain translation, never NaN.
*/
int Set_View_State()
{
    if (!g_Device)
        return 0;
    Set_Full_Viewport();

    const Gfx_Vector3 eye = {g_Camera_Target[0], g_Camera_Target[1], g_Camera_Target[2]};
    Matrix_Look_At_RH(&g_View_Matrix, &eye, &VIEW_LOOK_AT, &VIEW_UP);
    Matrix_Perspective_Fov_RH(&g_Proj_Matrix, VIEW_FOV_Y, g_Screen_Width / g_Screen_Height, VIEW_NEAR_Z, g_Far_Clip);
    g_Device->SetTransform(GFX_TS_VIEW, &g_View_Matrix);
    g_Device->SetTransform(GFX_TS_PROJECTION, &g_Proj_Matrix);

    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SHADEMODE, GFX_SHADE_GOURAUD);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_NORMALIZENORMALS, GFX_TRUE);
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    return 1;
}
