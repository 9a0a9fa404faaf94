// gl_text_test.cpp -- text drawn by a font through the sprite on the OpenGL device, checked by its pixels
#include "gl_scene.h"

#include <cstring>

#include "platform/gfx/font.h"

namespace {

constexpr uint32_t BACKGROUND = 0xFF000000;
constexpr uint32_t TEXT_COLOR = 0xFF00FFFF;   // cyan: glyph pixels have no red

class GlText : public Gl_Scene_Test {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        Make_Scene_Device(GFX_FMT_X8R8G8B8, GFX_FMT_UNKNOWN);
        ASSERT_EQ(Create_Sprite(device, &sprite), GFX_OK);
        Gfx_Font_Desc d = {};
        d.Height = 20;
        d.Weight = 900;
        d.CharSet = GFX_SHIFTJIS_CHARSET;
        std::strcpy(d.FaceName, "標準明朝");
        ASSERT_EQ(Create_Font_Indirect(device, &d, &font), GFX_OK);
    }

    void TearDown() override
    {
        if (font)
            font->Release();
        if (sprite)
            sprite->Release();
        Gl_Scene_Test::TearDown();
    }

    // The rectangle the text covers at (x, y).
    Gfx_Rect Extent(const char *text, int x, int y)
    {
        Gfx_Rect r = {x, y, x, y};
        font->DrawText(nullptr, text, -1, &r, GFX_DT_CALCRECT, 0);
        return r;
    }

    void Draw(const char *text, int x, int y)
    {
        Gfx_Rect r = {x, y, 640, 480};
        sprite->Begin(GFX_SPRITE_ALPHABLEND);
        EXPECT_EQ(font->DrawText(sprite, text, -1, &r, GFX_DT_NOCLIP, TEXT_COLOR), 20);
        sprite->End();
    }

    // Lit pixels inside rect (grown by a pixel for antialiased edges), and outside it.
    void Count_Lit(const Gfx_Rect &rect, int *inside, int *outside)
    {
        *inside = *outside = 0;
        for (uint32_t y = 0; y < height; y++) {
            for (uint32_t x = 0; x < width; x++) {
                if ((At(x, y) & 0x0000FF00) < 0x4000)
                    continue;
                const int in = static_cast<int>(x) >= rect.left - 1 && static_cast<int>(x) <= rect.right &&
                               static_cast<int>(y) >= rect.top - 1 && static_cast<int>(y) <= rect.bottom;
                (in ? *inside : *outside) += 1;
                EXPECT_LE(At(x, y) & 0x00FF0000, 0x00100000u) << x << ", " << y;   // the text's colour
            }
        }
    }

    Gfx_Sprite *sprite = nullptr;
    Gfx_Font *font = nullptr;
};

// Glyphs added to a page that was already drawn from reach the device too.
TEST_F(GlText, GlyphsLandInsideTheirTextAndLaterGlyphsReachThePage)
{
    const Gfx_Rect first = Extent("Now Loading", 10, 10);
    device->BeginScene();
    Clear(BACKGROUND);
    Draw("Now Loading", 10, 10);
    device->EndScene();
    Read();
    int inside = 0, outside = 0;
    Count_Lit(first, &inside, &outside);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    const std::vector<uint32_t> before = pixels;

    const Gfx_Rect second = Extent("テクスチャ読み込み中", 10, 40);
    device->BeginScene();
    Clear(BACKGROUND);
    Draw("Now Loading", 10, 10);
    Draw("テクスチャ読み込み中", 10, 40);
    device->EndScene();
    Read();
    int inside_second = 0, outside_second = 0;
    Count_Lit(second, &inside_second, &outside_second);
    EXPECT_GT(inside_second, 400);
    EXPECT_EQ(outside_second, inside);   // the first line, unchanged
    for (uint32_t y = 0; y < 35; y++) {
        for (uint32_t x = 0; x < width; x++)
            ASSERT_EQ(At(x, y), before[y * width + x]) << x << ", " << y;
    }
}

}  // namespace
