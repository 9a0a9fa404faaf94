// skin_pass_test.cpp -- the skinned passes material by material: flash colours, tinted colours and kinds,
// alpha-tested materials, face pictures, edge ids, the lit pass's shading and the shadow volume's technique
#include "skin_fixture.h"

#include "platform/test/test_backend.h"
#include "platform/window.h"

namespace {

// Table rows print as their names in failure messages.
template <class Row>
    requires requires(const Row &r) { r.name; }
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

using skin_test::Near_Vector;
using skin_test::Skin_Draw;
using skin_test::Skin_Test;
using skin_test::Tinted;
using skin_test::Test_Material;

constexpr int PICTURED = 4;   // kind 0, toon ramp 0, a picture of its own

void Set_Kind(int char_id, int material, int kind, int variant = 0)
{
    g_Material_Kind[static_cast<size_t>(Get_Material_Kind_Index(variant, char_id, material))] = kind;
}

// The first draw of a material, or an empty record (slot -2) when it was not drawn.
Skin_Draw First(const std::vector<Skin_Draw> &draws, int material)
{
    for (const Skin_Draw &d : draws)
        if (d.material == material)
            return d;
    Skin_Draw none = {};
    none.slot = -2;
    return none;
}

// ---------------------------------------------------------------------------
// Flash colours, pass by pass

enum Flash : int { F_NONE, F_WHITE, F_RED, F_YELLOW, F_CYAN, F_PINK };

constexpr Gfx_Vector4 FLASH_RGB[] = {
    {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}, {1, 1, 0.7f, 0}, {0.8f, 1, 1, 0}, {1, 0.749f, 0.729f, 0},
};

struct Flash_Case {
    const char *name;
    int lock, stock, burst, guard, char6;
    Flash toon, hull, outline, lit;
    bool edge_drawn, anime_drawn;
};

const Flash_Case FLASH_CASES[] = {
    {"Plain", 0, 0, 0, 0, 0, F_NONE, F_NONE, F_NONE, F_NONE, true, true},
    {"Lock", 3, 0, 0, 0, 0, F_WHITE, F_WHITE, F_WHITE, F_WHITE, false, false},
    // The outline knows no red.
    {"StockCancel", 0, 6, 0, 0, 0, F_RED, F_RED, F_NONE, F_RED, false, false},
    {"BurstStart", 0, 0, 1, 0, 0, F_YELLOW, F_YELLOW, F_YELLOW, F_YELLOW, false, false},
    // The guard flash is the body's: the hull (divisor 3) keeps its colour; the anime pass counts it anyway.
    {"GuardFlash", 0, 0, 0, 5, 0, F_CYAN, F_NONE, F_NONE, F_CYAN, false, false},
    {"Char6Rush", 0, 0, 0, 0, 1, F_NONE, F_NONE, F_NONE, F_PINK, false, false},
    {"LockBeforeBurst", 2, 0, 1, 0, 0, F_WHITE, F_WHITE, F_WHITE, F_WHITE, false, false},
    {"StockBeforeGuard", 0, 6, 0, 5, 0, F_RED, F_RED, F_NONE, F_RED, false, false},
};

class FlashOverride : public Skin_Test, public testing::WithParamInterface<Flash_Case> {
protected:
    Gfx_Vector4 Expected(Flash f, const Gfx_Vector4 &normal)
    {
        if (f == F_NONE)
            return normal;
        Gfx_Vector4 c = FLASH_RGB[f];
        c.w = Test_Material(PICTURED).Diffuse.a;
        return c;
    }
};

TEST_P(FlashOverride, EachPassPaintsItsFlatColour)
{
    const Flash_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[0];
    if (c.char6) {
        Set_Row(0, 6);
        cw.state = SP_5;
    }
    Set_Kind(cw.char_id, 3, 2);
    cw.lock_timer = c.lock;
    cw.stock_cancel_timer = c.stock;
    cw.guard_flash_timer = c.guard;
    if (c.burst) {
        cw.state = BURST;
        cw.phase = 0;
    }
    const float a = Test_Material(PICTURED).Diffuse.a;

    Draw_Char_Toon(&model, Args(FX_TOON));
    const Skin_Draw toon = First(Of(FX_TOON), PICTURED);
    EXPECT_TRUE(Near_Vector(toon.diffuse, Expected(c.toon, Tinted(PICTURED, 1.0f)))) << "toon";
    EXPECT_TRUE(Near_Vector(toon.ambient, toon.diffuse));
    EXPECT_EQ(toon.stage0, c.toon == F_NONE ? model.textures[PICTURED] : g_White_Texture);
    EXPECT_EQ(toon.stage1, c.toon == F_NONE ? g_Toon_Texture[0] : nullptr);
    // A flashing body draws every material flat, the anime pass's too.
    EXPECT_EQ(First(Of(FX_TOON), 3).slot == FX_TOON, c.toon != F_NONE);

    draws.clear();
    Draw_Char_Toon(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), PICTURED).diffuse, Expected(c.hull, Tinted(PICTURED, 3.0f)))) << "hull";

    draws.clear();
    Draw_Char_Outline(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), PICTURED).diffuse, Expected(c.outline, {0, 0, 0, a}))) << "outline";

    draws.clear();
    Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    const Skin_Draw lit = First(Of(FX_SHADOW_VOLUME), PICTURED);
    EXPECT_TRUE(Near_Vector(lit.mat_colour, Expected(c.lit, Tinted(PICTURED, 1.0f, 0.9f)))) << "lit";
    EXPECT_EQ(lit.scene, c.lit == F_NONE ? model.textures[PICTURED] : g_White_Texture);

    draws.clear();
    Draw_Char_Edge_Id(&model, Args(FX_EDGE));
    EXPECT_EQ(!Of(FX_EDGE).empty(), c.edge_drawn);
    draws.clear();
    Draw_Char_Anime(&model, 0, motion.bone_count, motion.bone_matrix);
    EXPECT_EQ(!Of(FX_ANIME).empty(), c.anime_drawn);
}

