// render_hud_gauge.cpp -- the top of the battle HUD (life bars, damage trails, round markers, panels,
// portraits) and the combo counters
#include "render/render_hud_local.h"

#include <cstdint>
#include <cstdio>

#include "core/core.h"

constinit int g_Gauge_Pulse = 0;
constinit int g_Gauge_Pulse_Dir = 1;

namespace {

constexpr int PULSE_STEP = 2;
constexpr int PULSE_MAX = 50;
constexpr int LIFE_BAR_ALPHA = 0xAF;
constexpr uint32_t TRAIL_COLOR = 0xAFAF0000;

// Life bars in layout units: player 1's runs from its outer end (x 64 at
// full life) to its inner end (x 293), player 2's mirrored about x 320.
constexpr float BAR_OUTER = 64.0f;
constexpr float BAR_LENGTH = 229.0f;
constexpr float BAR_INNER = 293.0f;
constexpr float BAR_INNER_2 = 347.0f;
constexpr float BAR_TOP = 20.0f;
constexpr float BAR_BOTTOM = 44.0f;
// The colour strip of the HUD sheet, in texels of a 512 sheet.
constexpr float STRIP_LEFT = 54.0f, STRIP_TOP = 97.0f, STRIP_RIGHT = 55.0f, STRIP_BOTTOM = 117.0f;

constexpr Hud_Rect WON_MARKER = {0, 247, 63, 257};
constexpr Hud_Rect MARKER_SLOT = {0, 221, 67, 239};
constexpr Hud_Rect TOP_PANEL = {0, 0, 320, 65};
constexpr Hud_Rect PORTRAIT = {0, 0, 128, 128};
constexpr Hud_Rect SIDE_PANEL = {0, 0, 256, 256};
constexpr float MARKER_X = 40.0f;
constexpr float MARKER_STEP = 18.0f;
constexpr float WON_MARKER_Y = 42.0f;
constexpr float MARKER_SLOT_Y = 38.0f;

// Portraits and side panels as scales of the layout and positions in the scaled units.
struct Portrait_Place {
    float scale;
    float x1, x2, y;          // player 1's (mirrored) and player 2's positions
    float x1_shift, x2_shift; // how much of the pillarbox shift each position takes
};
constexpr Portrait_Place PORTRAITS_4_3 = {0.5f, -128.0f, 1152.0f, 5.0f, 0.0f, 0.0f};
constexpr Portrait_Place PORTRAITS_PILLARBOX = {0.62f, -88.0f, 588.0f * 1.6f, 0.0f, -1.6f, 1.6f};
constexpr Portrait_Place SIDE_PANELS = {0.6f, -108.0f, 576.0f * 1.66f, -23.0f, -1.66f, 1.66f};

// Combo counter: digits and label in units of 0.75 of the virtual screen.
constexpr float COMBO_SCALE = 0.75f;
constexpr Hud_Rect COMBO_LABEL = {0, 313, 100, 375};
constexpr int DIGIT_W = 32;
constexpr int DIGIT_TOP = 388, DIGIT_BOTTOM = 433;
constexpr float DIGIT_Y = 145.0f;
constexpr float LABEL_Y = 128.0f;
constexpr float DIGIT_X_0 = -25.0f;    // row 0: the number starts at 32 x digits - 25 ..
constexpr float LABEL_X_0 = 10.0f;     // .. and the label follows it
constexpr float DIGIT_X_1 = 709.0f;    // row 1: the number ends at a fixed place
constexpr float LABEL_X_1 = 745.0f;
constexpr int DAMAGE_HEIGHT = 14;
constexpr float DAMAGE_X[FIGHTER_ROWS] = {17.0f, 545.0f};
constexpr float DAMAGE_Y = 148.0f;
constexpr int COMBO_BROKEN = 2;

void Step_Gauge_Pulse()
{
    if (g_Gauge_Pulse_Dir == 1) {
        g_Gauge_Pulse += PULSE_STEP;
        if (g_Gauge_Pulse > PULSE_MAX) {
            g_Gauge_Pulse = PULSE_MAX;
            g_Gauge_Pulse_Dir = -1;
        }
    } else {
        g_Gauge_Pulse -= PULSE_STEP;
        if (g_Gauge_Pulse < 0) {
            g_Gauge_Pulse = 0;
            g_Gauge_Pulse_Dir = 1;
        }
    }
}

// Outer end of player 1's bar for a life value, in layout units.
float Bar_End(float value, float life_max)
{
    return BAR_OUTER + BAR_LENGTH * (1.0f - value / life_max);
}

// A quad of the colour strip between two layout x positions, in pixels.
void Draw_Bar_Quad(float x0, float x1, uint32_t color)
{
    const float shift = Get_Hud_Pixel_Shift();
    Draw_Quad_2D(static_cast<int>(x0 * g_Text_Scale_X + shift), static_cast<int>(BAR_TOP * g_Text_Scale_Y),
                 static_cast<int>(x1 * g_Text_Scale_X + shift), static_cast<int>(BAR_BOTTOM * g_Text_Scale_Y),
                 STRIP_LEFT, STRIP_TOP, STRIP_RIGHT, STRIP_BOTTOM, HUD_SHEET, color);
}

// A row without a life maximum (no fighter set up) shows no bar. Quads
// are drawn with culling off, so the knock-out's negative life still shows
// a sliver past the inner end.
void Draw_Life_Bar(int row, uint32_t color)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    if (!(cw.life_max > 0.0f))
        return;
    const float end = Bar_End(cw.life, cw.life_max);
    if (row == 0)
        Draw_Bar_Quad(end, BAR_INNER, color);
    else
        Draw_Bar_Quad(BAR_INNER_2, VIRTUAL_WIDTH - end, color);
}

