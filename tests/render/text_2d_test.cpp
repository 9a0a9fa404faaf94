// text_2d_test.cpp -- fonts, text, pictures and quads on the virtual screen, the volume popup and the pause help
#include "render_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/gfx_math.h"
#include "platform/gfx_draw_capture.h"

namespace {

using Quads = std::vector<std::vector<Captured_Vertex>>;

// Draws go through a capture, so tests compare the resulting quads instead of pixels. A test calls
// Start first; Drawn and Reference need the device, the sprite and the fonts it sets up.
class Text2DTest : public Render_Test {
protected:
    void TearDown() override
    {
        // Closes the scene that Start opened, before the base class tears down. The check covers a
        // test that ended without a device.
        if (g_Device)
            g_Device->EndScene();
        Render_Test::TearDown();
    }

    // A device for the screen inside a scene, with the given fonts.
    void Start(const Screen &s, std::initializer_list<int> heights)
    {
        // The screen comes first because the device is made for it. The fonts need the device, and
        // the capture is attached after them, so creating them cannot add draws.
        Use_Screen(s);
        ASSERT_EQ(Init_Dx_G(), 1);
        for (int h : heights)
            ASSERT_EQ(Create_Font(h), 1);
        // The cache may still hold values sent to an earlier test's device, and a new device does
        // not have them.
        Invalidate_State_Caches();
        capture.Attach(g_Device);
        g_Device->BeginScene();
    }

    // What f draws, as quads.
    template <class F>
    Quads Drawn(F f)
    {
        // Drops earlier draws, so the result holds just what f drew. capture.draws stays filled
        // afterwards, and tests may inspect it until the next Drawn.
        capture.draws.clear();
        f();
        return capture.Quads();
    }

    // The quads of a text drawn by its font at a rectangle of font space,
    // under a scaling of the sprite: what Draw_Text should produce.
    Quads Reference(Gfx_Font *font, const char *text, int left, int top, float sx, float sy, uint32_t color)
    {
        // Draws straight through the font and the sprite, without Draw_Text, so that the expected
        // quads do not depend on the code under test.
        return Drawn([&] {
            Gfx_Matrix m;
            Matrix_Scaling(&m, sx, sy, 0.0f);
            g_Sprite->SetTransform(&m);
            g_Sprite->Begin(GFX_SPRITE_ALPHABLEND);
            // Only the left and top matter: with NOCLIP the text is not cut at the far corner, and
            // 4096 just leaves ample room.
            Gfx_Rect r = {left, top, 4096, 4096};
            font->DrawText(g_Sprite, text, -1, &r, GFX_DT_NOCLIP | GFX_DT_EXPANDTABS, color);
            g_Sprite->End();
        });
    }

    // Asks the device rather than the cache, since sprites change states without telling the
    // cache.
    uint32_t Render_State(Gfx_Render_State state)
    {
        uint32_t v = 0;
        g_Device->GetRenderState(state, &v);
        return v;
    }

