// gl_battle_hud_test.cpp -- the battle HUD drawn by the game on the OpenGL device over a cleared frame,
// with the demo data's pictures, checked by probes of its pixels
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "assets/data_format.h"
#include "gfx_test_device.h"
#include "platform/gfx/font.h"
#include "platform/gl/gl_gfx.h"
#include "platform/msgbox.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

namespace {

constexpr uint32_t BACKGROUND = 0xFF203040;
constexpr int HUD_ENTRIES[] = {2, 22, 27, 35, 60, 100, 101, 102, 103, 104, 105};
constexpr int FONT_HEIGHTS[] = {12, 14};

const Startup_Texture *Find_Startup_Texture(int entry)
{
    for (const Startup_Texture &t : STARTUP_TEXTURES)
        if (t.index == entry)
            return &t;
    return nullptr;
}

class GlBattleHud : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        Set_Message_Box_Script("ok,ok,ok,ok");
        g_Custom = {};
        g_Custom.texture_32bit = 1;
        g_Display_Mode = DISPLAY_WINDOWED;
        g_Resolution_Index = 2;
        g_Wide_Screen = 0;
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        g_Scale_X = g_Scale_Y = g_Text_Scale_X = g_Text_Scale_Y = 1.0f;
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
        ASSERT_EQ(width, 640u);
        ASSERT_EQ(height, 480u);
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
    g_Game_Mode = GAME_MODE_VERSUS;
    g_Round_Phase = ROUND_FIGHT;
    g_Round_Count = 3;
    g_Skill_Count = 2;
    g_Draw_Frame = 1;
    g_Hud_Flash_Done = 1;
    g_Brightness = 0;
    g_Debug_Display = -1;
    g_Pause = 1;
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

}  // namespace
