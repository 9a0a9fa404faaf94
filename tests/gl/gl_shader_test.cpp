// gl_shader_test.cpp -- effect stages in GLSL: parameters by name, the skinned vertex layout, alpha test, mixed stages
#include "gl_scene.h"

#include <cstring>

namespace {

// What every vertex stage of an effect starts with (effect.h): the inputs at
// their locations and Gfx_Clip, which the backend adjusts through gfx_Clip_Adjust.
#define VERTEX_PRELUDE                                                                                \
    "#version 330 core\n"                                                                             \
    "layout(location = 0) in vec4 in_Position;\n"                                                     \
    "layout(location = 1) in vec4 in_Blend_Weights;\n"                                                \
    "layout(location = 6) in vec4 in_Tex0;\n"                                                         \
    "uniform vec3 gfx_Clip_Adjust;\n"                                                                 \
    "vec4 Gfx_Clip(vec4 p)\n"                                                                         \
    "{\n"                                                                                             \
    "    float y = gfx_Clip_Adjust.z != 0.0 ? -p.y : p.y;\n"                                          \
    "    return vec4(p.x + gfx_Clip_Adjust.x * p.w, y + gfx_Clip_Adjust.y * p.w, 2.0 * p.z - p.w, p.w);\n" \
    "}\n"

// The texture is read at its centre, so the texel alone decides the tint, whatever coordinates the
// mesh carries. Dif_Alp scales alpha only, which lets the alpha test case vary it without changing
// the colour.
constexpr char SKIN_PIXEL[] = R"(#version 330 core
layout(location = 0) out vec4 out_Color;
uniform sampler2D g_txScene;
uniform float Dif_Alp;
in vec4 colour;
void main()
{
    out_Color = colour * texture(g_txScene, vec2(0.5));
    out_Color.a *= Dif_Alp;
}
)";

struct Skin_Case {
    const char *name;
    const char *vertex_source;
};

void PrintTo(const Skin_Case &c, std::ostream *os)
{
    *os << c.name;
}

// The two rows differ only in how in_Blend_Indices is declared. An ivec4 needs the bone bytes
// delivered as integers, a vec4 needs them as whole-number floats that int() turns back into
// indices. Both must give the same picture.
const Skin_Case SKIN_CASES[] = {
    {"IntegerIndices", VERTEX_PRELUDE R"(layout(location = 2) in ivec4 in_Blend_Indices;
uniform mat4 mWorldMatrixArray[4];
uniform mat4 mViewProj;
uniform vec4 MaterialDiffuse;
out vec4 colour;
void main()
{
    vec4 p = vec4(in_Position.xyz, 1.0);
    vec4 w = (mWorldMatrixArray[in_Blend_Indices.x] * p) * in_Blend_Weights.x +
             (mWorldMatrixArray[in_Blend_Indices.y] * p) * in_Blend_Weights.y;
    gl_Position = Gfx_Clip(mViewProj * w);
    colour = MaterialDiffuse;
}
)"},
    {"FloatIndices", VERTEX_PRELUDE R"(layout(location = 2) in vec4 in_Blend_Indices;
uniform mat4 mWorldMatrixArray[4];
uniform mat4 mViewProj;
uniform vec4 MaterialDiffuse;
out vec4 colour;
void main()
{
    vec4 p = vec4(in_Position.xyz, 1.0);
    vec4 w = (mWorldMatrixArray[int(in_Blend_Indices.x)] * p) * in_Blend_Weights.x +
             (mWorldMatrixArray[int(in_Blend_Indices.y)] * p) * in_Blend_Weights.y;
    gl_Position = Gfx_Clip(mViewProj * w);
    colour = MaterialDiffuse;
}
)"},
};

