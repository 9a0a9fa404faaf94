// gl_fixed_test.cpp -- the fixed-function emulation against the device's formulas: lighting, texture stages, cube maps
#include "gl_scene.h"

#include <algorithm>
#include <cmath>

namespace {

// ---------------------------------------------------------------------------
// Lighting: one directional light, material and the ambient state

struct Light_Case {
    const char *name;
    Gfx_Vector3 direction;     // the light's, towards the scene
    // Must be a grey: the expected value takes its lowest byte for all three channels, so
    // 0xFF404040 counts as 0x40 / 255 = 0.25 in red, green and blue alike.
    uint32_t ambient_state;    // AMBIENT render state
    Gfx_Color_Value diffuse;   // material
    Gfx_Color_Value emissive;
};

// googletest finds this overload through the argument's namespace and prints the row's name for a
// failing case instead of the bytes of the struct.
void PrintTo(const Light_Case &c, std::ostream *os)
{
    *os << c.name;
}

// The rows cover n.l = 1, about 0.71, a negative n.l that must count as 0, and a sum above 1 that
// must be clamped.
const Light_Case LIGHT_CASES[] = {
    {"FacingTheLight", {0, 0, 1}, 0xFF404040, {0.8f, 0.6f, 0.4f, 1}, {0.1f, 0, 0, 0}},
    {"LitAtFortyFiveDegrees", {1, 0, 1}, 0xFF202020, {0.8f, 0.6f, 0.4f, 1}, {0, 0, 0.1f, 0}},
    {"LitFromBehind", {0, 0, -1}, 0xFF808080, {1, 1, 1, 1}, {0, 0.2f, 0, 0}},
    {"SaturatesAtOne", {0, 0, 1}, 0xFFFFFFFF, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0}},
};

// TEST_P needs a fixture that is both a test and a parameter source; the scene fixture is only the
// first, so the interface is mixed in here.
class GlLighting : public Gl_Scene_Test, public testing::WithParamInterface<Light_Case> {};

