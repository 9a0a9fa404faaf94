// demo_pictures.cpp -- the pictures of the demo data set: every picture the start-up loader names,
// painted in code, encoded as its name's file type and stored scrambled under its stored name
#include "tools/demo_canvas.h"
#include "tools/demo_data.h"

#include "assets/assets.h"
#include "platform/gfx/image.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

enum Paint : int {
    PAINT_GLOW,         // soft round light
    PAINT_SPARK,        // a star burst
    PAINT_RING,         // a ring (on black for pictures without alpha)
    PAINT_FIRE,         // a flame-coloured blob
    PAINT_SMOKE,        // a grey noisy puff
    PAINT_SHADOW_BLOB,  // dark centre fading to white (drawn multiplied)
    PAINT_TILES,        // floor tiles
    PAINT_SAND,         // sand
    PAINT_WATER,        // sea
    PAINT_WHITE,
    PAINT_GRADIENT,     // top colour to a darker bottom
    PAINT_STRIPES,      // diagonal stripes
    PAINT_FRAME,        // a framed panel
    PAINT_CURSOR,       // a hollow square cursor
    PAINT_TRIANGLE,     // a pointing triangle
    PAINT_RAIN,         // rain streaks
    PAINT_SKY,          // sky with clouds
    PAINT_NIGHT,        // dark sky with stars
    PAINT_BANNER,       // block text over a band
    PAINT_PLUS,         // a plus sign
    PAINT_BAND,         // a soft horizontal band (ribbons)
    PAINT_BUMP,         // a bump picture: grey noise
    PAINT_HUD_SHEET,    // the battle HUD's sheet
    PAINT_PANEL_SHEET,  // a sheet of coloured panels
    PAINT_UTILITY_SHEET,
    PAINT_PLATE_SHEET,  // name plates of 14 characters
    PAINT_CONTINUE_SHEET,
    PAINT_TITLE,        // the title screen: backdrop, logo and the menu's labels
    PAINT_CAPTION,      // block text with a dark rim, nothing behind it
    PAINT_SIDE_PANEL,   // the wide HUD's side panel, open where a portrait shows through
    PAINT_PUFF,         // a soft puff of smoke, dim: it is added to the scene
    PAINT_CLOUDS,       // thin clouds, dim: they are added to the sky under them
};

struct Demo_Picture {
    const char *name;   // logical name, as the game names it
    int width;
    int height;
    Paint paint;
    uint32_t colour;
    const char *text = nullptr;   // banners
    int first_plate = 0;          // plate sheets: the first character on the sheet
};

// What a picture is painted on: transparent black, or opaque black for the
// pictures of DEMO_OPAQUE_BLACK_PICTURES.
constexpr uint32_t CLEAR = 0x00000000u;
constexpr uint32_t OPAQUE_BLACK = 0xFF000000u;

