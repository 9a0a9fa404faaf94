// render_hud.cpp -- the battle HUD: its layers in drawing order, the end of the scene and the present
#include "render/render_hud_local.h"

#include <cmath>
#include <cstdio>

#include "net/net.h"
#include "core/core.h"
#include "battle/battle_view.h"

// Draws the battle HUD over the scene, then ends the scene and presents the frame. Draw_Battle_Hud
// runs the layers in order; a picture layer opens a sprite batch, sets its blend, puts its
// pictures and closes the batch, while text goes through Draw_Hud_Text. Fighter values are read
// from g_Char_Work and not changed. The rain scroll, stock blink and balance flicker are globals
// stepped by the layers that use them, so they advance per drawing call: the blink and the flicker
// stand still in frames that are not shown, the rain does not.
constinit float g_Rain_Scroll_Y = 0.0f;
// Runs downward from 0 to -512 and then wraps, the mirror of g_Rain_Scroll_Y.
constinit float g_Rain_Scroll_X = 0.0f;
// Counts 0 to 80 and is subtracted from the stock colours as a darkening amount.
constinit int g_Stock_Blink = 0;
// Holds 1 or -1 and changes sign on each call of Draw_Balance_Marker. It must not start at 0,
// which negation would leave unchanged.
constinit int g_Balance_Flicker = 1;
// Alpha of the two strips drawn in net play, on the 0 to 255 scale.
constinit int g_Net_Strip_Alpha = 100;

