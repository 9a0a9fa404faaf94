// gl_battle_hud_test.cpp -- the battle HUD drawn by the game on the OpenGL device over a cleared frame,
// with the demo data's pictures, checked by probes of its pixels
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "assets/data_format.h"
#include "battle/battle_view.h"
#include "gfx_test_device.h"
#include "platform/gfx/font.h"
#include "platform/gl/gl_gfx.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "render/render_local.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

namespace {

constexpr uint32_t BACKGROUND = 0xFF203040;
constexpr int HUD_ENTRIES[] = {2, 20, 22, 27, 35, 60, 100, 101, 102, 103, 104, 105};
constexpr int FONT_HEIGHTS[] = {12, 14};

const Startup_Texture *Find_Startup_Texture(int entry)
{
    for (const Startup_Texture &t : STARTUP_TEXTURES)
        if (t.index == entry)
            return &t;
    return nullptr;
}

// The screens the HUD is drawn on: the resolution entry of "Custom.dat" and
// the fixed-aspect option, with what the settings reader makes of them.
struct Hud_Screen {
    int resolution_index;
    uint8_t aspect_fixed;
    float width, height;
    float text_scale_x;   // 4:3 inside a wide screen with the fixed aspect
};
constexpr Hud_Screen SCREEN_640_480 = {2, 0, 640.0f, 480.0f, 1.0f};
constexpr Hud_Screen SCREEN_1280_720_FIXED = {6, 1, 1280.0f, 720.0f, 1.5f};

class GlBattleHud : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        Set_Message_Box_Script("ok,ok,ok,ok");
    }

    // The device on that screen and the HUD's pictures, with the fighters'
    // portraits (characters 3 and 12), in a versus fight of three rounds
    // after its intro, running and drawn.
    void Start(const Hud_Screen &screen)
    {
        g_Game_Mode = GAME_MODE_VERSUS;
        g_Round_Phase = ROUND_FIGHT;
        g_Round_Count = 3;
        g_Draw_Frame = 1;
        g_Hud_Flash_Done = 1;
        g_Brightness = 0;
        g_Debug_Display = -1;
        g_Pause = 1;
        g_Custom = {};
        g_Custom.texture_32bit = 1;
        // A window's back buffer is its client area: the test window takes
        // the screen's size for the test.
        Move_Window(g_Gfx_Test_Window, 0, 0, static_cast<int>(screen.width), static_cast<int>(screen.height), 0);
        g_Display_Mode = DISPLAY_WINDOWED;
        g_Resolution_Index = screen.resolution_index;
        g_Aspect_Fixed = screen.aspect_fixed;
        g_Wide_Screen = screen.resolution_index >= 6 ? 1 : 0;
        g_Screen_Width = screen.width;
        g_Screen_Height = screen.height;
        g_Scale_X = screen.width / 640.0f;
        g_Scale_Y = g_Text_Scale_Y = screen.height / 480.0f;
        g_Text_Scale_X = screen.text_scale_x;
        g_Main_Window = g_Gfx_Test_Window;
        ASSERT_NE(Init_Dx_G(), 0);
        ASSERT_NE(Get_Gl_Device(g_Device), nullptr);
        for (int h : FONT_HEIGHTS)
            ASSERT_EQ(Create_Font(h), 1);
        for (int entry : HUD_ENTRIES) {
            const Startup_Texture *t = Find_Startup_Texture(entry);
            ASSERT_NE(t, nullptr);
            Load_Texture(t->name, &g_Texture[static_cast<size_t>(entry)], 0, t->format, 0);
            ASSERT_NE(g_Texture[static_cast<size_t>(entry)], nullptr) << t->name;
        }
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            char name[64];
            std::snprintf(name, sizeof name, CHAR_SEL_PICTURE_NAME, row == 0 ? 3 : 12);
            Load_Texture(name, &g_Portrait_Texture[static_cast<size_t>(row)], 0, GFX_FMT_A1R5G5B5, 0);
        }
    }

    void TearDown() override
    {
        for (int entry : HUD_ENTRIES)
            Release_Object(g_Texture[static_cast<size_t>(entry)]);
        for (Gfx_Texture *&t : g_Portrait_Texture)
            Release_Object(t);
        for (Gfx_Font *&font : g_Font)
            Release_Object(font);
        Release_Object(g_Fade_Quad_Vb);
        Release_Object(g_Ddraw);
        Release_Object(g_Sprite);
        Release_Object(g_Device);
        Release_Object(g_D3d);
        g_Main_Window = nullptr;
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        // The next test in this process finds the 640 x 480 window and screen.
        Move_Window(g_Gfx_Test_Window, 0, 0, static_cast<int>(SCREEN_640_480.width),
                    static_cast<int>(SCREEN_640_480.height), 0);
        g_Aspect_Fixed = 0;
        g_Wide_Screen = 0;
        g_Resolution_Index = SCREEN_640_480.resolution_index;
        g_Screen_Width = SCREEN_640_480.width;
        g_Screen_Height = SCREEN_640_480.height;
        g_Scale_X = g_Scale_Y = g_Text_Scale_X = g_Text_Scale_Y = 1.0f;
    }

    // One battle frame of the HUD over a cleared back buffer, as the battle
    // frame draws it, read back.
    void Draw_Frame()
    {
        g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), BACKGROUND, 1.0f, 0);
        g_Device->BeginScene();
        Invalidate_State_Caches();
        Present_Battle_Frame([] {
            Draw_Battle_Hud();
            return 1;
        });
        ASSERT_EQ(Read_Gl_Back_Buffer(g_Device, &pixels, &width, &height), 1);
        ASSERT_EQ(width, static_cast<uint32_t>(g_Screen_Width));
        ASSERT_EQ(height, static_cast<uint32_t>(g_Screen_Height));
    }

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }

    Scoped_Work_Dir dir;
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
};