    Draw_Capture capture;
};

void Expect_Same_Quads(const Quads &actual, const Quads &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    // Two empty lists would otherwise count as equal, and a text that failed to draw in both runs
    // would pass.
    ASSERT_FALSE(actual.empty());
    for (size_t q = 0; q < actual.size(); q++) {
        for (int k = 0; k < 4; k++) {
            EXPECT_FLOAT_EQ(actual[q][k].x, expected[q][k].x) << "quad " << q << " corner " << k;
            EXPECT_FLOAT_EQ(actual[q][k].y, expected[q][k].y) << "quad " << q << " corner " << k;
            EXPECT_FLOAT_EQ(actual[q][k].u, expected[q][k].u);
            EXPECT_EQ(actual[q][k].color, expected[q][k].color);
        }
    }
}

// ---------------------------------------------------------------------------
// Draw_Text: where the text lands and at what size

struct Text_Case {
    const char *name;
    Screen screen;
    int height;
    float virtual_x, virtual_y;
    // Differs from the height for 50 and up, where entry 49 draws and the scaling makes up the
    // size.
    int font;                 // the entry of g_Font that draws
    int rect_left, rect_top;  // in font space
    float sx, sy;             // the sprite's scaling
};

// A position in font space is the pixel position divided by the sprite's scaling. Height98 at 640
// turns 100, 50 into 50, 25 under a scaling of 2. In Height98WideFixed the 206 pixels become 206 /
// 3 = 68.7, cut to 68, and the top is 50 x 1.5 / 3 = 25. The stretched screen scales x by 2 and y
// by 1.5, so the position comes back as 100, 50.
const Text_Case TEXT_CASES[] = {
    {"Plain640", SCREEN_640, 20, 100, 50, 20, 100, 50, 1, 1},
    // 200 + 6 = 206 pixels, 206 / 1.5 = 137 font units, placed at 205.5 pixels.
    {"WideFixed", SCREEN_WIDE, 20, 100, 50, 20, 137, 50, 1.5f, 1.5f},
    {"WideStretched", SCREEN_STRETCHED, 20, 100, 50, 20, 100, 50, 2.0f, 1.5f},
    // Heights 50-97 draw the height-49 font at its own size; 98 and up twice as large.
    {"Height70", SCREEN_640, 70, 100, 50, 49, 100, 50, 1, 1},
    {"Height98", SCREEN_640, 98, 100, 50, 49, 50, 25, 2, 2},
    {"Height98WideFixed", SCREEN_WIDE, 98, 100, 50, 49, 68, 25, 3, 3},
};

class DrawText : public Text2DTest, public testing::WithParamInterface<Text_Case> {};

TEST_P(DrawText, PlacesAndScalesTheText)
{
    const Text_Case &c = GetParam();
    // Creates just the font the case expects. If Draw_Text picked another entry it would draw
    // nothing, and the comparison would fail.
    Start(c.screen, {c.font});
    const char *text = "Now Loading メッシュ";
    const Quads actual = Drawn([&] {
        // Draw_Text takes pixels, so the virtual position is scaled here by the caller.
        Draw_Text(c.height, text, c.virtual_x * g_Scale_X, c.virtual_y * g_Scale_Y, 0xFF102030);
    });
    Expect_Same_Quads(actual, Reference(g_Font[c.font], text, c.rect_left, c.rect_top, c.sx, c.sy, 0xFF102030));
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawText, testing::ValuesIn(TEXT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Text2DTest, TextDrawsWithAlphaBlendingAndLeavesTheStatesAsTheyWere)
{
    Start(SCREEN_640, {20});
    // Set directly on the device to values the text does not draw with, so a state that was not
    // put back shows up in the checks at the end.
    g_Device->SetRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
    g_Device->SetRenderState(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    g_Device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_CW);
    Draw_Text(20, "PAUSE", 100, 100, 0xFF00FFFF);
    ASSERT_EQ(capture.draws.size(), 1u);
    EXPECT_EQ(capture.draws[0].alpha_blend, GFX_TRUE);
    EXPECT_EQ(capture.draws[0].src_blend, GFX_BLEND_SRCALPHA);
    EXPECT_EQ(capture.draws[0].dest_blend, GFX_BLEND_INVSRCALPHA);
    EXPECT_EQ(Render_State(GFX_RS_SRCBLEND), GFX_BLEND_ONE);
    EXPECT_EQ(Render_State(GFX_RS_ALPHABLENDENABLE), GFX_FALSE);
    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), GFX_CULL_CW);
}