// Every picture of the start-up texture table and the other start-up pictures.
constexpr Demo_Picture DEMO_PICTURES[] = {
    {"X_Data\\Yuka.bmp", 256, 256, PAINT_TILES, 0xFFB0A890u, nullptr},
    {"X_Data\\Kage.bmp", 64, 64, PAINT_SHADOW_BLOB, 0xFF303030u, nullptr},
    {"Gra\\Data_1.png", 512, 512, PAINT_HUD_SHEET, 0xFF3060C0u, nullptr},
    {"Gra\\so2.png", 128, 128, PAINT_GLOW, 0xFF80C0FFu, nullptr},
    {"Gra\\Hit.png", 128, 128, PAINT_SPARK, 0xFFFFF0A0u, nullptr},
    {"Gra\\Sabaku.JPG", 256, 256, PAINT_SAND, 0xFFD8B878u, nullptr},
    {"Gra\\so.png", 128, 128, PAINT_GLOW, 0xFFFFFFFFu, nullptr},
    {"Gra\\Cube_Plus.png", 64, 64, PAINT_PLUS, 0xFFFFFFFFu, nullptr},
    {"Gra\\Umi.JPG", 256, 256, PAINT_WATER, 0xFF2060A0u, nullptr},
    {"Gra\\Eff_5_1.png", 128, 128, PAINT_GLOW, 0xFFFFA040u, nullptr},
    {"Gra\\so3.jpg", 128, 128, PAINT_RING, 0xFFC0E0FFu, nullptr},
    {"Gra\\maru.jpg", 128, 128, PAINT_RING, 0xFFFFFFFFu, nullptr},
    {"Gra\\Fire.png", 128, 128, PAINT_FIRE, 0xFFFF8020u, nullptr},
    {"Gra\\Data_2.png", 256, 256, PAINT_PANEL_SHEET, 0xFF406080u, nullptr},
    {"Gra\\Eff5.png", 128, 128, PAINT_GLOW, 0xFF60FF90u, nullptr},
    {"Gra\\Eff7.png", 128, 128, PAINT_SPARK, 0xFFA0C0FFu, nullptr},
    {"Gra\\Gd.png", 128, 128, PAINT_RING, 0xFF60A0FFu, nullptr},
    {"Gra\\SelBack_Frame.png", 256, 256, PAINT_FRAME, 0xFF4080C0u, nullptr},
    {"Gra\\Sel_Back.PNG", 256, 256, PAINT_SIDE_PANEL, 0xFF203050u, nullptr},
    {"Gra\\SelBack_Frame_2.png", 256, 256, PAINT_FRAME, 0xFFC08040u, nullptr},
    {"Gra\\Utility.png", 512, 512, PAINT_UTILITY_SHEET, 0xFF203048u, nullptr},
    {"Gra\\title.png", 512, 512, PAINT_TITLE, 0xFFFFD060u, "QUILLANE"},
    {"Gra\\Eff_8.png", 128, 128, PAINT_GLOW, 0xFFFF60C0u, nullptr},
    {"Gra\\WHITE.png", 16, 16, PAINT_WHITE, 0xFFFFFFFFu, nullptr},
    {"Gra\\CharaSel_Back.PNG", 128, 128, PAINT_FRAME, 0xFF80A0C0u, nullptr},
    {"Gra\\Round.png", 1024, 256, PAINT_BAND, 0xFF2040A0u, nullptr},
    {"Gra\\O_D.png", 256, 256, PAINT_SPARK, 0xFFFF4040u, nullptr},
    {"Gra\\SelBack_Grad.png", 512, 512, PAINT_GRADIENT, 0xFF3050A0u, nullptr},
    {"Gra\\maru2.jpg", 128, 128, PAINT_RING, 0xFFFFE0A0u, nullptr},
    {"Gra\\SelBack_Rot_1.bmp", 256, 256, PAINT_STRIPES, 0xFF304878u, nullptr},
    {"Gra\\SelBack_Rot_2.bmp", 256, 256, PAINT_STRIPES, 0xFF783048u, nullptr},
    {"Gra\\Sel_Chara_Text.png", 512, 64, PAINT_BANNER, 0xFFFFFFFFu, "CHARACTER SELECT"},
    {"Gra\\Utility_2.png", 512, 512, PAINT_PLATE_SHEET, 0xFF204060u, nullptr, 8},
    {"Gra\\KO.png", 512, 256, PAINT_CAPTION, 0xFFFF3030u, "K.O."},
    {"Gra\\Utility_4.png", 512, 512, PAINT_PLATE_SHEET, 0xFF402060u, nullptr, 22},
    {"Gra\\Sel_Tri.png", 64, 64, PAINT_TRIANGLE, 0xFFFFD040u, nullptr},
    {"Gra\\Masu.PNG", 64, 64, PAINT_CURSOR, 0xFFFF4040u, nullptr},
    {"Gra\\Masu_2.PNG", 64, 64, PAINT_CURSOR, 0xFF4060FFu, nullptr},
    {"Gra\\Masu_B.PNG", 64, 64, PAINT_CURSOR, 0xFFFF9090u, nullptr},
    {"Gra\\Masu_B_2.PNG", 64, 64, PAINT_CURSOR, 0xFF90A0FFu, nullptr},
    {"Gra\\Sabaku2.JPG", 256, 256, PAINT_SAND, 0xFFC8A060u, nullptr},
    {"Gra\\Picture2.png", 256, 256, PAINT_GLOW, 0xFFFFFFC0u, nullptr},
    {"Gra\\ame.PNG", 256, 256, PAINT_RAIN, 0xFF8090A0u, nullptr},
    {"Gra\\Ame_2.png", 256, 256, PAINT_RAIN, 0xFF6070A0u, nullptr},
    {"Gra\\Eff_2.png", 128, 128, PAINT_GLOW, 0xFF80FFFFu, nullptr},
    {"Gra\\Continue.png", 256, 256, PAINT_CONTINUE_SHEET, 0xFFFFFFFFu, nullptr},
    {"Gra\\Fire_2.png", 128, 128, PAINT_FIRE, 0xFF4080FFu, nullptr},
    {"Gra\\Hit_2.png", 128, 128, PAINT_SPARK, 0xFFFFA0A0u, nullptr},
    {"Gra\\Eff_3.png", 128, 128, PAINT_GLOW, 0xFFC080FFu, nullptr},
    {"Gra\\maru3.jpg", 128, 128, PAINT_RING, 0xFFFFFF80u, nullptr},
    {"Gra\\Eff_11.png", 128, 128, PAINT_SPARK, 0xFF80FF80u, nullptr},
    {"Gra\\Eff_6.png", 128, 128, PAINT_GLOW, 0xFFFFC080u, nullptr},
    {"Gra\\Eff_12.png", 128, 128, PAINT_RING, 0xFFFF80FFu, nullptr},
    {"Gra\\Eff_0.png", 128, 128, PAINT_GLOW, 0xFFFFFFFFu, nullptr},
    {"Gra\\Eff_1.png", 128, 128, PAINT_SPARK, 0xFFFFFFFFu, nullptr},
    {"Gra\\Eff_13.png", 128, 128, PAINT_GLOW, 0xFF40C0FFu, nullptr},
    {"Gra\\Eff_14.png", 128, 128, PAINT_RING, 0xFF40FFC0u, nullptr},
    {"Gra\\maru_4.jpg", 128, 128, PAINT_RING, 0xFFA0FFA0u, nullptr},
    {"Gra\\S_Back.JPG", 256, 256, PAINT_NIGHT, 0xFF101830u, nullptr},
    {"Gra\\Kemu.png", 128, 128, PAINT_SMOKE, 0xFFC0C0C0u, nullptr},
    {"Gra\\Gurad.png", 128, 128, PAINT_BAND, 0xFFFFFFFFu, nullptr},
    {"Gra\\Eff_15.png", 128, 128, PAINT_GLOW, 0xFFFF4080u, nullptr},
    {"Gra\\Hit_Z.png", 128, 128, PAINT_SPARK, 0xFFFFE060u, nullptr},
    {"Gra\\Tyuui.PNG", 512, 256, PAINT_BANNER, 0xFFFFE040u, "NOTICE"},
    {"Gra\\Eff_16.PNG", 128, 128, PAINT_GLOW, 0xFF60FF60u, nullptr},
    {"Gra\\Eff_17.PNG", 128, 128, PAINT_SPARK, 0xFF60A0FFu, nullptr},
    {"Gra\\Toon_Meta.PNG", 512, 512, PAINT_PLATE_SHEET, 0xFF604020u, nullptr, 36},
    {"Gra\\Eff_18.PNG", 128, 128, PAINT_RING, 0xFFFFFFFFu, nullptr},
    {"Gra\\Eff_18_B.PNG", 128, 128, PAINT_RING, 0xFF80C0FFu, nullptr},
    {"Gra\\Eff_19.PNG", 128, 128, PAINT_GLOW, 0xFFFFA0FFu, nullptr},
    {"Gra\\Eff_20.PNG", 128, 128, PAINT_SPARK, 0xFFFFFF80u, nullptr},
    {"Gra\\Picture2_1.png", 256, 256, PAINT_GLOW, 0xFFC0FFFFu, nullptr},
    {"Gra\\Char_4.png", 256, 256, PAINT_SPARK, 0xFFFF80C0u, nullptr},
    {"Gra\\Eff_13_0.png", 128, 128, PAINT_GLOW, 0xFF2080FFu, nullptr},
    {"Gra\\Char_Eff_0.png", 128, 128, PAINT_SPARK, 0xFFFFC040u, nullptr},
    {"Gra\\maru3_y.jpg", 128, 128, PAINT_RING, 0xFFFFFF00u, nullptr},
    {"Gra\\Eff_21.png", 128, 128, PAINT_GLOW, 0xFFFF6020u, nullptr},
    {"Gra\\fire_3.PNG", 128, 128, PAINT_FIRE, 0xFFFF4010u, nullptr},
    {"Gra\\fire_4.PNG", 128, 128, PAINT_FIRE, 0xFFFFC030u, nullptr},
    {"Gra\\KoFin.PNG", 512, 512, PAINT_BANNER, 0xFFFFFFFFu, "FINISH"},
    {"Gra\\Eff_29_0.PNG", 128, 128, PAINT_SPARK, 0xFFE0E0FFu, nullptr},
    {"Gra\\StageBack_2.PNG", 512, 256, PAINT_NIGHT, 0xFF141C3Cu, nullptr},
    {"Gra\\stg_3.png", 256, 256, PAINT_NIGHT, 0xFF182040u, nullptr},
    {"Gra\\Round1.png", 512, 128, PAINT_BANNER, 0xFFFFFFFFu, "ROUND 1"},
    {"Gra\\Round2.png", 512, 128, PAINT_BANNER, 0xFFFFFFFFu, "ROUND 2"},
    {"Gra\\Round3.png", 512, 128, PAINT_BANNER, 0xFFFFFFFFu, "ROUND 3"},
    {"Gra\\Round4.png", 512, 128, PAINT_BANNER, 0xFFFFFFFFu, "ROUND 4"},
    {"Gra\\Round5.png", 512, 128, PAINT_BANNER, 0xFFFFFFFFu, "FINAL"},
    {"Gra\\RoundDuel.png", 512, 128, PAINT_BANNER, 0xFFFFE040u, "FIGHT!"},
    {"X_Data\\Char_13_Eff_1.png", 128, 128, PAINT_GLOW, 0xFFA040FFu, nullptr},
    {"Gra\\Sabaku2_Bum.JPG", 256, 256, PAINT_BUMP, 0xFF808080u, nullptr},
    {"Gra\\Sora_2.png", 256, 256, PAINT_SKY, 0xFF123270u, nullptr},
    // Named by meshes only: the smoke puffs' and the second sky layer's own pictures.
    {"Gra\\Kemuri.png", 128, 128, PAINT_PUFF, 0xFF707070u, nullptr},
    {"Gra\\Sora_Kumo.png", 512, 256, PAINT_CLOUDS, 0xFF707478u, nullptr},
};

