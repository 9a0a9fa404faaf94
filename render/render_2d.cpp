// render_2d.cpp -- pictures and quads on the virtual screen, blend pairs, the wide-screen shifts
#include "render/render_local.h"

#include "core/core.h"

// Shifts in fixed-aspect wide mode, by resolution index: text moves right
// a little; 4:3 pictures are centred in the width ((W - H x 4/3) / 2 pixels,
// that is W / 8 for the wide sizes, 107 layout units of W x 0.75 / 640);
// the life bars sit one pixel further in.
constinit std::array<float, RESOLUTION_COUNT> g_Wide_Offset_X = {0, 0, 0, 0, 0, 0, 107, 107, 107, 107};
constinit std::array<float, RESOLUTION_COUNT> g_Hud_Offset_X = {0, 0, 0, 0, 0, 0, 161, 171, 201, 241};

namespace {

struct Blend_Pair {
    uint32_t src, dest;
};

constexpr Blend_Pair SPRITE_BLEND_PAIRS[SPRITE_BLEND_COUNT] = {
    {GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA},   // BLEND_ALPHA
    {GFX_BLEND_ONE, GFX_BLEND_ONE},                // BLEND_ADD
    {GFX_BLEND_ONE, GFX_BLEND_INVSRCCOLOR},        // BLEND_SCREEN
    {GFX_BLEND_SRCCOLOR, GFX_BLEND_SRCALPHA},      // BLEND_MODULATE_ALPHA
    {GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR},       // BLEND_DARKEN
};

}  // namespace


int Set_Sprite_Blend(int blend)
{
    if (blend < 0 || blend >= SPRITE_BLEND_COUNT)
        return 0;
    Set_Render_State_Cached(GFX_RS_SRCBLEND, SPRITE_BLEND_PAIRS[blend].src);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, SPRITE_BLEND_PAIRS[blend].dest);
    return 1;
}

void Draw_Sprite_2D(Gfx_Texture *texture, int left, int top, int right, int bottom, float x, float y, float scale_x,
                    float scale_y, float angle, uint32_t color, int blend)
{
    if (!g_Sprite || Gfx_Failed(g_Sprite->Begin(GFX_SPRITE_ALPHABLEND)))
        return;
    // Rotate about the centre, scale, then move to the virtual position.
    Gfx_Matrix rotation, scaling, translation, rs, transform;
    Matrix_Rotation_Z(&rotation, angle);
    Matrix_Scaling(&scaling, g_Scale_X * scale_x, g_Scale_Y * scale_y, 1.0f);
    Matrix_Translation(&translation, g_Scale_X * x, g_Scale_Y * y, 0.0f);
    Matrix_Multiply(&transform, Matrix_Multiply(&rs, &rotation, &scaling), &translation);
    g_Sprite->SetTransform(&transform);

    const Gfx_Vector3 centre = {static_cast<float>((right - left) / 2), static_cast<float>((bottom - top) / 2), 0.0f};
    const Gfx_Vector3 position = {0.0f, 0.0f, 0.0f};
    const Gfx_Rect source = {left, top, right, bottom};
    Set_Alpha_Blend_Cached();
    if (texture)
        g_Sprite->Draw(texture, &source, &centre, &position, color);
    // The queued picture is drawn at End with the pair set now.
    Set_Sprite_Blend(blend);
    g_Sprite->End();
}

void Set_Quad_Vertex(Quad_Vertex *vertex, float x, float y, float z, uint32_t color, float u, float v)
{
    *vertex = {x, y, z, color, u, v};
}

void Draw_Quad_2D(int x0, int y0, int x1, int y1, float u_left, float v_top, float u_right, float v_bottom,
                  int texture, uint32_t color)
{
    if (!g_Device || texture < 0 || texture >= TEXTURE_COUNT)
        return;
    const float l = static_cast<float>(x0), t = static_cast<float>(y0);
    const float r = static_cast<float>(x1), b = static_cast<float>(y1);
    const float ul = u_left / QUAD_2D_SHEET_SIZE, vt = v_top / QUAD_2D_SHEET_SIZE;
    const float ur = u_right / QUAD_2D_SHEET_SIZE, vb = v_bottom / QUAD_2D_SHEET_SIZE;
    // Fan order, starting at the top-right corner.
    const Quad_2D_Vertex fan[4] = {
        {r, t, 1.0f, 1.0f, color, ur, vt},
        {r, b, 1.0f, 1.0f, color, ur, vb},
        {l, b, 1.0f, 1.0f, color, ul, vb},
        {l, t, 1.0f, 1.0f, color, ul, vt},
    };
    // The stages stay at the device's defaults: the picture times the
    // colour, with the picture's own alpha (the colour's alpha counts only
    // where the entry holds no picture).
    Set_Alpha_Blend_Cached();
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSV, GFX_TADDRESS_CLAMP);
    g_Device->SetTexture(0, g_Texture[texture]);
    g_Device->SetFVF(QUAD_2D_VERTEX_FVF);
    g_Device->DrawPrimitiveUP(GFX_PT_TRIANGLEFAN, 2, fan, sizeof(Quad_2D_Vertex));
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSU, GFX_TADDRESS_WRAP);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSV, GFX_TADDRESS_WRAP);
}
