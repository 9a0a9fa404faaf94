// gfx_format_test.cpp -- vertex-format decoding, texel conversion and primitive counts
#include "platform/gfx/gfx_types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every vertex format the game draws with.
struct Fvf_Case {
    // Ends up as the suffix of the generated test name, so GoogleTest needs it unique within the
    // table and made of letters, digits and underscores.
    const char *name;
    uint32_t fvf;
    int stride;
    // Byte offsets from the start of the vertex, -1 when the element is absent. blend_weight_count
    // is the exception: it counts floats, and is 0 when there are none.
    int blend_weights, blend_weight_count, blend_indices, normal, diffuse;
    // tex0 and tex1 are byte offsets, -1 for a set the format lacks. The matching floats fields
    // give the size of a set in floats, 0 when it is absent.
    int texcoord_count, tex0, tex0_floats, tex1, tex1_floats;
};

// Offsets follow from adding up element sizes. SkinnedModel: position takes bytes 0 to 11, two
// weights 12 to 19, the index word 20 to 23, the normal 24 to 35 and the uv 36 to 43, so the
// stride is 44. In ThreeWeightsUbyte the last of the four blend values holds the indices, which
// leaves three weights at 12 and puts the indices at 24.
const Fvf_Case FVF_CASES[] = {
    // position, two weights, four bone indices in a colour word, normal, uv
    {"SkinnedModel", 0x811A, 44, 12, 2, 20, 24, -1, 1, 36, 2, -1, 0},
    {"FadeQuad", GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE, 20, -1, 0, -1, -1, 16, 0, -1, 0, -1, 0},
    {"Quad2D", GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1, 28, -1, 0, -1, -1, 16, 1, 20, 2, -1, 0},
    {"EdgeComposite", GFX_FVF_XYZRHW | GFX_FVF_TEX1, 24, -1, 0, -1, -1, -1, 1, 16, 2, -1, 0},
    {"MeshSlot", GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX1, 32, -1, 0, -1, 12, -1, 1, 24, 2, -1, 0},
    {"ScreenQuad", GFX_FVF_XYZ | GFX_FVF_TEX1, 20, -1, 0, -1, -1, -1, 1, 12, 2, -1, 0},
    {"WorldQuad", GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1, 24, -1, 0, -1, -1, 12, 1, 16, 2, -1, 0},
    {"BumpMesh", GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX2 | Gfx_Fvf_Texcoord_Size3(0) | Gfx_Fvf_Texcoord_Size3(1),
     48, -1, 0, -1, 12, -1, 2, 24, 3, 36, 3},
    {"ThreeWeightsUbyte", GFX_FVF_XYZB4 | GFX_FVF_LASTBETA_UBYTE4 | GFX_FVF_NORMAL, 40, 12, 3, 24, 28, -1, 0, -1, 0, -1, 0},
    {"PlainWeights", GFX_FVF_XYZB2 | GFX_FVF_TEX1 | Gfx_Fvf_Texcoord_Size1(0), 24, 12, 2, -1, -1, -1, 1, 20, 1, -1, 0},
};

class DecodeFvf : public testing::TestWithParam<Fvf_Case> {};

TEST_P(DecodeFvf, GivesOffsetsAndStride)
{
    const Fvf_Case &c = GetParam();
    const Gfx_Vertex_Layout l = Decode_Fvf(c.fvf);
    // Stops here on a refused code, since the offsets below would then only add noise to the
    // report.
    ASSERT_EQ(l.valid, 1);
    EXPECT_EQ(l.stride, c.stride);
    // The stride can be asked for without the layout, and both routes must agree.
    EXPECT_EQ(Get_Fvf_Stride(c.fvf), c.stride);
    EXPECT_EQ(l.position, 0);
    EXPECT_EQ(l.blend_weights, c.blend_weights);
    EXPECT_EQ(l.blend_weight_count, c.blend_weight_count);
    EXPECT_EQ(l.blend_indices, c.blend_indices);
    EXPECT_EQ(l.normal, c.normal);
    EXPECT_EQ(l.diffuse, c.diffuse);
    // No row in the table has a specular colour, so the expected value is fixed here and has no
    // field in the case.
    EXPECT_EQ(l.specular, -1);
    EXPECT_EQ(l.texcoord_count, c.texcoord_count);
    // Checked even when texcoord_count is 0 or 1: the unused slots must read -1 and 0 floats.
    EXPECT_EQ(l.texcoord[0], c.tex0);
    EXPECT_EQ(l.texcoord_floats[0], c.tex0_floats);
    EXPECT_EQ(l.texcoord[1], c.tex1);
    EXPECT_EQ(l.texcoord_floats[1], c.tex1_floats);
}

