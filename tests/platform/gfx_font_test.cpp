// gfx_font_test.cpp -- fonts: face choice, metrics, Japanese coverage, layout through the sprite, the glyph cache
#include <algorithm>
#include <cstring>
#include <string>

#include "gfx_draw_capture.h"
#include "gfx_test_device.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx_local.h"

// fontconfig keeps a few hundred bytes of its set-up for good on its first
// substitution (even past FcFini); the leak checker is told to let that be.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

// The description starts zeroed and at most GFX_FACE_NAME_SIZE - 1 bytes are copied, so a long
// face name is cut but still ends in a zero.
Gfx_Font_Desc Font_Desc(int height, uint32_t weight, const char *face)
{
    Gfx_Font_Desc d = {};
    d.Height = height;
    d.Weight = weight;
    d.CharSet = GFX_SHIFTJIS_CHARSET;
    std::strncpy(d.FaceName, face, GFX_FACE_NAME_SIZE - 1);
    return d;
}

constexpr const char *GAME_FACE = "標準明朝";

// Encodes one code point of up to 16 bits, in one to three bytes. U+4E00 takes the last branch:
// 0xE0 | 4, 0x80 | 0x38 and 0x80 | 0 give E4 B8 80. Larger code points would need a fourth byte,
// which this does not produce.
std::string Utf8(uint32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Sum of the alpha of the texels under a quad of a font page.
uint64_t Coverage_Under(Gfx_Base_Texture *base, const std::vector<Captured_Vertex> &quad)
{
    auto *texture = static_cast<Gfx_Texture *>(base);
    Gfx_Surface_Desc desc = {};
    texture->GetLevelDesc(0, &desc);
    // Corner 0 is the top left and corner 3 the bottom right. The texture coordinates are
    // fractions of the page, so 0.25 on a page 256 wide is texel 64; adding 0.5 before the cut to
    // int rounds to the nearest texel.
    const int x0 = static_cast<int>(quad[0].u * desc.Width + 0.5f), y0 = static_cast<int>(quad[0].v * desc.Height + 0.5f);
    const int x1 = static_cast<int>(quad[3].u * desc.Width + 0.5f), y1 = static_cast<int>(quad[3].v * desc.Height + 0.5f);
    Gfx_Locked_Rect locked = {};
    // A page that can't be locked counts as having no coverage, so callers that look for empty
    // quads will report it.
    if (Gfx_Failed(texture->LockRect(0, &locked, nullptr, GFX_LOCK_READONLY)))
        return 0;
    uint64_t sum = 0;
    for (int y = y0; y < y1; y++) {
        // Pitch is in bytes, so the row's offset is added to a byte pointer before the cast to
        // texels.
        const auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) + y * locked.Pitch);
        // The right and bottom edges are exclusive, and alpha is the top byte of each 32-bit
        // texel.
        for (int x = x0; x < x1; x++)
            sum += row[x] >> 24;
    }
    texture->UnlockRect(0);
    return sum;
}

// Which font files are installed differs between systems, so a face passes when its file name
// holds either of two words: the style's name or the start of the IPA font's file name.
TEST(FindFontFaceFile, JapaneseFaceNamesLeadToJapaneseFaces)
{
    struct Face_Case {
        const char *name;
        const char *file_words[2];   // one of them is in the file's name
    };
    const Face_Case cases[] = {
        {"標準明朝", {"mincho", "ipam"}},
        {"ＭＳ 明朝", {"mincho", "ipam"}},
        {"ＭＳ ゴシック", {"gothic", "ipag"}},
        {"IPAGothic", {"gothic", "ipag"}},
    };
    for (const Face_Case &c : cases) {
        std::string file = Find_Font_Face_File(Font_Desc(20, 900, c.name));
        // Lower case lets one spelling match IPAGothic and ipag alike. The unsigned char parameter
        // matters, as tolower is undefined for the negative values a plain char can have.
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_TRUE(file.find(c.file_words[0]) != std::string::npos || file.find(c.file_words[1]) != std::string::npos)
            << c.name << " -> " << file;
    }
}

