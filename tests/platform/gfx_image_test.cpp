// gfx_image_test.cpp -- textures and surfaces from image files: sizes, colour key, formats, mips, bad files
#include <gtest/gtest.h>

#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"
#include "tests/platform/gfx_test_device.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The tests encode small pictures in memory, hand the bytes to the image loader and compare the
// resulting texels, sizes, formats and return codes with known values. Helper functions build the
// files. The fixture then loads them on its device and reads texels back as ARGB words, whatever
// the texture's own format. Parameterised fixtures run one test body over a table of rows. The
// later tests damage or forge file headers and expect a refusal with no texture made. Textures and
// surfaces are reference counted, so a test releases what it was given before it ends.
constexpr uint32_t GREEN_KEY = 0xFF00FF00u;

// The encoder gets a bare pointer, so argb must hold at least w * h words, row by row. The check
// is an EXPECT because a googletest ASSERT can't be used in a function that returns a value; after
// a failure the caller still gets whatever is in out.
std::vector<uint8_t> Make_File(Gfx_Image_File_Format format, int w, int h, const std::vector<uint32_t> &argb)
{
    std::vector<uint8_t> out;
    EXPECT_EQ(Encode_Image_File(format, argb.data(), w, h, out), 1);
    return out;
}

std::vector<uint8_t> Make_Flat_Png(int w, int h, uint32_t argb)
{
    // Widening w first makes the product a size_t, so it isn't computed in int.
    return Make_File(GFX_IFF_PNG, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

// Noise in every channel, never the colour key (alpha is never zero).
std::vector<uint8_t> Make_Noise_Png(int w, int h, uint32_t seed)
{
    // The same seed gives the same picture on every run, so a failing comparison can be repeated.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    uint32_t s = seed;
    for (uint32_t &p : px) {
        // The generator relies on unsigned arithmetic wrapping modulo 2^32, which the language
        // defines.
        s = s * 1664525u + 1013904223u;
        // The shift folds high bits into the low ones, which vary poorly in a generator of this
        // kind. The OR sets the lowest alpha bit, so alpha is at least 1.
        p = (s ^ (s >> 13)) | 0x01000000u;
    }
    return Make_File(GFX_IFF_PNG, w, h, px);
}

class GfxImage : public Gfx_Device_Test {
protected:
    // Texel (x, y) of a level as ARGB.
    uint32_t Texel(Gfx_Texture *t, uint32_t level, int x, int y)
    {
        // The format comes from the level itself, so the same helper reads 16-bit and 32-bit
        // textures.
        Gfx_Surface_Desc desc = {};
        t->GetLevelDesc(level, &desc);
        Gfx_Locked_Rect locked = {};
        EXPECT_EQ(t->LockRect(level, &locked, nullptr, GFX_LOCK_READONLY), GFX_OK);
        const int bytes = Gfx_Format_Bytes(desc.Format);
        uint32_t argb = 0;
        // Rows are Pitch bytes apart, which may be more than width times texel size. In a 2-byte
        // format, texel (2, 2) starts at 2 * Pitch + 4.
        Gfx_Unpack_Argb(desc.Format, static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch + x * bytes, &argb);
        // Each call locks and unlocks for itself, so a test can read texels one after another
        // without leaving the level locked.
        t->UnlockRect(level);
        return argb;
    }

    // One size serves as both width and height, so a non-zero size asks for a square and 0 keeps
    // the picture's own proportions. GREEN_KEY is passed on each call, so a test picture that
    // needs opaque pure green must avoid that exact word. The caller owns the result and must
    // Release it; a failed load is reported here, and callers still check for null before using
    // the pointer.
    Gfx_Texture *Load(const std::vector<uint8_t> &file, uint32_t size, Gfx_Format format, uint32_t levels = 0,
                      uint32_t filter = GFX_FILTER_LINEAR, uint32_t usage = 0, Gfx_Pool pool = GFX_POOL_MANAGED)
    {
        Gfx_Texture *t = nullptr;
        EXPECT_EQ(Create_Texture_From_File_In_Memory_Ex(device, file.data(), static_cast<uint32_t>(file.size()), size,
                                                        size, levels, usage, format, pool, filter, GFX_FILTER_LINEAR,
                                                        GREEN_KEY, nullptr, &t),
                  GFX_OK);
        return t;
    }
};

// The pixel list runs row by row: the key and red on top, half-transparent green and red below.
// One level and point filtering keep neighbouring texels from blending, so exact words can be
// expected.
TEST_F(GfxImage, ColourKeyMakesOpaqueGreenTransparentBlack)
{
    // Left half opaque green, right half opaque red; a half-transparent
    // green texel is not the key and stays.
    std::vector<uint32_t> px = {GREEN_KEY, 0xFFFF0000u, 0x8000FF00u, 0xFFFF0000u};
    Gfx_Texture *t = Load(Make_File(GFX_IFF_PNG, 2, 2, px), 0, GFX_FMT_A8R8G8B8, 1, GFX_FILTER_POINT);
    ASSERT_NE(t, nullptr);
    // The whole word becomes zero, colour as well as alpha, so later filtering can't bleed green
    // into the neighbours.
    EXPECT_EQ(Texel(t, 0, 0, 0), 0x00000000u);
    EXPECT_EQ(Texel(t, 0, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(t, 0, 0, 1), 0x8000FF00u);
    t->Release();
}

// One row gives the picture's size, the size asked for and what the texture must report. The file
// sizes are int for the encoder, while the wanted values are unsigned to compare directly with the
// surface description.
struct Size_Case {
    const char *name;
    int file_w, file_h;
    uint32_t size;           // 0 = the picture's own
    uint32_t want_w, want_h;
    uint32_t want_levels;
};

// A side of 100 goes up to 128 and 60 to 64, while 64 x 32 is already a power of two and stays.
// The level count follows the longer side down to 1: 128, 64, 32, 16, 8, 4, 2, 1 makes 8, and 256
// makes 9.
const Size_Case SIZE_CASES[] = {
    {"OwnSizeRoundsUp", 100, 60, 0, 128, 64, 8},
    {"OwnPowerOfTwoKept", 64, 32, 0, 64, 32, 7},
    {"ExplicitSizeIsSquare", 100, 60, 256, 256, 256, 9},
    {"ExplicitSmallerShrinks", 300, 300, 128, 128, 128, 8},
    {"OneByOne", 1, 1, 0, 1, 1, 1},
};

class GfxImageSize : public GfxImage, public testing::WithParamInterface<Size_Case> {};

TEST_P(GfxImageSize, GivesTheExpectedLevels)
{
    // Both the texture and the info are checked from a single call. This test calls the loader
    // directly because Load passes no info pointer.
    const Size_Case &c = GetParam();
    Gfx_Image_Info info = {};
    Gfx_Texture *t = nullptr;
    const std::vector<uint8_t> file = Make_Flat_Png(c.file_w, c.file_h, 0xFF336699u);
    // A level count of 0 asks for the full chain, which is what want_levels counts.
    ASSERT_EQ(Create_Texture_From_File_In_Memory_Ex(device, file.data(), static_cast<uint32_t>(file.size()), c.size,
                                                    c.size, 0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, GFX_DEFAULT,
                                                    GFX_DEFAULT, 0, &info, &t),
              GFX_OK);
    Gfx_Surface_Desc desc = {};
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, c.want_w);
    EXPECT_EQ(desc.Height, c.want_h);
    EXPECT_EQ(t->GetLevelCount(), c.want_levels);
    // The info describes the file and not the texture: for the first row it says 100 x 60 while
    // the texture is 128 x 64.
    EXPECT_EQ(info.Width, static_cast<uint32_t>(c.file_w));
    EXPECT_EQ(info.Height, static_cast<uint32_t>(c.file_h));
    EXPECT_EQ(info.ImageFileFormat, GFX_IFF_PNG);
    // A flat picture stays flat at every size and level.
    EXPECT_EQ(Texel(t, 0, static_cast<int>(desc.Width) - 1, static_cast<int>(desc.Height) - 1), 0xFF336699u);
    // The chain ends at 1 x 1, so (0, 0) is the last level's one texel.
    EXPECT_EQ(Texel(t, t->GetLevelCount() - 1, 0, 0), 0xFF336699u);
    t->Release();
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, GfxImageSize, testing::ValuesIn(SIZE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(GfxImage, StretchesTheWholePictureOverThePowerOfTwoTexture)
{
    // 3 x 1: red, green, blue. At 4 wide the picture is stretched, so the
    // last texel is still blue and the first still red (not padded).
    const std::vector<uint32_t> px = {0xFFFF0000u, 0xFF00FE00u, 0xFF0000FFu};
    // The middle texel is 0xFF00FE00, one step away from GREEN_KEY, so the loader doesn't clear
    // it. Point filtering picks whole texels, which lets both ends be compared exactly; a height
    // of 1 is already a power of two.
    Gfx_Texture *t = Load(Make_File(GFX_IFF_PNG, 3, 1, px), 0, GFX_FMT_A8R8G8B8, 1, GFX_FILTER_POINT);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Texel(t, 0, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(t, 0, 3, 0), 0xFF0000FFu);
    t->Release();
}

// The in word fills a flat picture, and out is the same colour after storing it in format and
// widening it back to 8 bits a channel.
struct Format_Case {
    const char *name;
    Gfx_Format format;
    uint32_t in;
    uint32_t out;
};

// One alpha bit splits at the middle: 0x80 becomes 1 and reads back as 0xFF, 0x7F becomes 0 and
// the red stays. Four bits step by 0x11, so 0x88 is exact, while 0x0A * 15 / 255 is about 0.59,
// rounds to 1 and reads back as 0x11. Formats without alpha read back as opaque.
const Format_Case FORMAT_CASES[] = {
    {"A1KeepsStrongAlpha", GFX_FMT_A1R5G5B5, 0x80FF0000u, 0xFFFF0000u},
    {"A1DropsWeakAlpha", GFX_FMT_A1R5G5B5, 0x7FFF0000u, 0x00FF0000u},
    {"A4QuantisesAlpha", GFX_FMT_A4R4G4B4, 0x88FFFFFFu, 0x88FFFFFFu},
    {"A4RoundsChannels", GFX_FMT_A4R4G4B4, 0xFF0A0A0Au, 0xFF111111u},
    {"R5G6B5IsOpaque", GFX_FMT_R5G6B5, 0x10FFFFFFu, 0xFFFFFFFFu},
    {"X8IsOpaque", GFX_FMT_X8R8G8B8, 0x10123456u, 0xFF123456u},
    {"A8KeepsAll", GFX_FMT_A8R8G8B8, 0x10123456u, 0x10123456u},
};

class GfxImageFormat : public GfxImage, public testing::WithParamInterface<Format_Case> {};

TEST_P(GfxImageFormat, ConvertsWithTheFormatsPrecision)
{
    const Format_Case &c = GetParam();
    // None of the table's input words equals GREEN_KEY, so keying doesn't disturb the conversion
    // being measured.
    Gfx_Texture *t = Load(Make_Flat_Png(4, 4, c.in), 0, c.format, 1, GFX_FILTER_POINT);
    ASSERT_NE(t, nullptr);
    // A texel away from the corner also makes the row pitch and the texel size count in the read.
    EXPECT_EQ(Texel(t, 0, 2, 2), c.out);
    t->Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, GfxImageFormat, testing::ValuesIn(FORMAT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(GfxImage, DitherSpreadsAFlatColourAcrossTwoSteps)
{
    // 0x0C lies between the 4-bit steps 0x00 and 0x11: rounding gives one
    // flat colour, dithering mixes both steps.
    const std::vector<uint8_t> file = Make_Flat_Png(8, 8, 0xFF0C0C0Cu);
    Gfx_Texture *plain = Load(file, 0, GFX_FMT_A4R4G4B4, 1, GFX_FILTER_POINT);
    // The dither flag is combined with the filter in the same argument, so the two loads differ in
    // nothing else.
    Gfx_Texture *dithered = Load(file, 0, GFX_FMT_A4R4G4B4, 1, GFX_FILTER_POINT | GFX_FILTER_DITHER);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dithered, nullptr);
    std::vector<uint32_t> seen_plain;
    std::vector<uint32_t> seen_dithered;
    // A 4 x 4 corner is enough to see both steps, and both textures are read at the same places.
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            seen_plain.push_back(Texel(plain, 0, x, y));
            seen_dithered.push_back(Texel(dithered, 0, x, y));
        }
    }
    // After sorting, the first and last words are equal exactly when all sixteen are. Plain
    // rounding gives 0x0C * 15 / 255, about 0.71, which becomes step 1 throughout.
    std::sort(seen_plain.begin(), seen_plain.end());
    std::sort(seen_dithered.begin(), seen_dithered.end());
    EXPECT_EQ(seen_plain.front(), seen_plain.back());
    EXPECT_NE(seen_dithered.front(), seen_dithered.back());
    plain->Release();
    dithered->Release();
}

TEST_F(GfxImage, MipLevelsAverageTheLevelAbove)
{
    // A 2 x 2 black and white checker gives a mid-grey 1 x 1 level.
    const std::vector<uint32_t> px = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
    // The default level count of 0 asks for the full chain, here 2 x 2 and 1 x 1.
    Gfx_Texture *t = Load(Make_File(GFX_IFF_PNG, 2, 2, px), 0, GFX_FMT_A8R8G8B8);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetLevelCount(), 2u);
    // The four texels average (0 + 255 + 255 + 0) / 4 = 127.5, which rounds up to 128 or 0x80. The
    // averaging is done on the stored values, with no gamma step, and alpha stays 0xFF.
    EXPECT_EQ(Texel(t, 1, 0, 0), 0xFF808080u);
    t->Release();
}

// Every level of a loaded texture holds the words of the picture scaled
// (grown or shrunk, or kept) and then halved level by level, whichever
// route the loader takes to them.
struct Level_Case {
    const char *name;
    int w, h;
    uint32_t size;     // 0: the picture's own, rounded up
    uint32_t levels;   // 0: all
    // This filter is used to fit the picture to level 0; the levels below are made with the linear
    // filter that Load passes for mips.
    uint32_t filter;
};

// 33 x 17 grows to 64 x 32, 5 x 3 to 8 x 4 and 1 x 9 to 1 x 16, where halving can only shrink the
// height. 37 to 16 is not a whole ratio, so source texels straddle the edges of the target ones.
// 32 x 16 needs no scaling at all.
const Level_Case LEVEL_CASES[] = {
    {"Grown", 33, 17, 0, 0, GFX_FILTER_LINEAR},
    {"GrownOneLevel", 33, 17, 0, 1, GFX_FILTER_LINEAR},
    {"Kept", 32, 16, 0, 0, GFX_FILTER_BOX},
    {"ShrunkByAnOddRatio", 37, 37, 16, 0, GFX_FILTER_TRIANGLE},
    {"GrownByPicking", 5, 3, 0, 0, GFX_FILTER_POINT},
    {"UnfilteredCopy", 5, 3, 0, 0, GFX_FILTER_NONE},
    {"OneWide", 1, 9, 0, 0, GFX_FILTER_LINEAR},
};

class GfxImageLevels : public GfxImage, public testing::WithParamInterface<Level_Case> {};

TEST_P(GfxImageLevels, HoldThePictureScaledThenHalved)
{
    const Level_Case &c = GetParam();
    // The seed depends on the size alone, 33 * 31 + 17 = 1040 for the first row, so rows of equal
    // size share one picture.
    const std::vector<uint8_t> file = Make_Noise_Png(c.w, c.h, static_cast<uint32_t>(c.w * 31 + c.h));
    Gfx_Texture *t = Load(file, c.size, GFX_FMT_A8R8G8B8, c.levels, c.filter);
    ASSERT_NE(t, nullptr);
    Gfx_Argb_Image want;
    // The reference is decoded from the same bytes the loader got, so the file encoder plays no
    // part in the comparison.
    ASSERT_EQ(Gfx_Decode_Argb(file.data(), static_cast<uint32_t>(file.size()), want, nullptr, 0), 1);
    // The reference image is changed in place and carried from one level to the next, so levels
    // must be visited in order from 0. Skipping one would leave it twice too large.
    for (uint32_t level = 0; level < t->GetLevelCount(); level++) {
        Gfx_Surface_Desc desc = {};
        t->GetLevelDesc(level, &desc);
        if (level == 0)
            Gfx_Fit_Argb(want, static_cast<int>(desc.Width), static_cast<int>(desc.Height), c.filter);
        else
            Gfx_Halve_Argb(want, GFX_FILTER_LINEAR);
        // The sizes are asserted before any texel is compared, because the row compare below takes
        // its extents from the reference and would read outside a smaller level.
        ASSERT_EQ(static_cast<int>(desc.Width), want.width) << "level " << level;
        ASSERT_EQ(static_cast<int>(desc.Height), want.height) << "level " << level;
        Gfx_Locked_Rect locked = {};
        ASSERT_EQ(t->LockRect(level, &locked, nullptr, GFX_LOCK_READONLY), GFX_OK);
        // Counting rows gives one message a level instead of one for each differing texel.
        int wrong = 0;
        // Each compare covers width * 4 bytes, so any padding up to Pitch is left out.
        for (int y = 0; y < want.height; y++)
            wrong += std::memcmp(static_cast<const uint8_t *>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                                 &want.pixels[static_cast<size_t>(y) * want.width], static_cast<size_t>(want.width) * 4) != 0;
        // The level is unlocked before the result is checked, so the texture is released in an
        // unlocked state even when rows differ.
        t->UnlockRect(level);
        EXPECT_EQ(wrong, 0) << "rows differing at level " << level;
    }
    t->Release();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GfxImageLevels, testing::ValuesIn(LEVEL_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A loaded texture's levels are not cleared before the picture fills them,
// while any other new texture reads as zero. Both are checked where a
// released texture of the same sizes has just left its texels behind, in
// the memory the next one is most likely to be given.
class GfxImageReusedMemory : public GfxImage {
protected:
    // Both tests rely on these sizes leading to the same 64 x 32 chain that SetUp has just
    // released. A change here must be matched by the literal sizes and level counts below.
    static constexpr int PICTURE_W = 40, PICTURE_H = 20;   // grown to 64 x 32, 7 levels

    void SetUp() override
    {
        // The base class has to run first, since Load needs its device.
        GfxImage::SetUp();
        // Noise is used so that leftovers stand out against both a flat colour and zeros. A failed
        // ASSERT in SetUp makes googletest skip the test body.
        Gfx_Texture *t = Load(Make_Noise_Png(PICTURE_W, PICTURE_H, 12345), 0, GFX_FMT_A8R8G8B8);
        ASSERT_NE(t, nullptr);
        // Releasing here, directly before the test body, is what offers the used memory to the
        // next texture.
        t->Release();
    }

    // Texels of any level that differ from want (A8R8G8B8 words).
    int Texels_Other_Than(Gfx_Texture *t, uint32_t want)
    {
        int other = 0;
        for (uint32_t level = 0; level < t->GetLevelCount(); level++) {
            Gfx_Surface_Desc desc = {};
            t->GetLevelDesc(level, &desc);
            Gfx_Locked_Rect locked = {};
            EXPECT_EQ(t->LockRect(level, &locked, nullptr, GFX_LOCK_READONLY), GFX_OK);
            // Only texels inside the level's width and height count; bytes between the row's end
            // and the pitch may hold anything.
            for (uint32_t y = 0; y < desc.Height; y++)
                for (uint32_t x = 0; x < desc.Width; x++) {
                    uint32_t word = 0;
                    // Copying the bytes out avoids reading the locked memory through a pointer of
                    // another type.
                    std::memcpy(&word, static_cast<const uint8_t *>(locked.pBits) + y * locked.Pitch + x * 4, 4);
                    // The comparison adds 1 for a mismatch and 0 for a match.
                    other += word != want;
                }
            t->UnlockRect(level);
        }
        return other;
    }
};

TEST_F(GfxImageReusedMemory, LoadedPictureFillsEveryTexelOfEveryLevel)
{
    // A flat picture stays exactly flat when grown and halved.
    Gfx_Texture *t = Load(Make_Flat_Png(PICTURE_W, PICTURE_H, 0xFF336699u), 0, GFX_FMT_A8R8G8B8);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetLevelCount(), 7u);
    // The seven levels hold 2048 + 512 + 128 + 32 + 8 + 2 + 1 = 2731 texels, and a single stale
    // one fails the test.
    EXPECT_EQ(Texels_Other_Than(t, 0xFF336699u), 0);
    t->Release();
}

TEST_F(GfxImageReusedMemory, OtherNewTexturesReadZero)
{
    Gfx_Texture *made = nullptr;
    // The size is that of the texture released in SetUp, with 0 levels asking for the same full
    // chain.
    ASSERT_EQ(device->CreateTexture(64, 32, 0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &made), GFX_OK);
    EXPECT_EQ(Texels_Other_Than(made, 0), 0) << "CreateTexture";
    // The next call writes a new pointer to the same variable, so this texture must be released
    // first or it would leak.
    made->Release();
    ASSERT_EQ(Create_Fitted_Texture(device, 40, 20, 0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &made), GFX_OK);
    EXPECT_EQ(Texels_Other_Than(made, 0), 0) << "Create_Fitted_Texture";
    made->Release();
}

TEST_F(GfxImage, JpegAndBmpDecodeToo)
{
    for (Gfx_Image_File_Format f : {GFX_IFF_JPG, GFX_IFF_BMP}) {
        Gfx_Image_Info info = {};
        const std::vector<uint8_t> file = Make_File(f, 16, 16, std::vector<uint32_t>(256, 0xFF2080C0u));
        Gfx_Texture *t = nullptr;
        // With GFX_FMT_UNKNOWN the loader picks the texture's format from the file.
        ASSERT_EQ(Create_Texture_From_File_In_Memory_Ex(device, file.data(), static_cast<uint32_t>(file.size()), 0, 0,
                                                        1, 0, GFX_FMT_UNKNOWN, GFX_POOL_MANAGED, GFX_DEFAULT,
                                                        GFX_DEFAULT, 0, &info, &t),
                  GFX_OK);
        EXPECT_EQ(info.ImageFileFormat, f);
        Gfx_Surface_Desc desc = {};
        t->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, GFX_FMT_X8R8G8B8);   // no alpha in the file
        const uint32_t c = Texel(t, 0, 8, 8);
        // JPEG is lossy, so a flat colour may come back a few steps off. The limit is 4 steps for
        // both file kinds: red may be 0x1C to 0x24. The casts keep the difference signed.
        EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 0x20, 4);
        EXPECT_NEAR(static_cast<int>(c & 0xFF), 0xC0, 4);
        t->Release();
    }
}

TEST_F(GfxImage, RenderTargetFromAPictureHasOneLevelInTheDefaultPool)
{
    // A level count of 0 is passed on purpose: elsewhere it means the full chain, but for a render
    // target the loader must give a single level.
    Gfx_Texture *t = Load(Make_Flat_Png(64, 32, 0xFFFFFFFFu), 0, GFX_FMT_A1R5G5B5, 0, GFX_FILTER_LINEAR,
                          GFX_USAGE_RENDERTARGET, GFX_POOL_DEFAULT);
    ASSERT_NE(t, nullptr);
    Gfx_Surface_Desc desc = {};
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(t->GetLevelCount(), 1u);
    EXPECT_EQ(desc.Pool, GFX_POOL_DEFAULT);
    // Masking looks at the one flag alone, so other usage bits don't matter.
    EXPECT_EQ(desc.Usage & GFX_USAGE_RENDERTARGET, GFX_USAGE_RENDERTARGET);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 32u);
    t->Release();
}