INSTANTIATE_TEST_SUITE_P(GameFormats, DecodeFvf, testing::ValuesIn(FVF_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DecodeFvfFlags, MarksPretransformedAndColourIndices)
{
    EXPECT_EQ(Decode_Fvf(0x811A).blend_indices_color, 1);
    EXPECT_EQ(Decode_Fvf(0x811A).position_floats, 3);
    EXPECT_EQ(Decode_Fvf(GFX_FVF_XYZRHW | GFX_FVF_TEX1).pretransformed, 1);
    EXPECT_EQ(Decode_Fvf(GFX_FVF_XYZRHW | GFX_FVF_TEX1).position_floats, 4);
    // Indices are present here too, but as plain bytes. The flag tells the two index encodings
    // apart, not whether indices exist.
    EXPECT_EQ(Decode_Fvf(GFX_FVF_XYZB4 | GFX_FVF_LASTBETA_UBYTE4).blend_indices_color, 0);
}

TEST(DecodeFvfInvalid, RefusesCodesWithoutMeaning)
{
    const uint32_t bad[] = {
        0,                                                          // no position
        GFX_FVF_NORMAL | GFX_FVF_TEX1,                              // no position
        GFX_FVF_XYZRHW | GFX_FVF_NORMAL,                            // pre-transformed with a normal
        GFX_FVF_XYZ | 0x1,                                          // unknown bit
        GFX_FVF_XYZ | GFX_FVF_LASTBETA_D3DCOLOR,                    // indices without blend values
        GFX_FVF_XYZB3 | GFX_FVF_LASTBETA_UBYTE4 | GFX_FVF_LASTBETA_D3DCOLOR,
        GFX_FVF_XYZ | GFX_FVF_TEX1 | Gfx_Fvf_Texcoord_Size3(1),     // size of a set that is not there
        GFX_FVF_XYZ | 0x900,                                        // nine sets
    };
    // A refused code must look empty by every route: not valid, no stride, no position. The code
    // is printed in hex to show which entry failed.
    for (uint32_t code : bad) {
        const Gfx_Vertex_Layout l = Decode_Fvf(code);
        EXPECT_EQ(l.valid, 0) << std::hex << code;
        EXPECT_EQ(l.stride, 0) << std::hex << code;
        EXPECT_EQ(l.position, -1) << std::hex << code;
        EXPECT_EQ(Get_Fvf_Stride(code), 0) << std::hex << code;
    }
}

struct Texel_Case {
    const char *name;
    Gfx_Format format;
    uint32_t in;
    // Differs from the input where the format drops bits. A1R5G5B5 keeps one alpha bit, so 0x7F
    // comes back as 0x00; R5G6B5 stores no alpha, so it comes back as 0xFF.
    uint32_t out;   // what reads back
};

const Texel_Case TEXEL_CASES[] = {
    {"A8R8G8B8", GFX_FMT_A8R8G8B8, 0x80123456, 0x80123456},
    {"X8R8G8B8IsOpaque", GFX_FMT_X8R8G8B8, 0x00123456, 0xFF123456},
    {"R5G6B5White", GFX_FMT_R5G6B5, 0x00FFFFFF, 0xFFFFFFFF},
    {"R5G6B5Green", GFX_FMT_R5G6B5, 0xFF00FF00, 0xFF00FF00},
    {"A1R5G5B5OpaqueRed", GFX_FMT_A1R5G5B5, 0xFFFF0000, 0xFFFF0000},
    {"A1R5G5B5HalfAlphaIsClear", GFX_FMT_A1R5G5B5, 0x7FFFFFFF, 0x00FFFFFF},
    {"A4R4G4B4", GFX_FMT_A4R4G4B4, 0x8844CCFF, 0x8844CCFF},
    {"A8KeepsAlphaOnly", GFX_FMT_A8, 0x40123456, 0x40FFFFFF},
    {"R32FKeepsRed", GFX_FMT_R32F, 0xFF800000, 0xFF800000},
};

class PackArgb : public testing::TestWithParam<Texel_Case> {};

TEST_P(PackArgb, RoundTripsThroughTheFormat)
{
    const Texel_Case &c = GetParam();
    // Four bytes hold a texel of the widest formats in the table, which are 32 bits.
    uint8_t texel[4] = {};
    uint32_t back = 0;
    ASSERT_EQ(Gfx_Pack_Argb(c.format, c.in, texel), 1);
    ASSERT_EQ(Gfx_Unpack_Argb(c.format, texel, &back), 1);
    EXPECT_EQ(back, c.out) << std::hex << back;
}

INSTANTIATE_TEST_SUITE_P(Formats, PackArgb, testing::ValuesIn(TEXEL_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PackArgbRefused, DepthAndCompressedFormatsHoldNoColour)
{
    uint8_t texel[4] = {};
    uint32_t argb = 0;
    for (Gfx_Format f : {GFX_FMT_D24S8, GFX_FMT_D16, GFX_FMT_DXT1, GFX_FMT_DXT5, GFX_FMT_UNKNOWN}) {
        EXPECT_EQ(Gfx_Pack_Argb(f, 0xFFFFFFFF, texel), 0);
        EXPECT_EQ(Gfx_Unpack_Argb(f, texel, &argb), 0);
    }
    // DXT1 is stored in blocks of 4 by 4 texels, so it has no whole number of bytes per texel and
    // the answer is 0.
    EXPECT_EQ(Gfx_Format_Bytes(GFX_FMT_DXT1), 0);
    EXPECT_EQ(Gfx_Format_Stencil_Bits(GFX_FMT_D24S8), 8);
    EXPECT_EQ(Gfx_Format_Stencil_Bits(GFX_FMT_D24X8), 0);
    EXPECT_EQ(Gfx_Format_Stencil_Bits(GFX_FMT_D16), 0);
}

TEST(GfxPrimitiveVertexCount, FollowsThePrimitiveType)
{
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_TRIANGLELIST, 2), 6u);
    // A fan or strip spends three vertices on the first triangle and one on each further one: 2
    // triangles take 2 + 2 = 4, against 2 * 3 = 6 for a list.
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_TRIANGLEFAN, 2), 4u);
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_TRIANGLESTRIP, 2), 4u);
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_LINELIST, 3), 6u);
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_LINESTRIP, 3), 4u);
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_POINTLIST, 5), 5u);
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_TRIANGLELIST, 0), 0u);
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(static_cast<Gfx_Primitive_Type>(9), 2), 0u);
    // 0x60000000 * 3 is 0x120000000, which would wrap to 0x20000000 in 32 bits. The expected
    // answer is 0, not the wrapped count.
    EXPECT_EQ(Gfx_Primitive_Vertex_Count(GFX_PT_TRIANGLELIST, 0x60000000u), 0u);   // does not fit
}

}  // namespace