// Adds a sprite, a draw capture and a list of fonts to the device fixture. Text goes through Draw,
// and the tests judge the quads that reached the device.
class FontTest : public Gfx_Device_Test {
protected:
    void SetUp() override
    {
        Gfx_Device_Test::SetUp();
        ASSERT_EQ(Create_Sprite(device, &sprite), GFX_OK);
        capture.Attach(device);
    }

    // Fonts and the sprite belong to the device, and each font holds a reference to it, so they go
    // before the base class tears it down.
    void TearDown() override
    {
        for (Gfx_Font *f : fonts)
            f->Release();
        sprite->Release();
        Gfx_Device_Test::TearDown();
    }

    // The fixture keeps the reference and releases it in TearDown, so tests must not release the
    // font themselves. On failure the result is null, which callers check before use.
    Gfx_Font *Make_Font(int height, uint32_t weight = 900, const char *face = GAME_FACE)
    {
        const Gfx_Font_Desc d = Font_Desc(height, weight, face);
        Gfx_Font *f = nullptr;
        EXPECT_EQ(Create_Font_Indirect(device, &d, &f), GFX_OK);
        if (f)
            fonts.push_back(f);
        return f;
    }

    // Draws through the sprite as the game does and returns the quads.
    std::vector<std::vector<Captured_Vertex>> Draw(Gfx_Font *font, const char *text, Gfx_Rect rect,
                                                    uint32_t format = GFX_DT_NOCLIP | GFX_DT_EXPANDTABS,
                                                    uint32_t color = 0xFFFFFFFF, int32_t count = -1)
    {
        // Earlier draws are dropped so that the returned quads belong to this text alone.
        capture.draws.clear();
        device->BeginScene();
        sprite->Begin(GFX_SPRITE_ALPHABLEND);
        // A count of -1 means the whole string. The rectangle is a copy, so DrawText may write to
        // it without touching the caller's.
        last_height = font->DrawText(sprite, text, count, &rect, format, color);
        // The quads are read after End, as the sprite may hold them in its batch until then.
        sprite->End();
        device->EndScene();
        return capture.Quads();
    }

    // With CALCRECT the text is measured and the rectangle grown to fit. As it starts at x = 0,
    // its right edge is the width; no sprite is needed because nothing is drawn.
    int Text_Width(Gfx_Font *font, const char *text)
    {
        Gfx_Rect r = {0, 0, 0, 0};
        font->DrawText(nullptr, text, -1, &r, GFX_DT_CALCRECT | GFX_DT_EXPANDTABS, 0);
        return r.right;
    }

    Gfx_Sprite *sprite = nullptr;
    std::vector<Gfx_Font *> fonts;
    Draw_Capture capture;
    // What DrawText returned in the last Draw: the height of the text in pixels.
    int32_t last_height = 0;
};

TEST_F(FontTest, CellHeightIsTheRequestedHeight)
{
    // Includes 1, the smallest height, where rounding of ascent and descent is most likely to miss
    // the sum.
    for (int height : {1, 12, 20, 49}) {
        Gfx_Font *f = Make_Font(height);
        ASSERT_NE(f, nullptr);
        Gfx_Text_Metrics m = {};
        ASSERT_EQ(f->GetTextMetrics(&m), GFX_OK);
        EXPECT_EQ(m.Height, height);
        EXPECT_EQ(m.Ascent + m.Descent, height);
        EXPECT_GT(m.AveCharWidth, 0);
    }
    // A full-width glyph of the Mincho face is as wide as the cell is high.
    Gfx_Font *f = Make_Font(20, 400);
    EXPECT_EQ(Text_Width(f, "あ"), 20);
}