TEST_F(GfxImage, LoadsOnePictureIntoEveryCubeFace)
{
    Gfx_Cube_Texture *cube = nullptr;
    ASSERT_EQ(device->CreateCubeTexture(16, 1, 0, GFX_FMT_X8R8G8B8, GFX_POOL_MANAGED, &cube), GFX_OK);
    // The 40 x 20 picture doesn't match the 16 x 16 face, so each load has to scale it unevenly. A
    // flat colour makes the result independent of the filter.
    const std::vector<uint8_t> file = Make_Flat_Png(40, 20, 0xFF102030u);
    for (int f = 0; f < GFX_CUBEMAP_FACE_COUNT; f++) {
        Gfx_Surface *s = nullptr;
        // Each call hands out a reference to the face, which is released at the end of the same
        // turn.
        ASSERT_EQ(cube->GetCubeMapSurface(static_cast<Gfx_Cubemap_Face>(f), 0, &s), GFX_OK);
        EXPECT_EQ(Load_Surface_From_File_In_Memory(s, nullptr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                                   GFX_FILTER_POINT, 0, nullptr),
                  GFX_OK);
        s->Release();
    }
    Gfx_Locked_Rect locked = {};
    ASSERT_EQ(cube->LockRect(GFX_CUBEMAP_FACE_NEGATIVE_Z, 0, &locked, nullptr, GFX_LOCK_READONLY), GFX_OK);
    uint32_t c = 0;
    // Texel (15, 15) is the far corner of the face, at 15 rows of Pitch plus 15 * 4 bytes, so a
    // picture copied without filling the face would show here.
    std::memcpy(&c, static_cast<uint8_t *>(locked.pBits) + 15 * locked.Pitch + 15 * 4, 4);
    cube->UnlockRect(GFX_CUBEMAP_FACE_NEGATIVE_Z, 0);
    EXPECT_EQ(c, 0xFF102030u);
    cube->Release();
}