TEST_P(GlLighting, TriangleTakesItsColourFromLightMaterialAndAmbient)
{
    const Light_Case &c = GetParam();
    // The ambient colour 0.2, 0.3, 0.4 is repeated in the calls to channel below, as are the
    // light's diffuse 1, 0.9, 0.8 and its ambient 0.1. Change them in both places.
    const Gfx_Material material = {c.diffuse, {0.2f, 0.3f, 0.4f, 1}, {}, c.emissive, 0};
    Gfx_Light light = {};
    light.Type = GFX_LIGHT_DIRECTIONAL;
    light.Diffuse = {1, 0.9f, 0.8f, 1};
    light.Ambient = {0.1f, 0.1f, 0.1f, 1};
    light.Direction = c.direction;
    device->SetMaterial(&material);
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
    device->SetRenderState(GFX_RS_AMBIENT, c.ambient_state);
    device->SetRenderState(GFX_RS_NORMALIZENORMALS, GFX_TRUE);
    // The identity transforms put the triangle in clip space directly; it faces the camera (-z).
    const Lit_Vertex tri[3] = {{-0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 0},
                               {0.0f, 0.5f, 0.5f, 0, 0, -1, 0, 0},
                               {0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 0}};
    Clear(0xFF000000);
    device->BeginScene();
    device->SetFVF(LIT_FVF);
    ASSERT_EQ(device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Lit_Vertex)), GFX_OK);
    device->EndScene();
    Read();

    // The light's direction points away from the light, while the formula wants the vector towards
    // it, so it is negated and brought to unit length. {1, 0, 1} becomes about {-0.71, 0, -0.71}.
    Gfx_Vector3 to_light = {-c.direction.x, -c.direction.y, -c.direction.z};
    Vec3_Normalize(&to_light, &to_light);
    // The triangle's normal is {0, 0, -1}, so the dot product is just -z. For LitFromBehind it is
    // -1, and the max turns that into no diffuse light at all.
    const float n_dot_l = std::max(0.0f, -to_light.z);
    const float ambient = static_cast<float>(c.ambient_state & 0xFF) / 255.0f;
    // Emissive, plus material ambient times the ambient state and the light's own 0.1, plus the
    // diffuse product, clamped only at the end. FacingTheLight in red: 0.1 + 0.2 * (0.251 + 0.1) +
    // 0.8 * 1 * 1 = 0.970, which gives 247.
    auto channel = [&](float d, float a, float e, float ld) {
        const float v = e + a * (ambient + 0.1f) + d * ld * n_dot_l;
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const uint32_t expected = Gfx_Argb(0xFF, channel(c.diffuse.r, 0.2f, c.emissive.r, 1.0f),
                                       channel(c.diffuse.g, 0.3f, c.emissive.g, 0.9f),
                                       channel(c.diffuse.b, 0.4f, c.emissive.b, 0.8f));
    EXPECT_TRUE(Near_Argb(At(320, 260), expected));
    EXPECT_EQ(At(20, 20), 0xFF000000u);   // outside the triangle
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, GlLighting, testing::ValuesIn(LIGHT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

class GlVertexColour : public Gl_Scene_Test {};

TEST_F(GlVertexColour, UnlitVerticesKeepTheirColourAndLitOnesFeedTheMaterial)
{
    // One colour on all three corners keeps the interpolated value the same at every pixel inside,
    // so the exact sample position does not matter.
    const Color_Vertex tri[3] = {{-1, -1, 0.5f, 0xFF2060A0}, {-1, 1, 0.5f, 0xFF2060A0}, {1, -1, 0.5f, 0xFF2060A0}};
    Clear(0xFF000000);
    device->BeginScene();
    device->SetFVF(COLOR_FVF);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Color_Vertex));
    device->EndScene();
    Read();
    EXPECT_TRUE(Near_Argb(At(100, 400), 0xFF2060A0));

    // Lit without normals: the vertex colour is the diffuse and ambient
    // material (COLOR1 sources), so only ambient light reaches it.
    device->SetRenderState(GFX_RS_LIGHTING, GFX_TRUE);
    // Without this the vertex colour would not be what the ambient light is multiplied with, and
    // the second check could not see it.
    device->SetRenderState(GFX_RS_AMBIENTMATERIALSOURCE, GFX_MCS_COLOR1);
    device->SetRenderState(GFX_RS_AMBIENT, 0xFF808080);
    device->BeginScene();
    // Vertex format and vertices are those of the first draw, and nothing is cleared between: this
    // draw has to overwrite the brighter picture of the unlit one.
    device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Color_Vertex));
    device->EndScene();
    Read();
    // Each channel is the vertex colour times the ambient 0x80 / 255: 0x20 gives 0x10, 0x60 gives
    // 0x30 and 0xA0 gives 0x50.
    EXPECT_TRUE(Near_Argb(At(100, 400), Gfx_Argb(0xFF, 0x10, 0x30, 0x50)));
}

// ---------------------------------------------------------------------------
// Texture stages: the pixels match Evaluate_Texture_Stages, the CPU reference

struct Stage_Setting {
    uint32_t stage;
    Gfx_Texture_Stage_State type;
    uint32_t value;
};

struct Stage_Case {
    const char *name;
    // Applied in order on top of the stage defaults, so a row lists only what differs from them.
    std::vector<Stage_Setting> settings;
    // At most 2, the size of the texture array in the test and the number of texels it defines.
    int textures;   // bound to stages 0 .. textures - 1
};

void PrintTo(const Stage_Case &c, std::ostream *os)
{
    *os << c.name;
}