TEST_F(FontTest, CreationRefusesMissingArguments)
{
    // A value that is not null and never followed, so finding null afterwards shows that the
    // failed call wrote to it.
    Gfx_Font *f = reinterpret_cast<Gfx_Font *>(1);
    const Gfx_Font_Desc zero = Font_Desc(0, 900, GAME_FACE);
    EXPECT_EQ(Create_Font_Indirect(device, &zero, &f), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(f, nullptr);
    const Gfx_Font_Desc d = Font_Desc(20, 900, GAME_FACE);
    EXPECT_EQ(Create_Font_Indirect(nullptr, &d, &f), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(Create_Font_Indirect(device, nullptr, &f), GFX_ERR_INVALID_CALL);
}

TEST_F(FontTest, TheGamesJapaneseTextsHaveGlyphs)
{
    const char *texts[] = {
        "Now Loading",
        "メッシュ読み込み中",
        "テクスチャ読み込み中",
        "サウンド読み込み中",
        "MasterVolume 100％",
        "PAUSE",
        "F1 ゲームリセット",
        "F4 フルスクリーンモードに変更",
        "F4 ウインドウモードに変更",
        "F5 技表表示",
        "F7 サウンドボリューム下げる",
        "F8 サウンドボリューム上げる",
        "F11 画面明度調整",
        "F12 画面明度調整",
    };
    Gfx_Font *f = Make_Font(20);
    ASSERT_NE(f, nullptr);
    for (const char *t : texts) {
        uint32_t indices[64] = {};
        const uint32_t n = f->GetGlyphIndices(t, -1, indices, 64);
        // Stops the test before the loop could read past the 64 entries.
        ASSERT_LE(n, 64u);
        // Index 0 is the font's missing-glyph box, so a text of the game has to give something
        // else for each character.
        for (uint32_t i = 0; i < n; i++)
            EXPECT_NE(indices[i], 0u) << t << " character " << i;
    }
    // Starts at 1 so that the 0 expected below must have been written by the call.
    uint32_t box = 1;
    EXPECT_EQ(f->GetGlyphIndices("\xEF\xBF\xBF", -1, &box, 1), 1u);   // U+FFFF: no face has it
    EXPECT_EQ(box, 0u);
}

TEST_F(FontTest, LinesAndTabsArePlacedByCellAndTabStop)
{
    Gfx_Font *f = Make_Font(20);
    ASSERT_NE(f, nullptr);
    Gfx_Text_Metrics m = {};
    f->GetTextMetrics(&m);

    const auto one = Draw(f, "A", {100, 50, 640, 480});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(last_height, 20);
    // The position of this single A is the yardstick for the line breaks tested next.
    const Captured_Vertex &tl = one[0][0], &br = one[0][3];
    EXPECT_GE(tl.x, 100);
    // The glyph has to stay within a cell 20 wide that starts at the rectangle's left edge.
    EXPECT_LT(br.x, 100 + 20);
    EXPECT_GE(tl.y, 50);
    EXPECT_LE(br.y, 50 + m.Ascent + 1);   // 'A' sits on the baseline
    EXPECT_EQ(tl.color, 0xFFFFFFFFu);

    // Every break form starts a new line one cell lower; spaces draw nothing.
    for (const char *text : {"A\nA", "A\r\nA", "A\rA"}) {
        const auto two = Draw(f, text, {100, 50, 640, 480});
        ASSERT_EQ(two.size(), 2u) << text;
        EXPECT_FLOAT_EQ(two[1][0].x, tl.x);
        EXPECT_FLOAT_EQ(two[1][0].y, tl.y + 20);
        EXPECT_EQ(last_height, 40);
    }
    EXPECT_EQ(Draw(f, " ", {0, 0, 640, 480}).size(), 0u);

    // A tab goes to the next stop of 8 average widths from the line's start.
    const int stop = 8 * m.AveCharWidth;
    const auto tabbed = Draw(f, "A\tB", {100, 50, 640, 480});
    // A lone B drawn at the stop gives the expected x, including the glyph's own offset within its
    // cell.
    const auto plain = Draw(f, "B", {100 + stop, 50, 640, 480});
    ASSERT_EQ(tabbed.size(), 2u);
    EXPECT_FLOAT_EQ(tabbed[1][0].x, plain[0][0].x);
    const auto unexpanded = Draw(f, "A\tB", {100, 50, 640, 480}, GFX_DT_NOCLIP);
    ASSERT_FALSE(unexpanded.empty());
    // Looks at the last quad, as a tab that is not expanded may draw something of its own between
    // the letters.
    EXPECT_LT(unexpanded.back()[0].x, plain[0][0].x);
    // A single-line text ignores its breaks.
    EXPECT_EQ(Draw(f, "A\nA", {100, 50, 640, 480}, GFX_DT_NOCLIP | GFX_DT_SINGLELINE).size(), 2u);
    EXPECT_EQ(last_height, 20);
}

TEST_F(FontTest, AlignmentClippingAndMeasuring)
{
    Gfx_Font *f = Make_Font(20);
    ASSERT_NE(f, nullptr);
    const int width = Text_Width(f, "AB");
    EXPECT_GT(width, 0);
    // An empty rectangle at (10, 20) shows that measuring grows from the top left. Two lines of 20
    // make the bottom 20 + 40 = 60, and the wider line, AB, sets the right edge.
    Gfx_Rect r = {10, 20, 10, 20};
    EXPECT_EQ(f->DrawText(nullptr, "AB\nA", -1, &r, GFX_DT_CALCRECT, 0), 40);
    EXPECT_EQ(r.right, 10 + width);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_TRUE(capture.draws.empty());   // measuring draws nothing

    // Places AB by hand where centring in a rectangle 200 wide should put it.
    const auto left = Draw(f, "AB", {(200 - width) / 2, 0, 640, 480});
    const auto centred = Draw(f, "AB", {0, 0, 200, 100}, GFX_DT_CENTER | GFX_DT_VCENTER);
    const auto right = Draw(f, "AB", {0, 0, 200, 100}, GFX_DT_RIGHT | GFX_DT_BOTTOM);
    // The same for the bottom right corner: 200 less the width, and 100 - 20 = 80 for the top.
    const auto at_right = Draw(f, "AB", {200 - width, 80, 640, 480});
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_FLOAT_EQ(centred[0][0].x, left[0][0].x);
    // Centring a line of 20 in a height of 100 leaves (100 - 20) / 2 = 40 above it.
    EXPECT_FLOAT_EQ(centred[0][0].y, left[0][0].y + 40);
    EXPECT_FLOAT_EQ(right[0][0].x, at_right[0][0].x);
    EXPECT_FLOAT_EQ(right[0][0].y, at_right[0][0].y);

    // Without NOCLIP the glyph is cut at the rectangle, texture coordinates with it.
    const auto whole = Draw(f, "W", {100, 50, 640, 480});
    // Format 0 has no NOCLIP, and the rectangle is 5 pixels wide, narrower than the W.
    const auto cut = Draw(f, "W", {100, 50, 105, 480}, 0);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_FLOAT_EQ(cut[0][0].x, whole[0][0].x);
    EXPECT_FLOAT_EQ(cut[0][3].x, 105);
    // If u stayed the same, the whole glyph would be squeezed into the narrower quad instead of
    // being cut.
    EXPECT_LT(cut[0][3].u, whole[0][3].u);
    EXPECT_TRUE(Draw(f, "W", {300, 50, 400, 480}, 0).size() == 1);
    // The rectangle is 20 high, one cell, so the second line would start at 70, right on its
    // bottom edge.
    EXPECT_EQ(Draw(f, "W\nW", {100, 50, 640, 70}, 0).size(), 1u);   // the second line is wholly outside
}

TEST_F(FontTest, TextIsUtf8AndCountLimitsIt)
{
    Gfx_Font *f = Make_Font(20);
    ASSERT_NE(f, nullptr);
    uint32_t question = 0;
    f->GetGlyphIndices("?", -1, &question, 1);
    struct Bad_Case {
        const char *text;
        uint32_t characters;   // all '?' except those named in the text
    };
    // Bytes that are no valid UTF-8, each giving one question mark: an impossible lead byte, a
    // character cut short, an overlong slash, a surrogate, and a code point above U+10FFFF.
    const Bad_Case bad[] = {
        {"\xFF", 1}, {"\xE3\x81", 2}, {"\xC0\xAF", 2}, {"\xED\xA0\x80", 3}, {"\xF4\x90\x80\x80", 4},
    };
    for (const Bad_Case &b : bad) {
        uint32_t indices[8] = {};
        ASSERT_EQ(f->GetGlyphIndices(b.text, -1, indices, 8), b.characters) << b.text;
        for (uint32_t i = 0; i < b.characters; i++)
            EXPECT_EQ(indices[i], question);
    }
    // A count ending inside a character cuts it to '?', and never reads past it.
    uint32_t indices[4] = {};
    // The count is in bytes. Each of the two characters has three, so four bytes hold the first
    // and a lone lead byte of the second.
    EXPECT_EQ(f->GetGlyphIndices("あい", 4, indices, 4), 2u);
    EXPECT_EQ(indices[1], question);
    // A count of 1 draws the A and leaves out the B.
    EXPECT_EQ(Draw(f, "AB", {0, 0, 640, 480}, GFX_DT_NOCLIP, 0x80FF0000, 1).size(), 1u);
    EXPECT_EQ(capture.Quads()[0][0].color, 0x80FF0000u);
    EXPECT_EQ(Draw(f, "", {0, 0, 640, 480}).size(), 0u);
    EXPECT_EQ(last_height, 0);
}

// A glyph drawn is a rendered glyph: its texels are covered when the draw
// reads them, also when the pages fill and are reused within one batch.
TEST_F(FontTest, GlyphCacheKeepsWhatTheBatchStillDraws)
{
    int empty_quads = 0;
    // The coverage is read at the moment of the draw, since a page reused later in the batch would
    // show other glyphs under the same quad.
    capture.Attach(device, [&](Gfx_Device *, const Captured_Draw &d) {
        for (size_t i = 0; i + 4 <= d.vertices.size(); i += 4) {
            const std::vector<Captured_Vertex> quad(d.vertices.begin() + static_cast<long>(i),
                                                    d.vertices.begin() + static_cast<long>(i + 4));
            if (Coverage_Under(d.texture, quad) == 0)
                empty_quads++;
        }
    });
    Gfx_Font *f = Make_Font(8, 400);
    ASSERT_NE(f, nullptr);
    // Other textures may be alive already, so the pages are counted as the growth from here.
    const int textures_before = Live(GFX_CORE_TEXTURE);
    std::string text;
    constexpr int IDEOGRAPHS = 2500;
    // Consecutive ideographs from U+4E00, all different, so no glyph can be served from an earlier
    // one and the pages must run out.
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + IDEOGRAPHS; cp++)
        text += Utf8(cp);
    const auto quads = Draw(f, text.c_str(), {0, 0, 640, 480});
    EXPECT_EQ(quads.size(), static_cast<size_t>(IDEOGRAPHS));
    EXPECT_EQ(empty_quads, 0);
    // The growth stops at exactly the page limit, which shows that pages were reused and not
    // added.
    EXPECT_EQ(Live(GFX_CORE_TEXTURE) - textures_before, FONT_PAGE_MAX);

    // Text drawn before costs no new page.
    const int pages = Live(GFX_CORE_TEXTURE);
    // The first draw may have to render its glyphs again into a reused page; neither may create a
    // texture.
    Draw(f, "Now Loading", {0, 0, 640, 480});
    Draw(f, "Now Loading", {0, 20, 640, 480});
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), pages);
    EXPECT_EQ(empty_quads, 0);
}