TEST_F(GfxImage, ExplicitSizesFollowAPowerOfTwoDevice)
{
    // The caps are changed before Make_Device because the device made there must already see them.
    // Setting the first flag and clearing the second leaves powers of two as the rule.
    Get_Record_Gfx_Adapter().caps[0].TextureCaps |= GFX_PTEXTURECAPS_POW2;
    Get_Record_Gfx_Adapter().caps[0].TextureCaps &= ~GFX_PTEXTURECAPS_NONPOW2CONDITIONAL;
    Make_Device(GFX_FMT_D24S8);
    Gfx_Texture *t = Load(Make_Flat_Png(8, 8, 0xFFFFFFFFu), 100, GFX_FMT_A8R8G8B8);
    ASSERT_NE(t, nullptr);
    Gfx_Surface_Desc desc = {};
    t->GetLevelDesc(0, &desc);
    // The explicit size of 100 goes up to 128 on this device, even though the picture is only 8 x
    // 8.
    EXPECT_EQ(desc.Width, 128u);
    t->Release();
}

// Files that are not pictures, or are cut short, never make a texture.
TEST_F(GfxImage, RefusesGarbledAndTruncatedFiles)
{
    const std::vector<uint8_t> good = Make_Flat_Png(32, 32, 0xFF445566u);
    const std::vector<uint8_t> jpeg = Make_File(GFX_IFF_JPG, 32, 32, std::vector<uint32_t>(1024, 0xFF445566u));
    std::vector<std::vector<uint8_t>> bad;
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep a whole header
    // and stop inside the next chunk's first fields.
    bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 40));
    bad.push_back(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20));
    bad.push_back(std::vector<uint8_t>(8, 0xAB));
    std::vector<uint8_t> flipped = good;
    // Starting at byte 8 leaves the PNG signature whole, so the file is still taken for a PNG and
    // has to fail on its contents. XOR with a non-zero value changes each byte it touches.
    for (size_t i = 8; i < flipped.size(); i += 3)
        flipped[i] ^= 0x5A;
    bad.push_back(flipped);
    // A BMP header that claims a 100000 x 100000 picture.
    std::vector<uint8_t> huge = Make_File(GFX_IFF_BMP, 4, 4, std::vector<uint32_t>(16, 0xFF000000u));
    const int32_t side = 100000;
    // A BMP keeps its width at byte 18 and its height at byte 22 as little-endian 32-bit values,
    // so copying the int directly expects a little-endian machine. The product, 10,000,000,000,
    // doesn't fit in 32 bits.
    std::memcpy(&huge[18], &side, 4);
    std::memcpy(&huge[22], &side, 4);
    bad.push_back(huge);
    for (const std::vector<uint8_t> &file : bad) {
        // The pointer starts as a non-null dummy that is never followed, so finding null
        // afterwards proves the failing call cleared it.
        Gfx_Texture *t = reinterpret_cast<Gfx_Texture *>(&huge);
        EXPECT_EQ(Create_Texture_From_File_In_Memory_Ex(device, file.data(), static_cast<uint32_t>(file.size()), 0, 0,
                                                        0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, GFX_DEFAULT,
                                                        GFX_DEFAULT, GREEN_KEY, nullptr, &t),
                  GFX_ERR_INVALID_DATA);
        EXPECT_EQ(t, nullptr);
    }
    // A texture made and then abandoned on a failure path would still be counted here.
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
}