// No row holds an expected pixel, since the reference works it out from the device state.
// AddSignedSecondStage, for example: stage 0 leaves 0x60, 0x20, 0x10, and adding stage 1's 0x30,
// 0x70, 0xB0 less one half gives about 0x10, 0x10, 0x40.
const Stage_Case STAGE_CASES[] = {
    {"DefaultModulatesTextureAndDiffuse", {}, 1},
    {"UnboundTextureLeavesTheStageOut", {}, 0},
    {"UnboundTextureAlphaArgumentReadsDiffuse", {{0, GFX_TSS_COLORARG1, GFX_TA_TFACTOR}}, 0},
    {"SelectArg1Texture", {{0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1}, {0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1}}, 1},
    {"SelectArg2Diffuse", {{0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG2}, {0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE}}, 1},
    {"TextureFactorComplement",
     {{0, GFX_TSS_COLOROP, GFX_TOP_MODULATE}, {0, GFX_TSS_COLORARG1, GFX_TA_TFACTOR | GFX_TA_COMPLEMENT}},
     1},
    {"AlphaReplicate", {{0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1}, {0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE | GFX_TA_ALPHAREPLICATE}}, 1},
    {"AddSignedSecondStage",
     {{1, GFX_TSS_COLOROP, GFX_TOP_ADDSIGNED}, {1, GFX_TSS_COLORARG1, GFX_TA_TEXTURE}, {1, GFX_TSS_COLORARG2, GFX_TA_CURRENT}},
     2},
    {"ModulateSecondStageWithDisabledAlpha",
     {{1, GFX_TSS_COLOROP, GFX_TOP_MODULATE}, {1, GFX_TSS_COLORARG1, GFX_TA_TEXTURE}, {1, GFX_TSS_COLORARG2, GFX_TA_CURRENT}},
     2},
    {"Modulate2XAndAdd",
     {{0, GFX_TSS_COLOROP, GFX_TOP_MODULATE2X}, {1, GFX_TSS_COLOROP, GFX_TOP_ADD}, {1, GFX_TSS_COLORARG1, GFX_TA_TEXTURE},
      {1, GFX_TSS_COLORARG2, GFX_TA_CURRENT}},
     2},
    {"BlendTextureAlphaAndSubtract",
     {{0, GFX_TSS_COLOROP, GFX_TOP_BLENDTEXTUREALPHA}, {0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE},
      {1, GFX_TSS_COLOROP, GFX_TOP_SUBTRACT}, {1, GFX_TSS_COLORARG1, GFX_TA_CURRENT}, {1, GFX_TSS_COLORARG2, GFX_TA_TFACTOR}},
     2},
    {"ResultIntoTemp",
     {{0, GFX_TSS_RESULTARG, GFX_TA_TEMP}, {1, GFX_TSS_COLOROP, GFX_TOP_ADD}, {1, GFX_TSS_COLORARG1, GFX_TA_TEMP},
      {1, GFX_TSS_COLORARG2, GFX_TA_CURRENT}},
     2},
};

class GlTextureStages : public Gl_Scene_Test, public testing::WithParamInterface<Stage_Case> {};