void Draw_Damage_Trail(int row)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    if (!(cw.life_max > 0.0f) || !(cw.trail_life > cw.trail_target))
        return;
    const float from = Bar_End(cw.trail_life, cw.life_max);
    const float to = Bar_End(cw.trail_target, cw.life_max);
    if (row == 0)
        Draw_Bar_Quad(from, to, TRAIL_COLOR);
    else
        Draw_Bar_Quad(VIRTUAL_WIDTH - to, VIRTUAL_WIDTH - from, TRAIL_COLOR);
}

void Draw_Round_Markers(float shift)
{
    Gfx_Texture *sheet = Get_Hud_Texture(HUD_SHEET);
    const int needed = g_Round_Count - g_Round_Count / 2;
    for (int i = 0; i < needed; i++) {
        const float x = MARKER_X + MARKER_STEP * static_cast<float>(i);
        if (g_Char_Work[0].round_wins > i)
            Put_Hud_Picture(sheet, WON_MARKER, g_Text_Scale_X, g_Text_Scale_Y, x + shift, WON_MARKER_Y, HUD_WHITE);
        if (g_Char_Work[1].round_wins > i)
            Put_Hud_Picture(sheet, WON_MARKER, -g_Text_Scale_X, g_Text_Scale_Y, x - VIRTUAL_WIDTH - shift,
                            WON_MARKER_Y, HUD_WHITE);
        Put_Hud_Picture(sheet, MARKER_SLOT, g_Text_Scale_X, g_Text_Scale_Y, x + shift, MARKER_SLOT_Y, HUD_WHITE);
        Put_Hud_Picture(sheet, MARKER_SLOT, -g_Text_Scale_X, g_Text_Scale_Y, x - VIRTUAL_WIDTH - shift, MARKER_SLOT_Y,
                        HUD_WHITE);
    }
}

// Player 1's picture mirrored on the left, player 2's on the right.
void Put_Pair(Gfx_Texture *left, Gfx_Texture *right, const Hud_Rect &r, const Portrait_Place &p, float shift)
{
    const float sx = p.scale * g_Text_Scale_X, sy = p.scale * g_Text_Scale_Y;
    Put_Hud_Picture(left, r, -sx, sy, p.x1 + p.x1_shift * shift, p.y, HUD_WHITE);
    Put_Hud_Picture(right, r, sx, sy, p.x2 + p.x2_shift * shift, p.y, HUD_WHITE);
}

}  // namespace