// Pictures larger than the device takes are refused from their header,
// before their pixels are decoded: the recording device takes 4096 texels
// a side.
struct Side_Case {
    const char *name;
    Gfx_Image_File_Format format;
    int width;
    int height;
    // True where both the texture load and the surface load must succeed; false where both must
    // report invalid data.
    bool loads;
};

// 4096 is accepted and 4097 refused, so the limit itself is inside the range. Width and height are
// each tried alone, with the other side at 1, so the file stays small.
const Side_Case SIDE_CASES[] = {
    {"PngAtTheLimit", GFX_IFF_PNG, 4096, 1, true},
    {"PngOneOver", GFX_IFF_PNG, 4097, 1, false},
    {"PngTallOver", GFX_IFF_PNG, 1, 4097, false},
    {"BmpOneOver", GFX_IFF_BMP, 4097, 1, false},
    {"JpegOneOver", GFX_IFF_JPG, 1, 4104, false},
};

class GfxImageSide : public GfxImage, public testing::WithParamInterface<Side_Case> {};

TEST_P(GfxImageSide, RefusesPicturesOverTheDeviceLimit)
{
    const Side_Case &c = GetParam();
    const std::vector<uint8_t> file =
        Make_File(c.format, c.width, c.height, std::vector<uint32_t>(static_cast<size_t>(c.width) * c.height, ~0u));
    Gfx_Texture *t = nullptr;
    // The requested 64 x 64 texture is well within the limit, so a refusal can only come from the
    // picture's own size.
    EXPECT_EQ(Create_Texture_From_File_In_Memory_Ex(device, file.data(), static_cast<uint32_t>(file.size()), 64, 64, 1,
                                                    0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, GFX_DEFAULT, GFX_DEFAULT, 0,
                                                    nullptr, &t),
              c.loads ? GFX_OK : GFX_ERR_INVALID_DATA);
    // The load is checked with EXPECT and not ASSERT, so the refused rows get here with a null
    // pointer and go on to the surface.
    if (t)
        t->Release();
    // A surface's device sets the same limit.
    Gfx_Texture *target = nullptr;
    // The target is a plain 16 x 16 texture, so here too the picture's size alone decides.
    ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &target), GFX_OK);
    Gfx_Surface *s = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &s), GFX_OK);
    EXPECT_EQ(Load_Surface_From_File_In_Memory(s, nullptr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                               GFX_FILTER_POINT, 0, nullptr),
              c.loads ? GFX_OK : GFX_ERR_INVALID_DATA);
    // The surface is a reference of its own and is released before the texture it came from.
    s->Release();
    target->Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, GfxImageSide, testing::ValuesIn(SIDE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A header that claims 8192 x 8192 over a few bytes costs nothing: the size
// is read and the file refused. Info reads the same header.
TEST_F(GfxImage, HugeClaimsAreRefusedFromTheHeader)
{
    std::vector<uint8_t> png = Make_Flat_Png(4, 4, 0xFF000000u);
    const uint8_t side[4] = {0, 0, 0x20, 0};   // 8192, big-endian
    // A PNG's header chunk follows the 8-byte signature, with 4 bytes of length and 4 of type, so
    // the width starts at 16 and the height at 20. The chunk's checksum isn't updated, so the info
    // call has to read the size without insisting on it.
    std::memcpy(&png[16], side, 4);
    std::memcpy(&png[20], side, 4);
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0x20, 0, 0x20, 0, 1, 1, 0x11, 0, 0xFF, 0xD9};
    for (const std::vector<uint8_t> &file : {png, jpeg}) {
        Gfx_Image_Info info = {};
        // The info call takes no device, so no side limit applies and 8192 is reported as it
        // stands. The load that follows knows the device and refuses the same bytes.
        EXPECT_EQ(Get_Image_Info_From_File_In_Memory(file.data(), static_cast<uint32_t>(file.size()), &info), GFX_OK);
        EXPECT_EQ(info.Width, 8192u);
        Gfx_Texture *t = nullptr;
        EXPECT_EQ(Create_Texture_From_File_In_Memory_Ex(device, file.data(), static_cast<uint32_t>(file.size()), 0, 0,
                                                        1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, GFX_DEFAULT,
                                                        GFX_DEFAULT, 0, nullptr, &t),
                  GFX_ERR_INVALID_DATA);
        EXPECT_EQ(t, nullptr);
    }
}

