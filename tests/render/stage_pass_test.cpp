// stage_pass_test.cpp -- the stage and mob passes on the recording device: the stage's skip, the mob hull,
// the halo strengths, the key tuning, the lit pass's slot, the stage's world matrix and its volume
#include "skin_fixture.h"

#include <cmath>

#include "platform/test/test_backend.h"
#include "platform/window.h"

namespace {

using skin_test::Near_Vector;
using skin_test::Skin_Draw;
using skin_test::Tinted;

class StagePass : public skin_test::Skin_Test {
protected:
    void SetUp() override
    {
        Skin_Test::SetUp();
        g_Stage_Model_Scale = 1.0f;
        g_Stage_Model_Yaw = 0.0f;
        g_Stage_TestF = STAGE_TESTF_START;
        g_Mob_LV = 1.0f;
        g_Stage_LV = 1.0f;
        g_Stage_Mob = {};
        g_Mob_Toon_Ramp_Index.fill(0);
    }

    void TearDown() override
    {
        for (int vk : {static_cast<int>('A'), static_cast<int>('S'), static_cast<int>(VK_HOME), static_cast<int>(VK_END)})
            Test_Release_Key(vk);
        g_Stage_Mob = {};
        g_Stage_TestF = STAGE_TESTF_START;
        Skin_Test::TearDown();
    }

    Skinned_Draw_Args Stage(int slot) const { return {0, 1, 0.0f, 1.0f, slot, 0, nullptr}; }