TEST_P(GlTextureStages, PixelsMatchTheReferenceCascade)
{
    const Stage_Case &c = GetParam();
    // An alpha-carrying back buffer, so that the stages' alpha shows too.
    Make_Scene_Device(GFX_FMT_A8R8G8B8, GFX_FMT_UNKNOWN);
    // A 1x1 texture returns its one texel whatever the coordinates, so the same array can serve as
    // the reference's samples. The stages past the second hold 0.
    const uint32_t texels[GFX_MAX_TEXTURE_STAGES] = {0x80C04020, 0xFF3070B0};
    const uint32_t diffuse = 0xC0808080;
    Gfx_Texture *textures[2] = {};
    for (int s = 0; s < c.textures; s++) {
        textures[s] = Make_Texture(GFX_FMT_A8R8G8B8, 1, 1, {texels[s]});
        device->SetTexture(static_cast<uint32_t>(s), textures[s]);
    }
    // Its alpha 0x40 differs from the texel's 0x80 and the diffuse 0xC0, so a mixed-up alpha
    // source shows. TextureFactorComplement inverts 0x20, 0x40, 0x60 to 0xDF, 0xBF, 0x9F, and
    // times the diffuse 0x80 that makes 0x70, 0x60, 0x50.
    device->SetRenderState(GFX_RS_TEXTUREFACTOR, 0x40204060);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    for (const Stage_Setting &s : c.settings)
        device->SetTextureStageState(s.stage, s.type, s.value);
    Clear(0);
    device->BeginScene();
    Draw_Rect(0, 0, 64, 64, diffuse);
    device->EndScene();
    Read();
    // The reference reads the state as it stands at this call, so no stage setting may change
    // between the draw and this line.
    EXPECT_TRUE(Near_Argb(At(32, 32), Evaluate_Texture_Stages(core->Core_State(), diffuse, 0, texels)));
    for (Gfx_Texture *t : textures) {
        if (t)
            t->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GlTextureStages, testing::ValuesIn(STAGE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The stage defaults the drawing relies on, probed by their pixels: stage 0
// MODULATE of TEXTURE and CURRENT (the diffuse colour) with the texture's
// own alpha, stage 1 off, a vertex without a colour white, and a stage that
// reads a texture it does not have left out.

struct Bare_Screen_Vertex {   // XYZRHW | TEX1: no colour of its own
    // Handed to the draw as raw memory: the order and size of the fields must match the XYZRHW and
    // TEX1 flags given to SetFVF.
    float x, y, z, rhw;
    float u, v;
};

struct Default_Probe {
    const char *name;
    int vertex_colour;       // 0: the vertex format has no diffuse colour
    // Read only when vertex_colour is set; the other rows leave it 0.
    uint32_t diffuse;
    int texture_on_stage0;
    int texture_on_stage1;   // a texture bound to stage 1, whose default is DISABLE
    // Written out by hand rather than taken from the CPU reference, so these rows also hold the
    // defaults themselves to fixed numbers.
    uint32_t expected;
};

void PrintTo(const Default_Probe &c, std::ostream *os)
{
    *os << c.name;
}

constexpr uint32_t PROBE_TEXEL = 0x80C04020;
// Pure green, so a stage 1 that wrongly modulated would wipe out red and blue: 0x602010 would turn
// into 0x002000.
constexpr uint32_t PROBE_STAGE1_TEXEL = 0xFF00FF00;

const Default_Probe DEFAULT_PROBES[] = {
    // Colour: texel x diffuse (0xC0 x 0x80 / 255 = 0x60 ...); alpha: the texel's 0x80, not 0x80 x 0xC0.
    {"TextureTimesDiffuseWithTextureAlpha", 1, 0xC0808080, 1, 0, 0x80602010},
    {"StageOneStaysOff", 1, 0xC0808080, 1, 1, 0x80602010},
    {"NoTextureGivesTheDiffuseColourAndAlpha", 1, 0x60806040, 0, 0, 0x60806040},
    {"NoVertexColourReadsWhite", 0, 0, 1, 0, PROBE_TEXEL},
    {"NoVertexColourNoTextureIsOpaqueWhite", 0, 0, 0, 0, 0xFFFFFFFF},
};

class GlStageDefaults : public Gl_Scene_Test, public testing::WithParamInterface<Default_Probe> {};

TEST_P(GlStageDefaults, PixelsShowTheDocumentedDefaults)
{
    const Default_Probe &c = GetParam();
    // Comes before the textures and states below, which belong to the device they are made and set
    // on. The alpha channel is needed because the expected values differ in alpha too.
    Make_Scene_Device(GFX_FMT_A8R8G8B8, GFX_FMT_UNKNOWN);
    Gfx_Texture *textures[2] = {};
    if (c.texture_on_stage0) {
        textures[0] = Make_Texture(GFX_FMT_A8R8G8B8, 1, 1, {PROBE_TEXEL});
        device->SetTexture(0, textures[0]);
    }
    if (c.texture_on_stage1) {
        textures[1] = Make_Texture(GFX_FMT_A8R8G8B8, 1, 1, {PROBE_STAGE1_TEXEL});
        device->SetTexture(1, textures[1]);
    }
    Clear(0);
    device->BeginScene();
    if (c.vertex_colour) {
        Draw_Rect(0, 0, 64, 64, c.diffuse);
    } else {
        const Bare_Screen_Vertex quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 1, 0},
                                            {0, 64, 0.5f, 1, 0, 1}, {64, 64, 0.5f, 1, 1, 1}};
        device->SetFVF(GFX_FVF_XYZRHW | GFX_FVF_TEX1);
        ASSERT_EQ(device->DrawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, quad, sizeof(Bare_Screen_Vertex)), GFX_OK);
    }
    device->EndScene();
    Read();
    EXPECT_TRUE(Near_Argb(At(32, 32), c.expected));
    EXPECT_EQ(At(100, 100), 0u);   // outside the quad
    for (Gfx_Texture *t : textures) {
        if (t)
            t->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GlStageDefaults, testing::ValuesIn(DEFAULT_PROBES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The cube map through camera-space reflection vectors

class GlCubeMap : public Gl_Scene_Test {};

TEST_F(GlCubeMap, ReflectionVectorPicksTheFaceTheSurfaceMirrors)
{
    // Six different colours, so the pixel read back tells which face was sampled.
    static constexpr uint32_t FACE_COLOURS[GFX_CUBEMAP_FACE_COUNT] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                                                      0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    Gfx_Cube_Texture *cube = nullptr;
    ASSERT_EQ(device->CreateCubeTexture(4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &cube), GFX_OK);
    for (uint32_t face = 0; face < GFX_CUBEMAP_FACE_COUNT; face++) {
        Gfx_Locked_Rect lock = {};
        cube->LockRect(static_cast<Gfx_Cubemap_Face>(face), 0, &lock, nullptr, 0);
        // 16 is the 4 by 4 texels of one face; it has to follow the edge length given to
        // CreateCubeTexture.
        for (int i = 0; i < 16; i++)
            static_cast<uint32_t *>(lock.pBits)[i] = FACE_COLOURS[face];
        cube->UnlockRect(static_cast<Gfx_Cubemap_Face>(face), 0);
    }
    device->SetTexture(0, cube);
    // The lookup vector is generated per vertex from position and normal, which is why the
    // vertices can leave their own texture coordinates at 0.
    device->SetTextureStageState(0, GFX_TSS_TEXCOORDINDEX, GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    // A square facing the eye straight on mirrors the view back at it: the -z face.
    const Lit_Vertex quad[4] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0},
                                {0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0},
                                {-0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 0},
                                {0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 0}};
    Clear(0xFF000000);
    device->BeginScene();
    device->SetFVF(LIT_FVF);
    ASSERT_EQ(device->DrawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, quad, sizeof(Lit_Vertex)), GFX_OK);
    device->EndScene();
    Read();
    // At the centre the view runs along e = {0, 0, 1}. With n = {0, 0, -1}, e - 2(n.e)n gives {0,
    // 0, -1}.
    EXPECT_TRUE(Near_Argb(At(320, 240), FACE_COLOURS[GFX_CUBEMAP_FACE_NEGATIVE_Z]));
    // Seen edge-on (its normal across the view) it passes the view straight on: the +z face.
    const Lit_Vertex turned[4] = {{-0.5f, 0.5f, 0.5f, -1, 0, 0, 0, 0},
                                  {0.5f, 0.5f, 0.5f, -1, 0, 0, 0, 0},
                                  {-0.5f, -0.5f, 0.5f, -1, 0, 0, 0, 0},
                                  {0.5f, -0.5f, 0.5f, -1, 0, 0, 0, 0}};
    device->BeginScene();
    // Drawn over the first square without a clear. Here n.e is 0 at the centre, so the vector
    // stays {0, 0, 1}; a draw that did nothing would leave the -z colour and fail the check.
    device->DrawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, turned, sizeof(Lit_Vertex));
    device->EndScene();
    Read();
    EXPECT_TRUE(Near_Argb(At(320, 240), FACE_COLOURS[GFX_CUBEMAP_FACE_POSITIVE_Z]));
    // Takes the cube off the stage before the test gives up its own reference.
    device->SetTexture(0, nullptr);
    cube->Release();
}

}  // namespace