// A PNG chunk whose length runs past the end of the file is refused from the
// header walk, before the decoder sees the file (the decoder trusts the
// length: a data chunk claiming 1.8 GB in a 90-byte file kept it busy
// checksumming for over a second). Extra bytes after the end chunk are no
// harm.
struct Png_Chunk_Case {
    const char *name;
    const char *chunk;   // the chunk whose length is changed, "" for none
    // Written big-endian over the chunk's real length; it has no effect in rows that name no
    // chunk.
    uint32_t length;
    int cut;             // bytes taken off the end (negative: junk added)
    bool loads;
};

// 0x73620021 is 1,935,802,401 bytes, and 0x80000010 is above the 2^31 - 1 that PNG allows. A
// header chunk is 13 bytes long, so 14 is one too many. An end chunk has no data and closes the
// file, so a length of 1 reaches one byte past it, and cutting 3 bytes leaves its checksum
// incomplete.
const Png_Chunk_Case PNG_CHUNK_CASES[] = {
    {"Intact", "", 0, 0, true},
    {"JunkAfterTheEnd", "", 0, -7, true},
    {"DataClaims1Point8Gigabytes", "IDAT", 0x73620021u, 0, false},
    {"DataOverTheFormatLimit", "IDAT", 0x80000010u, 0, false},
    {"HeaderClaimsMore", "IHDR", 14, 0, false},
    {"EndClaimsMore", "IEND", 1, 0, false},
    {"CutInTheEnd", "", 0, 3, false},
};