    // A stand-in volume: one face is enough to see the pass draw it.
    void Give_Volume()
    {
        ASSERT_EQ(Create_Mesh_FVF(1, 3, GFX_MESH_MANAGED, SKIN_VERTEX_FVF, g_Device, &model.shadow_mesh), GFX_OK);
        const Gfx_Attribute_Range range = {0, 0, 1, 0, 3};
        model.shadow_mesh->SetAttributeTable(&range, 1);
    }
};

using Stage_Routine = void (*)(Model_Work *, const Skinned_Draw_Args &);

struct Skip_Case {
    const char *name;
    int row;
    int Char_Work::*field;
};

const Skip_Case SKIP_CASES[] = {
    {"Row0InSuper", 0, &Char_Work::hit_react},
    {"Row1InSuper", 1, &Char_Work::hit_react},
    {"Row0Backdrop", 0, &Char_Work::super_backdrop},
    {"Row1Backdrop", 1, &Char_Work::super_backdrop},
};

class StagePassSkip : public StagePass, public testing::WithParamInterface<Skip_Case> {};

// The four stage routines neither draw nor set anything while a fighter is
// in a super or a knock-out backdrop runs.
TEST_P(StagePassSkip, DrawsNothingAndSetsNothing)
{
    g_Char_Work[static_cast<size_t>(GetParam().row)].*GetParam().field = 1;
    Give_Volume();
    struct Routine {
        Stage_Routine draw;
        int slot;
    };
    const Routine routines[] = {{Draw_Stage_Toon, FX_TOON}, {Draw_Stage_Fixed, FX_TOON},
                                {Draw_Stage_Shadow_Volume, FX_SHADOW_VOLUME}, {Draw_Stage_Nomal, FX_SHADOW_VOLUME}};
    Core()->Set_Call_Log(1);
    for (const Routine &r : routines) {
        Core()->Clear_Call_Log();
        r.draw(&model, Stage(r.slot));
        EXPECT_TRUE(Core()->Call_Log().empty()) << Core()->Call_Log().front();
    }
    Core()->Set_Call_Log(0);
    EXPECT_TRUE(draws.empty());
    Release_Object(model.shadow_mesh);
}

INSTANTIATE_TEST_SUITE_P(Rows, StagePassSkip, testing::ValuesIn(SKIP_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Every material is drawn, whatever a fighter row would hide, each with the
// alpha test on; the hull is culled counter-clockwise, a third as bright,
// and keeps FX_TOON with the halo option on.
TEST_F(StagePass, MobHullDrawsEveryMaterialCulledCounterClockwise)
{
    g_Char_Work[0].invisible = 1;   // the mob's number is 0: no fighter field may count
    g_Custom.halo_shader = 1;
    Draw_Obj_Toon(&model, Args(FX_TOON, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR));
    ASSERT_EQ(draws.size(), static_cast<size_t>(skin_test::MATERIALS));
    for (int m = 0; m < skin_test::MATERIALS; m++) {
        const Skin_Draw &d = draws[static_cast<size_t>(m)];
        EXPECT_EQ(d.material, m);
        EXPECT_EQ(d.slot, FX_TOON);
        EXPECT_EQ(d.cull, uint32_t(GFX_CULL_CCW));
        EXPECT_TRUE(Near_Vector(d.diffuse, Tinted(m, 3.0f))) << m;
        EXPECT_FLOAT_EQ(d.edge_add, OUTLINE_EDGE_ADD);
        EXPECT_EQ(d.alpha_test, 1u);
        EXPECT_EQ(d.alpha_ref, 128u);
        EXPECT_EQ(d.alpha_func, uint32_t(GFX_CMP_GREATEREQUAL));
    }
    uint32_t cull = 0, alpha_test = 1;
    g_Device->GetRenderState(GFX_RS_CULLMODE, &cull);
    g_Device->GetRenderState(GFX_RS_ALPHATESTENABLE, &alpha_test);
    EXPECT_EQ(cull, uint32_t(GFX_CULL_CW));
    EXPECT_EQ(alpha_test, 0u);
}

// The mob's ramp is chosen by its type and material.
TEST_F(StagePass, MobRampByTypeAndMaterial)
{
    g_Stage_Mob[3].mob_type = 1;
    g_Mob_Toon_Ramp_Index[1 * MODEL_MATERIAL_MAX + 2] = 2;
    Draw_Obj_Toon(&model, Args(FX_TOON, 0.0f, 1.0f, 3));
    ASSERT_GT(draws.size(), 2u);
    EXPECT_EQ(draws[2].stage1, g_Toon_Texture[2]);
    EXPECT_EQ(draws[1].stage1, g_Toon_Texture[0]);
}

struct Halo_Case {
    const char *name;
    int halo_mode, render_type;
    float power;   // negative: "Power1" left as it was
};

// Material 0: ambient 0.3 each, diffuse (0.2, 0.4, 0.6).
const Halo_Case HALO_CASES[] = {
    {"Mode0Type0", 0, 0, 0.9f * 0.33333334f},
    {"Mode0Type1", 0, 1, (0.9f + 1.2f) * 0.16666667f},
    {"Mode0Type2", 0, 2, 0.9f * 0.33333334f},
    {"Mode0Type3", 0, 3, 0.5f},
    {"Mode1", 1, 1, 0.5f},
    {"Mode2", 2, 0, -1.0f},
};

class StagePassHalo : public StagePass, public testing::WithParamInterface<Halo_Case> {};

TEST_P(StagePassHalo, SetsPowerByTheHaloMode)
{
    const Halo_Case &c = GetParam();
    g_Custom.halo_shader = 1;
    g_Render_Type = c.render_type;
    g_Stage_Mob[0].draw_variant = c.halo_mode;
    Gfx_Effect *ex = Get_Effect(FX_TOON_EX);
    ex->SetFloat("Power1", -1.0f);
    ex->SetInt("ColorCheck", 5);
    Make_Model(1);
    Draw_Obj_Toon(&model, Args(FX_TOON));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].slot, FX_TOON_EX);
    EXPECT_NEAR(draws[0].power, c.power, 1e-6f);
    int check = -1;
    ex->GetInt("ColorCheck", &check);
    EXPECT_EQ(check, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, StagePassHalo, testing::ValuesIn(HALO_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A held A key raises "testF" by 0.001 for each material drawn, S lowers it.
TEST_F(StagePass, StageTuningKeysStepOncePerMaterial)
{
    Make_Model(4);
    std::vector<float> seen;
    Set_Record_Draw_Hook(g_Device, [&seen](Gfx_Device *, const Gfx_Draw_Call &) {
        float v = 0.0f;
        Get_Effect(FX_TOON)->GetFloat("testF", &v);
        seen.push_back(v);
    });
    Test_Press_Key('A');
    Draw_Stage_Toon(&model, Stage(FX_TOON));
    EXPECT_NEAR(g_Stage_TestF, 2.004f, 1e-5f);
    ASSERT_EQ(seen.size(), 4u);
    for (size_t m = 0; m < seen.size(); m++)
        EXPECT_NEAR(seen[m], 2.001f + 0.001f * static_cast<float>(m), 1e-5f);
    Test_Release_Key('A');
    Test_Press_Key('S');
    Draw_Stage_Toon(&model, Stage(FX_TOON));
    Draw_Stage_Toon(&model, Stage(FX_TOON));
    EXPECT_NEAR(g_Stage_TestF, 1.996f, 1e-5f);
    Set_Record_Draw_Hook(g_Device, nullptr);
}

// The lit re-draw draws only with the volume effect's slot, a material at
// 90 % of its tinted colour; HOME lowers "L_V" once per pass.
TEST_F(StagePass, LitPassDrawsOnlyWithTheVolumeSlot)
{
    Draw_Obj_Nomal(&model, Args(FX_TOON));
    EXPECT_TRUE(draws.empty());
    Test_Press_Key(VK_HOME);
    Draw_Obj_Nomal(&model, Args(FX_SHADOW_VOLUME));
    std::vector<int> drawn;
    for (const Skin_Draw &d : draws) {
        const int m = d.material;
        if (drawn.empty() || drawn.back() != m)
            drawn.push_back(m);
        EXPECT_EQ(d.technique, "Nomal_Draw");
        EXPECT_TRUE(Near_Vector(d.mat_colour, Tinted(m, 1.0f, 0.9f))) << m;
        EXPECT_EQ(d.scene, m % 2 == 0 ? static_cast<Gfx_Base_Texture *>(model.textures[m])
                                      : static_cast<Gfx_Base_Texture *>(g_White_Texture));
    }
    EXPECT_EQ(drawn.size(), static_cast<size_t>(skin_test::MATERIALS));   // every material, in order
    EXPECT_FLOAT_EQ(g_Mob_LV, 0.95f);   // one pass with HOME held
    EXPECT_FLOAT_EQ(g_Stage_LV, 1.0f);
}

// The stage's bone matrices are its world matrix times the view; the
// volume's world is moved by (-3, 0, 3) and never mirrored.
TEST_F(StagePass, StageWorldMatrixAndVolume)
{
    g_Stage_Model_Scale = 2.0f;
    g_Stage_Model_Yaw = 90.0f;
    Matrix_Translation(&g_View_Matrix, 0.0f, 0.0f, 100.0f);
    Make_Model(5);
    Draw_Stage_Toon(&model, Stage(FX_TOON));
    Gfx_Matrix bones[2] = {};
    Gfx_Effect *toon = Get_Effect(FX_TOON);
    ASSERT_EQ(toon->GetMatrixArray(toon->GetParameterByName("mWorldMatrixArray"), bones, 1), GFX_OK);
    // The turn by 90 degrees and the scale of 2 carry the model's z onto x 2; the view moves it 100 along z.
    EXPECT_NEAR(bones[0]._31, 2.0f, 1e-4f);
    EXPECT_NEAR(bones[0]._43, 100.0f, 1e-4f);

    g_Mirror_Mode = 1;
    g_Char_Work[0].facing = -1;
    g_Device_Caps.StencilCaps = 0xFFu;   // one-sided
    Give_Volume();
    draws.clear();
    Draw_Stage_Shadow_Volume(&model, Stage(FX_SHADOW_VOLUME));
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].technique, "RenderShadowVolume");
    Gfx_Effect *volume = Get_Effect(FX_SHADOW_VOLUME);
    ASSERT_EQ(volume->GetMatrixArray(volume->GetParameterByName("mWorldMatrixArray"), bones, 1), GFX_OK);
    EXPECT_NEAR(bones[0]._41, -3.0f, 1e-4f);
    EXPECT_NEAR(bones[0]._43, 103.0f, 1e-4f);
    float far_clip = 0.0f;
    volume->GetFloat("g_fFarClip", &far_clip);
    EXPECT_FLOAT_EQ(far_clip, g_Far_Clip);
    Release_Object(model.shadow_mesh);
}

}  // namespace