void Draw_Life_Gauges()
{
    if (g_Draw_Frame != 1)
        return;
    Step_Gauge_Pulse();
    const uint32_t bar_color = Hud_Argb(LIFE_BAR_ALPHA, 0, 255 - g_Gauge_Pulse, 255 - g_Gauge_Pulse);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Draw_Life_Bar(row, bar_color);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Draw_Damage_Trail(row);

    if (!Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND))
        return;
    Set_Hud_Blend(GFX_TRUE, BLEND_ALPHA);
    const float shift = Get_Hud_Layout_Shift();
    Draw_Round_Markers(shift);
    Gfx_Texture *sheet = Get_Hud_Texture(HUD_SHEET);
    Put_Hud_Picture(sheet, TOP_PANEL, g_Text_Scale_X, g_Text_Scale_Y, shift, 0.0f, HUD_WHITE);
    Put_Hud_Picture(sheet, TOP_PANEL, -g_Text_Scale_X, g_Text_Scale_Y, -(VIRTUAL_WIDTH + shift), 0.0f, HUD_WHITE);
    const int pillarbox = Is_Hud_Pillarboxed();
    Put_Pair(g_Portrait_Texture[0], g_Portrait_Texture[1], PORTRAIT, pillarbox ? PORTRAITS_PILLARBOX : PORTRAITS_4_3,
             shift);
    if (pillarbox) {
        Gfx_Texture *panel = Get_Hud_Texture(HUD_SIDE_PANEL);
        Put_Pair(panel, panel, SIDE_PANEL, SIDE_PANELS, shift);
    }
    g_Sprite->End();
}

void Draw_Combo_Counter(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    const Char_Work &shown = g_Char_Work[static_cast<size_t>(row)];
    int digits = 1;
    for (int64_t rest = shown.combo_hits_shown / 10; rest != 0; rest /= 10)
        digits++;
    const int a = shown.combo_show_timer;

    if (Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND)) {
        Set_Hud_Blend(GFX_TRUE, BLEND_ALPHA);
        Gfx_Texture *sheet = Get_Hud_Texture(HUD_UTILITY_SHEET);
        const float sx = COMBO_SCALE * g_Scale_X, sy = COMBO_SCALE * g_Scale_Y;
        const uint32_t color = Hud_Argb(a, 255, 255, 255);
        const float n = static_cast<float>(digits);
        int64_t power = 1;
        for (int i = 0; i < digits; i++, power *= 10) {
            const int d = static_cast<int>((shown.combo_hits_shown % (power * 10)) / power);
            const Hud_Rect cell = {DIGIT_W * d, DIGIT_TOP, DIGIT_W * d + DIGIT_W, DIGIT_BOTTOM};
            const float step = static_cast<float>(DIGIT_W * i);
            const float x = row == 0 ? DIGIT_W * n + DIGIT_X_0 - step : DIGIT_X_1 - step;
            Put_Hud_Picture(sheet, cell, sx, sy, x, DIGIT_Y, color);
        }
        Put_Hud_Picture(sheet, COMBO_LABEL, sx, sy, row == 0 ? DIGIT_W * n + LABEL_X_0 : LABEL_X_1, LABEL_Y, color);
        g_Sprite->End();
    }

    char text[48];
    std::snprintf(text, sizeof text, "%d Damage", static_cast<int>(shown.combo_damage_shown));
    const int broken = shown.combo_escapable == COMBO_BROKEN;
    Draw_Hud_Text_Shadowed(DAMAGE_HEIGHT, text, DAMAGE_X[row], DAMAGE_Y,
                           broken ? Hud_Argb(a, 0x10, 0, 0) : Hud_Argb(a, 0x10, 0x10, 0x10),
                           broken ? Hud_Argb(a, 255, 0, 0) : Hud_Argb(a, 255, 255, 255));
}
