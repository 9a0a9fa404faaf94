// mesh_slot_test.cpp -- the mesh-row draws: states, materials and textures per subset, and what each leaves behind
#include "render_fixture.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/gfx/mesh.h"

namespace {

// Draws a small two-subset mesh through the mesh-row draw functions on a recording device and
// checks what the device held at each draw and afterwards. The fixture builds the row, binds a
// preset texture and material, then installs a hook that appends one Seen_Draw to seen per draw
// call. A test calls a draw function, reads seen in call order and then queries the device for
// what was left behind. Rows, textures, effect index and animation phase are globals shared with
// the draw code, so the fixture sets them before a test and releases its resources after it.
constexpr int TEST_ROW = 12;
constexpr int TABLE_TEXTURE = 5;   // the entry of g_Texture the table modes draw with
// Also the face count: Make_Row gives each subset one triangle, so the mesh has 2 faces and 6
// vertices. The attribute table there is written out by hand for two subsets and has to grow with
// this value.
constexpr uint32_t SUBSETS = 2;

// What a draw saw: states, stage 0's texture and coordinates, the material.
struct Seen_Draw {
    uint32_t lighting, blend, src, dest, texcoord;
    // Held without a reference, for comparing pointers only; it must not be dereferenced later.
    Gfx_Base_Texture *texture;
    Gfx_Material material;
};

// A two-subset mesh in row TEST_ROW with a texture and a material of each
// subset's own, the table's picture, the cube map and a material and
// texture bound before each draw (which the plain members keep).
class MeshSlotTest : public Render_Test {
protected:
    void SetUp() override
    {
        Render_Test::SetUp();
        ASSERT_EQ(Init_Dx_G(), 1);
        Make_Row();
        ASSERT_EQ(g_Device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_Texture[TABLE_TEXTURE]),
                  GFX_OK);
        ASSERT_EQ(g_Device->CreateCubeTexture(4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_Cube_Texture), GFX_OK);
        ASSERT_EQ(g_Device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &preset_texture), GFX_OK);
        // Red 0.25 differs from the row's own 0.5 and 0.6, so comparing Diffuse.r is enough to
        // tell the preset from a subset's material.
        preset_material = {{0.25f, 0.25f, 0.25f, 1.0f}, {}, {}, {}, 0};
        g_Effect_Material_Index = 0;
        g_Anim_Phase = 0.0f;
        // Zero alpha matters here: an override material counts only with a diffuse alpha, so
        // passing this one leaves each subset its own material.
        g_Default_Material = {};
        Invalidate_State_Caches();
        g_Device->SetMaterial(&preset_material);
        g_Device->SetTexture(0, preset_texture);
        // Installed last, so that seen holds only draws made by the test itself.
        Set_Record_Draw_Hook(g_Device, [this](Gfx_Device *d, const Gfx_Draw_Call &) { Capture(d); });
        g_Device->BeginScene();
    }

    void TearDown() override
    {
        g_Device->EndScene();
        // The hook captures this fixture's pointer, so it goes before the fixture does.
        Set_Record_Draw_Hook(g_Device, nullptr);
        // Unbound first, so the device no longer refers to a texture the fixture is about to
        // release.
        g_Device->SetTexture(0, nullptr);
        Release_Mesh_Slot(TEST_ROW);
        Release_Object(g_Texture[TABLE_TEXTURE]);
        Release_Object(g_Cube_Texture);
        Release_Object(preset_texture);
        g_Effect_Material_Index = 0;
        Render_Test::TearDown();
    }

    // Fills the row by hand instead of loading a mesh. The vertices are never written, because the
    // tests look at device state and matrices, not at pixels.
    void Make_Row()
    {
        Mesh_Slot &slot = g_Mesh_Slot[TEST_ROW];
        ASSERT_EQ(Create_Mesh_FVF(SUBSETS, 3 * SUBSETS, GFX_MESH_MANAGED, MESH_SLOT_FVF, g_Device, &slot.mesh), GFX_OK);
        uint16_t *indices = nullptr;
        slot.mesh->LockIndexBuffer(0, reinterpret_cast<void **>(&indices));
        // Each triangle has three vertices of its own: face 0 uses 0 to 2, face 1 uses 3 to 5.
        for (uint16_t i = 0; i < 3 * SUBSETS; i++)
            indices[i] = i;
        slot.mesh->UnlockIndexBuffer();
        uint32_t *attributes = nullptr;
        slot.mesh->LockAttributeBuffer(0, &attributes);
        // Each entry gives subset, first face, face count, first vertex and vertex count. Subset 1
        // is thus face 1 with vertices 3 to 5, which has to agree with the indices above and the
        // attributes below.
        const Gfx_Attribute_Range table[SUBSETS] = {{0, 0, 1, 0, 3}, {1, 1, 1, 3, 3}};
        for (uint32_t f = 0; f < SUBSETS; f++)
            attributes[f] = f;
        slot.mesh->UnlockAttributeBuffer();
        slot.mesh->SetAttributeTable(table, SUBSETS);
        slot.material_count = SUBSETS;
        // Both arrays now belong to the slot; the fixture never deletes them itself and leaves
        // that to Release_Mesh_Slot.
        slot.materials = new Gfx_Material[SUBSETS];
        slot.textures = new Gfx_Texture *[SUBSETS];
        for (uint32_t i = 0; i < SUBSETS; i++) {
            // Red is 0.5 for subset 0 and 0.6 for subset 1, so a draw with the other subset's
            // material shows. Alpha 0.5 differs from both the 0.3 and the 1.0 the fading copy is
            // checked for.
            slot.materials[i] = {{0.5f + 0.1f * static_cast<float>(i), 0.5f, 0.5f, 0.5f}, {}, {}, {}, 0};
            ASSERT_EQ(g_Device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &slot.textures[i]),
                      GFX_OK);
        }
    }

    // Runs from the hook during the draw call, so it reads the states that draw used, before the
    // function under test restores its tail.
    void Capture(Gfx_Device *d)
    {
        Seen_Draw s = {};
        d->GetRenderState(GFX_RS_LIGHTING, &s.lighting);
        d->GetRenderState(GFX_RS_ALPHABLENDENABLE, &s.blend);
        d->GetRenderState(GFX_RS_SRCBLEND, &s.src);
        d->GetRenderState(GFX_RS_DESTBLEND, &s.dest);
        d->GetTextureStageState(0, GFX_TSS_TEXCOORDINDEX, &s.texcoord);
        // GetTexture adds a reference; it is given back at once so that recording does not keep
        // textures alive.
        d->GetTexture(0, &s.texture);
        if (s.texture)
            s.texture->Release();
        d->GetMaterial(&s.material);
        seen.push_back(s);
    }

    uint32_t State(Gfx_Render_State state)
    {
        uint32_t v = 0;
        g_Device->GetRenderState(state, &v);
        return v;
    }

    Gfx_Texture *preset_texture = nullptr;
    Gfx_Material preset_material = {};
    std::vector<Seen_Draw> seen;
};