INSTANTIATE_TEST_SUITE_P(Rows, FlashOverride, testing::ValuesIn(FLASH_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Both a guard flash and BURST: the outline, asked with the body's divisor,
// is pale cyan where the toon pass shows pale yellow.
TEST_F(FlashOverride, OutlineTakesTheGuardFlashBeforeBurst)
{
    Char_Work &cw = g_Char_Work[0];
    cw.state = BURST;
    cw.guard_flash_timer = 5;
    Draw_Char_Outline(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, 1.0f));
    EXPECT_TRUE(Near_Vector(First(draws, 0).diffuse, {0.8f, 1, 1, Test_Material(0).Diffuse.a}));
    draws.clear();
    Draw_Char_Toon(&model, Args(FX_TOON));
    EXPECT_TRUE(Near_Vector(First(draws, 0).diffuse, {1, 1, 0.7f, Test_Material(0).Diffuse.a}));
    EXPECT_EQ(First(draws, 0).cull, static_cast<uint32_t>(GFX_CULL_NONE));
}

// ---------------------------------------------------------------------------
// Kinds and colours

using SkinPasses = Skin_Test;

// Kind 1 runs in both toon runs at 70 %; kind 2 belongs to the anime pass
// in the body and to the toon pass in the hull; kind 3 is toon-shaded.
TEST_F(SkinPasses, KindsChooseThePasses)
{
    Set_Kind(skin_test::PLAIN_CHAR, 1, 1);
    Set_Kind(skin_test::PLAIN_CHAR, 3, 2);
    Set_Kind(skin_test::PLAIN_CHAR, 5, 3);
    Make_Model(6);
    Draw_Char_Toon(&model, Args(FX_TOON));
    Draw_Char_Toon(&model, Args(FX_N3_TOON));
    Draw_Char_Anime(&model, 0, motion.bone_count, motion.bone_matrix);
    EXPECT_EQ(Materials(FX_TOON), (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(Materials(FX_N3_TOON), std::vector<int>{1});
    EXPECT_EQ(Materials(FX_ANIME), std::vector<int>{3});
    EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), 1).diffuse, Tinted(1, 1.0f, 0.7f)));
    EXPECT_TRUE(Near_Vector(First(Of(FX_N3_TOON), 1).diffuse, Tinted(1, 1.0f, 0.7f)));
    EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), 5).diffuse, Tinted(5, 1.0f)));
    // The anime colours: diffuse times light 0, ambient times the stage light plus emissive.
    const Gfx_Material m3 = Test_Material(3);
    const Gfx_Color_Value l = g_Light0.Diffuse;
    EXPECT_TRUE(Near_Vector(First(Of(FX_ANIME), 3).diffuse,
                            {m3.Diffuse.r * l.r, m3.Diffuse.g * l.g, m3.Diffuse.b * l.b, m3.Diffuse.a}));
    EXPECT_TRUE(Near_Vector(First(Of(FX_ANIME), 3).ambient, {0.16f, 0.17f, 0.18f, 0.9f}));

    draws.clear();
    Draw_Char_Toon(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    EXPECT_EQ(Materials(FX_TOON), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), 0).diffuse, Tinted(0, 3.0f)));
    EXPECT_FLOAT_EQ(First(Of(FX_TOON), 0).edge_add, OUTLINE_EDGE_ADD);
}

