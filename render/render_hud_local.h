// render_hud_local.h -- what the battle HUD's files share: its sheets, the pillarbox shifts and sprite pictures
#pragma once

#include <cstdint>

#include "render/render_local.h"

// g_Texture entries of the HUD's pictures.
inline constexpr int HUD_SHEET = 2;            // "Gra\Data_1.png"
inline constexpr int HUD_SIDE_PANEL = 20;      // "Gra\Sel_Back.PNG"
inline constexpr int HUD_UTILITY_SHEET = 22;   // "Gra\Utility.png"
inline constexpr int HUD_ROUND_BACKING = 27;   // "Gra\Round.png"
inline constexpr int HUD_KO_BANNER = 35;       // "Gra\KO.png"
inline constexpr int HUD_RAIN_1 = 45;          // "Gra\ame.PNG"
inline constexpr int HUD_RAIN_2 = 46;          // "Gra\Ame_2.png"
inline constexpr int HUD_BALANCE_MARKER = 60;  // "Gra\maru3.jpg"
inline constexpr int HUD_ROUND_NUMBER_0 = 99;  // + g_Round_Index (1-5): "Gra\Round1.png" ..
inline constexpr int HUD_DUEL_BANNER = 105;    // "Gra\RoundDuel.png"

inline constexpr uint32_t HUD_WHITE = 0xFFFFFFFF;

// A source rectangle in texels.
struct Hud_Rect {
    int left, top, right, bottom;
};

// Fills of one texel of the utility sheet, stretched over an area.
inline constexpr Hud_Rect WHITE_TEXEL = {318, 351, 319, 352};
inline constexpr Hud_Rect BLACK_TEXEL = {305, 351, 306, 352};
inline constexpr Hud_Rect STRIP_TEXEL = {500, 500, 501, 501};
inline constexpr Hud_Rect FLASH_TEXEL = {0, 0, 1, 1};

inline constexpr uint32_t Hud_Argb(int a, int r, int g, int b)
{
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// The texture of a g_Texture entry; nullptr outside the table.
Gfx_Texture *Get_Hud_Texture(int entry);

// 1 in fixed-aspect wide mode, where the HUD keeps 4:3 proportions in a
// pillarbox centred in the width.
int Is_Hud_Pillarboxed();
// The pillarbox shift of x positions in layout units (0 outside that mode).
float Get_Hud_Layout_Shift();
// The same shift in pixels for the life bars, which are drawn in pixels.
float Get_Hud_Pixel_Shift();

// Begins a batch of g_Sprite; 0 (nothing begun) without a sprite object.
int Begin_Hud_Batch(uint32_t flags);
// Alpha blending on or off with the blend pair of a Sprite_Blend value.
// The sprite object sets these states at Begin and puts the old ones back
// at End behind the caches, so the cached values are forgotten first and
// every setting reaches the device.
void Set_Hud_Blend(uint32_t enable, int blend);

// One picture of the open batch: the sprite transform scales by (scale_x,
// scale_y) and the picture's top-left corner sits at (x, y) in those scaled
// units, so a negative scale_x with a negative x mirrors the picture with
// its right edge at -x. A missing texture draws nothing.
void Put_Hud_Picture(Gfx_Texture *texture, const Hud_Rect &source, float scale_x, float scale_y, float x, float y,
                     uint32_t color);
// One texel stretched over the area (x, y, width, height) of the virtual screen.
void Put_Hud_Fill(const Hud_Rect &texel, float x, float y, float width, float height, uint32_t color);

// Text at a position of the virtual screen.
void Draw_Hud_Text(int height, const char *text, float x, float y, uint32_t color);
// Text drawn twice: the shadow one unit right and down, then the text.
void Draw_Hud_Text_Shadowed(int height, const char *text, float x, float y, uint32_t shadow, uint32_t color);