// ---------------------------------------------------------------------------
// The table of members, modes and what they leave

enum Texture_Seen : int { TEX_OWN, TEX_TABLE, TEX_CUBE, TEX_PRESET };
// The two effect entries stand for rows 0 and 15 of g_Effect_Material.
enum Material_Seen : int { MAT_OWN, MAT_FIXED, MAT_EFFECT_0, MAT_EFFECT_15, MAT_PRESET };

// The states of one pass over the subsets.
struct Pass_States {
    uint32_t lighting, blend, src, dest;
};

// One draw call with everything expected of it. The number of draws follows from passes: two
// passes over two subsets make four draws, the first two with the states of pass 0.
struct Mesh_Case {
    const char *name;
    std::function<int()> draw;
    int effect_material_index;
    std::vector<Pass_States> passes;   // one per pass over every subset
    Texture_Seen texture;
    Material_Seen material;
    uint32_t texcoord;                 // stage 0's TEXCOORDINDEX at the draws
    Pass_States after;                 // lighting, blending and the pair left behind
    float draw_alpha = -1.0f;          // the material's diffuse alpha at the draws (-1: the material's own)
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const Mesh_Case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr uint32_t T = GFX_TRUE, F = GFX_FALSE;
constexpr uint32_t ONE = GFX_BLEND_ONE, ZERO = GFX_BLEND_ZERO, SA = GFX_BLEND_SRCALPHA, ISA = GFX_BLEND_INVSRCALPHA,
                   SC = GFX_BLEND_SRCCOLOR, ISC = GFX_BLEND_INVSRCCOLOR;
// This flag shares the state with a coordinate set index; with set 0 the whole value equals the
// flag.
constexpr uint32_t REFLECT = GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR;
constexpr Pass_States FULL_AFTER = {T, F, SA, ISA};   // lit, blending off, the alpha pair
// Seen where a mode leaves blending alone. It holds only if no earlier draw has run on the device,
// since the draws here leave the alpha pair behind.
constexpr Pass_States DEVICE_DEFAULT = {T, F, ONE, ZERO};

// The lambdas delay each call until the test body, so globals such as g_Default_Material are read
// after SetUp, not during static initialization. Note the row 15 case: it asks for BLEND_ALPHA but
// expects the darken pair.
const Mesh_Case MESH_CASES[] = {
    {"FullAlphaOwnTextures", [] { return Draw_Mesh_Slot(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material); },
     0, {{T, T, SA, ISA}}, TEX_OWN, MAT_OWN, 0, FULL_AFTER},
    {"FullAdditiveUnlitTableTexture", [] { return Draw_Mesh_Slot(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TABLE_TEXTURE, BLEND_ADD, g_Default_Material); },
     0, {{F, T, ONE, ONE}}, TEX_TABLE, MAT_OWN, 0, FULL_AFTER},
    {"FullDarkenCubeMap", [] { return Draw_Mesh_Slot(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_CUBE, BLEND_DARKEN, g_Default_Material); },
     0, {{F, T, ZERO, ISC}}, TEX_CUBE, MAT_OWN, REFLECT, FULL_AFTER},
    {"FullFixedMaterialKeepsBlend", [] { return Draw_Mesh_Slot(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN, MATMODE_FIXED, g_Default_Material); },
     0, {DEVICE_DEFAULT}, TEX_OWN, MAT_FIXED, 0, FULL_AFTER},
    {"FullEffectMaterialRow15Darkens", [] { return Draw_Mesh_Slot(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, 16, BLEND_ALPHA, g_Default_Material); },
     15, {{T, T, ZERO, ISC}}, TEX_TABLE, MAT_EFFECT_15, 0, FULL_AFTER},
    {"YprAlphaUnlit", [] { return Draw_Mesh_Slot_Ypr(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, TEXMODE_OWN, BLEND_ALPHA); },
     0, {{F, T, SA, ISA}}, TEX_OWN, MAT_OWN, 0, FULL_AFTER},
    {"YprDarkenThenModulate", [] { return Draw_Mesh_Slot_Ypr(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, TABLE_TEXTURE, MESH_BLEND_DARKEN_MODULATE); },
     0, {{F, T, ZERO, ISC}, {F, T, SC, SA}}, TEX_TABLE, MAT_OWN, 0, FULL_AFTER},
    {"YprDarkenThenAdd", [] { return Draw_Mesh_Slot_Ypr(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, TEXMODE_OWN, MESH_BLEND_DARKEN_ADD); },
     0, {{F, T, ZERO, ISC}, {F, T, ONE, ONE}}, TEX_OWN, MAT_OWN, 0, FULL_AFTER},
    {"YprDarkenOnce", [] { return Draw_Mesh_Slot_Ypr(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, TEXMODE_OWN, MESH_BLEND_DARKEN_ONLY); },
     0, {{F, T, ZERO, ISC}}, TEX_OWN, MAT_OWN, 0, FULL_AFTER},
    {"YprOverrideKeepsTheBoundTexture", [] { return Draw_Mesh_Slot_Ypr(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, TEXMODE_OVERRIDE, BLEND_ADD); },
     0, {{F, T, ONE, ONE}}, TEX_PRESET, MAT_EFFECT_0, 0, FULL_AFTER},
    {"YprCubeFixedMaterial", [] { return Draw_Mesh_Slot_Ypr(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, TEXMODE_CUBE, MATMODE_FIXED); },
     0, {{F, F, ONE, ZERO}}, TEX_CUBE, MAT_FIXED, REFLECT, FULL_AFTER},
    // The plain members leave lighting as they found it, except blend 3, which leaves it off.
    {"PlainAdditiveKeepsLighting", [] { return Draw_Mesh_Slot_Plain(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_X, BLEND_ADD); },
     0, {{T, T, ONE, ONE}}, TEX_PRESET, MAT_PRESET, 0, {T, F, SA, ISA}},
    {"PlainModulateLeavesLightingOff", [] { return Draw_Mesh_Slot_Plain(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Z, BLEND_MODULATE_ALPHA); },
     0, {{F, T, SC, SA}}, TEX_PRESET, MAT_PRESET, 0, {F, F, SA, ISA}},
    {"YprPlainWithMaterials", [] { return Draw_Mesh_Slot_Ypr_Plain(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, BLEND_ALPHA, 1); },
     0, {{T, T, SA, ISA}}, TEX_PRESET, MAT_OWN, 0, {T, F, SA, ISA}},
    {"YprPlainWithoutMaterials", [] { return Draw_Mesh_Slot_Ypr_Plain(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, 0, 0, BLEND_SCREEN, 0); },
     0, {{T, T, ONE, ISC}}, TEX_PRESET, MAT_PRESET, 0, {T, F, SA, ISA}},
    {"FadingCopyAddsOver", [] { return Draw_Mesh_Slot_Alpha(TEST_ROW, 0.3f, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN); },
     0, {{T, T, SA, ONE}}, TEX_OWN, MAT_OWN, 0, {T, F, SA, ISA}, 0.3f},
};

class DrawMeshSlot : public MeshSlotTest, public testing::WithParamInterface<Mesh_Case> {
protected:
    Gfx_Base_Texture *Expected_Texture(Texture_Seen kind, uint32_t subset) const
    {
        switch (kind) {
        case TEX_OWN: return g_Mesh_Slot[TEST_ROW].textures[subset];
        case TEX_TABLE: return g_Texture[TABLE_TEXTURE];
        case TEX_CUBE: return g_Cube_Texture;
        default: return preset_texture;
        }
    }