namespace {

// Weather: two tiles of 256 texels scrolled 25 a frame, each stretched so
// that one tile spans the virtual screen.
constexpr float RAIN_STEP = 25.0f;
// Two tile heights. The wrap must stay a whole number of tiles, or the picture would jump when it
// happens.
constexpr float RAIN_WRAP = 512.0f;
constexpr float RAIN_TILE = 256.0f;
// 256 * 2.5 = 640 and 256 * 1.875 = 480, the virtual screen.
constexpr float RAIN_SCALE_X = 2.5f, RAIN_SCALE_Y = 1.875f;
constexpr Hud_Rect RAIN_RECT = {0, 0, 256, 256};

// Stocks and super gauges, in layout units.
constexpr int STOCK_BLINK_MAX = 80;
constexpr Hud_Rect STOCK_ICON = {54, 283, 85, 304};
// The same 31 by 21 size as STOCK_ICON, so a slot drawn at the same place covers the icon exactly.
constexpr Hud_Rect STOCK_SLOT = {18, 283, 49, 304};
// 194 units wide: a full bar runs from 14 to 208 for player 1 and from 626 back to 432 for player
// 2.
constexpr Hud_Rect GAUGE_BAR = {57, 174, 251, 184};
constexpr Hud_Rect GAUGE_FULL_LABEL = {113, 201, 152, 210};
constexpr Hud_Rect GAUGE_FRAME = {43, 137, 293, 171};
constexpr float STOCK_X = 20.0f;
constexpr float STOCK_X_2 = 620.0f;   // player 2's first stock ends here
constexpr float STOCK_STEP = 33.0f;
constexpr float STOCK_Y = 432.0f;
constexpr float GAUGE_X = 14.0f;
constexpr float GAUGE_X_2 = 626.0f;   // right end of player 2's bar
constexpr float GAUGE_Y = 459.0f;
constexpr float GAUGE_LABEL_X[FIGHTER_ROWS] = {86.0f, 507.0f};
constexpr float GAUGE_FRAME_Y = 448.0f;
constexpr float GAUGE_FULL = 100.0f;
constexpr uint32_t GAUGE_COLOR = 0xAFFF0000;
constexpr uint32_t GAUGE_FULL_COLOR = 0xAFFFFFFF;

// Training input log: the newest direction first, one arrow every 35 units.
constexpr Hud_Rect INPUT_ARROW = {107, 338, 127, 369};
constexpr float INPUT_LOG_X = 20.0f;
constexpr float INPUT_LOG_STEP = 35.0f;
constexpr float INPUT_LOG_Y = 420.0f;

// Turn of the downward arrow for each numpad direction; 0 and 5 show no arrow.
struct Arrow_Turn {
    // A numpad direction as stored in g_Input_Log, such as 4 for left.
    int code;
    float angle;   // radians, positive turns it toward the left
};
constexpr Arrow_Turn ARROW_TURNS[] = {
    {1, 0.785f}, {2, 0.0f}, {3, -0.785f}, {4, 1.57f}, {6, -1.57f}, {7, 2.355f}, {8, 3.14f}, {9, 3.955f},
};

// Balance marker: a 128-texel picture at a fifth of the virtual scale.
constexpr Hud_Rect BALANCE_RECT = {0, 0, 128, 128};
// Worked out before the scale of BALANCE_SCALE. At meter 0 the left edge is 4 * 384 * 0.2 = 307.2,
// and half the 25.6 wide picture brings the centre to 320, mid-screen.
constexpr float BALANCE_CENTRE = 384.0f;
constexpr float BALANCE_SPAN = 220.0f;
constexpr float BALANCE_SPAN_PILLARBOX = 165.0f;
constexpr float BALANCE_STEP = 4.0f;
constexpr float BALANCE_Y = 160.0f;
constexpr float BALANCE_SCALE = 0.2f;
constexpr uint32_t BALANCE_DIM_COLOR = 0xFF9BFFFF;


// Readouts over each fighter.
struct Readout_Line {
    // For the throw readout this is a printf format that takes one number; the other lines are
    // plain text.
    const char *text;
    uint32_t color;
    float y;
    float x[FIGHTER_ROWS];
};
constexpr int READOUT_HEIGHT = 12;
// Indexed together with HUD_READOUT_TIMERS, so both must keep the same order, and the throw line
// must stay at READOUT_THROW.
constexpr Readout_Line READOUT_LINES[HUD_READOUT_COUNT] = {
    {"Positive Counter", 0xFFFFFFFF, 125.0f, {10.0f, 520.0f}},
    {"Negative Counter", 0xFFFFFFFF, 145.0f, {10.0f, 520.0f}},
    {"Escape Penalty", 0xFFFFFF80, 165.0f, {10.0f, 520.0f}},
    {"Throw Damage X%.2f:", 0xFFFF0000, 185.0f, {10.0f, 500.0f}},
};
constexpr int WINNER_HEIGHT = 70;
constexpr int END_STATE_WIN_POSE = 2;
// The shadow lies 5 units right of and 5 below the word.
constexpr float WINNER_SHADOW_X[FIGHTER_ROWS] = {15.0f, 475.0f};
constexpr float WINNER_X[FIGHTER_ROWS] = {10.0f, 470.0f};
constexpr float WINNER_SHADOW_Y = 130.0f, WINNER_Y = 125.0f;
constexpr uint32_t WINNER_SHADOW_COLOR = 0xFF9B9B1C;
constexpr uint32_t WINNER_COLOR = 0xFFFFFF80;

// Training readouts: each line over its shadow.
constexpr int TRAINING_HEIGHT = 16;
constexpr uint32_t TRAINING_SHADOW = 0xFF101010;
constexpr float TRAINING_X = 500.0f;
constexpr float DUMMY_MODE_X = 520.0f;
// Needs a name for every mode: an entry left out would be a null pointer that the range check in
// Draw_Training_Readouts lets through.
constexpr const char *DUMMY_MODE_NAMES[DUMMY_MODE_COUNT] = {"ノーマル", "ガード＆反撃", "ＣＰＵ", "1Hit Guard"};

constexpr float NET_STRIP_TOP_H = 40.0f;
constexpr float NET_STRIP_BOTTOM_Y = 437.0f;
constexpr float NET_STRIP_BOTTOM_H = 43.0f;

constexpr uint32_t MOVE_LIST_VEIL = 0x8FFFFFFF;

// Draws one picture three times at the given offsets, which are in texels before scaling. Blending
// is switched off again afterwards.
void Draw_Weather_Layer(int entry, int blend, const float (&x)[3], const float (&y)[3])
{
    if (!Begin_Hud_Batch(0))
        return;
    Set_Hud_Blend(GFX_TRUE, blend);
    Gfx_Texture *tile = Get_Hud_Texture(entry);
    for (int i = 0; i < 3; i++)
        Put_Hud_Picture(tile, RAIN_RECT, RAIN_SCALE_X * g_Scale_X, RAIN_SCALE_Y * g_Scale_Y, x[i], y[i], HUD_WHITE);
    g_Sprite->End();
    Set_Hud_Blend(GFX_FALSE, BLEND_ALPHA);
}

void Draw_Weather()
{
    // Stepped first, then wrapped: 500 becomes 525 and wraps to 13.
    g_Rain_Scroll_Y += RAIN_STEP;
    if (g_Rain_Scroll_Y > RAIN_WRAP)
        g_Rain_Scroll_Y -= RAIN_WRAP;
    g_Rain_Scroll_X -= RAIN_STEP;
    if (g_Rain_Scroll_X < -RAIN_WRAP)
        g_Rain_Scroll_X += RAIN_WRAP;
    const float y = g_Rain_Scroll_Y, x = g_Rain_Scroll_X;
    // Three copies are needed to cover the 256 visible texels at every scroll. At y = 500 they
    // start at 500, 244 and -12, and the last two fill the screen. The first layer scrolls down,
    // the second to the left.
    Draw_Weather_Layer(HUD_RAIN_1, BLEND_ADD, {0.0f, 0.0f, 0.0f}, {y, y - RAIN_TILE, y - 2.0f * RAIN_TILE});
    Draw_Weather_Layer(HUD_RAIN_2, BLEND_MODULATE_ALPHA, {x, x + RAIN_TILE, x + 2.0f * RAIN_TILE}, {0.0f, 0.0f, 0.0f});
}

uint32_t Get_Stock_Color(const Char_Work &cw, int i, int b)
{
    // The revive colour comes before the others and applies to the last stock alone; with 3 stocks
    // that is index 2.
    if (i == cw.stocks - 1 && cw.revive_timer > 0)
        return Hud_Argb(255, 255 - b, 0, 0);
    // This colour needs both charges left and no air action in progress; otherwise the plain blue
    // below is used.
    if (cw.cancel_charges != 0 && cw.air_action_flag == 0)
        return Hud_Argb(255, 89 - b, 255 - b, 172 - b);
    return Hud_Argb(255, 0, 0, 172 - b);
}

// Player 1's pictures from the left, player 2's mirrored from the right.
void Put_Side_Picture(int row, Gfx_Texture *t, const Hud_Rect &r, float x1, float x2_right, float y, float scale_x,
                      uint32_t color, float shift)
{
    // For player 2 both the scale and x are negative, so they cancel in position and the picture
    // extends leftward from x2_right: an icon at 620 covers 589 to 620. The shift is added on both
    // sides, moving both pictures the same way.
    if (row == 0)
        Put_Hud_Picture(t, r, scale_x * g_Text_Scale_X, g_Text_Scale_Y, x1 + shift, y, color);
    else
        Put_Hud_Picture(t, r, -scale_x * g_Text_Scale_X, g_Text_Scale_Y, -(x2_right + shift), y, color);
}

void Put_Stocks(int row, Gfx_Texture *sheet, float shift)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    for (int i = 0; i < cw.stocks; i++) {
        // Stocks stack toward the middle: the third is at 20 + 66 = 86 for player 1 and ends at
        // 620 - 66 = 554 for player 2.
        const float step = STOCK_STEP * static_cast<float>(i);
        Put_Side_Picture(row, sheet, STOCK_ICON, STOCK_X + step, STOCK_X_2 - step, STOCK_Y, 1.0f,
                         Get_Stock_Color(cw, i, g_Stock_Blink), shift);
    }
}