// The toon ramps: three bands each, dark to light.
struct Demo_Ramp {
    const char *name;
    uint32_t dark, middle, light;
};
constexpr Demo_Ramp DEMO_RAMPS[] = {
    {"Gra\\Toon_Non.png", 0xFF8088A0u, 0xFFD0D4E0u, 0xFFFFFFFFu},
    {"Gra\\Toon_ty_Non.png", 0xFF9890A0u, 0xFFE0D8E0u, 0xFFFFFFFFu},
    {"Gra\\Toon_Gray.png", 0xFF707070u, 0xFFB0B0B0u, 0xFFF0F0F0u},
    {"Gra\\Toon.png", 0xFF8890A8u, 0xFFD8DCE8u, 0xFFFFFFFFu},
    {"Gra\\Toon_ty.png", 0xFFA098A8u, 0xFFE8E0E8u, 0xFFFFFFFFu},
};
constexpr int RAMP_WIDTH = 256;
constexpr int RAMP_HEIGHT = 8;

constexpr int CHAR_PICTURE_SIDE = 512;
constexpr int CHAR_SEL_PICTURE_SIDE = 128;
constexpr int PLATE_W = 241;
constexpr int PLATE_H = 71;

uint32_t Hue_Colour(float hue, float saturation, float value)
{
    const float h = std::fmod(hue, 1.0f) * 6.0f;
    const int sector = static_cast<int>(h);
    const float f = h - sector;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    float r = value, g = t, b = p;
    switch (sector) {
    case 1: r = q; g = value; b = p; break;
    case 2: r = p; g = value; b = t; break;
    case 3: r = p; g = q; b = value; break;
    case 4: r = t; g = p; b = value; break;
    case 5: r = value; g = p; b = q; break;
    default: break;
    }
    return Gfx_Argb(255, static_cast<uint32_t>(r * 255.0f), static_cast<uint32_t>(g * 255.0f),
                    static_cast<uint32_t>(b * 255.0f));
}

