// screen_switch_test.cpp -- Toggle_Screen_Mode on the loaded demo data: what it releases and makes again, the
// window it leaves, refusals, a device lost on the way and its recovery; effect runs of empty slots
#include <gtest/gtest.h>

#include <vector>

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/gfx/effect.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "render/render_local.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "support/demo_data_suite.h"
#include "support/read_texel.h"

namespace {

constexpr int FONT_HEIGHTS = 3;   // a few fonts are enough to see them survive

std::vector<int> Filled_Effect_Slots()
{
    std::vector<int> slots;
    for (int s = 0; s < EFFECT_SLOT_MAX; s++) {
        if (g_Effect[static_cast<size_t>(s)])
            slots.push_back(s);
    }
    return slots;
}

uint32_t Texel_Of(Gfx_Texture *texture)
{
    Gfx_Surface *surface = nullptr;
    if (!texture || Gfx_Failed(texture->GetSurfaceLevel(0, &surface)))
        return 0;
    const uint32_t argb = Read_Texel(surface, 0, 0);
    surface->Release();
    return argb;
}

uint32_t Width_Of(Gfx_Texture *texture)
{
    Gfx_Surface_Desc desc = {};
    if (!texture || Gfx_Failed(texture->GetLevelDesc(0, &desc)))
        return 0;
    return desc.Width;
}

// The game's start on the demo data: the window, the device, a few fonts
// and everything Init_Data loads, with the options each test gives.
class ToggleScreenMode : public Demo_Data_Suite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        Use_Virtual_Clock(1, 0);
        Test_Reset_Platform();
        Reset_Record_Gfx_Adapter();
        Set_Message_Box_Script("");
        g_Custom = {};
        g_Custom.texture_32bit = 1;
        g_Palette_Mode = 0;
        g_Scene = SCENE_NONE;
        g_Display_Mode = DISPLAY_WINDOWED;
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        g_Scale_X = g_Scale_Y = 1.0f;
        g_Depth16_Request = 0;
        g_Loader_Busy = 0;
        g_Device_Busy = 0;
        g_Device_Lost = 0;
        g_Edge_Target_Size = 1024;
    }

    void TearDown() override
    {
        Release_Glare_Targets();
        Release_All();
        g_Sound.Release_Dx_Audio();
        if (g_Main_Window)
            Destroy_Window(g_Main_Window);
        g_Main_Window = nullptr;
        g_Custom = {};
        g_Loader_Busy = 0;
        g_Device_Busy = 0;
        g_Device_Lost = 0;
        g_Display_Mode = DISPLAY_WINDOWED;
        g_Scene = SCENE_NONE;
        Use_Virtual_Clock(0, 0);
    }

    // The start, windowed or fullscreen: the window as the shell makes it
    // (a popup, placed at the screen size only when windowed).
    void Start(int display_mode)
    {
        g_Display_Mode = display_mode;
        const Window_Class wc = {sizeof(Window_Class), 0, Def_Window_Proc, nullptr, IDC_ARROW, "SwitchTest"};
        Register_Class_Ex(&wc);
        g_Main_Window = Create_Window_Ex(0, "SwitchTest", "switch", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                         nullptr);
        ASSERT_NE(g_Main_Window, nullptr);
        if (display_mode == DISPLAY_WINDOWED) {
            Move_Window(g_Main_Window, 0, 0, static_cast<int>(g_Screen_Width), static_cast<int>(g_Screen_Height), 0);
            Show_Window(g_Main_Window, SW_SHOW);
        }
        ASSERT_EQ(Init_Dx_G(), 1);
        for (int h = 1; h <= FONT_HEIGHTS; h++)
            ASSERT_EQ(Create_Font(h), 1);
        ASSERT_TRUE(g_Sound.Init_Dx_Audio());
        Init_Data();
        ASSERT_EQ(g_Scene, SCENE_RESET);
        core = Get_Record_Device(g_Device);
        ASSERT_NE(core, nullptr);
    }

    // Release_All leaves the glare targets to the game's end.
    static void Release_Glare_Targets()
    {
        for (Gfx_Texture *&t : g_Glare_Target)
            Release_Object(t);
        Release_Object(g_Glare_Full_Target);
    }

    // A frame as the stand-in scenes draw it, with text through the sprite.
    int Draw_Frame()
    {
        if (g_Device_Busy == 1)
            return 0;
        g_Device->BeginScene();
        g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), 0xFF102030, 1.0f, 0);
        Draw_Text(FONT_HEIGHTS, "F4", 10, 10, 0xFFFFFFFF);
        g_Device->EndScene();
        return Gfx_Succeeded(g_Device->Present(nullptr, nullptr, nullptr, nullptr));
    }

    Gfx_Core_Device *core = nullptr;
};