    // Reads the row after the draw. The fading copy has by then set the row's alphas to 1.0, which
    // is why its case gives the alpha at the draw separately as draw_alpha.
    Gfx_Material Expected_Material(Material_Seen kind, uint32_t subset) const
    {
        switch (kind) {
        case MAT_OWN: return g_Mesh_Slot[TEST_ROW].materials[subset];
        case MAT_FIXED: return g_Fixed_Material;
        case MAT_EFFECT_0: return g_Effect_Material[0];
        case MAT_EFFECT_15: return g_Effect_Material[15];
        default: return preset_material;
        }
    }
};

TEST_P(DrawMeshSlot, DrawsEverySubsetAndLeavesItsTail)
{
    const Mesh_Case &c = GetParam();
    g_Effect_Material_Index = c.effect_material_index;
    // Entry 16 borrows the pointer without a reference. It is cleared after the draw, since
    // TearDown releases the texture through TABLE_TEXTURE and would leave entry 16 dangling.
    if (c.effect_material_index == 15)
        g_Texture[16] = g_Texture[TABLE_TEXTURE];   // texture mode 16 draws entry 16
    ASSERT_EQ(c.draw(), 1);
    if (c.effect_material_index == 15)
        g_Texture[16] = nullptr;

    // Must stop the test on a mismatch, because the loop indexes passes by draw number.
    ASSERT_EQ(seen.size(), c.passes.size() * SUBSETS);
    for (size_t d = 0; d < seen.size(); d++) {
        const Seen_Draw &s = seen[d];
        // Passes are the outer order, subsets the inner: draw 3 is pass 3 / 2 = 1, subset 3 % 2 =
        // 1.
        const Pass_States &p = c.passes[d / SUBSETS];
        const uint32_t subset = static_cast<uint32_t>(d % SUBSETS);
        SCOPED_TRACE("draw " + std::to_string(d));
        EXPECT_EQ(s.lighting, p.lighting);
        EXPECT_EQ(s.blend, p.blend);
        EXPECT_EQ(s.src, p.src);
        EXPECT_EQ(s.dest, p.dest);
        EXPECT_EQ(s.texcoord, c.texcoord);
        EXPECT_EQ(s.texture, Expected_Texture(c.texture, subset));
        const Gfx_Material m = Expected_Material(c.material, subset);
        EXPECT_FLOAT_EQ(s.material.Diffuse.r, m.Diffuse.r);
        EXPECT_FLOAT_EQ(s.material.Diffuse.a, c.draw_alpha >= 0.0f ? c.draw_alpha : m.Diffuse.a);
    }
    EXPECT_EQ(State(GFX_RS_LIGHTING), c.after.lighting);
    EXPECT_EQ(State(GFX_RS_ALPHABLENDENABLE), c.after.blend);
    EXPECT_EQ(State(GFX_RS_SRCBLEND), c.after.src);
    EXPECT_EQ(State(GFX_RS_DESTBLEND), c.after.dest);
    // Starts at 1 so that a query that writes nothing cannot pass for the expected 0.
    uint32_t texcoord = 1;
    g_Device->GetTextureStageState(0, GFX_TSS_TEXCOORDINDEX, &texcoord);
    EXPECT_EQ(texcoord, 0u);
    // Stage 0 has to end up empty in every case, even where the draw used the texture bound
    // beforehand.
    Gfx_Base_Texture *left = nullptr;
    g_Device->GetTexture(0, &left);
    EXPECT_EQ(left, nullptr);
    Release_Object(left);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, DrawMeshSlot, testing::ValuesIn(MESH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Edge cases of single members

TEST_F(MeshSlotTest, FadingCopyDrawsAtTheAlphaAndLeavesEveryMaterialOpaque)
{
    ASSERT_EQ(Draw_Mesh_Slot_Alpha(TEST_ROW, 0.3f, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN), 1);
    ASSERT_EQ(seen.size(), SUBSETS);
    // The alpha goes from 0.5 to 0.3 for the draw and then to 1.0, not back to 0.5: the function
    // changes the row's stored materials for good.
    for (uint32_t i = 0; i < SUBSETS; i++) {
        EXPECT_FLOAT_EQ(seen[i].material.Diffuse.a, 0.3f);
        EXPECT_FLOAT_EQ(g_Mesh_Slot[TEST_ROW].materials[i].Diffuse.a, 1.0f);   // 0.5 in the file
    }
}

TEST_F(MeshSlotTest, OverrideMaterialWinsOnlyWithADiffuseAlpha)
{
    Gfx_Material red = {{1.0f, 0.0f, 0.0f, 1.0f}, {}, {}, {}, 0};
    Draw_Mesh_Slot(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN, BLEND_ALPHA, red);
    red.Diffuse.a = 0.0f;
    Draw_Mesh_Slot(TEST_ROW, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN, BLEND_ALPHA, red);
    // Draws 0 and 1 come from the call with alpha 1, draws 2 and 3 from the call with alpha 0.
    ASSERT_EQ(seen.size(), 2 * SUBSETS);
    EXPECT_FLOAT_EQ(seen[0].material.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(seen[1].material.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(seen[2].material.Diffuse.r, g_Mesh_Slot[TEST_ROW].materials[0].Diffuse.r);
}

// Axis mode 3 spins about Z by twice the animation phase: at 3.14 that is
// 6.28 radians, (nearly) a full turn, so the world is that of a plain turn about Y.
TEST_F(MeshSlotTest, SpinOfAxisModeThreeFollowsTheAnimationPhase)
{
    // 6.28 falls about 0.0032 short of a full turn; at scale 2 that shifts an element by at most
    // about 0.0064, inside the 0.01 tolerance.
    g_Anim_Phase = 3.14f;
    Gfx_Matrix spun, plain;
    Draw_Mesh_Slot(TEST_ROW, 10, 20, 30, 2, 2, 2, 45.0, MESH_AXIS_Y_SPIN_Z, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material);
    g_Device->GetTransform(GFX_TS_WORLD, &spun);
    Draw_Mesh_Slot(TEST_ROW, 10, 20, 30, 2, 2, 2, 45.0, MESH_AXIS_Y, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material);
    g_Device->GetTransform(GFX_TS_WORLD, &plain);
    for (int r = 0; r < 4; r++) {
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(spun.m[r][k], plain.m[r][k], 0.01f) << r << "," << k;
    }
    // The translation stays 10, neither doubled by the scale nor turned, so it is applied last.
    EXPECT_FLOAT_EQ(plain.m[3][0], 10.0f);   // scaled and turned, then moved
    // The angle is passed in degrees: 2 x cos 45 gives about 1.414.
    EXPECT_NEAR(plain.m[0][0], 2.0f * std::cos(45.0 * 0.017453293), 1e-5);

    // Twice 0.785 is 1.57 radians. A turn about Y alone keeps m[0][1] at 0, while the quarter turn
    // about Z swings the x axis towards y.
    g_Anim_Phase = 3.14f / 4.0f;   // a quarter turn about Z changes it
    Draw_Mesh_Slot(TEST_ROW, 10, 20, 30, 2, 2, 2, 45.0, MESH_AXIS_Y_SPIN_Z, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material);
    g_Device->GetTransform(GFX_TS_WORLD, &spun);
    EXPECT_GT(std::fabs(spun.m[0][1] - plain.m[0][1]), 0.5f);
}

TEST_F(MeshSlotTest, EmptyOrMissingRowsDrawNothing)
{
    // A valid index whose row has no mesh returns 1, while an index out of range, below, returns
    // 0. A result of 1 therefore does not prove that anything was drawn.
    EXPECT_EQ(Draw_Mesh_Slot(TEST_ROW + 1, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material), 1);
    EXPECT_EQ(Draw_Mesh_Slot_Ypr(MESH_SLOT_MAX, 0, 0, 0, 1, 1, 1, 0, 0, 0, TEXMODE_OWN, BLEND_ALPHA), 0);
    EXPECT_EQ(Draw_Mesh_Slot_Plain(-1, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, BLEND_ALPHA), 0);
    EXPECT_EQ(Draw_Mesh_Slot_Alpha(TEST_ROW + 1, 0.5f, 0, 0, 0, 1, 1, 1, 0, MESH_AXIS_Y, TEXMODE_OWN), 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Get_Mesh_Slot(MESH_SLOT_MAX), nullptr);
    Release_Mesh_Slot(MESH_SLOT_MAX);   // nothing to do, no harm
}

}  // namespace