void Paint_Plate(Demo_Canvas &c, int x, int y, int number)
{
    const uint32_t colour = Hue_Colour(static_cast<float>(number) * 0.137f, 0.6f, 0.8f);
    c.Gradient(x, y, x + PLATE_W, y + PLATE_H, colour, Demo_Mix(colour, 0xFF000000u, 0.6f));
    c.Frame_Rect(x, y, x + PLATE_W, y + PLATE_H, 3, 0xFFFFFFFFu);
    char text[24];
    std::snprintf(text, sizeof(text), "FIGHTER %02d", number);
    c.Text(x + 8, y + 8, x + PLATE_W - 8, y + PLATE_H - 8, text, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// The battle HUD's sheet. The HUD draws the top panel over the life bars and
// the round markers, the gauge frame over the super gauge and the stock
// slots over the icons, so each of these is a frame with a clear middle.
// The bars, the gauge and the icons are light: the HUD tints them.

// The round markers (x 40 + 18 i, below the bar) show right of the portrait,
// which covers the panel's first 64 units: their stones sit in the last
// texels of the marker pictures, and the panel leaves x 80-142 clear under
// the bar for them.
void Paint_Hud_Top_Panel(Demo_Canvas &c, uint32_t colour)
{
    const uint32_t dark = Demo_With_Alpha(Demo_Mix(colour, 0xFF000000u, 0.6f), 0.85f);
    const uint32_t light = 0xFFE8ECFFu;
    c.Gradient(64, 3, 312, 15, dark, Demo_With_Alpha(Demo_Mix(colour, 0xFF000000u, 0.85f), 0.85f));
    c.Fill_Rect(64, 3, 312, 4, light);
    // The life bar's window, x 64-293 and y 20-44, framed.
    c.Fill_Rect(60, 16, 297, 20, 0xFF202838u);
    c.Fill_Rect(60, 20, 64, 44, 0xFF202838u);
    c.Fill_Rect(293, 20, 297, 44, 0xFF202838u);
    c.Fill_Rect(61, 18, 296, 19, light);
    c.Fill_Rect(62, 19, 63, 44, light);
    c.Fill_Rect(294, 19, 295, 44, light);
    c.Fill_Rect(60, 44, 80, 46, light);
    c.Fill_Rect(142, 44, 297, 46, light);
    c.Gradient(297, 16, 312, 46, dark, Demo_With_Alpha(colour, 0.85f));
    c.Fill_Rect(150, 50, 300, 53, Demo_With_Alpha(colour, 0.9f));
    c.Fill_Rect(150, 53, 300, 54, light);
}

void Paint_Hud_Sheet(Demo_Canvas &c, uint32_t colour)
{
    Paint_Hud_Top_Panel(c, colour);
    c.Gradient(50, 95, 60, 119, 0xFFFFFFFFu, 0xFFB0B0B0u);   // life-bar strip (texels 54-55, 97-117)
    c.Frame_Rect(53, 144, 255, 162, 2, 0xFFE0E0E0u);         // gauge frame: around the bar at 14-208, 11-21
    c.Fill_Rect(43, 160, 53, 162, 0xFFE0E0E0u);
    c.Fill_Rect(255, 144, 293, 146, 0xFFE0E0E0u);
    c.Gradient(57, 174, 251, 184, 0xFFFFFFFFu, 0xFFA0A0A0u); // super-gauge bar
    c.Fill_Rect(113, 201, 152, 210, 0xC0101828u);            // full-gauge label
    c.Text(113, 201, 152, 210, "MAX", 0xFFFFE040u);
    c.Frame_Rect(44, 227, 62, 238, 1, 0xFFC8D0E8u);          // marker slot (0, 221)-(67, 239): round the stone
    c.Fill_Rect(46, 249, 60, 256, 0xFFFFD040u);             // won marker (0, 247)-(63, 257): its stone
    c.Frame_Rect(46, 249, 60, 256, 1, 0xFFFFFFC0u);
    c.Ring(33.5f, 293.5f, 6.0f, 10.0f, 0xFFA0A0A0u);          // stock slot
    c.Glow(69.5f, 293.5f, 9.0f, 0xFFFFFFFFu, 3.0f);          // stock icon
}

void Paint_Utility_Sheet(Demo_Canvas &c)
{
    for (int ch = 0; ch < 8; ch++)
        Paint_Plate(c, (ch / 4) * PLATE_W, (ch % 4) * PLATE_H, ch);
    c.Put(0, 0, 0xFFFFFFFFu);   // the flash texel: the first frame of a battle flashes white
    c.Text(0, 313, 100, 375, "HITS", 0xFFFFD040u);
    c.Triangle(107, 338, 127, 338, 117, 369, 0xFFFFFFFFu);    // input arrow, pointing down
    c.Fill_Rect(305, 351, 306, 352, 0xFF000000u, 1);           // black fill texel
    c.Fill_Rect(318, 351, 319, 352, 0xFFFFFFFFu, 1);           // white fill texel
    c.Fill_Rect(319, 351, 320, 352, 0xFF8090C0u, 1);           // band texel
    c.Fill_Rect(500, 500, 501, 501, 0xFFFFC040u, 1);           // strip texel
    for (int d = 0; d < 10; d++) {
        const char digit[2] = {static_cast<char>('0' + d), 0};
        c.Text(32 * d, 388, 32 * d + 32, 433, digit, 0xFFFFFFFFu);
    }
    c.Glow(445.0f, 433.0f, 70.0f, 0xC0FF4040u, 1.5f);         // the "VS" emblem
    c.Text(379, 355, 511, 511, "VS", 0xFFFFFFFFu);
}

// Block text with a dark rim around it: the look of every caption the game
// draws from a picture.
void Rimmed_Text(Demo_Canvas &c, int x, int y, int scale, std::string_view text, uint32_t top, uint32_t bottom,
                 uint32_t rim, int rim_width)
{
    for (int dy = -rim_width; dy <= rim_width; dy++) {
        for (int dx = -rim_width; dx <= rim_width; dx++) {
            if (dx != 0 || dy != 0)
                c.Text_At(x + dx, y + dy, scale, text, rim, rim);
        }
    }
    c.Text_At(x, y, scale, text, top, bottom);
}

// Text centred in a rectangle at a cell scale.
void Centred_Text(Demo_Canvas &c, int x0, int y0, int x1, int y1, int scale, std::string_view text, uint32_t top,
                  uint32_t bottom, uint32_t rim)
{
    const int x = x0 + (x1 - x0 - Demo_Text_Width(text, scale)) / 2;
    const int y = y0 + (y1 - y0 - Demo_Text_Height(scale)) / 2;
    Rimmed_Text(c, x, y, scale, text, top, bottom, rim, 1);
}

// The pieces the continue prompt, the options cursor and the arcade end cut
// from this sheet (texels): heading (0, 0)-(256, 70), continue (0, 80)-(100,
// 120), give up (0, 130)-(100, 170), cursor (138, 100)-(174, 136), end
// picture (0, 189)-(256, 256). They are drawn opaque on black, so the space
// around the letters stays black.
void Paint_Continue_Sheet(Demo_Canvas &c)
{
    Centred_Text(c, 0, 0, 256, 70, 4, "CONTINUE?", 0xFFFFFFFFu, 0xFFFFC040u, 0xFF803000u);
    c.Fill_Rect(22, 58, 234, 60, 0xFFFFA030u);
    Centred_Text(c, 0, 80, 100, 120, 4, "YES", 0xFFC0FFC0u, 0xFF30C040u, 0xFF104010u);
    Centred_Text(c, 0, 130, 100, 170, 4, "NO", 0xFFFFC0C0u, 0xFFE03030u, 0xFF401010u);
    c.Triangle(139, 101, 139, 135, 173, 118, 0xFF803000u);
    c.Triangle(142, 106, 142, 130, 166, 118, 0xFFFFD040u);
    Centred_Text(c, 0, 189, 256, 256, 4, "GAME OVER", 0xFFFF8080u, 0xFFC00000u, 0xFF400000u);
}

// Where the title's spinning marker stands for each menu item (world units,
// as the title scene places it) and the label beside it.
struct Title_Label {
    float x, y;
    const char *text;
    int usable;   // 0: shown greyed (the title refuses it)
};
constexpr Title_Label TITLE_LABELS[] = {
    {340.0f, 67.0f, "ARCADE", 1},      {300.0f, -13.0f, "TEAM ARCADE", 1}, {130.0f, -93.0f, "VERSUS", 1},
    {220.0f, -173.0f, "TEAM VERSUS", 0}, {200.0f, -253.0f, "TRAINING", 1},  {180.0f, -333.0f, "OPTION", 1},
};

// The title camera stands 1300 before the menu with a 45-degree view: one
// world unit is this many pixels of the 640 x 480 screen, and larger x is
// further left. The picture is stretched 1.25 wide and 0.9375 high to fill it.
constexpr float TITLE_UNIT_PIXELS = 240.0f / (1300.0f * 0.41421356f);
constexpr float TITLE_STRETCH_X = 1.25f;
constexpr float TITLE_STRETCH_Y = 0.9375f;
constexpr int TITLE_LABEL_SCALE = 3;
constexpr float TITLE_LABEL_GAP = 22.0f;   // screen pixels from the marker's centre to its label

void Paint_Title(Demo_Canvas &c, const Demo_Picture &p, uint32_t seed)
{
    const int w = p.width, h = p.height;
    c.Gradient(0, 0, w, h, 0xFF0C1438u, 0xFF180A24u);
    for (int i = 0; i < 140; i++) {
        const int x = static_cast<int>((i * 97 + seed * 13) % static_cast<uint32_t>(w));
        const int y = static_cast<int>((i * 61 + seed * 5) % static_cast<uint32_t>(h));
        c.Put(x, y, Demo_Mix(0xFF8090C0u, 0xFFFFFFFFu, static_cast<float>(i % 5) / 4.0f));
    }
    c.Glow(w * 0.5f, 82.0f, w * 0.55f, 0x90FF9030u, 1.2f);
    c.Glow(w * 0.5f, 300.0f, w * 0.7f, 0x40406CFFu, 1.0f);

    // The logo, with a shadow and a rim, over a thin gold rule.
    const int logo_scale = 9;
    const std::string_view logo = p.text ? p.text : "";
    const int logo_x = (w - Demo_Text_Width(logo, logo_scale)) / 2;
    const int logo_y = 34;
    c.Text_At(logo_x + 6, logo_y + 7, logo_scale, logo, 0xC0000000u, 0xC0000000u);
    Rimmed_Text(c, logo_x, logo_y, logo_scale, logo, 0xFFFFF6C8u, 0xFFE86810u, 0xFF401008u, 3);
    for (int x = 0; x < w; x++) {
        const float t = 1.0f - std::abs((x + 0.5f) / w * 2.0f - 1.0f);
        c.Fill_Rect(x, 118, x + 1, 121, Demo_With_Alpha(p.colour, t));
    }

    for (const Title_Label &l : TITLE_LABELS) {
        const float screen_x = 320.0f - l.x * TITLE_UNIT_PIXELS + TITLE_LABEL_GAP;
        const float screen_y = 240.0f - l.y * TITLE_UNIT_PIXELS;
        const int x = static_cast<int>(screen_x / TITLE_STRETCH_X);
        const int y = static_cast<int>(screen_y / TITLE_STRETCH_Y) - Demo_Text_Height(TITLE_LABEL_SCALE) / 2;
        const int text_w = Demo_Text_Width(l.text, TITLE_LABEL_SCALE);
        // A dark plate that fades out to the right.
        for (int px = x - 30; px < x + text_w + 40; px++) {
            const float t = std::min(1.0f, static_cast<float>(x + text_w + 40 - px) / 60.0f);
            c.Fill_Rect(px, y - 5, px + 1, y + Demo_Text_Height(TITLE_LABEL_SCALE) + 5, Demo_With_Alpha(0xA0000008u, t));
        }
        if (l.usable)
            Rimmed_Text(c, x, y, TITLE_LABEL_SCALE, l.text, 0xFFFFFFFFu, 0xFFA0C8FFu, 0xFF101840u, 1);
        else
            Rimmed_Text(c, x, y, TITLE_LABEL_SCALE, l.text, 0xFF8088A0u, 0xFF505868u, 0xFF101018u, 1);
    }
}

// The portrait window of the side panel (texels), measured from the
// panel's inner edge: the HUD draws the panels over the portraits at 0.6
// and the portraits at 0.62 of their 128 texels, so each portrait shows
// through texels 16-150 across and 37-157 down of its panel.
constexpr int SIDE_WINDOW_X0 = 16;
constexpr int SIDE_WINDOW_X1 = 150;
constexpr int SIDE_WINDOW_Y0 = 37;
constexpr int SIDE_WINDOW_Y1 = 157;

void Paint_Side_Panel(Demo_Canvas &c, uint32_t colour)
{
    const int w = c.width(), h = c.height();
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++)
            c.Put(x, y, ((x + y) / 16) & 1 ? colour : Demo_Mix(colour, 0xFFFFFFFFu, 0.15f));
    }
    const uint32_t rim = Demo_Mix(colour, 0xFFFFFFFFu, 0.6f);
    c.Fill_Rect(SIDE_WINDOW_X0 - 4, SIDE_WINDOW_Y0 - 4, SIDE_WINDOW_X1 + 4, SIDE_WINDOW_Y1 + 4, rim, 1);
    c.Fill_Rect(SIDE_WINDOW_X0, SIDE_WINDOW_Y0, SIDE_WINDOW_X1, SIDE_WINDOW_Y1, CLEAR, 1);
}