// ---------------------------------------------------------------------------

TEST_F(ToggleScreenMode, TwoSwitchesLeaveTheStartUpSlotsAndTargets)
{
    Start(DISPLAY_WINDOWED);
    const std::vector<int> at_start = Filled_Effect_Slots();
    EXPECT_EQ(at_start, (std::vector<int>{FX_TOON, FX_ANIME, FX_N3_TOON}));
    const uint32_t ramp0_at_start = Texel_Of(g_Toon_Texture[0]);

    for (int mode : {DISPLAY_FULLSCREEN, DISPLAY_WINDOWED}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(Toggle_Screen_Mode());
        EXPECT_EQ(g_Display_Mode, mode);
        EXPECT_EQ(g_Device_Busy, 0);
        EXPECT_EQ(g_Present_Params.Windowed, mode == DISPLAY_WINDOWED);
        EXPECT_EQ(Filled_Effect_Slots(), at_start);
        EXPECT_NE(g_Screen_Capture, nullptr);
        EXPECT_EQ(Texel_Of(g_White_Texture), 0xFFFFFFFFu);
        EXPECT_EQ(g_Edge_Id_Target, nullptr);   // screen-space edges are off
        EXPECT_EQ(Draw_Frame(), 1);             // the sprite and fonts work after the reset
    }
    EXPECT_EQ(core->Stats().resets, 2u);
    // Ramps 0 and 1 come from the switch's own pictures now; ramp 2 is kept.
    EXPECT_NE(g_Toon_Texture[0], nullptr);
    EXPECT_NE(Texel_Of(g_Toon_Texture[0]), ramp0_at_start);
    EXPECT_EQ(Width_Of(g_Toon_Texture[1]), 256u);
    EXPECT_NE(g_Toon_Texture[2], nullptr);
}

TEST_F(ToggleScreenMode, WithGlareTheGlareEffectAndTargetsComeBack)
{
    g_Custom.glare = 1;
    Start(DISPLAY_WINDOWED);
    ASSERT_NE(g_Effect[FX_GLARE], nullptr);
    ASSERT_TRUE(Toggle_Screen_Mode());
    EXPECT_NE(g_Effect[FX_GLARE], nullptr);
    // The reloaded effect comes with its own handles, not the released one's.
    const Effect_Handles &h = g_Effect_Handles[FX_GLARE];
    EXPECT_EQ(h.effect, g_Effect[FX_GLARE]);
    EXPECT_TRUE(h[FXT_HIGHLIGHT_SHADER].valid() && h[FXT_LOWPASS_SHADER].valid() && h[FXP_MESH_TEXTURE].valid());
    for (Gfx_Texture *t : g_Glare_Target)
        EXPECT_EQ(Width_Of(t), 256u);
    EXPECT_EQ(Width_Of(g_Glare_Full_Target), 640u);
    EXPECT_EQ(Width_Of(g_Screen_Copy), 640u);
}

// The objects each shadow or edge option makes, at start-up and again after
// a switch: the same objects of the same sizes, and none for options that
// are off.
struct Option_Objects_Case {
    const char *name;
    int shadow_mode;
    int edge_type;
    int antialias;
    uint32_t shadow_target_width;   // 0: no sprite-shadow targets
    uint32_t shadow_map_width;      // 0: no shadow map
    bool edge_depth;
};