// Shared by TEST_P and TEST_F cases. GetParam is valid only in the TEST_P one; the others have no
// parameter and name their vertex source themselves.
class GlEffectShaders : public Gl_Scene_Test, public testing::WithParamInterface<Skin_Case> {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        ASSERT_EQ(device->CreatePixelShader(SKIN_PIXEL, &pixel), GFX_OK);
        picture = Make_Texture(GFX_FMT_A8R8G8B8, 1, 1, {0xFF80FF80});
        // Bound to stage 1, not 0, so the sampler constant below has to reach the program: a GLSL
        // sampler left unset reads unit 0.
        device->SetTexture(1, picture);
        const int32_t sampler = 1;
        device->SetShaderConstantI("g_txScene", &sampler, 1);
        Gfx_Matrix identity, bones[4];
        Matrix_Identity(&identity);
        for (Gfx_Matrix &b : bones)
            Matrix_Identity(&b);
        Matrix_Translation(&bones[1], 0.5f, 0.0f, 0.0f);   // row-vector: the translation in the fourth row
        // The count is in floats: four contiguous matrices of 16. These constants are set by name
        // before a vertex shader exists, so the device has to keep them for the program built
        // later. The fourth row of the row-vector matrix lands in the fourth column of GLSL's
        // column-major one, as matrix * vector needs.
        device->SetShaderConstantF("mWorldMatrixArray", &bones[0]._11, 4 * 16);
        device->SetShaderConstantF("mViewProj", &identity._11, 16);
        const float diffuse[4] = {1.0f, 0.5f, 0.25f, 1.0f};
        device->SetShaderConstantF("MaterialDiffuse", diffuse, 4);
    }

    void TearDown() override
    {
        // The device may be null after a failed set-up. The shaders and the texture are unbound
        // before their references are dropped.
        if (device) {
            device->SetVertexShader(nullptr);
            device->SetPixelShader(nullptr);
            device->SetTexture(1, nullptr);
        }
        // A test that stopped early, or never made one of these, leaves its pointer null. The
        // casts give the list a single element type.
        for (Gfx_Unknown *o : {static_cast<Gfx_Unknown *>(vertex), static_cast<Gfx_Unknown *>(pixel),
                               static_cast<Gfx_Unknown *>(picture)}) {
            if (o)
                o->Release();
        }
        Gl_Scene_Test::TearDown();
    }

    // A triangle around the centre, moved by bone 1 (weight 1) a quarter of the screen to the right.
    void Draw_Skinned_Triangle()
    {
        // Index 1 in the low byte goes with weight 1, index 0 in the next byte with weight 0. Bone
        // 1 adds 0.5 to x, so the triangle spans 0.25 to 0.75 in clip space, pixels 400 to 560 of
        // 640.
        const uint32_t bones = 1u | (0u << 8);
        const Skin_Vertex tri[3] = {{-0.25f, -0.25f, 0.5f, {1, 0}, bones, 0, 0, -1, 0, 0},
                                    {0.0f, 0.25f, 0.5f, {1, 0}, bones, 0, 0, -1, 0, 0},
                                    {0.25f, -0.25f, 0.5f, {1, 0}, bones, 0, 0, -1, 0, 0}};
        ASSERT_EQ(device->SetFVF(SKIN_FVF), GFX_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Skin_Vertex)), GFX_OK);
    }

    // Each test creates its own vertex stage here, and TearDown releases it.
    Gfx_Vertex_Shader *vertex = nullptr;
    Gfx_Pixel_Shader *pixel = nullptr;
    Gfx_Texture *picture = nullptr;
};

TEST_P(GlEffectShaders, SkinnedTriangleFollowsItsBoneAndTakesTheParameters)
{
    ASSERT_EQ(device->CreateVertexShader(GetParam().vertex_source, &vertex), GFX_OK);
    std::string log;
    // Creating a shader succeeds even for source that does not compile, so compile and link errors
    // only show up here, with their text in the log.
    ASSERT_EQ(Check_Gl_Shaders(device, vertex, pixel, &log), 1) << log;
    device->SetVertexShader(vertex);
    device->SetPixelShader(pixel);
    const float opaque = 1.0f;
    device->SetShaderConstantF("Dif_Alp", &opaque, 1);
    Clear(0xFF000000);
    device->BeginScene();
    Draw_Skinned_Triangle();
    device->EndScene();
    Read();
    // Diffuse (1, 0.5, 0.25) times texel (0x80, 0xFF, 0x80) gives about (128, 127.5, 32), or
    // 0x808020; the tolerance absorbs the rounding of green.
    EXPECT_TRUE(Near_Argb(At(320 + 160, 250), 0xFF808020));   // moved by bone 1
    EXPECT_EQ(At(320, 250), 0xFF000000u);                     // not where the mesh lies unskinned
}