// Block text as large as fits, with a dark rim.
void Paint_Caption(Demo_Canvas &c, const Demo_Picture &p)
{
    const std::string_view text = p.text ? p.text : "";
    const int fit_w = (p.width - 16) / std::max(1, Demo_Text_Width(text, 1));
    const int fit_h = (p.height - 16) / Demo_Text_Height(1);
    const int scale = std::max(1, std::min(fit_w, fit_h));
    const int rim = std::max(1, scale / 4);
    const int x = (p.width - Demo_Text_Width(text, scale)) / 2;
    const int y = (p.height - Demo_Text_Height(scale)) / 2;
    Rimmed_Text(c, x, y, scale, text, Demo_Mix(p.colour, 0xFFFFFFFFu, 0.5f), p.colour, 0xFF200000u, rim);
}

void Paint(Demo_Canvas &c, const Demo_Picture &p, uint32_t seed)
{
    const float w = static_cast<float>(p.width);
    const float h = static_cast<float>(p.height);
    switch (p.paint) {
    case PAINT_GLOW:
        c.Glow(w / 2, h / 2, w / 2, p.colour, 1.5f);
        c.Glow(w / 2, h / 2, w / 6, 0xFFFFFFFFu, 2.0f);
        break;
    case PAINT_SPARK:
        c.Star(w / 2, h / 2, w / 2, 8, p.colour);
        c.Glow(w / 2, h / 2, w / 5, 0xFFFFFFFFu, 2.0f);
        break;
    case PAINT_RING:
        c.Ring(w / 2, h / 2, w * 0.3f, w * 0.46f, p.colour);
        break;
    case PAINT_FIRE:
        c.Glow(w / 2, h * 0.6f, w * 0.45f, Demo_Mix(p.colour, 0xFFFF0000u, 0.4f), 1.2f);
        c.Glow(w / 2, h * 0.55f, w * 0.3f, p.colour, 1.5f);
        c.Glow(w / 2, h * 0.6f, w * 0.12f, 0xFFFFFFC0u, 2.0f);
        break;
    case PAINT_SMOKE:
        c.Glow(w / 2, h / 2, w / 2, Demo_With_Alpha(p.colour, 0.8f), 1.0f);
        c.Noise(seed, 24);
        break;
    case PAINT_SHADOW_BLOB:
        c.Glow(w / 2, h / 2, w / 2, p.colour, 0.8f);
        break;
    case PAINT_TILES:
        c.Checker(p.width / 4, p.colour, Demo_Mix(p.colour, 0xFF000000u, 0.15f));
        for (int i = 0; i <= 4; i++) {
            c.Fill_Rect(i * p.width / 4 - 1, 0, i * p.width / 4 + 1, p.height, 0xFF605848u);
            c.Fill_Rect(0, i * p.height / 4 - 1, p.width, i * p.height / 4 + 1, 0xFF605848u);
        }
        c.Noise(seed, 10);
        break;
    case PAINT_SAND:
    case PAINT_WATER:
        c.Gradient(0, 0, p.width, p.height, p.colour, Demo_Mix(p.colour, 0xFF000000u, 0.2f));
        for (int i = 0; i < 12; i++) {
            const float y = (i + 0.5f) * h / 12;
            c.Fill_Rect(0, static_cast<int>(y), p.width, static_cast<int>(y) + 2,
                        Demo_With_Alpha(0xFFFFFFFFu, p.paint == PAINT_WATER ? 0.25f : 0.1f));
        }
        c.Noise(seed, 16);
        break;
    case PAINT_WHITE:
        c.Fill_Rect(0, 0, p.width, p.height, 0xFFFFFFFFu, 1);
        break;
    case PAINT_GRADIENT:
        c.Gradient(0, 0, p.width, p.height, p.colour, Demo_Mix(p.colour, 0xFF000000u, 0.75f));
        break;
    case PAINT_STRIPES:
        for (int y = 0; y < p.height; y++) {
            for (int x = 0; x < p.width; x++)
                c.Put(x, y, ((x + y) / 16) & 1 ? p.colour : Demo_Mix(p.colour, 0xFFFFFFFFu, 0.15f));
        }
        break;
    case PAINT_FRAME:
        c.Fill_Rect(0, 0, p.width, p.height, Demo_With_Alpha(Demo_Mix(p.colour, 0xFF000000u, 0.6f), 0.6f), 1);
        c.Frame_Rect(0, 0, p.width, p.height, std::max(2, p.width / 32), p.colour);
        break;
    case PAINT_CURSOR:
        c.Frame_Rect(0, 0, p.width, p.height, 6, p.colour);
        c.Frame_Rect(6, 6, p.width - 6, p.height - 6, 2, 0xFFFFFFFFu);
        break;
    case PAINT_TRIANGLE:
        c.Triangle(4, 4, w - 4, h / 2, 4, h - 4, p.colour);
        break;
    case PAINT_RAIN:
        for (int i = 0; i < 60; i++) {
            const int x = static_cast<int>((i * 37 + seed) % p.width);
            const int y = static_cast<int>((i * 91 + seed * 7) % p.height);
            c.Fill_Rect(x, y, x + 1, y + 24, Demo_With_Alpha(p.colour, 0.7f));
        }
        break;
    case PAINT_SKY:
        // Deep enough where the battle sees it (just above the horizon, the
        // middle rows) that the HUD's white readouts stand out against it.
        c.Gradient(0, 0, p.width, p.height, p.colour, Demo_Mix(p.colour, 0xFFFFFFFFu, 0.35f));
        for (int i = 0; i < 6; i++)
            c.Glow(w * (0.15f + 0.14f * i), h * (0.3f + 0.08f * (i % 3)), w * 0.12f, 0x60FFFFFFu, 1.0f);
        break;
    case PAINT_NIGHT:
        c.Gradient(0, 0, p.width, p.height, p.colour, Demo_Mix(p.colour, 0xFF000000u, 0.7f));
        for (int i = 0; i < 80; i++)
            c.Put(static_cast<int>((i * 53 + 11) % p.width), static_cast<int>((i * 29 + 7) % p.height), 0xFFFFFFFFu);
        break;
    case PAINT_BANNER:
        c.Glow(w / 2, h / 2, std::max(w, h) * 0.45f, Demo_With_Alpha(p.colour, 0.35f), 1.0f);
        c.Text(4, 4, p.width - 4, p.height - 4, p.text ? p.text : "", 0xFF000000u);
        c.Text(0, 0, p.width - 8, p.height - 8, p.text ? p.text : "", p.colour);
        break;
    case PAINT_PLUS:
        c.Fill_Rect(p.width * 3 / 8, 4, p.width * 5 / 8, p.height - 4, p.colour);
        c.Fill_Rect(4, p.height * 3 / 8, p.width - 4, p.height * 5 / 8, p.colour);
        break;
    case PAINT_BAND:
        for (int y = 0; y < p.height; y++) {
            const float t = 1.0f - std::abs((y + 0.5f) / h * 2.0f - 1.0f);
            c.Fill_Rect(0, y, p.width, y + 1, Demo_With_Alpha(p.colour, t * t), 1);
        }
        break;
    case PAINT_BUMP:
        c.Fill_Rect(0, 0, p.width, p.height, 0xFF8080FFu, 1);
        c.Noise(seed, 40);
        break;
    case PAINT_HUD_SHEET:
        Paint_Hud_Sheet(c, p.colour);
        break;
    case PAINT_PANEL_SHEET:
        for (int i = 0; i < 16; i++) {
            const int x = (i % 4) * p.width / 4;
            const int y = (i / 4) * p.height / 4;
            const uint32_t col = Hue_Colour(i / 16.0f, 0.5f, 0.7f);
            c.Fill_Rect(x + 2, y + 2, x + p.width / 4 - 2, y + p.height / 4 - 2, col, 1);
        }
        break;
    case PAINT_UTILITY_SHEET:
        Paint_Utility_Sheet(c);
        break;
    case PAINT_PLATE_SHEET:
        for (int i = 0; i < 14; i++)
            Paint_Plate(c, (i / 7) * PLATE_W, (i % 7) * PLATE_H, p.first_plate + i);
        break;
    case PAINT_CONTINUE_SHEET:
        Paint_Continue_Sheet(c);
        break;
    case PAINT_TITLE:
        Paint_Title(c, p, seed);
        break;
    case PAINT_CAPTION:
        Paint_Caption(c, p);
        break;
    case PAINT_SIDE_PANEL:
        Paint_Side_Panel(c, p.colour);
        break;
    case PAINT_PUFF:
        // Soft lumps with gaps between them, thinning out towards the poles:
        // the picture wraps round the smoke ball, whose outline should not show.
        for (int i = 0; i < 24; i++) {
            const float x = w * static_cast<float>((i * 37 + 11) % 100) / 100.0f;
            const float y = h * (0.25f + 0.5f * static_cast<float>((i * 53 + 29) % 100) / 100.0f);
            c.Glow(x, y, w * 0.11f, Demo_With_Alpha(p.colour, 0.6f), 0.7f);
        }
        break;
    case PAINT_CLOUDS:
        for (int i = 0; i < 9; i++)
            c.Glow(w * (0.06f + 0.11f * i), h * (0.25f + 0.09f * static_cast<float>(i % 4)), w * 0.09f,
                   Demo_With_Alpha(p.colour, 0.8f), 0.7f);
        break;
    }
}