void PrintTo(const Option_Objects_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Option_Objects_Case OPTION_OBJECTS_CASES[] = {
    {"BlobShadows", SHADOW_BLOB, EDGE_HULL, 0, 0, 0, false},
    {"SpriteShadows", SHADOW_SPRITE, EDGE_HULL, 0, 512, 0, false},
    {"ShadowMap", SHADOW_MAP, EDGE_HULL, 0, 0, 2048, false},
    {"PostEdgesAntialiased", SHADOW_BLOB, EDGE_POST, 1, 0, 0, true},
    {"PostEdgesPlain", SHADOW_BLOB, EDGE_POST, 0, 0, 0, false},
};

class OptionObjects : public ToggleScreenMode, public testing::WithParamInterface<Option_Objects_Case> {
protected:
    void Expect_Objects(const Option_Objects_Case &c)
    {
        for (Gfx_Texture *t : g_Shadow_Target)
            EXPECT_EQ(Width_Of(t), c.shadow_target_width);
        EXPECT_EQ(Width_Of(g_Shadow_Map), c.shadow_map_width);
        EXPECT_EQ(g_Shadow_Map_Surface != nullptr, c.shadow_map_width != 0);
        Gfx_Surface_Desc depth = {};
        if (g_Shadow_Map_Depth)
            g_Shadow_Map_Depth->GetDesc(&depth);
        EXPECT_EQ(depth.Width, c.shadow_map_width);
        EXPECT_EQ(g_Edge_Depth != nullptr, c.edge_depth);
    }
};

TEST_P(OptionObjects, AreMadeAtStartUpAndAgainAfterASwitch)
{
    const Option_Objects_Case &c = GetParam();
    g_Custom.shadow_mode = c.shadow_mode;
    g_Custom.edge_type = c.edge_type;
    g_Custom.antialias = c.antialias;
    Start(DISPLAY_WINDOWED);
    {
        SCOPED_TRACE("start-up");
        Expect_Objects(c);
    }
    ASSERT_TRUE(Toggle_Screen_Mode());
    SCOPED_TRACE("after the switch");
    Expect_Objects(c);
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionObjects, testing::ValuesIn(OPTION_OBJECTS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A game started fullscreen has a window the shell never sized: windowed
// mode must still get a client area, and a back buffer, of the screen size.
TEST_F(ToggleScreenMode, WindowedModeKeepsTheClientAreaAtTheBackBufferSize)
{
    g_Screen_Width = 800.0f;
    g_Screen_Height = 600.0f;
    Start(DISPLAY_FULLSCREEN);
    ASSERT_EQ(Test_Is_Fullscreen(g_Main_Window), 1);
    ASSERT_TRUE(Toggle_Screen_Mode());
    EXPECT_EQ(g_Display_Mode, DISPLAY_WINDOWED);
    EXPECT_EQ(Test_Is_Fullscreen(g_Main_Window), 0);
    EXPECT_EQ(Get_Window_Long(g_Main_Window, GWL_STYLE), uint32_t(WS_VISIBLE | WS_OVERLAPPEDWINDOW));
    Window_Rect client = {};
    ASSERT_EQ(Get_Client_Rect(g_Main_Window, &client), 1);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(g_Present_Params.BackBufferWidth, 800u);
    EXPECT_EQ(g_Present_Params.BackBufferHeight, 600u);

    // And back: a popup, the screen taken at the screen size.
    ASSERT_TRUE(Toggle_Screen_Mode());
    EXPECT_EQ(Get_Window_Long(g_Main_Window, GWL_STYLE), uint32_t(WS_VISIBLE | WS_POPUP));
    EXPECT_EQ(Test_Is_Fullscreen(g_Main_Window), 1);
    EXPECT_EQ(g_Present_Params.BackBufferWidth, 800u);
}

// The loader thread makes resources on the device; a reset under it would
// pull them away, so the switch waits for another press.
TEST_F(ToggleScreenMode, IsRefusedWhileTheSelectLoaderRuns)
{
    Start(DISPLAY_WINDOWED);
    Gfx_Effect *toon = g_Effect[FX_TOON];
    g_Loader_Busy = 1;
    EXPECT_FALSE(Toggle_Screen_Mode());
    EXPECT_EQ(g_Display_Mode, DISPLAY_WINDOWED);
    EXPECT_EQ(g_Device_Busy, 0);
    EXPECT_EQ(g_Effect[FX_TOON], toon);
    EXPECT_EQ(core->Stats().resets, 0u);
    g_Loader_Busy = 0;
    EXPECT_TRUE(Toggle_Screen_Mode());
}

// ---------------------------------------------------------------------------
// A device lost during the switch, and its recovery

struct Recovery_Case {
    const char *name;
    Gfx_Result device_then;   // what the device answers when the recovery looks
    bool result;
    int lost_after;           // g_Device_Lost and g_Device_Busy afterwards
    int objects_back;         // the released objects exist again
};

void PrintTo(const Recovery_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Recovery_Case RECOVERY_CASES[] = {
    {"ReadyForAReset", GFX_ERR_DEVICE_NOT_RESET, true, 0, 1},
    {"BackWithoutAReset", GFX_OK, true, 0, 1},
    {"StillLost", GFX_ERR_DEVICE_LOST, true, 1, 0},
};

class RecoverLostDevice : public ToggleScreenMode, public testing::WithParamInterface<Recovery_Case> {};

TEST_P(RecoverLostDevice, MakesTheReleasedObjectsBeforeAnyFrameDraws)
{
    const Recovery_Case &c = GetParam();
    Start(DISPLAY_WINDOWED);
    core->Set_Lost_State(GFX_ERR_DEVICE_LOST);
    EXPECT_FALSE(Toggle_Screen_Mode());
    EXPECT_EQ(g_Device_Lost, 1);
    EXPECT_EQ(g_Device_Busy, 1);   // frames are skipped meanwhile
    EXPECT_EQ(g_Effect[FX_TOON], nullptr);
    EXPECT_EQ(g_White_Texture, nullptr);
    EXPECT_EQ(Draw_Frame(), 0);

    core->Set_Lost_State(c.device_then);
    EXPECT_EQ(Recover_Lost_Device(), c.result);
    EXPECT_EQ(g_Device_Lost, c.lost_after);
    EXPECT_EQ(g_Device_Busy, c.lost_after);
    EXPECT_EQ(g_Effect[FX_TOON] != nullptr, c.objects_back == 1);
    EXPECT_EQ(g_White_Texture != nullptr, c.objects_back == 1);
    EXPECT_EQ(g_Screen_Capture != nullptr, c.objects_back == 1);
    if (c.objects_back) {
        EXPECT_EQ(Draw_Frame(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RecoverLostDevice, testing::ValuesIn(RECOVERY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The recovery also runs at the end of the next switch that gets its reset through.
TEST_F(ToggleScreenMode, NextSwitchEndsTheLostState)
{
    Start(DISPLAY_WINDOWED);
    core->Set_Lost_State(GFX_ERR_DEVICE_LOST);
    EXPECT_FALSE(Toggle_Screen_Mode());
    core->Set_Lost_State(GFX_ERR_DEVICE_NOT_RESET);
    EXPECT_TRUE(Toggle_Screen_Mode());
    EXPECT_EQ(g_Device_Lost, 0);
    EXPECT_EQ(g_Device_Busy, 0);
    EXPECT_EQ(Filled_Effect_Slots(), (std::vector<int>{FX_TOON, FX_ANIME, FX_N3_TOON}));
}

// ---------------------------------------------------------------------------
// Effect runs

TEST_F(ToggleScreenMode, PassesOfAnEmptySlotDrawNothing)
{
    Start(DISPLAY_WINDOWED);
    ASSERT_EQ(g_Effect[FX_GLARE], nullptr);
    int draws = 0;
    EXPECT_EQ(Run_Effect_Passes(FX_GLARE, 0, [&](uint32_t) { draws++; }), 0);
    EXPECT_EQ(Run_Effect_Passes(EFFECT_SLOT_MAX, 0, [&](uint32_t) { draws++; }), 0);
    EXPECT_EQ(draws, 0);

    const uint32_t passes = g_Effect[FX_TOON]->GetPassCount(g_Effect[FX_TOON]->GetCurrentTechnique());
    ASSERT_GT(passes, 0u);
    std::vector<uint32_t> run;
    EXPECT_EQ(Run_Effect_Passes(FX_TOON, GFX_FX_DONOTSAVESTATE, [&](uint32_t p) { run.push_back(p); }),
              static_cast<int>(passes));
    EXPECT_EQ(run.size(), passes);
    EXPECT_EQ(g_Effect[FX_TOON]->GetStats().passes, passes);
}

}  // namespace