// The bar is scaled to the gauge and placed so that it grows from its outer end.
void Put_Super_Gauge(int row, Gfx_Texture *sheet, float shift)
{
    const float gauge = g_Char_Work[static_cast<size_t>(row)].gauge;
    // An empty gauge must leave here, since the positions below are divided by the fraction f.
    if (!(gauge > 0.0f))
        return;
    const float f = gauge / GAUGE_FULL;
    // Full means exactly 100; 99.9 still gets the red colour and no label.
    const int full = gauge == GAUGE_FULL;
    // The x position is scaled along with the bar, so it is divided by f first. At gauge 50, 14 /
    // 0.5 = 28 scales back to 14 and the bar is 97 wide. The shift is already inside the division,
    // hence the 0 at the end.
    Put_Side_Picture(row, sheet, GAUGE_BAR, (GAUGE_X + shift) / f, (GAUGE_X_2 + shift) / f, GAUGE_Y, f,
                     full ? GAUGE_FULL_COLOR : GAUGE_COLOR, 0.0f);
    if (full)
        Put_Hud_Picture(sheet, GAUGE_FULL_LABEL, g_Text_Scale_X, g_Text_Scale_Y, GAUGE_LABEL_X[row] + shift, GAUGE_Y,
                        HUD_WHITE);
}

