// scenes_frame.cpp -- the frame of a menu scene: clear, view, picture pieces and the present
#include "scenes/scenes_local.h"

#include "net/net.h"
#include "render/render.h"
#include "core/core.h"
#include "battle/battle_view.h"

// Frames a menu screen in steps that share the global device and sprite. A scene sets the view,
// clears, calls BeginScene itself, draws its pieces inside a sheet batch, and closes with
// End_Menu_Frame.
void Clear_Menu_Frame(uint32_t color)
{
    if (g_Device)
        g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), color, 1.0f, 0);
}

void Set_Menu_View()
{
    const Gfx_Vector3 at = {g_Camera_Target[0], g_Camera_Target[1], g_Camera_Target[2]};
    const Gfx_Vector3 eye = {at.x, at.y, at.z - MENU_EYE_DISTANCE};
    const Gfx_Vector3 up = {0.0f, 1.0f, 0.0f};
    Matrix_Look_At_RH(&g_View_Matrix, &eye, &at, &up);
    if (g_Device)
        g_Device->SetTransform(GFX_TS_VIEW, &g_View_Matrix);
}

bool Begin_Sheet_Batch(uint32_t flags, float sx, float sy)
{
    if (!g_Sprite || Gfx_Failed(g_Sprite->Begin(flags)))
        return false;
    Gfx_Matrix scaling;
    Matrix_Scaling(&scaling, sx, sy, 1.0f);
    // The scaling moves positions as well as sizes: with sx 1.5, a 256-texel piece at x 100 starts
    // at 150 and is 384 wide.
    g_Sprite->SetTransform(&scaling);
    return true;
}

// Uses g_Sprite unchecked, so call it only after Begin_Sheet_Batch returned true.
void Draw_Sheet_Piece(int texture, const Sheet_Piece &piece, float x, float y, uint32_t color)
{
    if (texture < 0 || texture >= TEXTURE_COUNT || !g_Texture[texture])
        return;
    const Gfx_Rect source = {piece.left, piece.top, piece.right, piece.bottom};
    const Gfx_Vector3 position = {x, y, 0.0f};
    g_Sprite->Draw(g_Texture[texture], &source, nullptr, &position, color);
}

// Network play draws its overlay first, then the volume popup.
int End_Menu_Frame(int always)
{
    if (g_Net_Mode != NET_MODE_OFF)
        Draw_Net_Overlay();
    Draw_Volume_Popup();
    if (!g_D3d || !g_Device)
        return 0;
    g_Device->EndScene();
    // A skipped present still ends the scene and returns 1, so 1 does not prove the frame was
    // shown.
    if (always || g_Draw_Frame == 1)
        g_Device->Present(nullptr, nullptr, nullptr, nullptr);
    return 1;
}