Gfx_Image_File_Format File_Format_Of(std::string_view name)
{
    const size_t dot = name.rfind('.');
    std::string ext(dot == std::string_view::npos ? "" : name.substr(dot + 1));
    for (char &ch : ext)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (ext == "jpg")
        return GFX_IFF_JPG;
    if (ext == "bmp")
        return GFX_IFF_BMP;
    return GFX_IFF_PNG;
}

// Encodes the picture as its logical name's file type and stores it under its stored name.
int Store_Picture(const std::string &dir, const char *logical_name, const Demo_Canvas &c)
{
    std::vector<uint8_t> file;
    if (!Encode_Image_File(File_Format_Of(logical_name), c.pixels().data(), c.width(), c.height(), file)) {
        std::fprintf(stderr, "make_demo_data: cannot encode %s\n", logical_name);
        return 0;
    }
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Demo_Image_Keys(keys);
    return Write_Scrambled_Demo_File(dir, Make_Stored_Name(logical_name, ".dat"), std::move(file), keys);
}

bool Is_Opaque_Black_Picture(std::string_view name)
{
    return std::find(std::begin(DEMO_OPAQUE_BLACK_PICTURES), std::end(DEMO_OPAQUE_BLACK_PICTURES), name) !=
           std::end(DEMO_OPAQUE_BLACK_PICTURES);
}