// The row's name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, GlEffectShaders, testing::ValuesIn(SKIN_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Core OpenGL has no fixed alpha test, so the backend has to apply the comparison to what the
// effect's own pixel stage outputs.
TEST_F(GlEffectShaders, AlphaTestAppliesToTheShadersOutput)
{
    ASSERT_EQ(device->CreateVertexShader(SKIN_CASES[0].vertex_source, &vertex), GFX_OK);
    device->SetVertexShader(vertex);
    device->SetPixelShader(pixel);
    device->SetRenderState(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
    device->SetRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
    device->SetRenderState(GFX_RS_ALPHAREF, 128);
    // Material and texel alpha are both 1, so the output alpha is Dif_Alp itself: 0.25 is about
    // 64, below the reference 128 and rejected; 0.75 is about 191 and kept.
    const struct {
        float alpha;
        int drawn;
    } rows[] = {{0.25f, 0}, {0.75f, 1}};
    for (const auto &row : rows) {
        device->SetShaderConstantF("Dif_Alp", &row.alpha, 1);
        Clear(0xFF000000);
        device->BeginScene();
        Draw_Skinned_Triangle();
        device->EndScene();
        Read();
        EXPECT_EQ(At(480, 250) != 0xFF000000u, row.drawn != 0) << "alpha " << row.alpha;
    }
}

TEST_F(GlEffectShaders, EffectVertexStageFeedsTheFixedFunctionStages)
{
    // The gfx_ outputs are matched by name with the inputs of the fixed-function pixel stage, so
    // renaming one breaks the link. Position skips the matrices and is already in clip space.
    static constexpr char VERTEX[] = VERTEX_PRELUDE R"(out vec4 gfx_Diffuse;
out vec4 gfx_Specular;
out vec4 gfx_TexCoord0;
void main()
{
    gl_Position = Gfx_Clip(vec4(in_Position.xyz, 1.0));
    gfx_Diffuse = vec4(1.0, 0.5, 0.25, 1.0);
    gfx_Specular = vec4(0.0);
    gfx_TexCoord0 = in_Tex0;
}
)";
    ASSERT_EQ(device->CreateVertexShader(VERTEX, &vertex), GFX_OK);
    std::string log;
    // A null pixel shader checks the vertex stage against the fixed-function stages, the pairing
    // the draw below uses.
    ASSERT_EQ(Check_Gl_Shaders(device, vertex, nullptr, &log), 1) << log;
    device->SetVertexShader(vertex);
    device->SetTexture(0, picture);   // stage 0 modulates it with the shader's colour
    // Position then one coordinate pair, in the order the XYZ and TEX1 format set below expects;
    // its size is the stride.
    struct Uv_Vertex {
        float x, y, z, u, v;
    };
    const Uv_Vertex tri[3] = {{-0.5f, -0.5f, 0.5f, 0, 0}, {0, 0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 0.5f, 0, 0}};
    Clear(0xFF000000);
    device->BeginScene();
    device->SetFVF(GFX_FVF_XYZ | GFX_FVF_TEX1);
    device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Uv_Vertex));
    device->EndScene();
    // TearDown clears stage 1 only, so stage 0 must drop the picture here.
    device->SetTexture(0, nullptr);
    Read();
    // The shader's diffuse equals the material colour of the skinned tests, so modulating the same
    // texel gives the same result.
    EXPECT_TRUE(Near_Argb(At(320, 260), 0xFF808020));
}

TEST_F(GlEffectShaders, BrokenSourceReportsItsErrorsAndDrawsNothing)
{
    ASSERT_EQ(device->CreateVertexShader("#version 330 core\nvoid main() { gl_Position = undeclared; }\n", &vertex),
              GFX_OK);
    std::string log;
    // The log must name the offending identifier, which shows that the compiler's own message gets
    // through.
    EXPECT_EQ(Check_Gl_Shaders(device, vertex, pixel, &log), 0);
    EXPECT_NE(log.find("undeclared"), std::string::npos) << log;
    device->SetVertexShader(vertex);
    device->SetPixelShader(pixel);
    Gl_Device_Counters before = {}, after = {};
    // Taken after the check above, so a failure counted there is not part of the difference.
    Get_Gl_Device_Counters(device, &before);
    Clear(0xFF000000);
    device->BeginScene();
    // Each draw must still return GFX_OK with the broken program, as the helper asserts it. The
    // second one would expose a rebuild on every draw.
    Draw_Skinned_Triangle();
    Draw_Skinned_Triangle();
    device->EndScene();
    Get_Gl_Device_Counters(device, &after);
    Read();
    // A working program would cover this pixel, so the clear colour here means that nothing was
    // drawn.
    EXPECT_EQ(At(480, 250), 0xFF000000u);
    EXPECT_EQ(after.program_failures, before.program_failures);   // the failure is remembered, not retried per draw
}

}  // namespace