// Covers each reason to skip: a height of 0 or below, a font that does not exist, a missing text
// and a missing sprite.
TEST_F(Text2DTest, TextWithoutItsFontOrSpriteDrawsNothing)
{
    Start(SCREEN_640, {20});
    const auto nothing = [&](auto f) { EXPECT_TRUE(Drawn(f).empty()); };
    nothing([] { Draw_Text(0, "A", 0, 0, 0xFFFFFFFF); });
    nothing([] { Draw_Text(-3, "A", 0, 0, 0xFFFFFFFF); });
    nothing([] { Draw_Text(21, "A", 0, 0, 0xFFFFFFFF); });   // never created
    nothing([] { Draw_Text(60, "A", 0, 0, 0xFFFFFFFF); });   // entry 49 empty
    nothing([] { Draw_Text(20, nullptr, 0, 0, 0xFFFFFFFF); });
    Gfx_Sprite *sprite = g_Sprite;
    g_Sprite = nullptr;
    nothing([] { Draw_Text(20, "A", 0, 0, 0xFFFFFFFF); });
    g_Sprite = sprite;
    // The counter-check: with the sprite back, the same call draws its one quad, so the empty
    // results above came from the missing parts.
    EXPECT_EQ(Drawn([] { Draw_Text(20, "A", 0, 0, 0xFFFFFFFF); }).size(), 1u);
}

// ---------------------------------------------------------------------------
// Draw_Text_Centered: half of (Shift-JIS bytes / 2) x height virtual units to the left

struct Centre_Case {
    const char *name;
    Screen screen;
    const char *text;
    int height;
    float shift;   // virtual units
};

// Both divisions drop the remainder. FiveBytes: 5 / 2 = 2, x 20 = 40, half is 20. FullWidth: 8 / 2
// = 4, x 20 = 80, half is 40; counting the 12 UTF-8 bytes would give 60. Mixed: 17 / 2 = 8, x 18 =
// 144, half is 72.
const Centre_Case CENTRE_CASES[] = {
    {"FiveBytes", SCREEN_640, "ABCDE", 20, 20},         // (5 / 2) x 20 / 2
    {"FullWidth", SCREEN_640, "メッシュ", 20, 40},       // 8 bytes in Shift-JIS, not 12 in UTF-8
    {"Mixed", SCREEN_640, "MasterVolume 10％", 18, 72},  // 17 bytes
    {"OddHeight", SCREEN_640, "ABC", 21, 10},           // 1 x 21 / 2, truncated
    {"Wide", SCREEN_STRETCHED, "ABCDE", 20, 20},
};

class DrawTextCentered : public Text2DTest, public testing::WithParamInterface<Centre_Case> {};

TEST_P(DrawTextCentered, MovesTheTextLeftByHalfItsReckonedWidth)
{
    const Centre_Case &c = GetParam();
    Start(c.screen, {c.height});
    const Quads centred = Drawn([&] { Draw_Text_Centered(c.height, c.text, 320 * g_Scale_X, 70 * g_Scale_Y, 0xFFFFFFFF); });
    // The shift is taken off before scaling, as it is in virtual units: 20 units are 40 pixels on
    // a screen with an x scale of 2.
    const Quads plain = Drawn([&] { Draw_Text(c.height, c.text, (320 - c.shift) * g_Scale_X, 70 * g_Scale_Y, 0xFFFFFFFF); });
    Expect_Same_Quads(centred, plain);
}