int Red(uint32_t c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
int Green(uint32_t c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(uint32_t c)
{
    return static_cast<int>(c & 0xFF);
}

// The life bars' tint: no red, strong green and blue.
testing::AssertionResult Is_Bar(uint32_t c)
{
    if (Red(c) < 0x30 && Green(c) > 0x90 && Blue(c) > 0x90)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << c << " is not the bar's colour";
}

// The damage trail: red.
testing::AssertionResult Is_Trail(uint32_t c)
{
    if (Red(c) > 0x80 && Green(c) < 0x40 && Blue(c) < 0x40)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << c << " is not the trail's colour";
}

// A won round's stone: gold.
testing::AssertionResult Is_Stone(uint32_t c)
{
    if (Red(c) > 0xC0 && Green(c) > 0x90 && Blue(c) < 0x90)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << c << " is not a won marker";
}

/*
A versus fight in its second round of three at 640 x 480: player 1 at full
life with a round won; player 2 just hit down to 400 of 1000, its trail
still at 700, with a round won too. Player 1's bar runs from x 64 to 293;
player 2's from 347 to 640 - X(400) = 438.6, its trail on to 640 - X(700)
= 507.3, and the rest of its window (to 576) shows the frame under it.
The first stones of both players' markers are lit, the second ones not.
*/
TEST_F(GlBattleHud, LifeBarsTrailAndRoundMarkers)
{
    Start(SCREEN_640_480);
    g_Skill_Count = 2;
    g_Balance_Meter = 20.0f;
    g_Fps = 60;
    Char_Work &p1 = g_Char_Work[0];
    Char_Work &p2 = g_Char_Work[1];
    p1.life_max = p2.life_max = 1000.0f;
    p1.life = p1.trail_life = p1.trail_target = 1000.0f;
    p2.life = p2.trail_target = 400.0f;
    p2.trail_life = 700.0f;
    p1.round_wins = p2.round_wins = 1;
    p1.stocks = 2;
    p2.stocks = 1;
    p1.gauge = 100.0f;
    p2.gauge = 35.0f;
    p1.cancel_charges = 2;
    p1.combo_show = 1;
    p1.combo_hits_shown = 5;
    p1.combo_damage_shown = 186.0f;
    p1.combo_show_timer = 255;
    Draw_Frame();

    for (int x : {66, 150, 290})
        EXPECT_TRUE(Is_Bar(At(x, 32))) << "player 1 at x " << x;
    for (int x : {350, 400, 436})
        EXPECT_TRUE(Is_Bar(At(x, 32))) << "player 2 at x " << x;
    for (int x : {442, 470, 505})
        EXPECT_TRUE(Is_Trail(At(x, 32))) << "player 2's trail at x " << x;
    for (int x : {512, 540, 572})
        EXPECT_EQ(At(x, 32) & 0xFFFFFF, BACKGROUND & 0xFFFFFF) << "player 2's lost life at x " << x;

    // The demo markers' stones sit in texels 46-59 of a marker placed at x 40 + 18 i
    // (y 42, rows 2-8); player 2's are mirrored from the right edge.
    EXPECT_TRUE(Is_Stone(At(92, 47)));
    EXPECT_FALSE(Is_Stone(At(110, 47)));
    EXPECT_TRUE(Is_Stone(At(547, 47)));
    EXPECT_FALSE(Is_Stone(At(529, 47)));
}

/*
At 1280 x 720 with the fixed aspect the 4:3 HUD stands in the middle, and
the side panels, drawn after the portraits, fill the bars beside it: each
portrait must show through its panel. Swapping the two fighters' pictures
changes the pixels of both portraits (left and right of their heads, near
the top); where a panel covered them, nothing would change.
*/
TEST_F(GlBattleHud, PortraitsShowThroughTheSidePanelsAt1280x720)
{
    Start(SCREEN_1280_720_FIXED);
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        cw.life_max = cw.life = cw.trail_life = cw.trail_target = 1000.0f;
    }
    constexpr int PROBE_X[] = {145, 220, 1058, 1135};   // player 1's portrait, then player 2's
    constexpr int PROBE_Y = 30;
    Draw_Frame();
    std::vector<uint32_t> before;
    for (int x : PROBE_X)
        before.push_back(At(x, PROBE_Y));
    std::swap(g_Portrait_Texture[0], g_Portrait_Texture[1]);
    Draw_Frame();
    for (size_t i = 0; i < std::size(PROBE_X); i++)
        EXPECT_NE(At(PROBE_X[i], PROBE_Y), before[i]) << "x " << PROBE_X[i];
}

}  // namespace