// Character 2's environment materials reflect the sky's cube map over toon
// ramp 0, both colours lit by the stage light; the texture coordinates go
// back to the model's after the pass.
TEST_F(SkinPasses, AnimeEnvironmentMaterialReflectsTheSky)
{
    Set_Row(0, 2);
    Set_Kind(2, 10, 2);
    Set_Kind(2, 3, 2);
    Draw_Char_Anime(&model, 0, motion.bone_count, motion.bone_matrix);
    EXPECT_EQ(Materials(FX_ANIME), (std::vector<int>{3, 10}));
    const Skin_Draw env = First(draws, 10), plain = First(draws, 3);
    EXPECT_EQ(env.stage0, g_Cube_Texture);
    EXPECT_EQ(env.stage1, g_Toon_Texture[0]);
    EXPECT_EQ(env.texcoord0, static_cast<uint32_t>(GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR));
    EXPECT_TRUE(Near_Vector(env.diffuse, Tinted(10, 1.0f)));
    EXPECT_EQ(plain.stage0, g_White_Texture);   // material 3 has no picture
    uint32_t texcoord = 1;
    g_Device->GetTextureStageState(0, GFX_TSS_TEXCOORDINDEX, &texcoord);
    EXPECT_EQ(texcoord, 0u);
}

// A picture is modulated on stage 0 with the material's ramp on stage 1;
// a material without one shows its colour alone, on the white picture.
TEST_F(SkinPasses, TexturesOfTheToonPass)
{
    Draw_Char_Toon(&model, Args(FX_TOON));
    const Skin_Draw with = First(draws, 2), without = First(draws, 3);
    EXPECT_EQ(with.stage0, model.textures[2]);
    EXPECT_EQ(with.colorop0, static_cast<uint32_t>(GFX_TOP_MODULATE));
    EXPECT_EQ(with.stage1, g_Toon_Texture[1]);   // materials 0 and 2 take the skin ramp
    EXPECT_EQ(without.stage0, g_White_Texture);
    EXPECT_EQ(without.colorop0, static_cast<uint32_t>(GFX_TOP_SELECTARG2));
    EXPECT_EQ(without.stage1, g_Toon_Texture[0]);
}

// A closed eye or a damage state puts face picture 0 on the face material
// in the toon pass (stage 0) and in the lit pass ("g_txScene").
TEST_F(SkinPasses, FacePictureReplacesTheFaceMaterialsPicture)
{
    g_Char_Work[0].blink_closed = 1;
    Draw_Char_Toon(&model, Args(FX_TOON));
    Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    EXPECT_EQ(First(Of(FX_TOON), FACE_MATERIAL).stage0, g_Face_Texture[0][0]);
    EXPECT_EQ(First(Of(FX_TOON), 0).stage0, model.textures[0]);
    EXPECT_EQ(First(Of(FX_SHADOW_VOLUME), FACE_MATERIAL).scene, g_Face_Texture[0][0]);
}

struct Alpha_Case {
    const char *name;
    int char_id, obj_id, costume, material;
    bool on;
};

// The start-up tables test materials 9 and 12 of character 19 (costumes
// 0 and 3), 12 of character 29 and 13 of character 3 in costume 2.
const Alpha_Case ALPHA_CASES[] = {
    {"Char19Material9", 19, 19, 0, 9, true},
    {"Char19Material12Costume3", 19, 19, 3, 12, true},
    {"Char19Costume1Untested", 19, 19, 1, 9, false},
    {"Object29Material9", 29, 29, 0, 9, true},
    {"Object29Costume1", 29, 29, 1, 9, false},
    {"Char3Costume2Material13", 3, 3, 2, 13, true},
    {"Char3Costume0Material13", 3, 3, 0, 13, false},
    {"PlainMaterial", 5, 5, 0, 9, false},
};

