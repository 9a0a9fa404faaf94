// assets_font.cpp -- the 49 fonts and text on the virtual screen
#include "assets/assets_device.h"

#include <cmath>

#include "platform/gfx/font.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "core/core.h"

// Every font is made from this record with its own height.
constinit Gfx_Font_Desc g_Font_Desc = {0, 0, FONT_WEIGHT, 0, 0, GFX_SHIFTJIS_CHARSET, 0, 0, 0, "標準明朝"};

// Indexed by g_Resolution_Index: entries 6 to 9 shift text right by 6, and Draw_Text applies this
// only when g_Wide_Screen and g_Aspect_Fixed are both set.
constinit std::array<float, RESOLUTION_COUNT> g_Text_Offset_X = {0, 0, 0, 0, 0, 0, 6, 6, 6, 6};

namespace {

constexpr uint32_t TEXT_FORMAT = GFX_DT_NOCLIP | GFX_DT_EXPANDTABS;

int Has_Text_Scale()
{
    // Draw_Text divides by both scales and converts the results to integers, so zero, negative,
    // infinite and NaN scales are refused.
    return g_Text_Scale_X > 0.0f && g_Text_Scale_Y > 0.0f && std::isfinite(g_Text_Scale_X) &&
           std::isfinite(g_Text_Scale_Y);
}

}  // namespace

int Create_Font(int height)
{
    // The height is also the index into g_Font, which is why it is checked before anything is
    // released.
    if (height < 1 || height > FONT_HEIGHT_MAX)
        return 0;
    Release_Object(g_Font[height]);
    g_Font_Desc.Height = height;
    if (!g_Device || Gfx_Failed(Create_Font_Indirect(g_Device, &g_Font_Desc, &g_Font[height]))) {
        g_Font[height] = nullptr;
        Message_Box(g_Main_Window, "Font", "", MB_OK);
        return 0;
    }
    return 1;
}

void Draw_Text(int height, const char *text, float x, float y, uint32_t color)
{
    if (height < 1 || !g_Sprite || !text || !Has_Text_Scale())
        return;
    if (g_Wide_Screen && g_Aspect_Fixed && g_Resolution_Index >= 0 && g_Resolution_Index < RESOLUTION_COUNT)
        x += g_Text_Offset_X[g_Resolution_Index];
    if (Gfx_Failed(g_Sprite->Begin(GFX_SPRITE_ALPHABLEND)))
        return;
    Set_Alpha_Blend_Cached();

    // Heights above the largest font draw it enlarged by whole steps.
    const int steps = height <= FONT_HEIGHT_MAX ? 1 : height / FONT_HEIGHT_MAX;
    // The division drops the remainder: a height of two and a half times FONT_HEIGHT_MAX gives 2
    // steps and draws at twice the largest font.
    Gfx_Font *font = g_Font[height <= FONT_HEIGHT_MAX ? height : FONT_HEIGHT_MAX];
    const float sx = static_cast<float>(steps) * g_Text_Scale_X, sy = static_cast<float>(steps) * g_Text_Scale_Y;
    Gfx_Matrix scale;
    Matrix_Scaling(&scale, sx, sy, 0.0f);
    g_Sprite->SetTransform(&scale);
    // The sprite transform scales positions as well as glyphs, so the origin is divided by the
    // same factors. With sx = 2, an x of 100 becomes 50 here and lands on 100 again.
    Gfx_Rect rect = {static_cast<int32_t>(x / sx), static_cast<int32_t>(y / sy),
                     static_cast<int32_t>(g_Screen_Width / g_Text_Scale_X),
                     static_cast<int32_t>(g_Screen_Height / g_Text_Scale_Y)};
    // A missing font skips only the drawing, because End must still close the Begin above.
    if (font)
        font->DrawText(g_Sprite, text, -1, &rect, TEXT_FORMAT, color);
    g_Sprite->End();
}

void Draw_Text_Centered(int height, const char *text, float x, float y, uint32_t color)
{
    if (!text || !(g_Scale_X > 0.0f))
        return;
    // The game's rule of thumb: two bytes of Shift-JIS make one glyph as wide as the height.
    const int length = static_cast<int>(Utf8_To_Sjis(text).size());
    // Ten bytes at height 16 make 5 glyphs, 80 wide, so half is 40. An odd last byte is not
    // counted.
    const int half = ((length / 2) * height) / 2;
    // Only the half width is scaled, not x itself: x = 400, g_Scale_X = 2 and half = 40 give 320.
    Draw_Text(height, text, g_Scale_X * (x / g_Scale_X - static_cast<float>(half)), y, color);
}