// Puts one arrow into the batch its caller has opened. It leaves its own transform in the sprite.
void Put_Input_Arrow(Gfx_Texture *sheet, int k, float angle)
{
    Gfx_Matrix rotation, scaling, translation, rs, transform;
    Matrix_Rotation_Z(&rotation, angle);
    Matrix_Scaling(&scaling, g_Scale_X, g_Scale_Y, 1.0f);
    Matrix_Translation(&translation, (INPUT_LOG_X + INPUT_LOG_STEP * static_cast<float>(k)) * g_Scale_X,
                       INPUT_LOG_Y * g_Scale_Y, 0.0f);
    // Rotation comes first, then the screen scale, then the move, so the arrow turns about its own
    // centre. The translation comes last and is therefore already multiplied by the screen scale.
    g_Sprite->SetTransform(Matrix_Multiply(&transform, Matrix_Multiply(&rs, &rotation, &scaling), &translation));
    const Hud_Rect &r = INPUT_ARROW;
    const Gfx_Rect source = {r.left, r.top, r.right, r.bottom};
    // Whole-number halves of the 20 by 31 picture: 10 and 15. The translation places this point,
    // not the corner.
    const Gfx_Vector3 centre = {static_cast<float>((r.right - r.left) / 2), static_cast<float>((r.bottom - r.top) / 2),
                                0.0f};
    g_Sprite->Draw(sheet, &source, &centre, nullptr, HUD_WHITE);
}

// Entry 0 is at x 20 and entry 3 at 125. A direction without an arrow leaves its place empty.
void Put_Input_Log()
{
    Gfx_Texture *sheet = Get_Hud_Texture(HUD_UTILITY_SHEET);
    if (!sheet)
        return;
    for (int k = 0; k < INPUT_LOG_LEN; k++) {
        for (const Arrow_Turn &turn : ARROW_TURNS)
            if (turn.code == g_Input_Log[static_cast<size_t>(k)])
                Put_Input_Arrow(sheet, k, turn.angle);
    }
}

// Stocks, super gauges, their frames and slots, and the training input log, in one batch.
void Draw_Stocks_And_Gauges()
{
    // Stepped before the batch is opened, so the blink goes on even if the batch cannot begin.
    g_Stock_Blink += 1;
    if (g_Stock_Blink > STOCK_BLINK_MAX)
        g_Stock_Blink = 0;
    if (!Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND))
        return;
    Set_Hud_Blend(GFX_TRUE, BLEND_ALPHA);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    Gfx_Texture *sheet = Get_Hud_Texture(HUD_SHEET);
    const float shift = Get_Hud_Layout_Shift();
    // Separate loops set the layering: icons and bars go down first, then the gauge frames and
    // stock slots over them.
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Put_Stocks(row, sheet, shift);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Put_Super_Gauge(row, sheet, shift);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Put_Side_Picture(row, sheet, GAUGE_FRAME, 0.0f, VIRTUAL_WIDTH, GAUGE_FRAME_Y, 1.0f, HUD_WHITE, shift);
    // The number of slots comes from g_Skill_Count, not from the stocks a fighter has left.
    for (int i = 0; i < g_Skill_Count; i++) {
        const float step = STOCK_STEP * static_cast<float>(i);
        for (int row = 0; row < FIGHTER_ROWS; row++)
            Put_Side_Picture(row, sheet, STOCK_SLOT, STOCK_X + step, STOCK_X_2 - step, STOCK_Y, 1.0f, HUD_WHITE, shift);
    }
    // Has to come before End, because the log draws into this same batch.
    if (g_Game_Mode == GAME_MODE_TRAINING)
        Put_Input_Log();
    g_Sprite->End();
}