class SkinAlphaTest : public Skin_Test, public testing::WithParamInterface<Alpha_Case> {};

TEST_P(SkinAlphaTest, ToonAndLitPassesTestTheListedMaterials)
{
    const Alpha_Case &c = GetParam();
    Set_Row(0, c.char_id);
    Char_Work &cw = g_Char_Work[0];
    cw.obj_id = c.obj_id;
    cw.costume = c.costume;
    Draw_Char_Toon(&model, Args(FX_TOON));
    Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    for (int slot : {static_cast<int>(FX_TOON), static_cast<int>(FX_SHADOW_VOLUME)}) {
        SCOPED_TRACE(slot);
        const Skin_Draw d = First(Of(slot), c.material);
        ASSERT_EQ(d.slot, slot);
        EXPECT_EQ(d.alpha_test, c.on ? 1u : 0u);
        EXPECT_EQ(d.alpha_ref, 128u);
        EXPECT_EQ(d.alpha_func, static_cast<uint32_t>(GFX_CMP_GREATEREQUAL));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SkinAlphaTest, testing::ValuesIn(ALPHA_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// After character 19 the toon pass leaves the alpha test off, with reference 0 and ALWAYS.
TEST_F(SkinPasses, Char19LeavesTheAlphaTestOff)
{
    Set_Row(0, 19);
    Draw_Char_Toon(&model, Args(FX_TOON));
    uint32_t on = 1, ref = 1, func = 0;
    g_Device->GetRenderState(GFX_RS_ALPHATESTENABLE, &on);
    g_Device->GetRenderState(GFX_RS_ALPHAREF, &ref);
    g_Device->GetRenderState(GFX_RS_ALPHAFUNC, &func);
    EXPECT_EQ(on, 0u);
    EXPECT_EQ(ref, 0u);
    EXPECT_EQ(func, static_cast<uint32_t>(GFX_CMP_ALWAYS));
}

struct Shine_Case {
    const char *name;
    int char_id, material;
    float divisor;
    int shine;
};

const Shine_Case SHINE_CASES[] = {
    {"Char0Hair", 0, 3, 1.0f, 1}, {"Char31Hair", 31, 3, 1.0f, 1}, {"HullNoShine", 0, 3, 3.0f, 0},
    {"OtherChar", 5, 3, 1.0f, 0}, {"OtherMaterial", 0, 2, 1.0f, 0},
};

class KamiPika : public Skin_Test, public testing::WithParamInterface<Shine_Case> {};

TEST_P(KamiPika, HairShinesOnTheListedCharactersBodies)
{
    const Shine_Case &c = GetParam();
    Set_Row(0, c.char_id);
    Draw_Char_Toon(&model, Args(FX_TOON, 0.0f, c.divisor));
    EXPECT_EQ(First(draws, c.material).kami_pika, c.shine);
}

INSTANTIATE_TEST_SUITE_P(Rows, KamiPika, testing::ValuesIn(SHINE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Character 40 (a select-screen id) has a yellow hull; character 28's
// material 10 glows by draw_fade; characters 30 and 37 take the win glow.
TEST_F(SkinPasses, CharactersWithColoursOfTheirOwn)
{
    Set_Row(0, 40);
    Draw_Char_Toon(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    EXPECT_TRUE(Near_Vector(First(draws, 6).diffuse, {1, 1, 0.5f, Test_Material(6).Diffuse.a}));
    draws.clear();
    Draw_Char_Outline(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    EXPECT_TRUE(Near_Vector(First(draws, 6).diffuse, {1, 1, 0.5f, Test_Material(6).Diffuse.a}));

    Set_Row(0, 28);
    g_Char_Work[0].draw_fade = 0.25f;
    draws.clear();
    Draw_Char_Toon(&model, Args(FX_TOON));
    Gfx_Vector4 t = Tinted(10, 1.0f);
    EXPECT_TRUE(Near_Vector(First(draws, 10).diffuse, {t.x + 0.25f, t.y + 0.25f, t.z + 0.25f, t.w}));
    EXPECT_TRUE(Near_Vector(First(draws, 9).diffuse, Tinted(9, 1.0f)));

    g_Win_Glow[0] = 1.0f;
    for (int c : {30, 37}) {
        Set_Row(0, c);
        draws.clear();
        Draw_Char_Toon(&model, Args(FX_TOON));
        Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
        t = Tinted(4, 1.0f);
        EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), 4).diffuse, {t.x + 1, t.y + 1, t.z + 0.5f, t.w})) << c;
        // The lit pass knows the glow of character 30 only.
        t = Tinted(4, 1.0f, 0.9f);
        const Gfx_Vector4 lit = c == 30 ? Gfx_Vector4{t.x + 1, t.y + 1, t.z + 0.5f, t.w} : t;
        EXPECT_TRUE(Near_Vector(First(Of(FX_SHADOW_VOLUME), 4).mat_colour, lit)) << c;
    }
}

// While the palette changer blinks its material, the toon and edge id
// passes paint it white on even counts and black on odd ones.
TEST_F(SkinPasses, PaletteHighlightBlinksTheSelectedMaterial)
{
    struct Blink {
        int count;
        Gfx_Vector4 colour;
    };
    const Blink blinks[] = {{2, {1, 1, 1, 1}}, {3, {0, 0, 0, 1}}, {10, Tinted(4, 1.0f)}};
    g_Palette_Material = 4;
    for (const Blink &b : blinks) {
        g_Palette_Blink = b.count;
        draws.clear();
        Draw_Char_Toon(&model, Args(FX_TOON));
        Draw_Char_Edge_Id(&model, Args(FX_EDGE));
        EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), 4).diffuse, b.colour)) << b.count;
        EXPECT_TRUE(Near_Vector(First(Of(FX_EDGE), 4).diffuse, b.colour)) << b.count;
        EXPECT_TRUE(Near_Vector(First(Of(FX_TOON), 6).diffuse, Tinted(6, 1.0f))) << b.count;
    }
}