TEST_F(FontTest, Weight900IsBolderThan400)
{
    uint64_t coverage[2] = {};
    int i = 0;
    for (uint32_t weight : {400u, 900u}) {
        Gfx_Font *f = Make_Font(30, weight);
        ASSERT_NE(f, nullptr);
        capture.Attach(device, [&](Gfx_Device *, const Captured_Draw &d) {
            // One character makes one quad, so the draw's four vertices can be passed as they are.
            // The index i is captured by reference and picks the weight being drawn.
            coverage[i] += Coverage_Under(d.texture, d.vertices);
        });
        Draw(f, "漢", {0, 0, 640, 480});
        i++;
    }
    // Asks for more than a tenth of extra coverage, in whole numbers: 1000 at weight 400 needs
    // over 1100 at 900. A bare greater-than could pass on rounding alone.
    EXPECT_GT(coverage[1], coverage[0] * 11 / 10);
}

TEST_F(FontTest, OwnSpriteDrawsAndFollowsTheLostDevice)
{
    Gfx_Font *f = Make_Font(16);
    ASSERT_NE(f, nullptr);
    Gfx_Rect r = {0, 0, 640, 480};
    device->BeginScene();
    // Without a sprite the font draws through one of its own.
    EXPECT_EQ(f->DrawText(nullptr, "Now Loading", -1, &r, GFX_DT_NOCLIP, 0xFFFFFFFF), 16);
    device->EndScene();
    // "Now Loading" has eleven characters, and the space draws nothing.
    EXPECT_EQ(capture.Quads().size(), 10u);
    EXPECT_EQ(capture.draws.back().src_blend, GFX_BLEND_SRCALPHA);

    // The test's sprite lets go first, so that what still blocks the reset can only be the font's.
    sprite->OnLostDevice();
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    EXPECT_EQ(device->Reset(&p), GFX_ERR_INVALID_CALL);   // the font's own sprite
    // The order matters: the font gives up its device resources before Reset and takes them again
    // in OnResetDevice after it.
    ASSERT_EQ(f->OnLostDevice(), GFX_OK);
    ASSERT_EQ(device->Reset(&p), GFX_OK);
    ASSERT_EQ(f->OnResetDevice(), GFX_OK);
    sprite->OnResetDevice();
    capture.draws.clear();
    device->BeginScene();
    EXPECT_EQ(f->DrawText(nullptr, "Now Loading", -1, &r, GFX_DT_NOCLIP, 0xFFFFFFFF), 16);
    device->EndScene();
    EXPECT_EQ(capture.Quads().size(), 10u);   // the cached pages survived the reset
}

TEST_F(FontTest, ReferencesAndDescription)
{
    // AddRef returns the new count, so one less is the count before. The Release that follows
    // undoes the probe.
    const uint32_t device_refs = device->AddRef() - 1;
    device->Release();
    Gfx_Font *f = Make_Font(24);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(device->AddRef() - 1, device_refs + 1);   // the font holds the device
    device->Release();
    EXPECT_EQ(f->AddRef(), 2u);
    EXPECT_EQ(f->Release(), 1u);
    Gfx_Font_Desc d = {};
    ASSERT_EQ(f->GetDesc(&d), GFX_OK);
    EXPECT_EQ(d.Height, 24);
    EXPECT_EQ(d.Weight, 900u);
    EXPECT_STREQ(d.FaceName, GAME_FACE);
    Gfx_Device *owner = nullptr;
    ASSERT_EQ(f->GetDevice(&owner), GFX_OK);
    EXPECT_EQ(owner, device);
    // GetDevice hands out a reference of its own, which has to be given back.
    owner->Release();
}

}  // namespace