void Draw_Balance_Marker()
{
    if (Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND)) {
        const int bright = g_Balance_Flicker == 1;
        Set_Hud_Blend(GFX_TRUE, bright ? BLEND_ADD : BLEND_MODULATE_ALPHA);
        const float span = Is_Hud_Pillarboxed() ? BALANCE_SPAN_PILLARBOX : BALANCE_SPAN;
        Gfx_Matrix translation, scaling, transform;
        // A meter of 100 moves the marker by 4 * 220 * 0.2 = 176 units, or 132 when pillarboxed; a
        // negative meter moves it left.
        Matrix_Translation(&translation, BALANCE_STEP * (BALANCE_CENTRE + span * g_Balance_Meter / 100.0f), BALANCE_Y,
                           0.0f);
        Matrix_Scaling(&scaling, BALANCE_SCALE * g_Scale_X, BALANCE_SCALE * g_Scale_Y, 1.0f);
        // Translation before scaling, so the offsets above shrink with the picture, unlike in
        // Put_Input_Arrow.
        g_Sprite->SetTransform(Matrix_Multiply(&transform, &translation, &scaling));
        Gfx_Texture *marker = Get_Hud_Texture(HUD_BALANCE_MARKER);
        const Gfx_Rect source = {BALANCE_RECT.left, BALANCE_RECT.top, BALANCE_RECT.right, BALANCE_RECT.bottom};
        if (marker)
            g_Sprite->Draw(marker, &source, nullptr, nullptr, bright ? HUD_WHITE : BALANCE_DIM_COLOR);
        g_Sprite->End();
    }
    // Outside the batch test, so the marker alternates between bright and dim even after a failed
    // batch.
    g_Balance_Flicker = -g_Balance_Flicker;
}

void Draw_Brightness_Veil()
{
    if (Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND)) {
        Set_Hud_Blend(GFX_TRUE, BLEND_ALPHA);
        // The sign picks a white or black veil and the size its alpha: -3 gives black at 3 *
        // BRIGHTNESS_ALPHA_STEP. At 0 nothing is filled.
        const int level = g_Brightness > 0 ? g_Brightness : -g_Brightness;
        const int alpha = static_cast<int>(static_cast<float>(level) * BRIGHTNESS_ALPHA_STEP);
        if (g_Brightness != 0)
            Put_Hud_Fill(g_Brightness > 0 ? WHITE_TEXEL : BLACK_TEXEL, 0.0f, 0.0f, VIRTUAL_WIDTH, VIRTUAL_HEIGHT,
                         Hud_Argb(alpha, 255, 255, 255));
        g_Sprite->End();
    }
    // Runs even when the batch did not begin, so blending is off for what follows.
    Set_Hud_Blend(GFX_FALSE, BLEND_ALPHA);
}

void Draw_Readouts(int row)
{
    if (g_Sprite) {
        Gfx_Matrix identity;
        // Clears the transform that the picture layers before this left in the sprite.
        g_Sprite->SetTransform(Matrix_Identity(&identity));
    }
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    for (int k = 0; k < HUD_READOUT_COUNT; k++) {
        // A readout shows while its timer is above zero. The table holds pointers to Char_Work
        // members, so one loop serves every line.
        if (cw.*HUD_READOUT_TIMERS[k] <= 0)
            continue;
        const Readout_Line &line = READOUT_LINES[k];
        char text[64];
        if (k == READOUT_THROW)
            std::snprintf(text, sizeof text, line.text, static_cast<double>(cw.throw_show_power));
        else
            std::snprintf(text, sizeof text, "%s", line.text);
        Draw_Hud_Text(READOUT_HEIGHT, text, line.x[row], line.y, line.color);
    }
    if (cw.end_state == END_STATE_WIN_POSE) {
        // The shadow goes first so that the word covers it.
        Draw_Hud_Text(WINNER_HEIGHT, "WINNER", WINNER_SHADOW_X[row], WINNER_SHADOW_Y, WINNER_SHADOW_COLOR);
        Draw_Hud_Text(WINNER_HEIGHT, "WINNER", WINNER_X[row], WINNER_Y, WINNER_COLOR);
    }
}

void Draw_Training_Line(const char *text, float x, float y)
{
    Draw_Hud_Text_Shadowed(TRAINING_HEIGHT, text, x, y, TRAINING_SHADOW, HUD_WHITE);
}