// The halo option moves the body to FX_TOON_EX; the hull stays on FX_TOON
// unless the fighter is hit by a super, when it glows at 2.0.
TEST_F(SkinPasses, HaloOptionSwitchesTheBodyAndSetsItsStrength)
{
    g_Custom.halo_shader = 1;
    Set_Kind(skin_test::PLAIN_CHAR, 5, 3);
    Draw_Char_Toon(&model, Args(FX_TOON));
    EXPECT_TRUE(Of(FX_TOON).empty());
    const Gfx_Material m0 = Test_Material(0);
    EXPECT_NEAR(First(Of(FX_TOON_EX), 0).power, (m0.Ambient.r + m0.Ambient.g + m0.Ambient.b) * 0.33333334f, 1e-6f);
    EXPECT_FLOAT_EQ(First(Of(FX_TOON_EX), 5).power, 1.4f);   // kind 3, no alpha test

    g_Render_Type = 1;
    draws.clear();
    Draw_Char_Toon(&model, Args(FX_TOON));
    EXPECT_NEAR(First(Of(FX_TOON_EX), 0).power,
                (m0.Ambient.r + m0.Ambient.g + m0.Ambient.b + m0.Diffuse.r + m0.Diffuse.g + m0.Diffuse.b) * 0.16666667f,
                1e-6f);

    draws.clear();
    Draw_Char_Toon(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    EXPECT_TRUE(Of(FX_TOON_EX).empty());
    EXPECT_FALSE(Of(FX_TOON).empty());

    g_Char_Work[0].hit_react = 1;
    draws.clear();
    Draw_Char_Toon(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    EXPECT_FLOAT_EQ(First(Of(FX_TOON_EX), 0).power, 2.0f);
}

// ---------------------------------------------------------------------------
// The lit pass

struct Shade_Case {
    const char *name;
    int material, render_type, kind;
    float factor;
};

// Materials 0 and 2 take toon ramp 1.
const Shade_Case SHADE_CASES[] = {
    {"RampedMaterial", 0, 0, 0, 0.67f},
    {"PlainRamp", 4, 0, 0, 0.9f},
    {"RampedInFlatRendering", 0, 2, 0, 0.9f},
    {"Kind1", 4, 0, 1, 0.9f * 0.7f},
    {"Kind3", 4, 1, 3, 0.9f},
};

class DrawCharNomal : public Skin_Test, public testing::WithParamInterface<Shade_Case> {};

TEST_P(DrawCharNomal, DimsTheTintedColourByTheMaterialsRamp)
{
    const Shade_Case &c = GetParam();
    g_Render_Type = c.render_type;
    Set_Kind(skin_test::PLAIN_CHAR, c.material, c.kind);
    Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    const Skin_Draw d = First(draws, c.material);
    EXPECT_EQ(d.technique, "Nomal_Draw");
    EXPECT_TRUE(Near_Vector(d.mat_colour, Tinted(c.material, 1.0f, c.factor)));
    EXPECT_EQ(d.toon, g_Toon_Texture[c.material == 0 || c.material == 2 ? 1 : 0]);
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawCharNomal, testing::ValuesIn(SHADE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

struct Slope_Case {
    const char *name;
    int char_id, costume, material;
    float divisor;
    int slopes;
};

const Slope_Case SLOPE_CASES[] = {
    {"Char8Costume2Material10", 8, 2, 10, 1.0f, -3},  {"Char8Costume1", 8, 1, 10, 1.0f, 0},
    {"Char19Material5", 19, 1, 5, 1.0f, -3},          {"Char19Costume2", 19, 2, 5, 1.0f, 0},
    {"Char10Costume1Material5", 10, 1, 5, 1.0f, -3}, {"BurstSilhouette", 10, 1, 5, 0.5f, 0},
};

class LitSlopes : public Skin_Test, public testing::WithParamInterface<Slope_Case> {};

TEST_P(LitSlopes, PullTheListedMaterialsForward)
{
    const Slope_Case &c = GetParam();
    Set_Row(0, c.char_id);
    g_Char_Work[0].costume = c.costume;
    for (int m = 0; m < skin_test::MATERIALS; m++)
        Set_Kind(c.char_id, m, 0, c.costume);
    Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME, 0.0f, c.divisor));
    EXPECT_EQ(First(draws, c.material).slopes, c.slopes);
}

INSTANTIATE_TEST_SUITE_P(Rows, LitSlopes, testing::ValuesIn(SLOPE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Holding HOME for 20 lit draws takes the light level from 1.0 to about 0,
// and further below while held; END raises it without limit.
TEST_F(SkinPasses, HomeAndEndTuneTheLitLevel)
{
    Test_Press_Key(VK_HOME);
    for (int i = 0; i < 20; i++)
        Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    Test_Release_Key(VK_HOME);
    EXPECT_NEAR(g_Lit_LV, 0.0f, 1e-5f);
    float lv = -1.0f;
    g_Effect[FX_SHADOW_VOLUME]->GetFloat("L_V", &lv);
    EXPECT_EQ(lv, g_Lit_LV);
    Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    EXPECT_NEAR(g_Lit_LV, 0.0f, 1e-5f);
    Test_Press_Key(VK_END);
    for (int i = 0; i < 40; i++)
        Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    Test_Release_Key(VK_END);
    EXPECT_NEAR(g_Lit_LV, 2.0f, 1e-4f);
}

// ---------------------------------------------------------------------------
// Edge ids

// Nine materials, none hidden, none grouped but the face: the running id
// steps by 1/10 and the face keeps group 0's id.
TEST_F(SkinPasses, EdgeIdsStepByMaterialAndShareByGroup)
{
    Make_Model(9);
    Draw_Char_Edge_Id(&model, Args(FX_EDGE));
    const float expected[9] = {0.1f, 0.2f, 0.1f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    ASSERT_EQ(Materials(FX_EDGE).size(), 9u);
    for (int m = 0; m < 9; m++) {
        const Skin_Draw d = First(draws, m);
        EXPECT_EQ(d.technique, "Edge_3");
        EXPECT_NEAR(d.id_z, expected[m], 1e-6f) << m;
        EXPECT_EQ(d.stage0, g_White_Texture);
        EXPECT_EQ(d.stage1, nullptr);
    }
}

TEST_F(SkinPasses, HiddenMaterialKeepsTheRunningId)
{
    Make_Model(9);
    g_Costume_Part[static_cast<size_t>(Get_Costume_Part_Index(0, skin_test::PLAIN_CHAR, 1, 0))] = 4;
    g_Char_Work[0].costume_state = 0;
    Draw_Char_Edge_Id(&model, Args(FX_EDGE));
    EXPECT_EQ(Materials(FX_EDGE), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
    EXPECT_NEAR(First(draws, 5).id_z, 0.5f, 1e-6f);
    EXPECT_NEAR(First(draws, 8).id_z, 0.8f, 1e-6f);
}

// Character 19 in costume 0: material 9 in group 5, 12 in group 11, 14 in group 3.
TEST_F(SkinPasses, GroupedMaterialsShareTheirGroupsId)
{
    Set_Row(0, 19);
    Draw_Char_Edge_Id(&model, Args(FX_EDGE));
    const float step = 1.0f / 21.0f;
    EXPECT_NEAR(First(draws, 9).id_z, 6 * step, 1e-6f);
    EXPECT_NEAR(First(draws, 12).id_z, 12 * step, 1e-6f);
    EXPECT_NEAR(First(draws, 14).id_z, 4 * step, 1e-6f);
    EXPECT_NEAR(First(draws, 13).id_z, 14 * step, 1e-6f);
    EXPECT_NEAR(First(draws, FACE_MATERIAL).id_z, step, 1e-6f);

    draws.clear();
    Draw_Char_Edge_Id(&model, Args(FX_TOON));   // only FX_EDGE draws ids
    EXPECT_TRUE(draws.empty());
}

// ---------------------------------------------------------------------------
// Visibility, the standard tail, empty slots

// An invisible row runs every effect pass but draws nothing, and a hidden
// material is left out before its run.
TEST_F(SkinPasses, InvisibleRowRunsItsPassesWithoutDrawing)
{
    g_Char_Work[0].invisible = 1;
    const uint32_t begins = g_Effect[FX_TOON]->GetStats().begins;
    Draw_Char_Toon(&model, Args(FX_TOON));
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(g_Effect[FX_TOON]->GetStats().begins - begins, static_cast<uint32_t>(skin_test::MATERIALS));

    g_Char_Work[0].invisible = 0;
    Set_Row(0, 12);
    Draw_Char_Toon(&model, Args(FX_TOON));
    EXPECT_EQ(First(draws, 18).slot, -2);
    EXPECT_EQ(First(draws, 17).slot, FX_TOON);
}

TEST_F(SkinPasses, PassesLeaveTheStandardTail)
{
    Draw_Char_Toon(&model, Args(FX_TOON));
    Gfx_Base_Texture *t0 = nullptr, *t1 = nullptr;
    g_Device->GetTexture(0, &t0);
    g_Device->GetTexture(1, &t1);
    EXPECT_EQ(t0, nullptr);
    EXPECT_EQ(t1, nullptr);
    uint32_t op1 = 0, blend = 1, src = 0, dest = 0;
    g_Device->GetTextureStageState(1, GFX_TSS_COLOROP, &op1);
    g_Device->GetRenderState(GFX_RS_ALPHABLENDENABLE, &blend);
    g_Device->GetRenderState(GFX_RS_SRCBLEND, &src);
    g_Device->GetRenderState(GFX_RS_DESTBLEND, &dest);
    EXPECT_EQ(op1, static_cast<uint32_t>(GFX_TOP_DISABLE));
    EXPECT_EQ(blend, 0u);
    EXPECT_EQ(src, static_cast<uint32_t>(GFX_BLEND_SRCALPHA));
    EXPECT_EQ(dest, static_cast<uint32_t>(GFX_BLEND_INVSRCALPHA));
    Gfx_Vertex_Buffer *vb = nullptr;
    uint32_t offset = 1, stride = 1;
    g_Device->GetStreamSource(0, &vb, &offset, &stride);
    EXPECT_EQ(vb, nullptr);
    Gfx_Vertex_Shader *vs = nullptr;
    g_Device->GetVertexShader(&vs);
    EXPECT_EQ(vs, nullptr);
}

// A pass whose effect slot is empty (its option off, its file missing)
// draws nothing and touches nothing.
TEST_F(SkinPasses, EmptySlotDrawsNothing)
{
    Release_Object(g_Effect[FX_TOON]);
    Release_Object(g_Effect[FX_SHADOW_VOLUME]);
    Core()->Set_Call_Log(1);
    Core()->Clear_Call_Log();
    Draw_Char_Toon(&model, Args(FX_TOON));
    Draw_Char_Outline(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    Draw_Char_Nomal(&model, Args(FX_SHADOW_VOLUME));
    Draw_Char_Shadow_Volume(&model, Args(FX_SHADOW_VOLUME));
    EXPECT_TRUE(Core()->Call_Log().empty());
    EXPECT_TRUE(draws.empty());
    Core()->Set_Call_Log(0);
}

// ---------------------------------------------------------------------------
// Shadow volumes

struct Volume_Case {
    const char *name;
    int mirror, facing, two_sided;
    const char *technique;
};

const Volume_Case VOLUME_CASES[] = {
    {"FacingRight", 0, 1, 1, "Shadow"},
    {"FacingLeftUnmirrored", 0, -1, 1, "Shadow"},
    {"FacingLeftMirrored", 1, -1, 1, "Shadow_DirLeft"},
    {"FacingRightMirrored", 1, 1, 1, "Shadow"},
    {"OneSidedStencil", 0, 1, 0, "RenderShadowVolume"},
    {"OneSidedMirroredLeft", 1, -1, 0, "RenderShadowVolume_DirLeft"},
};

class DrawCharShadowVolume : public Skin_Test, public testing::WithParamInterface<Volume_Case> {
protected:
    void SetUp() override
    {
        Skin_Test::SetUp();
        // The model's volume from a copy of its indices, each corner its own point.
        Gfx_Index_Buffer *ib = nullptr;
        ASSERT_EQ(g_Device->CreateIndexBuffer(static_cast<uint32_t>(model.faces) * 6, 0, GFX_FMT_INDEX16,
                                              GFX_POOL_MANAGED, &ib),
                  GFX_OK);
        void *from = nullptr, *to = nullptr;
        model.index_buffer->Lock(0, 0, &from, GFX_LOCK_READONLY);
        ib->Lock(0, 0, &to, 0);
        std::memcpy(to, from, static_cast<size_t>(model.faces) * 6);
        ib->Unlock();
        model.index_buffer->Unlock();
        model.shadow_index_buffer = ib;
        model.point_reps = new int32_t[static_cast<size_t>(model.vertices)];
        for (int i = 0; i < model.vertices; i++)
            model.point_reps[i] = i;
        model.point_reps_loaded = 1;
        ASSERT_EQ(Generate_Shadow_Mesh(0, &model.shadow_mesh, 0, &model), GFX_OK);
    }
};

TEST_P(DrawCharShadowVolume, ChoosesTheTechniqueByMirrorFacingAndStencilCaps)
{
    const Volume_Case &c = GetParam();
    g_Mirror_Mode = c.mirror;
    g_Char_Work[0].facing = c.facing;
    g_Device_Caps.StencilCaps = c.two_sided ? 0x1FFu : 0xFFu;
    Draw_Char_Shadow_Volume(&model, Args(FX_SHADOW_VOLUME));
    ASSERT_FALSE(draws.empty());
    for (const Skin_Draw &d : draws) {
        EXPECT_EQ(d.slot, FX_SHADOW_VOLUME);
        EXPECT_EQ(d.technique, c.technique);
        EXPECT_EQ(d.stage1, g_Toon_Texture[1]);   // material 0's ramp
    }
    EXPECT_EQ(draws.size(), c.two_sided ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawCharShadowVolume, testing::ValuesIn(VOLUME_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The volume is drawn whole: an invisible fighter still casts its shadow.
// Its run gives back the states its technique changed.
TEST_F(DrawCharShadowVolume, InvisibleRowStillCastsItsShadow)
{
    g_Char_Work[0].invisible = 1;
    Set_Render_State_Cached(GFX_RS_STENCILENABLE, GFX_FALSE);
    Draw_Char_Shadow_Volume(&model, Args(FX_SHADOW_VOLUME));
    EXPECT_EQ(draws.size(), 1u);
    uint32_t stencil = 1;
    g_Device->GetRenderState(GFX_RS_STENCILENABLE, &stencil);
    EXPECT_EQ(stencil, 0u);

    Release_Object(model.shadow_mesh);
    draws.clear();
    Draw_Char_Shadow_Volume(&model, Args(FX_SHADOW_VOLUME));
    EXPECT_TRUE(draws.empty());
}

}  // namespace
