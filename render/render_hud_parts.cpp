// render_hud_parts.cpp -- the HUD's drawing helpers: pillarbox shifts, sprite pictures and fills, texts
#include "render/render_hud_local.h"

#include "core/core.h"

// Turns HUD layout coordinates into sprite draws and text. A caller opens a batch with
// Begin_Hud_Batch, sets the blend after that because Begin sets its own states, puts its pictures
// and fills, then ends the batch on g_Sprite itself. Each put replaces the sprite transform, so no
// scale carries over to the next picture.
Gfx_Texture *Get_Hud_Texture(int entry)
{
    if (entry < 0 || entry >= TEXTURE_COUNT)
        return nullptr;
    return g_Texture[static_cast<size_t>(entry)];
}

int Is_Hud_Pillarboxed()
{
    // The range test also guards the offset tables, which both shift functions index without a
    // check of their own.
    return g_Wide_Screen && g_Aspect_Fixed && g_Resolution_Index >= 0 && g_Resolution_Index < RESOLUTION_COUNT;
}

float Get_Hud_Layout_Shift()
{
    return Is_Hud_Pillarboxed() ? g_Wide_Offset_X[static_cast<size_t>(g_Resolution_Index)] : 0.0f;
}

float Get_Hud_Pixel_Shift()
{
    return Is_Hud_Pillarboxed() ? g_Hud_Offset_X[static_cast<size_t>(g_Resolution_Index)] : 0.0f;
}

int Begin_Hud_Batch(uint32_t flags)
{
    // A failed Begin also gives 0, so the caller must then skip End.
    return g_Sprite && Gfx_Succeeded(g_Sprite->Begin(flags));
}

void Set_Hud_Blend(uint32_t enable, int blend)
{
    for (Gfx_Render_State state : {GFX_RS_ALPHABLENDENABLE, GFX_RS_SRCBLEND, GFX_RS_DESTBLEND})
        g_Render_State_Cache[state] = STATE_CACHE_STALE;
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, enable);
    Set_Sprite_Blend(blend);
}

void Put_Hud_Picture(Gfx_Texture *texture, const Hud_Rect &source, float scale_x, float scale_y, float x, float y,
                     uint32_t color)
{
    if (!texture || !g_Sprite)
        return;
    Gfx_Matrix scaling;
    Matrix_Scaling(&scaling, scale_x, scale_y, 1.0f);
    g_Sprite->SetTransform(&scaling);
    const Gfx_Rect rect = {source.left, source.top, source.right, source.bottom};
    // The transform scales this position too: at scale_x -1, a 320-wide picture at x -640 spans
    // -640 to -320 and lands mirrored on 640 to 320.
    const Gfx_Vector3 position = {x, y, 0.0f};
    g_Sprite->Draw(texture, &rect, nullptr, &position, color);
}

void Put_Hud_Fill(const Hud_Rect &texel, float x, float y, float width, float height, uint32_t color)
{
    Gfx_Texture *sheet = Get_Hud_Texture(HUD_UTILITY_SHEET);
    if (!sheet || !g_Sprite)
        return;
    Gfx_Matrix scaling, translation, transform;
    Matrix_Scaling(&scaling, width * g_Scale_X, height * g_Scale_Y, 1.0f);
    Matrix_Translation(&translation, x * g_Scale_X, y * g_Scale_Y, 0.0f);
    // Scaling comes first so the size does not multiply the position: at screen scale 1, width 100
    // at x 20 covers 20 to 120, while the reverse order would start at 2000.
    g_Sprite->SetTransform(Matrix_Multiply(&transform, &scaling, &translation));
    const Gfx_Rect rect = {texel.left, texel.top, texel.right, texel.bottom};
    g_Sprite->Draw(sheet, &rect, nullptr, nullptr, color);
}

void Draw_Hud_Text(int height, const char *text, float x, float y, uint32_t color)
{
    Draw_Text(height, text, x * g_Scale_X, y * g_Scale_Y, color);
}

void Draw_Hud_Text_Shadowed(int height, const char *text, float x, float y, uint32_t shadow, uint32_t color)
{
    // The shadow goes first so the text covers it.
    Draw_Hud_Text(height, text, x + 1.0f, y + 1.0f, shadow);
    Draw_Hud_Text(height, text, x, y, color);
}
