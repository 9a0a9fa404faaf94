// gl_raster_test.cpp -- what reaches the pixels: blending, alpha test, culling, depth, stencil, alignment, texel formats
#include "gl_scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the eight bits of one channel, at shift 24, 16, 8 or 0, and scales them so that 255
// becomes 1.0. 0x80 at shift 24 gives 128 / 255, about 0.502.
float Channel(uint32_t argb, int shift)
{
    return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
}

// ---------------------------------------------------------------------------
// Blending

struct Blend_Case {
    // Becomes the tail of the GoogleTest case name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char *name;
    Gfx_Blend src, dst;
    Gfx_Blend_Op op;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name instead
// of dumping the struct's bytes.
void PrintTo(const Blend_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Blend_Case BLEND_CASES[] = {
    {"AlphaOver", GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA, GFX_BLENDOP_ADD},
    {"AdditiveSaturates", GFX_BLEND_ONE, GFX_BLEND_ONE, GFX_BLENDOP_ADD},
    {"ModulateDestination", GFX_BLEND_ZERO, GFX_BLEND_SRCCOLOR, GFX_BLENDOP_ADD},
    {"DestinationColour", GFX_BLEND_DESTCOLOR, GFX_BLEND_ZERO, GFX_BLENDOP_ADD},
    {"ColourBySourceAlpha", GFX_BLEND_SRCCOLOR, GFX_BLEND_SRCALPHA, GFX_BLENDOP_ADD},
    {"InverseSourceColour", GFX_BLEND_INVSRCCOLOR, GFX_BLEND_ONE, GFX_BLENDOP_ADD},
    {"ReverseSubtract", GFX_BLEND_ONE, GFX_BLEND_ONE, GFX_BLENDOP_REVSUBTRACT},
    {"Maximum", GFX_BLEND_ONE, GFX_BLEND_ONE, GFX_BLENDOP_MAX},
};

// Works out a blend factor for one colour channel on the CPU, from the source channel, the source
// alpha and the destination channel. A factor without a case here counts as 0, so a new row in
// BLEND_CASES that uses another factor needs a case too, or its expected colour comes out wrong.
float Factor(Gfx_Blend blend, float sc, float sa, float dc)
{
    switch (blend) {
    case GFX_BLEND_ZERO: return 0.0f;
    case GFX_BLEND_ONE: return 1.0f;
    case GFX_BLEND_SRCCOLOR: return sc;
    case GFX_BLEND_INVSRCCOLOR: return 1.0f - sc;
    case GFX_BLEND_SRCALPHA: return sa;
    case GFX_BLEND_INVSRCALPHA: return 1.0f - sa;
    case GFX_BLEND_DESTCOLOR: return dc;
    default: return 0.0f;
    }
}

class GlBlending : public Gl_Scene_Test, public testing::WithParamInterface<Blend_Case> {};

// Draws one rectangle over a cleared target with the row's blend states, then redoes the sum per
// channel in floating point and compares. For AlphaOver, red is 255 * 128/255 + 32 * 127/255 =
// 143.9, which rounds to 144.
TEST_P(GlBlending, SourceAndDestinationCombineByTheirFactors)
{
    const Blend_Case &c = GetParam();
    // The source's alpha is about one half and the three colour channels differ within each
    // colour, so a swapped channel or factor changes the result.
    const uint32_t source = 0x80FF8040, dest = 0xFF2060A0;
    Clear(dest);
    device->SetRenderState(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    device->SetRenderState(GFX_RS_SRCBLEND, c.src);
    device->SetRenderState(GFX_RS_DESTBLEND, c.dst);
    device->SetRenderState(GFX_RS_BLENDOP, c.op);
    device->BeginScene();
    Draw_Rect(0, 0, 32, 32, source);
    device->EndScene();
    Read();
    const float sa = Channel(source, 24);
    // The loop below covers only shifts 0, 8 and 16, so the expected alpha stays at 0xFF whatever
    // the blend does to it.
    uint32_t expected = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const float sc = Channel(source, shift), dc = Channel(dest, shift);
        const float s = sc * Factor(c.src, sc, sa, dc), d = dc * Factor(c.dst, sc, sa, dc);
        float v = s + d;
        // Reverse subtract takes the source from the destination: blue gives 0xA0 - 0x40 = 0x60,
        // while red, 0x20 - 0xFF, falls below zero and is clamped to 0 further down.
        if (c.op == GFX_BLENDOP_REVSUBTRACT)
            v = d - s;
        else if (c.op == GFX_BLENDOP_MAX)
            v = std::max(sc, dc);
        // The clamp stands in for the target's saturation: in AdditiveSaturates red sums to 255 +
        // 32 = 287 and must read back as 255.
        expected |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) << shift;
    }
    // The comparison is a near one because the GPU may round a blended channel differently from
    // lround.
    EXPECT_TRUE(Near_Argb(At(16, 16), expected));
    // The pixel lies outside the 32 x 32 rectangle, so it must still hold the clear colour
    // exactly.
    EXPECT_EQ(At(40, 40), dest);
}

INSTANTIATE_TEST_SUITE_P(Rows, GlBlending, testing::ValuesIn(BLEND_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Alpha test on a colour-keyed picture

class GlAlphaTest : public Gl_Scene_Test {};

// Draws the same keyed picture without and then with the alpha test, and afterwards moves the
// reference across a single 4-bit alpha step. Blue is the clear colour throughout, so a blue pixel
// means that the texel was discarded.
TEST_F(GlAlphaTest, ColourKeyedTexelsFallAwayAndSixteenBitAlphaKeepsItsSteps)
{
    // A picture loaded with a colour key: the keyed texel is clear black.
    Gfx_Texture *keyed = Make_Texture(GFX_FMT_A1R5G5B5, 2, 1, {0x00000000, 0xFFFF0000});
    device->SetTexture(0, keyed);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    Clear(0xFF0000FF);
    device->BeginScene();
    // Two texels stretched over 64 pixels put the keyed one on x 0-31 and the red one on x 32-63;
    // the probes at x 10 and 50 sit well inside each half.
    Draw_Rect(0, 0, 64, 32, 0xFFFFFFFF);
    device->EndScene();
    Read();
    EXPECT_EQ(At(10, 10), 0xFF000000u);   // without the test the key shows as black
    EXPECT_EQ(At(50, 10), 0xFFFF0000u);
    device->SetRenderState(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
    // Greater than 0 drops only texels whose alpha is exactly 0. The keyed texel fails, so the
    // blue behind it stays, and the opaque red one passes.
    device->SetRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_GREATER);
    device->SetRenderState(GFX_RS_ALPHAREF, 0);
    Clear(0xFF0000FF);
    device->BeginScene();
    Draw_Rect(0, 0, 64, 32, 0xFFFFFFFF);
    device->EndScene();
    Read();
    EXPECT_EQ(At(10, 10), 0xFF0000FFu);
    EXPECT_EQ(At(50, 10), 0xFFFF0000u);

    // A4R4G4B4 alpha 7 reads as 0x77 = 119: the reference decides at that step.
    Gfx_Texture *steps = Make_Texture(GFX_FMT_A4R4G4B4, 1, 1, {0x7700FF00});
    device->SetTexture(0, steps);
    // The alpha test is still enabled from the first part; only its function and reference change
    // here.
    device->SetRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
    const struct {
        uint32_t ref;
        uint32_t expected;
    } rows[] = {{119, 0xFF00FF00}, {120, 0xFF0000FF}};
    for (const auto &row : rows) {
        device->SetRenderState(GFX_RS_ALPHAREF, row.ref);
        // Each row needs a fresh clear: the first row leaves green on the pixel, which would hide
        // that the second row's draw was rejected.
        Clear(0xFF0000FF);
        device->BeginScene();
        Draw_Rect(0, 0, 16, 16, 0xFFFFFFFF);
        device->EndScene();
        Read();
        EXPECT_EQ(At(8, 8), row.expected) << "ref " << row.ref;
    }
    // The texture is taken off the stage before the test gives up its own references.
    device->SetTexture(0, nullptr);
    keyed->Release();
    steps->Release();
}

// ---------------------------------------------------------------------------
// Culling by the device's screen winding

struct Cull_Case {
    const char *name;
    Gfx_Cull cull;
    // Nonzero draws vertices given directly in screen pixels; zero sends them through the
    // transforms. The two paths can get their winding wrong independently, so both are covered.
    int pretransformed;
    // The winding as seen on the screen, where y runs down, not as seen in clip space.
    int clockwise;
    int drawn;
};

void PrintTo(const Cull_Case &c, std::ostream *os)
{
    *os << c.name;
}

// The cull mode names the winding that is thrown away, so GFX_CULL_CCW keeps clockwise triangles.
const Cull_Case CULL_CASES[] = {
    {"DefaultKeepsClockwise", GFX_CULL_CCW, 1, 1, 1},
    {"DefaultDropsCounterClockwise", GFX_CULL_CCW, 1, 0, 0},
    {"CullClockwise", GFX_CULL_CW, 1, 1, 0},
    {"CullClockwiseKeepsCounterClockwise", GFX_CULL_CW, 1, 0, 1},
    {"NoneKeepsBoth", GFX_CULL_NONE, 1, 0, 1},
    {"TransformedDefaultKeepsClockwise", GFX_CULL_CCW, 0, 1, 1},
    {"TransformedCullClockwise", GFX_CULL_CW, 0, 1, 0},
    {"TransformedCullClockwiseKeepsCounterClockwise", GFX_CULL_CW, 0, 0, 1},
};

class GlCulling : public Gl_Scene_Test, public testing::WithParamInterface<Cull_Case> {};

// Draws one white triangle on black with the row's winding and cull mode, and reads a pixel inside
// it: white means kept, black means culled.
TEST_P(GlCulling, WindingOnScreenDecides)
{
    const Cull_Case &c = GetParam();
    device->SetRenderState(GFX_RS_CULLMODE, c.cull);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    Clear(0xFF000000);
    device->BeginScene();
    if (c.pretransformed) {
        // Top-left, top-right, bottom-left is clockwise on a screen whose y runs down.
        Screen_Vertex tri[3] = {{100, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                {300, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                {100, 300, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
        // Exchanging two corners reverses the winding but covers the same area, so one probe point
        // serves both windings.
        if (!c.clockwise)
            std::swap(tri[1], tri[2]);
        device->SetFVF(SCREEN_FVF);
        device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Screen_Vertex));
    } else {
        // In clip space y runs up: bottom-left, top, bottom-right is clockwise on screen.
        Color_Vertex tri[3] = {{-0.5f, -0.5f, 0.5f, 0xFFFFFFFF}, {0, 0.5f, 0.5f, 0xFFFFFFFF}, {0.5f, -0.5f, 0.5f, 0xFFFFFFFF}};
        if (!c.clockwise)
            std::swap(tri[1], tri[2]);
        device->SetFVF(COLOR_FVF);
        device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Color_Vertex));
    }
    device->EndScene();
    Read();
    // Both points lie inside their triangle. The clip-space one has its corners at about (160,
    // 360), (320, 120) and (480, 360) on the 640 x 480 target, which holds (320, 260).
    const uint32_t centre = c.pretransformed ? At(150, 150) : At(320, 260);
    EXPECT_EQ(centre, c.drawn ? 0xFFFFFFFFu : 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(Rows, GlCulling, testing::ValuesIn(CULL_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Depth

struct Depth_Case {
    const char *name;
    Gfx_Format depth;
    // Nonzero draws the near red rectangle before the far green one, so that drawing order alone
    // would leave green on top.
    int near_first;
    // Applies to the first rectangle only; depth writes are switched back on before the second.
    uint32_t zwrite_of_first;
    uint32_t zenable;
    uint32_t expected;
};

constexpr uint32_t NEAR_RED = 0xFFFF0000, FAR_GREEN = 0xFF00FF00;

void PrintTo(const Depth_Case &c, std::ostream *os)
{
    *os << c.name;
}

// The first row would pass by drawing order alone; the second needs a working depth test. In the
// third, the near rectangle leaves no depth behind, so the far one at 0.6 is compared with the
// cleared depth and passes.
const Depth_Case DEPTH_CASES[] = {
    {"NearWinsDrawnLast", GFX_FMT_D24S8, 0, GFX_TRUE, GFX_ZB_TRUE, NEAR_RED},
    {"NearWinsDrawnFirst", GFX_FMT_D24S8, 1, GFX_TRUE, GFX_ZB_TRUE, NEAR_RED},
    {"NoDepthWriteLetsLaterDrawsOver", GFX_FMT_D24S8, 1, GFX_FALSE, GFX_ZB_TRUE, FAR_GREEN},
    {"DepthTestOffDrawsInOrder", GFX_FMT_D24S8, 1, GFX_TRUE, GFX_ZB_FALSE, FAR_GREEN},
    {"SixteenBitDepth", GFX_FMT_D16, 1, GFX_TRUE, GFX_ZB_TRUE, NEAR_RED},
    {"DepthWithoutStencil", GFX_FMT_D24X8, 1, GFX_TRUE, GFX_ZB_TRUE, NEAR_RED},
};

class GlDepth : public Gl_Scene_Test, public testing::WithParamInterface<Depth_Case> {};

TEST_P(GlDepth, TheNearerSurfaceStays)
{
    const Depth_Case &c = GetParam();
    // The depth format belongs to the device, so each row makes its own before setting render
    // states on it.
    Make_Scene_Device(GFX_FMT_X8R8G8B8, c.depth);
    device->SetRenderState(GFX_RS_ZENABLE, c.zenable);
    Clear(0xFF000000);
    device->BeginScene();
    // Smaller z is nearer: red goes at 0.3 and green at 0.6, whichever is drawn first.
    const float z_first = c.near_first ? 0.3f : 0.6f, z_second = c.near_first ? 0.6f : 0.3f;
    device->SetRenderState(GFX_RS_ZWRITEENABLE, c.zwrite_of_first);
    Draw_Rect(0, 0, 32, 32, c.near_first ? NEAR_RED : FAR_GREEN, z_first);
    device->SetRenderState(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Draw_Rect(0, 0, 32, 32, c.near_first ? FAR_GREEN : NEAR_RED, z_second);
    device->EndScene();
    Read();
    EXPECT_EQ(At(16, 16), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, GlDepth, testing::ValuesIn(DEPTH_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Stencil

class GlStencil : public Gl_Scene_Test {};

// Marks a rectangle in the stencil buffer without touching colour, then draws a full-screen quad
// that the stencil test confines to the marked pixels.
TEST_F(GlStencil, MaskedQuadShowsOnlyWhereTheMaskWasDrawn)
{
    // Clears the stencil to 0 along with colour and depth; the mask's value 1 must differ from it.
    ASSERT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, 0xFF000000, 1.0f, 0),
              GFX_OK);
    device->BeginScene();
    // The mask: stencil 1 under a rectangle, colour untouched.
    device->SetRenderState(GFX_RS_STENCILENABLE, GFX_TRUE);
    // Always passing with REPLACE writes the reference value, 1, to every pixel the mask rectangle
    // covers.
    device->SetRenderState(GFX_RS_STENCILFUNC, GFX_CMP_ALWAYS);
    device->SetRenderState(GFX_RS_STENCILPASS, GFX_STENCILOP_REPLACE);
    device->SetRenderState(GFX_RS_STENCILREF, 1);
    // With colour writes off the white mask leaves no trace on the target, so the black probes
    // outside the yellow cannot be confused by it.
    device->SetRenderState(GFX_RS_COLORWRITEENABLE, 0);
    Draw_Rect(100, 100, 200, 150, 0xFFFFFFFF);
    // The masked quad over the whole screen.
    device->SetRenderState(GFX_RS_COLORWRITEENABLE, 0xF);
    // The reference is still 1, so only pixels inside the mask are equal to it.
    device->SetRenderState(GFX_RS_STENCILFUNC, GFX_CMP_EQUAL);
    device->SetRenderState(GFX_RS_STENCILPASS, GFX_STENCILOP_KEEP);
    Draw_Rect(0, 0, 640, 480, 0xFFFFFF00);
    device->EndScene();
    Read();
    EXPECT_EQ(At(150, 120), 0xFFFFFF00u);
    EXPECT_EQ(At(50, 50), 0xFF000000u);
    EXPECT_EQ(At(250, 120), 0xFF000000u);
}

// Lets a clockwise triangle count the stencil up and a counter-clockwise one count it down in the
// same mode, then shows the three resulting values as red, blue and untouched black.
TEST_F(GlStencil, TwoSidedModeTakesTheCounterClockwiseOperations)
{
    // Starting at 1 leaves room in both directions: 2 after the increment, 0 after the decrement,
    // and 1 where nothing was drawn.
    ASSERT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, 0xFF000000, 1.0f, 1),
              GFX_OK);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    // Both windings must reach the stencil stage; any culling would drop one of the two triangles.
    device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device->SetRenderState(GFX_RS_STENCILENABLE, GFX_TRUE);
    device->SetRenderState(GFX_RS_TWOSIDEDSTENCILMODE, GFX_TRUE);
    // In two-sided mode the plain stencil states serve clockwise triangles and the CCW ones serve
    // counter-clockwise triangles.
    device->SetRenderState(GFX_RS_STENCILFUNC, GFX_CMP_ALWAYS);
    device->SetRenderState(GFX_RS_STENCILPASS, GFX_STENCILOP_INCR);
    device->SetRenderState(GFX_RS_CCW_STENCILFUNC, GFX_CMP_ALWAYS);
    device->SetRenderState(GFX_RS_CCW_STENCILPASS, GFX_STENCILOP_DECR);
    device->SetRenderState(GFX_RS_COLORWRITEENABLE, 0);
    device->SetFVF(SCREEN_FVF);
    device->BeginScene();
    const Screen_Vertex clockwise[3] = {{0, 0, 0.5f, 1, 0, 0, 0}, {200, 0, 0.5f, 1, 0, 0, 0}, {0, 200, 0.5f, 1, 0, 0, 0}};
    // Goes from the top left down and then to the top right, which is counter-clockwise on the
    // screen. It starts at x 400, clear of the first triangle, so no pixel is counted twice.
    const Screen_Vertex counter[3] = {{400, 0, 0.5f, 1, 0, 0, 0}, {400, 200, 0.5f, 1, 0, 0, 0}, {600, 0, 0.5f, 1, 0, 0, 0}};
    device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, clockwise, sizeof(Screen_Vertex));
    device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, counter, sizeof(Screen_Vertex));
    // Back to a single set of operations, so that the two full-screen rectangles are tested by the
    // EQUAL function below whatever their winding.
    device->SetRenderState(GFX_RS_TWOSIDEDSTENCILMODE, GFX_FALSE);
    device->SetRenderState(GFX_RS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(GFX_RS_STENCILFUNC, GFX_CMP_EQUAL);
    device->SetRenderState(GFX_RS_STENCILPASS, GFX_STENCILOP_KEEP);
    device->SetRenderState(GFX_RS_STENCILREF, 2);
    Draw_Rect(0, 0, 640, 480, 0xFFFF0000);   // where the clockwise one counted up
    // The stencil is only read now, so the blue rectangle cannot cover red pixels: those hold 2,
    // not 0.
    device->SetRenderState(GFX_RS_STENCILREF, 0);
    Draw_Rect(0, 0, 640, 480, 0xFF0000FF);   // where the counter-clockwise one counted down
    device->EndScene();
    Read();
    EXPECT_EQ(At(30, 30), 0xFFFF0000u);
    EXPECT_EQ(At(430, 30), 0xFF0000FFu);
    EXPECT_EQ(At(300, 300), 0xFF000000u);   // stencil still 1
}

// ---------------------------------------------------------------------------
// Pre-transformed vertices land on the device's pixel centres

class GlPixelAlignment : public Gl_Scene_Test {};

// Checks the pixel-centre rule twice: by the exact edges of a rectangle at fractional positions,
// and by a 4 x 4 picture that must come out texel for texel.
TEST_F(GlPixelAlignment, EdgesFallAsOnTheDeviceAndTexelsMapOneToOne)
{
    Clear(0xFF000000);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    device->BeginScene();
    // Centres on whole numbers: [10.3, 20.3) holds the centres 11 to 20.
    Draw_Rect(10.3f, 30.3f, 20.3f, 40.3f, 0xFFFFFFFF);
    device->EndScene();
    Read();
    // The probes come in pairs, one on each side of an edge: columns 10 and 11, 20 and 21, then
    // the same for rows 30 and 31, 40 and 41. A shift by one pixel breaks at least one pair.
    EXPECT_EQ(At(10, 35), 0xFF000000u);
    EXPECT_EQ(At(11, 35), 0xFFFFFFFFu);
    EXPECT_EQ(At(20, 35), 0xFFFFFFFFu);
    EXPECT_EQ(At(21, 35), 0xFF000000u);
    EXPECT_EQ(At(15, 30), 0xFF000000u);
    EXPECT_EQ(At(15, 31), 0xFFFFFFFFu);
    EXPECT_EQ(At(15, 40), 0xFFFFFFFFu);
    EXPECT_EQ(At(15, 41), 0xFF000000u);

    // The classic minus-half-pixel quad maps each texel onto one pixel, even filtered.
    std::vector<uint32_t> texels(16);
    // Gives every texel its own colour, so a shifted or mirrored picture shows. Texel 5, for
    // example, is red 80, green 175, blue 60.
    for (uint32_t i = 0; i < 16; i++)
        texels[i] = Gfx_Argb(0xFF, i * 16, 255 - i * 16, (i % 4) * 60);
    Gfx_Texture *t = Make_Texture(GFX_FMT_A8R8G8B8, 4, 4, texels);
    device->SetTexture(0, t);
    // Linear filtering makes this strict: a sample point off a texel's centre would mix in its
    // neighbours and miss the tolerance of 1.
    device->SetSamplerState(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    device->SetSamplerState(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    device->BeginScene();
    // The centre of pixel 100 lies 0.5 into a rectangle 4 pixels wide, which is u = 0.125, exactly
    // the centre of the first of four texels.
    Draw_Rect(99.5f, 199.5f, 103.5f, 203.5f, 0xFFFFFFFF);
    device->EndScene();
    Read();
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++)
            EXPECT_TRUE(Near_Argb(At(100 + x, 200 + y), texels[y * 4 + x], 1)) << x << ", " << y;
    }
    device->SetTexture(0, nullptr);
    t->Release();
}

// ---------------------------------------------------------------------------
// Texel formats and mip levels

struct Format_Case {
    const char *name;
    Gfx_Format format;
    // The colour before packing; it may hold more precision than the format can store.
    uint32_t argb;
};

void PrintTo(const Format_Case &c, std::ostream *os)
{
    *os << c.name;
}

// The two A1R5G5B5 rows differ only in alpha, 0x80 against 0x7F, on either side of the point where
// the single alpha bit changes.
const Format_Case FORMAT_CASES[] = {
    {"A8R8G8B8", GFX_FMT_A8R8G8B8, 0x80C04020}, {"X8R8G8B8", GFX_FMT_X8R8G8B8, 0x10C04020},
    {"R5G6B5", GFX_FMT_R5G6B5, 0xFFC04020},     {"X1R5G5B5", GFX_FMT_X1R5G5B5, 0x00C04020},
    {"A1R5G5B5", GFX_FMT_A1R5G5B5, 0x80C04020}, {"A1R5G5B5Clear", GFX_FMT_A1R5G5B5, 0x7FC04020},
    {"A4R4G4B4", GFX_FMT_A4R4G4B4, 0x70C05020}, {"A8", GFX_FMT_A8, 0x60000000},
    {"R32F", GFX_FMT_R32F, 0xFF800000},
};

class GlTexelFormats : public Gl_Scene_Test, public testing::WithParamInterface<Format_Case> {};

// Draws a one-texel texture unchanged and compares the pixel with what the CPU gets by packing the
// same colour into the format and unpacking it again. The expected value so includes the format's
// own loss of bits and its fill for absent channels.
TEST_P(GlTexelFormats, SampleAsTheirCpuCopyReads)
{
    const Format_Case &c = GetParam();
    // The target needs an alpha channel of its own, since the comparison covers the texel's alpha
    // as well.
    Make_Scene_Device(GFX_FMT_A8R8G8B8, GFX_FMT_UNKNOWN);
    Gfx_Texture *t = Make_Texture(c.format, 1, 1, {c.argb});
    uint8_t texel[4] = {};
    uint32_t expected = 0;
    Gfx_Pack_Argb(c.format, c.argb, texel);
    Gfx_Unpack_Argb(c.format, texel, &expected);
    device->SetTexture(0, t);
    // Selecting the first argument for colour and alpha, the texture by default, passes the texel
    // through without mixing in the vertex colour.
    device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    device->SetTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1);
    Clear(0);
    device->BeginScene();
    Draw_Rect(0, 0, 8, 8, 0xFFFFFFFF);
    device->EndScene();
    Read();
    EXPECT_TRUE(Near_Argb(At(4, 4), expected, 1));
    device->SetTexture(0, nullptr);
    t->Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, GlTexelFormats, testing::ValuesIn(FORMAT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Gives each mip level a colour of its own, so the colour of a strongly shrunken draw tells which
// level was sampled.
TEST_F(GlTexelFormats, MipLevelsAreSampledByTheMipFilter)
{
    static constexpr uint32_t LEVEL_COLOURS[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    Gfx_Texture *t = nullptr;
    // A level count of 0 asks for the full chain: 4 x 4, 2 x 2 and 1 x 1, hence the three levels
    // expected next.
    ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_OK);
    ASSERT_EQ(t->GetLevelCount(), 3u);
    for (uint32_t level = 0; level < 3; level++) {
        Gfx_Surface_Desc desc = {};
        t->GetLevelDesc(level, &desc);
        Gfx_Locked_Rect lock = {};
        t->LockRect(level, &lock, nullptr, 0);
        // The levels hold 16, 4 and 1 texels, taken from each level's own description.
        for (uint32_t i = 0; i < desc.Width * desc.Height; i++)
            static_cast<uint32_t *>(lock.pBits)[i] = LEVEL_COLOURS[level];
        t->UnlockRect(level);
    }
    device->SetTexture(0, t);
    // Four texels per pixel in each direction call for level log2(4) = 2, the blue one. With the
    // mip filter off, sampling stays on level 0, the red one.
    const struct {
        Gfx_Texture_Filter mip;
        uint32_t expected;
    } rows[] = {{GFX_TEXF_NONE, LEVEL_COLOURS[0]}, {GFX_TEXF_POINT, LEVEL_COLOURS[2]}};
    for (const auto &row : rows) {
        device->SetSamplerState(0, GFX_SAMP_MIPFILTER, row.mip);
        Clear(0xFF000000);
        device->BeginScene();
        Draw_Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF);   // the whole picture on one pixel
        device->EndScene();
        Read();
        EXPECT_EQ(At(0, 0), row.expected) << "mip filter " << row.mip;
    }
    device->SetTexture(0, nullptr);
    t->Release();
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Geometry from buffers: index sizes, base vertex, offsets, changed data

struct Index_Case {
    const char *name;
    Gfx_Format format;
};

void PrintTo(const Index_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Index_Case INDEX_CASES[] = {{"SixteenBit", GFX_FMT_INDEX16}, {"ThirtyTwoBit", GFX_FMT_INDEX32}};

class GlGeometry : public Gl_Scene_Test, public testing::WithParamInterface<Index_Case> {};

// Draws parts of one vertex buffer through an index buffer of either width, then rewrites the
// vertices and draws again from a shifted stream start. It covers the draw's range arguments and
// the refresh of data already used by an earlier draw.
TEST_P(GlGeometry, IndexedDrawsReadTheirRangeAndFollowUnlockedData)
{
    const Gfx_Format format = GetParam().format;
    const uint32_t size = format == GFX_FMT_INDEX32 ? 4 : 2;
    // Two quads' corners after one unused vertex; the draw reaches them through base vertex 1.
    auto corners = [](float x, uint32_t colour, Screen_Vertex *out) {
        // Corners run top left, top right, bottom left, bottom right, an order that suits the
        // index list below and a four-vertex triangle strip alike.
        out[0] = {x, 10, 0.5f, 1, colour, 0, 0};
        out[1] = {x + 20, 10, 0.5f, 1, colour, 0, 0};
        out[2] = {x, 30, 0.5f, 1, colour, 0, 0};
        out[3] = {x + 20, 30, 0.5f, 1, colour, 0, 0};
    };
    Gfx_Vertex_Buffer *vb = nullptr;
    Gfx_Index_Buffer *ib = nullptr;
    // Nine vertices: the unused one and two quads of four.
    ASSERT_EQ(device->CreateVertexBuffer(9 * sizeof(Screen_Vertex), GFX_USAGE_DYNAMIC | GFX_USAGE_WRITEONLY, SCREEN_FVF,
                                         GFX_POOL_DEFAULT, &vb),
              GFX_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12 * size, 0, format, GFX_POOL_MANAGED, &ib), GFX_OK);
    void *data = nullptr;
    vb->Lock(0, 0, &data, GFX_LOCK_DISCARD);
    auto *v = static_cast<Screen_Vertex *>(data);
    v[0] = {};
    corners(10, 0xFFFF0000, v + 1);
    corners(50, 0xFF00FF00, v + 5);
    vb->Unlock();
    // Each quad is two triangles, both clockwise on the screen, so the default culling keeps them.
    // The indices count from 0 and leave the unused vertex to the base vertex or the stream
    // offset.
    const uint32_t list[12] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
    ib->Lock(0, 0, &data, 0);
    for (int i = 0; i < 12; i++) {
        // The indices must be stored in the width the buffer was created with, two or four bytes
        // each.
        if (size == 4)
            static_cast<uint32_t *>(data)[i] = list[i];
        else
            static_cast<uint16_t *>(data)[i] = static_cast<uint16_t>(list[i]);
    }
    ib->Unlock();
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    device->SetFVF(SCREEN_FVF);
    device->SetStreamSource(0, vb, 0, sizeof(Screen_Vertex));
    device->SetIndices(ib);
    Clear(0xFF000000);
    device->BeginScene();
    // Starting at index 6, two triangles read 4, 5, 6, 5, 7, 6; base vertex 1 turns these into
    // vertices 5 to 8, the green quad at x 50-70.
    ASSERT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 1, 4, 4, 6, 2), GFX_OK);   // the second quad only
    device->EndScene();
    Read();
    // The red quad's place stays black, which shows that the start index was honoured.
    EXPECT_EQ(At(20, 20), 0xFF000000u);
    EXPECT_EQ(At(60, 20), 0xFF00FF00u);

    // New data after an unlock reaches the next draw; a stream offset moves the start.
    vb->Lock(0, 0, &data, GFX_LOCK_DISCARD);
    v = static_cast<Screen_Vertex *>(data);
    corners(100, 0xFF0000FF, v + 1);
    corners(150, 0xFFFFFF00, v + 5);
    vb->Unlock();
    // The offset of one vertex takes the place of the base vertex, so index 0 now reaches the
    // buffer's vertex 1 with base 0.
    device->SetStreamSource(0, vb, sizeof(Screen_Vertex), sizeof(Screen_Vertex));
    Clear(0xFF000000);
    device->BeginScene();
    ASSERT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 8, 0, 4), GFX_OK);
    // Vertex 4 counts from the stream offset as well, so the strip reads the buffer's vertices 5
    // to 8.
    ASSERT_EQ(device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 4, 2), GFX_OK);   // the second quad once more, unindexed
    device->EndScene();
    Read();
    EXPECT_EQ(At(110, 20), 0xFF0000FFu);
    EXPECT_EQ(At(160, 20), 0xFFFFFF00u);
    // The green quad stood here before; black shows that the draw used the rewritten vertices and
    // not the earlier ones.
    EXPECT_EQ(At(60, 20), 0xFF000000u);
    // The buffers are unbound before they are released, so the device is not left drawing from
    // them.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, GlGeometry, testing::ValuesIn(INDEX_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