void Draw_Training_Readouts()
{
    // The combo figures are those of row 0, whichever side is attacking.
    const Char_Work &cw = g_Char_Work[0];
    char text[64];
    std::snprintf(text, sizeof text, "MAX COMBO:%d", static_cast<int>(cw.combo_hits_max));
    Draw_Training_Line(text, TRAINING_X, 95.0f);
    std::snprintf(text, sizeof text, "MAX DAMAGE:%d", static_cast<int>(cw.combo_damage_max));
    Draw_Training_Line(text, TRAINING_X, 118.0f);
    // The fraction is shown as a percentage cut to a whole number: 0.5 gives 50.
    std::snprintf(text, sizeof text, "COMBO ADJ:%d％", static_cast<int>(cw.combo_scale * 100.0f));
    Draw_Training_Line(text, TRAINING_X, 141.0f);
    Draw_Training_Line("F2 状態変更", TRAINING_X, 175.0f);
    // Keeps a mode outside the table from indexing it; the line is then left out.
    if (g_Dummy_Mode >= 0 && g_Dummy_Mode < DUMMY_MODE_COUNT)
        Draw_Training_Line(DUMMY_MODE_NAMES[g_Dummy_Mode], DUMMY_MODE_X, 200.0f);
}

void Draw_Net_Strips()
{
    if (Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND)) {
        Set_Hud_Blend(GFX_TRUE, BLEND_ALPHA);
        const uint32_t color = Hud_Argb(g_Net_Strip_Alpha, 255, 255, 255);
        Put_Hud_Fill(STRIP_TEXEL, 0.0f, 0.0f, VIRTUAL_WIDTH, NET_STRIP_TOP_H, color);
        Put_Hud_Fill(STRIP_TEXEL, 0.0f, NET_STRIP_BOTTOM_Y, VIRTUAL_WIDTH, NET_STRIP_BOTTOM_H, color);
        g_Sprite->End();
    }
    // Called after the strips so that it lies over them, and also when their batch could not
    // begin.
    Draw_Net_Overlay();
}

// The frame rate shows in every battle frame, whatever the debug display.
void Draw_Frame_Rate()
{
    Draw_Hud_Text(12, "FPS", 310.0f, 16.0f, HUD_WHITE);
    // The label above is drawn in every frame, the number in shown frames alone.
    if (g_Draw_Frame != 1)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_Fps);
    Draw_Hud_Text(14, text, 311.5f, 27.0f, HUD_WHITE);
}

void Draw_First_Frame_Flash()
{
    if (!Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND))
        return;
    Set_Hud_Blend(GFX_TRUE, BLEND_ALPHA);
    Put_Hud_Fill(FLASH_TEXEL, 0.0f, 0.0f, VIRTUAL_WIDTH, VIRTUAL_HEIGHT, HUD_WHITE);
    g_Sprite->End();
}

}  // namespace

/*
Draw_Battle_Hud

The layers are drawn in a fixed order, each over the last. The pictures of
the top, the stocks, the balance marker and the banners are left out of
frames that are not shown; the readouts, the veil and the frame rate are
drawn in every frame. The scene ends here, and the frame is presented when
it is shown.
*/
void Draw_Battle_Hud()
{
    // Stays outside the shown-frame test, so the rain keeps its speed when frames are skipped.
    if (g_Stage_Gimmick == 1)
        Draw_Weather();
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    Draw_Life_Gauges();
    if (g_Draw_Frame == 1) {
        Draw_Stocks_And_Gauges();
        for (int row = 0; row < FIGHTER_ROWS; row++)
            if (Is_Combo_Counter_Shown(g_Char_Work[static_cast<size_t>(row)]))
                Draw_Combo_Counter(row);
        Draw_Balance_Marker();
        Draw_Round_Banners();
    }
    Draw_Brightness_Veil();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Draw_Readouts(row);
    if (g_Game_Mode == GAME_MODE_TRAINING)
        Draw_Training_Readouts();
    if (g_Net_Mode >= NET_MODE_WINSOCK)
        Draw_Net_Strips();
    Draw_Frame_Rate();
    if (g_Debug_Display == 1)
        Draw_Move_List(1, MOVE_LIST_VEIL);
    if (g_Hud_Flash_Done == 0) {
        // Set before the drawing, so the flash is tried once and not repeated if its batch fails.
        g_Hud_Flash_Done = 1;
        Draw_First_Frame_Flash();
    }
    Draw_Pause_Help();
    Draw_Volume_Popup();
    if (!g_Device)
        return;
    // Ends the scene in frames that are not shown too. It must follow the last layer and come
    // before Present, and the scene must have been begun before this function is called.
    g_Device->EndScene();
    if (g_Draw_Frame == 1 && g_D3d)
        g_Device->Present(nullptr, nullptr, nullptr, nullptr);
}