const Demo_Picture *Find_Picture(std::string_view name)
{
    for (const Demo_Picture &p : DEMO_PICTURES) {
        if (name == p.name)
            return &p;
    }
    return nullptr;
}

int Write_Picture(const std::string &dir, const char *name, std::set<std::string> &done)
{
    if (!done.insert(name).second)
        return 1;
    const Demo_Picture *p = Find_Picture(name);
    if (!p) {
        std::fprintf(stderr, "make_demo_data: no demo picture for %s\n", name);
        return 0;
    }
    Demo_Canvas c(p->width, p->height, Is_Opaque_Black_Picture(name) ? OPAQUE_BLACK : CLEAR);
    Paint(c, *p, static_cast<uint32_t>(done.size()));
    return Store_Picture(dir, name, c);
}

int Write_Char_Pictures(const std::string &dir)
{
    for (int i = 0; i < STARTUP_CHAR_PICTURES; i++) {
        const uint32_t colour = Hue_Colour(static_cast<float>(i) * 0.137f, 0.55f, 0.85f);
        char name[64];
        char label[16];
        std::snprintf(label, sizeof(label), "NO.%02d", i);

        const int s = CHAR_PICTURE_SIDE;
        Demo_Canvas card(s, s, 0xFF000000u);
        card.Gradient(0, 0, s, s, colour, Demo_Mix(colour, 0xFF000000u, 0.7f));
        card.Glow(s * 0.5f, s * 0.3f, s * 0.14f, 0xFF202028u, 8.0f);   // head
        card.Glow(s * 0.5f, s * 0.78f, s * 0.34f, 0xFF202028u, 8.0f);  // shoulders
        card.Frame_Rect(0, 0, s, s, 8, 0xFFFFFFFFu);
        card.Text(24, s - 110, s - 24, s - 24, label, 0xFFFFFFFFu);
        std::snprintf(name, sizeof(name), CHAR_PICTURE_NAME, i);
        if (!Store_Picture(dir, name, card))
            return 0;

        const int t = CHAR_SEL_PICTURE_SIDE;
        Demo_Canvas tile(t, t, 0xFF000000u);
        tile.Gradient(0, 0, t, t, colour, Demo_Mix(colour, 0xFF000000u, 0.5f));
        tile.Glow(t * 0.5f, t * 0.42f, t * 0.2f, 0xFF202028u, 8.0f);
        tile.Frame_Rect(0, 0, t, t, 3, 0xFFFFFFFFu);
        // No label: the battle HUD shows player 1's portrait mirrored, and
        // the text would read backwards there.
        std::snprintf(name, sizeof(name), CHAR_SEL_PICTURE_NAME, i);
        if (!Store_Picture(dir, name, tile))
            return 0;
    }
    return 1;
}