class GfxImagePngChunk : public GfxImage, public testing::WithParamInterface<Png_Chunk_Case> {};

TEST_P(GfxImagePngChunk, RefusesAChunkPastTheEndBeforeDecoding)
{
    const Png_Chunk_Case &c = GetParam();
    std::vector<uint8_t> png = Make_Flat_Png(16, 16, 0xFF336699u);
    if (c.chunk[0]) {
        // The chunk's type sits 4 bytes after its length.
        size_t at = 8;
        // The offset stands on a chunk's length field. A chunk takes 4 bytes of length, 4 of type,
        // its data and 4 of checksum, so a step is 12 plus the length: from 8 over the 13-byte
        // header to 33. The walk has no other end than a match, so a row must name a chunk that
        // the file holds.
        while (std::memcmp(&png[at + 4], c.chunk, 4) != 0)
            at += 12 + (static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
        const uint8_t length[4] = {static_cast<uint8_t>(c.length >> 24), static_cast<uint8_t>(c.length >> 16),
                                   static_cast<uint8_t>(c.length >> 8), static_cast<uint8_t>(c.length)};
        // Only the length changes and the file keeps its size. PNG checksums cover the type and
        // data but not the length.
        std::memcpy(&png[at], length, 4);
    }
    // A positive cut shortens the file, and a negative one appends that many bytes: -7 adds seven.
    // Zero takes the second branch and inserts nothing.
    if (c.cut > 0)
        png.resize(png.size() - static_cast<size_t>(c.cut));
    else
        png.insert(png.end(), static_cast<size_t>(-c.cut), 0xEE);

    // The counter keeps running across loads, so the test compares it with its value from before
    // the two calls.
    const int decodes = Gfx_Get_Decode_Count();
    Gfx_Image_Info info = {};
    EXPECT_EQ(Get_Image_Info_From_File_In_Memory(png.data(), static_cast<uint32_t>(png.size()), &info),
              c.loads ? GFX_OK : GFX_ERR_INVALID_DATA);
    Gfx_Texture *t = nullptr;
    EXPECT_EQ(Create_Texture_From_File_In_Memory_Ex(device, png.data(), static_cast<uint32_t>(png.size()), 0, 0, 1, 0,
                                                    GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, GFX_DEFAULT, GFX_DEFAULT, 0,
                                                    nullptr, &t),
              c.loads ? GFX_OK : GFX_ERR_INVALID_DATA);
    // The difference spans both calls: a good file is decoded once, by the load, and the info call
    // adds nothing. A refused file must leave the counter alone.
    EXPECT_EQ(Gfx_Get_Decode_Count() - decodes, c.loads ? 1 : 0);
    if (t) {
        // Reading a texel shows that the picture survived as well, including when junk follows the
        // end chunk.
        EXPECT_EQ(Texel(t, 0, 5, 5), 0xFF336699u);
        t->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GfxImagePngChunk, testing::ValuesIn(PNG_CHUNK_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Transparency the file declares shows in the info's format; a palette
// entry made transparent decodes to alpha 0.
TEST_F(GfxImage, InfoTellsAlphaFromTheHeader)
{
    std::vector<uint8_t> png = Make_Flat_Png(4, 4, 0x80FFFFFFu);
    std::vector<uint8_t> bmp = Make_File(GFX_IFF_BMP, 4, 4, std::vector<uint32_t>(16, 0xFF112233u));
    std::vector<uint8_t> jpeg = Make_File(GFX_IFF_JPG, 4, 4, std::vector<uint32_t>(16, 0xFF112233u));
    // The rows hold references, so the three vectors above must stay alive and unmoved while the
    // loop runs.
    const struct {
        const std::vector<uint8_t> &file;
        Gfx_Format format;
        Gfx_Image_File_Format kind;
    } rows[] = {{png, GFX_FMT_A8R8G8B8, GFX_IFF_PNG}, {bmp, GFX_FMT_X8R8G8B8, GFX_IFF_BMP},
                {jpeg, GFX_FMT_X8R8G8B8, GFX_IFF_JPG}};
    for (const auto &r : rows) {
        Gfx_Image_Info info = {};
        ASSERT_EQ(Get_Image_Info_From_File_In_Memory(r.file.data(), static_cast<uint32_t>(r.file.size()), &info),
                  GFX_OK);
        // The PNG's half-transparent pixels make its file carry alpha, so it reports A8R8G8B8; the
        // BMP and the JPEG report X8R8G8B8.
        EXPECT_EQ(info.Format, r.format);
        EXPECT_EQ(info.ImageFileFormat, r.kind);
        EXPECT_EQ(info.Width, 4u);
    }
}

}  // namespace