INSTANTIATE_TEST_SUITE_P(Texts, DrawTextCentered, testing::ValuesIn(CENTRE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Create_Font

TEST_F(Text2DTest, CreateFontMakesEachHeightFromTheGameDescription)
{
    Start(SCREEN_640, {});
    // Starts at 1 because a height serves as its own index in g_Font. Entry 0 stays empty, and
    // heights outside 1 to FONT_HEIGHT_MAX are refused with 0.
    for (int h = 1; h <= FONT_HEIGHT_MAX; h++)
        ASSERT_EQ(Create_Font(h), 1) << h;
    EXPECT_EQ(g_Font[0], nullptr);
    Gfx_Font_Desc d = {};
    g_Font[49]->GetDesc(&d);
    EXPECT_EQ(d.Height, 49);
    EXPECT_EQ(d.Weight, 900u);
    EXPECT_EQ(d.CharSet, GFX_SHIFTJIS_CHARSET);
    EXPECT_STREQ(d.FaceName, "標準明朝");
    EXPECT_EQ(Create_Font(0), 0);
    EXPECT_EQ(Create_Font(FONT_HEIGHT_MAX + 1), 0);

    // Making a height again lets go of the font it held.
    Gfx_Font *old = g_Font[20];
    // The extra reference keeps the old font alive past its replacement, so that its count can be
    // looked at.
    old->AddRef();
    ASSERT_EQ(Create_Font(20), 1);
    EXPECT_NE(g_Font[20], nullptr);
    // A count of 0 means the test's reference was the last one, so Create_Font had released its
    // own.
    EXPECT_EQ(old->Release(), 0u);
}

TEST_F(Text2DTest, AFontThatCannotBeMadeLeavesItsHeightEmptyAfterAMessage)
{
    // Height 12 gets a real font first. The failed second attempt must then empty the entry, not
    // leave the earlier font in it.
    Start(SCREEN_640, {12});
    Gfx_Device *device = g_Device;
    // Taking the device away is what makes the creation fail. It is put back before the final
    // draw.
    g_Device = nullptr;
    const std::string boxes = Capture_Boxes([] { EXPECT_EQ(Create_Font(12), 0); });
    g_Device = device;
    EXPECT_EQ(boxes, "MSGBOX: Font\n");
    EXPECT_EQ(g_Font[12], nullptr);
    EXPECT_TRUE(Drawn([] { Draw_Text(12, "A", 0, 0, 0xFFFFFFFF); }).empty());
}

// ---------------------------------------------------------------------------
// Draw_Sprite_2D

class Sprite2DTest : public Text2DTest {
protected:
    void Make_Picture()
    {
        // Needs the device, so it comes after Start. The size of 64 x 32 is the divisor for the
        // texture coordinates the tests expect.
        ASSERT_EQ(g_Device->CreateTexture(64, 32, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &picture), GFX_OK);
    }
    void TearDown() override
    {
        // Goes before the base class's TearDown. The check covers a test that never made a
        // picture.
        if (picture)
            picture->Release();
        Text2DTest::TearDown();
    }
    Gfx_Texture *picture = nullptr;
};

struct Sprite_Case {
    const char *name;
    Screen screen;
    Gfx_Rect source;
    float x, y, scale_x, scale_y, angle;
    // Where the source's own top-left and bottom-right corners land. With a turn or a negative
    // scale the first may lie to the right of the second.
    float top_left_x, top_left_y, bottom_right_x, bottom_right_y;   // pixels
};


// A corner is the scaled centre minus or plus half the scaled size. Scaled: 100 - 32 x 2 = 36 and
// 100 - 16 x 0.5 = 92. Wide: 320 x 2 - 32 x 2 = 576 and 240 x 1.5 - 16 x 1.5 = 336. OddSource is
// 21 x 9: 50 - 10 = 40 and 50 - 4 = 46, then 40 + 21 = 61 and 46 + 9 = 55. QuarterTurn carries the
// offset (-32, -16) to (16, -32), giving 336, 208.
const Sprite_Case SPRITE_CASES[] = {
    {"Centred640", SCREEN_640, {0, 0, 64, 32}, 320, 240, 1, 1, 0, 288, 224, 352, 256},
    {"Scaled", SCREEN_640, {0, 0, 64, 32}, 100, 100, 2, 0.5f, 0, 36, 92, 164, 108},
    {"Wide", SCREEN_WIDE, {0, 0, 64, 32}, 320, 240, 1, 1, 0, 576, 336, 704, 384},
    // Odd sizes centre on the integer half: 21 / 2 = 10.
    {"OddSource", SCREEN_640, {10, 0, 31, 9}, 50, 50, 1, 1, 0, 40, 46, 61, 55},
    // A quarter turn about the centre: the top-left corner goes to the top right.
    {"QuarterTurn", SCREEN_640, {0, 0, 64, 32}, 320, 240, 1, 1, HALF_PI, 336, 208, 304, 272},
    // A negative scale flips the picture about its centre: its left edge is drawn on the right.
    {"Mirrored", SCREEN_640, {0, 0, 64, 32}, -100, 240, -1, 1, 0, -68, 224, -132, 256},
};

class DrawSprite2D : public Sprite2DTest, public testing::WithParamInterface<Sprite_Case> {};

TEST_P(DrawSprite2D, PlacesThePictureByItsCentre)
{
    const Sprite_Case &c = GetParam();
    Start(c.screen, {});
    Make_Picture();
    const Quads q = Drawn([&] {
        Draw_Sprite_2D(picture, c.source.left, c.source.top, c.source.right, c.source.bottom, c.x, c.y, c.scale_x,
                       c.scale_y, c.angle, 0x80FFFFFF, BLEND_ALPHA);
    });
    ASSERT_EQ(q.size(), 1u);
    // The tolerance allows for rounding in the turn, since HALF_PI is not exactly a quarter turn.
    // Corners 0 and 3 are opposite each other, so together they fix position, size and direction.
    EXPECT_NEAR(q[0][0].x, c.top_left_x, 1e-3);
    EXPECT_NEAR(q[0][0].y, c.top_left_y, 1e-3);
    EXPECT_NEAR(q[0][3].x, c.bottom_right_x, 1e-3);
    EXPECT_NEAR(q[0][3].y, c.bottom_right_y, 1e-3);
    EXPECT_FLOAT_EQ(q[0][0].u, static_cast<float>(c.source.left) / 64);
    EXPECT_FLOAT_EQ(q[0][3].v, static_cast<float>(c.source.bottom) / 32);
    EXPECT_EQ(q[0][0].color, 0x80FFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DrawSprite2D, testing::ValuesIn(SPRITE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Blend_Case {
    const char *name;
    int blend;
    uint32_t src, dest;
};

// Values with no pair of their own, here 7 and -1, must fall back to the pair of BLEND_ALPHA.
const Blend_Case BLEND_CASES[] = {
    {"Alpha", BLEND_ALPHA, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA},
    {"Add", BLEND_ADD, GFX_BLEND_ONE, GFX_BLEND_ONE},
    {"Screen", BLEND_SCREEN, GFX_BLEND_ONE, GFX_BLEND_INVSRCCOLOR},
    {"ModulateAlpha", BLEND_MODULATE_ALPHA, GFX_BLEND_SRCCOLOR, GFX_BLEND_SRCALPHA},
    {"Darken", BLEND_DARKEN, GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR},
    {"Unknown7", 7, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA},
    {"Negative", -1, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA},
};

class DrawSprite2DBlend : public Sprite2DTest, public testing::WithParamInterface<Blend_Case> {};

// Each pair is the one the picture is drawn with, also right after a picture
// of another pair left the cache holding that pair; the device's states
// before the call come back afterwards.
TEST_P(DrawSprite2DBlend, DrawsWithThePairAndRestoresTheDevice)
{
    const Blend_Case &c = GetParam();
    Start(SCREEN_640, {});
    Make_Picture();
    // No row uses DESTCOLOR as source or ZERO as destination, so these two can be read back
    // afterwards only if the call restored them.
    g_Device->SetRenderState(GFX_RS_SRCBLEND, GFX_BLEND_DESTCOLOR);
    g_Device->SetRenderState(GFX_RS_DESTBLEND, GFX_BLEND_ZERO);
    // The first draw leaves its pair in the cache while the device gets the old states back. When
    // both draws use the same blend, a setter that trusted the cache would send nothing, and the
    // picture would be drawn with DESTCOLOR and ZERO.
    for (int previous : {BLEND_ALPHA, BLEND_ADD, BLEND_DARKEN}) {
        Draw_Sprite_2D(picture, 0, 0, 64, 32, 320, 240, 1, 1, 0, 0xFFFFFFFF, previous);
        capture.draws.clear();
        Draw_Sprite_2D(picture, 0, 0, 64, 32, 320, 240, 1, 1, 0, 0xFFFFFFFF, c.blend);
        ASSERT_EQ(capture.draws.size(), 1u);
        EXPECT_EQ(capture.draws[0].alpha_blend, GFX_TRUE);
        EXPECT_EQ(capture.draws[0].src_blend, c.src) << "after " << previous;
        EXPECT_EQ(capture.draws[0].dest_blend, c.dest) << "after " << previous;
        EXPECT_EQ(capture.draws[0].texture, picture);
        EXPECT_EQ(Render_State(GFX_RS_SRCBLEND), GFX_BLEND_DESTCOLOR);
        EXPECT_EQ(Render_State(GFX_RS_DESTBLEND), GFX_BLEND_ZERO);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, DrawSprite2DBlend, testing::ValuesIn(BLEND_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Draw_Quad_2D

TEST_F(Sprite2DTest, QuadIsAClampedFanOfTheSheetAndLeavesWrapAddressing)
{
    Start(SCREEN_640, {});
    Make_Picture();
    // Lends the picture to the table under index 7, the entry the quad names. The entry is cleared
    // after the draw because the fixture keeps the ownership and releases the picture itself.
    g_Texture[7] = picture;
    // Starts from CLAMP in cache and device alike, so the WRAP found at the end must have been set
    // by Draw_Quad_2D.
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSV, GFX_TADDRESS_CLAMP);
    // The sheet coordinates are divided by 512, not by the picture's own 64 x 32: 128 / 512 = 0.25
    // and 256 / 512 = 0.5.
    Draw_Quad_2D(10, 20, 110, 70, 0, 256, 128, 512, 7, 0xC0FFFFFF);
    g_Texture[7] = nullptr;
    ASSERT_EQ(capture.draws.size(), 1u);
    const Captured_Draw &d = capture.draws[0];
    EXPECT_EQ(d.call.type, GFX_PT_TRIANGLEFAN);
    EXPECT_EQ(d.call.primitive_count, 2u);
    EXPECT_EQ(d.fvf, QUAD_2D_VERTEX_FVF);
    EXPECT_EQ(d.texture, picture);
    EXPECT_EQ(d.address_u, GFX_TADDRESS_CLAMP);
    EXPECT_EQ(d.address_v, GFX_TADDRESS_CLAMP);
    EXPECT_EQ(d.src_blend, GFX_BLEND_SRCALPHA);
    ASSERT_EQ(d.vertices.size(), 4u);
    // The fan starts at the top right and runs by way of the bottom right and bottom left to the
    // top left. The order matters, as the two triangles share the first corner.
    const Captured_Vertex expected[4] = {
        {110, 20, 1, 1, 0xC0FFFFFF, 0.25f, 0.5f},
        {110, 70, 1, 1, 0xC0FFFFFF, 0.25f, 1.0f},
        {10, 70, 1, 1, 0xC0FFFFFF, 0.0f, 1.0f},
        {10, 20, 1, 1, 0xC0FFFFFF, 0.0f, 0.5f},
    };
    for (int k = 0; k < 4; k++) {
        EXPECT_FLOAT_EQ(d.vertices[k].x, expected[k].x) << k;
        EXPECT_FLOAT_EQ(d.vertices[k].y, expected[k].y) << k;
        EXPECT_FLOAT_EQ(d.vertices[k].z, 1.0f);
        EXPECT_FLOAT_EQ(d.vertices[k].rhw, 1.0f);
        EXPECT_EQ(d.vertices[k].color, expected[k].color);
        EXPECT_FLOAT_EQ(d.vertices[k].u, expected[k].u) << k;
        EXPECT_FLOAT_EQ(d.vertices[k].v, expected[k].v) << k;
    }
    uint32_t u = 0, v = 0;
    g_Device->GetSamplerState(0, GFX_SAMP_ADDRESSU, &u);
    g_Device->GetSamplerState(0, GFX_SAMP_ADDRESSV, &v);
    EXPECT_EQ(u, GFX_TADDRESS_WRAP);
    EXPECT_EQ(v, GFX_TADDRESS_WRAP);

    capture.draws.clear();
    // TEXTURE_COUNT is one past the last index, the smallest value that must be turned away.
    Draw_Quad_2D(0, 0, 10, 10, 0, 0, 1, 1, TEXTURE_COUNT, 0xFFFFFFFF);   // no such entry
    EXPECT_TRUE(capture.draws.empty());
}

// ---------------------------------------------------------------------------
// The volume popup and the pause help

class OverlayTest : public Text2DTest {
protected:
    // Sets the conditions under which both overlays can draw: a drawn frame, the game paused (-1),
    // the debug display off (-1). The popup's timer starts at 0, so a test that wants the popup
    // sets it.
    void SetUp() override
    {
        Text2DTest::SetUp();
        g_Draw_Frame = 1;
        g_Pause = -1;
        g_Debug_Display = -1;
        g_Scene = SCENE_BATTLE;
        g_Display_Mode = DISPLAY_WINDOWED;
        g_Volume_Popup_Timer = 0;
        g_Master_Volume = 0.1f;
    }
    // Leaves the pause off, no scene and no popup for the tests that follow.
    void TearDown() override
    {
        g_Pause = 1;
        g_Scene = SCENE_NONE;
        g_Volume_Popup_Timer = 0;
        Text2DTest::TearDown();
    }
};

TEST_F(OverlayTest, VolumePopupCountsDownDrawnOrNot)
{
    Start(SCREEN_640, {18});
    g_Volume_Popup_Timer = 120;
    int drawn = 0;
    // One frame more than the timer's 120, to show that it stops at 0 and does not go negative.
    // Even frames are drawn: frames 0 to 118 give 60 popups, and frame 120 finds the timer at 0.
    for (int frame = 0; frame < 121; frame++) {
        g_Draw_Frame = frame % 2 ? -1 : 1;
        if (!Drawn([] { Draw_Volume_Popup(); }).empty())
            drawn++;
    }
    EXPECT_EQ(g_Volume_Popup_Timer, 0);
    EXPECT_EQ(drawn, 60);
}

TEST_F(OverlayTest, VolumePopupShowsTheVolumeInPercentCentred)
{
    Start(SCREEN_WIDE, {18});
    struct Volume_Case {
        float volume;
        const char *text;
    };
    // The keys step the volume by 0.01 from 0.1: the float sums must still read as whole percents.
    float stepped = 0.1f;
    // Adds up the way the keys do, as 0.1f + 19 x 0.01f written directly could round differently.
    // A sum slightly under 0.29, simply cut, would read 28.
    for (int i = 0; i < 19; i++)
        stepped += 0.01f;
    const Volume_Case cases[] = {{0.1f, "MasterVolume 10％"}, {stepped, "MasterVolume 29％"}, {2.0f, "MasterVolume 200％"},
                                 {0.0f, "MasterVolume 0％"}};
    for (const Volume_Case &c : cases) {
        g_Master_Volume = c.volume;
        // Set again for each case, because drawing the popup counts the timer down.
        g_Volume_Popup_Timer = 5;
        const Quads popup = Drawn([] { Draw_Volume_Popup(); });
        const Quads expected = Drawn([&] { Draw_Text_Centered(18, c.text, 320 * g_Scale_X, 70 * g_Scale_Y, 0xFFFFFFFF); });
        // Names the case in a failure, since the quad comparison reports just quad and corner
        // numbers.
        SCOPED_TRACE(c.text);
        Expect_Same_Quads(popup, expected);
    }
}

struct Help_Line {
    int height;
    const char *text;
    // The line's top in virtual units, scaled when it is drawn.
    float y;
    uint32_t color;
};

struct Help_Case {
    const char *name;
    int scene;
    int display_mode;
    std::vector<Help_Line> lines;
};

// Lines follow each other at 24 units. The F5 line appears in battle only, and without it the
// later lines close up: F7 moves from 196 to 172. The F4 line names the mode it would change to,
// so the windowed case offers full screen.
const Help_Case HELP_CASES[] = {
    {"BattleWindowed", SCENE_BATTLE, DISPLAY_WINDOWED,
     {{21, "PAUSE", 100, 0xFF00FFFF},
      {20, "F1 ゲームリセット", 124, 0xFFFFFFFF},
      {20, "F4 フルスクリーンモードに変更", 148, 0xFFFFFFFF},
      {20, "F5 技表表示", 172, 0xFFFFFFFF},
      {20, "F7 サウンドボリューム下げる", 196, 0xFFFFFFFF},
      {20, "F8 サウンドボリューム上げる", 220, 0xFFFFFFFF},
      {20, "F11 画面明度調整", 244, 0xFFFFFFFF},
      {20, "F12 画面明度調整", 268, 0xFFFFFFFF}}},
    {"OtherSceneFullscreen", SCENE_TITLE, DISPLAY_FULLSCREEN,
     {{21, "PAUSE", 100, 0xFF00FFFF},
      {20, "F1 ゲームリセット", 124, 0xFFFFFFFF},
      {20, "F4 ウインドウモードに変更", 148, 0xFFFFFFFF},
      {20, "F7 サウンドボリューム下げる", 172, 0xFFFFFFFF},
      {20, "F8 サウンドボリューム上げる", 196, 0xFFFFFFFF},
      {20, "F11 画面明度調整", 220, 0xFFFFFFFF},
      {20, "F12 画面明度調整", 244, 0xFFFFFFFF}}},
};

class DrawPauseHelp : public OverlayTest, public testing::WithParamInterface<Help_Case> {};

TEST_P(DrawPauseHelp, ListsTheKeysAtX140)
{
    const Help_Case &c = GetParam();
    Start(SCREEN_WIDE, {20, 21});
    g_Scene = c.scene;
    g_Display_Mode = c.display_mode;
    const Quads help = Drawn([] { Draw_Pause_Help(); });
    // Checked before the next Drawn clears the capture: 8 batches in battle, 7 elsewhere.
    EXPECT_EQ(capture.draws.size(), c.lines.size());   // one batch per line
    const Quads expected = Drawn([&] {
        for (const Help_Line &l : c.lines)
            Draw_Text(l.height, l.text, 140 * g_Scale_X, l.y * g_Scale_Y, l.color);
    });
    Expect_Same_Quads(help, expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawPauseHelp, testing::ValuesIn(HELP_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(OverlayTest, PauseHelpOnlyWhilePausedDrawnAndWithoutTheMoveList)
{
    Start(SCREEN_640, {20, 21});
    // First shows that the help does draw here. After that one condition at a time is broken and
    // put back, so each empty result has a single cause.
    EXPECT_FALSE(Drawn([] { Draw_Pause_Help(); }).empty());
    g_Debug_Display = 1;
    EXPECT_TRUE(Drawn([] { Draw_Pause_Help(); }).empty());
    g_Debug_Display = -1;
    g_Pause = 1;
    EXPECT_TRUE(Drawn([] { Draw_Pause_Help(); }).empty());
    g_Pause = -1;
    g_Draw_Frame = -1;
    EXPECT_TRUE(Drawn([] { Draw_Pause_Help(); }).empty());
}

}  // namespace