int Write_Ramps(const std::string &dir)
{
    for (const Demo_Ramp &r : DEMO_RAMPS) {
        Demo_Canvas c(RAMP_WIDTH, RAMP_HEIGHT, 0xFFFFFFFFu);
        for (int x = 0; x < RAMP_WIDTH; x++) {
            const uint32_t col = x < RAMP_WIDTH * 2 / 5 ? r.dark : (x < RAMP_WIDTH * 4 / 5 ? r.middle : r.light);
            c.Fill_Rect(x, 0, x + 1, RAMP_HEIGHT, col, 1);
        }
        if (!Store_Picture(dir, r.name, c))
            return 0;
    }
    return 1;
}

}  // namespace

int Write_Demo_Pictures(const std::string &dir)
{
    std::set<std::string> done;
    for (const Startup_Texture &t : STARTUP_TEXTURES) {
        if (!Write_Picture(dir, t.name, done))
            return 0;
    }
    for (const char *name : {STARTUP_NOTICE_TEXTURE.name, STARTUP_BUMP_TEXTURE.name, TARGET_PICTURE_NAME,
                             CUBE_PICTURE_NAME}) {
        if (!Write_Picture(dir, name, done))
            return 0;
    }
    for (const char *name : DEMO_MESH_PICTURES) {
        if (!Write_Picture(dir, name, done))
            return 0;
    }
    return Write_Char_Pictures(dir) && Write_Ramps(dir);
}
