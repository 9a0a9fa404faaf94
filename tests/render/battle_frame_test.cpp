// battle_frame_test.cpp -- Draw_Battle on the recording device: the order of its draws for each option
// combination, its clears and targets, the held pose, and what ages over a run of frames
#include "skin_fixture.h"

#include "battle_draw_fixture.h"
#include "battle/battle_fixture.h"
#include "platform/gfx/mesh.h"
#include "platform/test/test_backend.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

using skin_test::PLAIN_CHAR;

constexpr int JOINT_ROWS[] = {29, 30};
constexpr uint32_t VOLUME_FACES_BASE = 100;   // a model's volume mesh has 100 + its owner's number of faces

// A draw named by what drew it: "m51" a mesh row, "f0:toon" fighter 0's
// toon pass, "stage:vol" the stage's shadow volume, "mob:hull" a mob's
// outline hull, "post:glare" a screen pass of an effect, "up" a draw from
// memory without shaders, "2d" the sprite's pictures.
class DrawBattleFrame : public skin_test::Skin_Test {
protected:
    void SetUp() override
    {
        Skin_Test::SetUp();
        battle_test::Reset_Battle_State();
        g_Custom.stage_objects = 1;
        Set_Row(0, PLAIN_CHAR);
        Set_Row(1, PLAIN_CHAR);
        g_Char_Work[1].facing = -1;
        g_Stage_Light_Color[0] = {skin_test::LIGHT_HALF, skin_test::LIGHT_HALF, skin_test::LIGHT_HALF};
        g_Clear_Color = {16.0f, 32.0f, 48.0f};
        g_Stage_Model_Scale = 1.0f;
        g_Stage_Model_Yaw = 0.0f;
        g_Wave_Phase = 0.0f;
        g_Effect_Pulse = EFFECT_PULSE_START;
        for (int row : BATTLE_MESH_ROWS)
            Make_Test_Mesh_Row(row);
        for (int row : JOINT_ROWS)
            Make_Test_Mesh_Row(row);
        // No pictures in g_Texture: the 2D layer (the HUD, the plain fills)
        // draws nothing, and the frame's draws are the 3D ones alone.
        Load_Slot(FX_GLARE, "Ef_0.fx");

        const char *names[] = {"f0", "f1", "stage", "mob"};
        for (int i = 0; i < 4; i++) {
            Make_Model_Into(owned[i], 3 + i);
            Give_Volume(owned[i], VOLUME_FACES_BASE + static_cast<uint32_t>(i));
            owner_of[owned[i].vertex_buffer] = names[i];
            volume_of[VOLUME_FACES_BASE + static_cast<uint32_t>(i)] = names[i];
        }
        for (int slot = 0; slot < 2; slot++) {
            g_Motion_Set[slot] = new Motion_Set;
            Motion &m = g_Motion_Set[slot]->motions[STAND];
            m.loaded = 1;
            m.bone_count = 2;
            for (Gfx_Matrix &b : m.bone_matrix)
                Matrix_Identity(&b);
            g_Model_Work[slot] = &owned[slot];
        }
        g_Stage_Model[0] = &owned[2];
        mob_motion = motion;
        g_Mob_Motion[0] = &mob_motion;
        g_Mob_Model[0] = &owned[3];
        g_Stage_Mob[0].active = 1;
        g_Stage_Mob[0].mob_type = 0;

        Set_Record_Draw_Hook(g_Device, [this](Gfx_Device *d, const Gfx_Draw_Call &call) { Name(d, call); });
        g_Device->EndScene();   // the frame opens its own scene
    }

    void TearDown() override
    {
        g_Device->BeginScene();   // the fixture ends one
        for (int slot = 0; slot < 2; slot++) {
            delete g_Motion_Set[slot];
            g_Motion_Set[slot] = nullptr;
            g_Model_Work[slot] = nullptr;
        }
        g_Stage_Model[0] = nullptr;
        g_Mob_Motion[0] = nullptr;
        g_Mob_Model[0] = nullptr;
        for (Model_Work &m : owned) {
            Release_Object(m.shadow_mesh);
            Release_Model_Work(&m);
        }
        for (int row : BATTLE_MESH_ROWS)
            Release_Mesh_Slot(row);
        for (int row : JOINT_ROWS)
            Release_Mesh_Slot(row);
        for (Gfx_Texture **t : {&g_Screen_Copy, &g_Glare_Target[0], &g_Glare_Target[1], &g_Glare_Full_Target,
                                &g_Edge_Id_Target, &g_Edge_Target})
            Release_Object(*t);
        Release_Object(g_Screen_Quad_Vb);
        Release_Object(g_Screen_Quad_Ib);
        battle_test::Clear_Battle_State();
        Skin_Test::TearDown();
    }

    void Give_Volume(Model_Work &m, uint32_t faces)
    {
        ASSERT_EQ(Create_Mesh_FVF(faces, 3 * faces, GFX_MESH_MANAGED, SKIN_VERTEX_FVF, g_Device, &m.shadow_mesh),
                  GFX_OK);
        const Gfx_Attribute_Range range = {0, 0, faces, 0, 3 * faces};
        m.shadow_mesh->SetAttributeTable(&range, 1);
        m.point_reps_loaded = 1;
    }

    void Make_Target(Gfx_Texture **t, uint32_t size)
    {
        ASSERT_EQ(g_Device->CreateTexture(size, size, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A8R8G8B8, GFX_POOL_DEFAULT, t),
                  GFX_OK);
    }

    void Make_Glare_Targets()
    {
        Make_Target(&g_Screen_Copy, 1024);
        Make_Target(&g_Glare_Target[0], 256);
        Make_Target(&g_Glare_Target[1], 256);
        Make_Target(&g_Glare_Full_Target, 256);
    }

    void Make_Edge_Targets()
    {
        Make_Target(&g_Edge_Id_Target, 1024);
        Make_Target(&g_Edge_Target, 1024);
        ASSERT_EQ(g_Device->CreateVertexBuffer(80, 0, GFX_FVF_XYZ | GFX_FVF_TEX1, GFX_POOL_MANAGED, &g_Screen_Quad_Vb),
                  GFX_OK);
        ASSERT_EQ(g_Device->CreateIndexBuffer(12, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &g_Screen_Quad_Ib), GFX_OK);
    }

    static const char *Slot_Name(int slot)
    {
        switch (slot) {
        case FX_TOON: return "toon";
        case FX_TOON_EX: return "ex";
        case FX_N3_TOON: return "n3";
        case FX_ANIME: return "anime";
        case FX_SHADOW_VOLUME: return "vol";
        case FX_EDGE: return "edge";
        case FX_GLARE: return "glare";
        default: return "?";
        }
    }

    void Name(Gfx_Device *d, const Gfx_Draw_Call &call)
    {
        std::string name;
        Gfx_Vertex_Shader *vs = nullptr;
        d->GetVertexShader(&vs);
        Gfx_Vertex_Buffer *vb = nullptr;
        uint32_t offset = 0, stride = 0;
        d->GetStreamSource(0, &vb, &offset, &stride);
        uint32_t fvf = 0;
        d->GetFVF(&fvf);
        const auto owner = owner_of.find(vb);
        const auto volume = volume_of.find(call.primitive_count);
        std::string who = owner != owner_of.end()     ? owner->second
                          : volume != volume_of.end() ? volume->second
                                                      : "post";
        if (vs) {
            const auto found = shader_slot.find(vs);
            const int slot = found == shader_slot.end() ? -1 : found->second;
            std::string pass = Slot_Name(slot);
            Gfx_Effect *e = Get_Effect(slot);
            const char *tech = e ? e->GetTechniqueName(e->GetCurrentTechnique()) : nullptr;
            float edge_add = 0.0f;
            if (e)
                e->GetFloat("Edge_Add", &edge_add);
            if (slot == FX_SHADOW_VOLUME && tech && std::string(tech) == "Nomal_Draw")
                pass = "lit";
            else if ((slot == FX_TOON || slot == FX_TOON_EX) && edge_add > 0.5f && who != "post")
                pass = "hull";
            name = who + ":" + pass;
            vs->Release();
        } else if (call.user_pointer) {
            name = "up";
        } else if (fvf == MESH_SLOT_FVF) {
            name = "m" + std::to_string(call.primitive_count - 1);
        } else if (owner != owner_of.end()) {
            name = who + ":fixed";
        } else {
            name = "2d";
        }
        if (vb)
            vb->Release();
        if (names.empty() || names.back() != name)
            names.push_back(name);
    }

    // The draws of one frame.
    std::string Frame()
    {
        names.clear();
        Draw_Battle();
        std::string out;
        for (const std::string &n : names)
            out += out.empty() ? n : " " + n;
        return out;
    }

    std::vector<std::string> Log_Of(const std::vector<std::string> &kinds)
    {
        std::vector<std::string> out;
        for (const std::string &line : Core()->Call_Log())
            for (const std::string &k : kinds)
                if (line.rfind(k, 0) == 0)
                    out.push_back(line);
        return out;
    }

    std::array<Model_Work, 4> owned = {};
    Motion mob_motion = {};
    std::map<Gfx_Vertex_Buffer *, std::string> owner_of;
    std::map<uint32_t, std::string> volume_of;
    std::vector<std::string> names;
};

struct Order_Case {
    const char *name;
    int shadow_mode, edge_type, no_shader, plain_stage, halo;
    const char *draws;
};

// Shadow mode 0 draws the stage before the fighters, shadow mode 2 after
// them, followed by the volumes, the lit re-draws, the outlines and the
// sky's second layer.
const Order_Case ORDER_CASES[] = {
    {"BlobHull", 0, EDGE_HULL, 0, 0, 0, "m51 stage:toon m0 f0:toon f0:hull f1:toon f1:hull mob:toon"},
    {"BlobOutline", 0, EDGE_OUTLINE, 0, 0, 0, "m51 stage:toon m0 f0:toon f0:hull f1:toon f1:hull mob:toon"},
    {"BlobPostEdges", 0, EDGE_POST, 0, 0, 0,
     "f0:edge f1:edge post:edge m51 stage:toon m0 f0:toon f0:hull f1:toon f1:hull mob:toon up"},
    {"BlobPlainStage", 0, EDGE_HULL, 0, 1, 0, "m51 stage:fixed m0 f0:toon f0:hull f1:toon f1:hull mob:toon"},
    {"BlobHalo", 0, EDGE_HULL, 0, 0, 1, "m51 stage:ex m0 f0:ex f0:hull f1:ex f1:hull mob:ex"},
    {"NoShader", 0, EDGE_HULL, 1, 0, 0, "m51 m29 m30"},
    {"VolumeHull", 2, EDGE_HULL, 0, 0, 0,
     "m51 f0:toon f0:hull f1:toon f1:hull mob:toon stage:toon f0:vol f1:vol mob:vol stage:vol f0:lit f1:lit "
     "mob:lit stage:lit f0:hull f1:hull mob:hull m52"},
    {"VolumePostEdges", 2, EDGE_POST, 0, 0, 0,
     "f0:edge f1:edge post:edge m51 f0:toon f0:hull f1:toon f1:hull mob:toon stage:toon f0:vol f1:vol mob:vol "
     "stage:vol f0:lit f1:lit mob:lit stage:lit mob:hull m52 up"},
    {"VolumeNoShader", 2, EDGE_HULL, 1, 0, 0, "m51 m29 m30"},
};

class DrawBattleOrder : public DrawBattleFrame, public testing::WithParamInterface<Order_Case> {};

TEST_P(DrawBattleOrder, DrawsInTheOrderOfItsOptions)
{
    const Order_Case &c = GetParam();
    g_Custom.shadow_mode = c.shadow_mode;
    g_Custom.edge_type = c.edge_type;
    g_Custom.no_shader = c.no_shader;
    g_Custom.plain_stage = c.plain_stage;
    g_Custom.halo_shader = c.halo;
    if (c.edge_type == EDGE_POST)
        Make_Edge_Targets();
    EXPECT_EQ(Frame(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawBattleOrder, testing::ValuesIn(ORDER_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Hidden_Case {
    const char *name;
    void (*set)();
    const char *draws;
};

// What hides the stage and the mobs, in shadow mode 0 (a super or the
// sphere puts a plain fill, which needs a picture, in place of the sky).
const Hidden_Case HIDDEN_CASES[] = {
    {"PlainBackdrop", [] { g_Custom.grey_clear = 1; }, "m51 m0 f0:toon f0:hull f1:toon f1:hull"},
    {"StageObjectsOff", [] { g_Custom.stage_objects = 0; }, "m51 stage:toon m0 f0:toon f0:hull f1:toon f1:hull"},
    {"FighterInSuper", [] { g_Char_Work[1].hit_react = 1; }, "m0 f0:toon f0:hull f1:toon f1:hull"},
    {"LiveSphere",
     [] {
         Obj_Work &s = g_Shot[2][1];
         s.kind = 13;
         s.state = SHOT_LIVE;
         s.size = 10.0f;
         s.timer = 5;
     },
     "m0 m43 f0:toon f0:hull f1:toon f1:hull"},
};

class DrawBattleHidden : public DrawBattleFrame, public testing::WithParamInterface<Hidden_Case> {};

TEST_P(DrawBattleHidden, LeavesOutTheStageAndMobs)
{
    GetParam().set();
    EXPECT_EQ(Frame(), GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawBattleHidden, testing::ValuesIn(HIDDEN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Clear_Case {
    const char *name;
    int shadow_mode;
    bool depth, stencil;
    bool sphere;
    std::vector<std::string> clears;
};

// The stencil is cleared only when the depth buffer has it (the device
// refuses a clear of a stencil it has not got). The sphere's hidden stage
// brings the depth back to far once more.
const Clear_Case CLEAR_CASES[] = {
    {"DepthAndStencil", 0, true, true, false, {"Clear 0 0x7 0xff102030 1 0"}},
    {"DepthOnly", 0, true, false, false, {"Clear 0 0x3 0xff102030 1 0"}},
    {"NoDepthBuffer", 0, false, false, false, {"Clear 0 0x1 0xff102030 1 0"}},
    {"VolumesClearTheStencilTwiceMore", 2, true, true, false,
     {"Clear 0 0x7 0xff102030 1 0", "Clear 0 0x4 0x00000000 1 0", "Clear 0 0x4 0x00000000 1 0"}},
    {"SphereClearsRed", 0, true, true, true, {"Clear 0 0x7 0xffff0000 1 0", "Clear 0 0x2 0x00000000 1 0"}},
};

class DrawBattleClear : public DrawBattleFrame, public testing::WithParamInterface<Clear_Case> {};

TEST_P(DrawBattleClear, ClearsTheFrameOnce)
{
    const Clear_Case &c = GetParam();
    g_Custom.shadow_mode = c.shadow_mode;
    g_Present_Params.EnableAutoDepthStencil = c.depth ? 1 : 0;
    g_Present_Params.AutoDepthStencilFormat = !c.depth ? GFX_FMT_UNKNOWN : c.stencil ? GFX_FMT_D24S8 : GFX_FMT_D24X8;
    g_Sprite->OnLostDevice();
    ASSERT_EQ(g_Device->Reset(&g_Present_Params), GFX_OK);
    g_Sprite->OnResetDevice();
    g_Stencil_Available = c.stencil ? 1 : 0;   // as the present parameters leave it for that buffer
    if (c.sphere) {
        g_Shot[0][1].kind = 13;
        g_Shot[0][1].state = SHOT_VANISH;
        g_Shot[0][1].size = 10.0f;
        g_Shot[0][1].timer = 5;
    }
    Core()->Set_Call_Log(1);
    Core()->Clear_Call_Log();
    Draw_Battle();
    EXPECT_EQ(Log_Of({"Clear"}), c.clears);
    EXPECT_EQ(g_Clear_Color[0], 16.0f);   // given back after the frame
    Core()->Set_Call_Log(0);
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawBattleClear, testing::ValuesIn(CLEAR_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// With the glare the frame goes into the screen copy; the glare brings it
// to the back buffer before the HUD, which presents.
TEST_F(DrawBattleFrame, GlareDrawsTheFrameIntoTheScreenCopy)
{
    Make_Glare_Targets();
    g_Custom.glare = 1;
    Core()->Set_Call_Log(1);
    Core()->Clear_Call_Log();
    names.clear();
    Draw_Battle();
    std::vector<std::string> log = Log_Of({"SetRenderTarget", "Clear", "BeginScene", "Present"});
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("SetRenderTarget 0 texture", 0), 0u) << log[0];
    EXPECT_EQ(log[1], "Clear 0 0x1 0x00000000 1 0");
    EXPECT_EQ(log[2], "Clear 0 0x3 0xff102030 1 0");   // the fixture's depth buffer has no stencil
    EXPECT_EQ(log[3], "BeginScene");
    EXPECT_EQ(log.back(), "Present");
    Gfx_Surface *target = nullptr, *back = nullptr;
    g_Device->GetRenderTarget(0, &target);
    g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
    EXPECT_EQ(target, back);
    Release_Object(target);
    Release_Object(back);
    EXPECT_NE(std::find(names.begin(), names.end(), "post:glare"), names.end());
    Core()->Set_Call_Log(0);
}

// The presentation timers of the drawing itself.
TEST_F(DrawBattleFrame, AdvancesTheWavePhaseAndTheEffectPulse)
{
    for (int i = 0; i < 63; i++)
        Draw_Battle();
    EXPECT_NEAR(g_Wave_Phase, 63 * 0.1f - 6.28f, 1e-3f);
    EXPECT_FLOAT_EQ(g_Effect_Pulse, 1.75f);   // 1.0 + 0.25 a frame, less 1.5 whenever above 2.5
}

// What a run of battle frames ages around their drawing: each record ends
// in the frame its growth or fade says, once per frame and not twice.
struct Age_Case {
    const char *name;
    void (*set)();
    int frames_alive;              // still there after this many frames, gone after one more
    bool (*alive)();
};

const Age_Case AGE_CASES[] = {
    {"SparkGrowsToItsEnd", [] { g_Char_Work[0].spark_kind[3] = 1; g_Char_Work[0].spark_scale[3] = 1.0f; }, 14,
     [] { return g_Char_Work[0].spark_kind[3] == 1; }},
    {"SparkOfAnUnknownKindEnds", [] { g_Char_Work[1].spark_kind[0] = 77; g_Char_Work[1].spark_scale[0] = 1.0f; }, 0,
     [] { return g_Char_Work[1].spark_kind[0] == 77; }},
    {"ParticleOfAnUnknownKindEnds", [] { g_Char_Work[0].hit_particle_kind[5] = 9; }, 0,
     [] { return g_Char_Work[0].hit_particle_kind[5] == 9; }},
    {"VanishingShotFadesOut",
     [] {
         g_Shot[0][0].kind = 0;
         g_Shot[0][0].state = SHOT_VANISH;
         g_Shot[0][0].fade = 1.0f;
     },
     7, [] { return g_Shot[0][0].state == SHOT_VANISH; }},
    {"ExplosionGrowsToItsEnd",
     [] {
         g_Shot[1][6].kind = 13;
         g_Shot[1][6].state = SHOT_LIVE;
         g_Shot[1][6].size = 1.0f;
     },
     8, [] { return g_Shot[1][6].state == SHOT_LIVE; }},
    {"LandingDustSettles",
     [] {
         g_Landing_Dust[1].active = 1;
         g_Landing_Dust[1].scale = 0.0f;
     },
     10, [] { return g_Landing_Dust[1].active == 1; }},
};

class DrawBattleAgeing : public DrawBattleFrame, public testing::WithParamInterface<Age_Case> {};

TEST_P(DrawBattleAgeing, EndsEachRecordInItsFrame)
{
    const Age_Case &c = GetParam();
    c.set();
    for (int i = 0; i < c.frames_alive; i++)
        Present_Battle_Frame(Draw_Battle);
    EXPECT_TRUE(c.alive());
    Present_Battle_Frame(Draw_Battle);
    EXPECT_FALSE(c.alive());
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawBattleAgeing, testing::ValuesIn(AGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The mobs' clocks (before the drawing) and the ribbon history (in it) step
// once per battle frame; the mobs stand still while a fighter is in a super.
TEST_F(DrawBattleFrame, MobsAndRibbonsStepOncePerFrame)
{
    g_Ribbon_Count = {};
    g_Ribbon_Full = {};
    g_Stage_Mob[0].clock_rate = 0.01f;
    g_Stage_Mob[0].wait_reload = 300;
    g_Char_Work[0].arc_trace = 10.0f;
    g_Char_Work[0].arc_trace_bone = 0;
    for (int i = 0; i < 6; i++)
        Present_Battle_Frame(Draw_Battle);
    EXPECT_NEAR(g_Stage_Mob[0].clock, 0.06f, 1e-5f);
    EXPECT_EQ(g_Ribbon_Count[0], 6);
    EXPECT_EQ(g_Ribbon_Count[1], 0);

    g_Char_Work[1].hit_react = 1;
    for (int i = 0; i < 6; i++)
        Present_Battle_Frame(Draw_Battle);
    EXPECT_NEAR(g_Stage_Mob[0].clock, 0.06f, 1e-5f);
    EXPECT_EQ(g_Ribbon_Count[0], 9);
    EXPECT_EQ(g_Ribbon_Full[0], 3);
}

// A held fighter is posed (and drawn) in the holder's motion: its own
// current motion takes the first 50 bone matrices of the holder's.
TEST_F(DrawBattleFrame, HeldFighterTakesTheHoldersPose)
{
    Motion &own = g_Motion_Set[1]->motions[STAND];
    Motion &holder = g_Motion_Set[0]->motions[SP_9];
    Init_Motion(&holder);
    holder.loaded = 1;
    for (int b = 0; b < BONE_MAX; b++)
        Matrix_Translation(&holder.bone_matrix[b], static_cast<float>(b), 0.0f, 0.0f);
    g_Char_Work[1].borrowed_motion = SP_9;
    g_Char_Work[0].hold_victim = 1;
    g_Char_Work[0].obj_id = 21;   // poses its victim whatever the victim's own flag says
    Pose_Battle_Fighters();
    EXPECT_FLOAT_EQ(own.bone_matrix[49]._41, 49.0f);
    EXPECT_FLOAT_EQ(own.bone_matrix[50]._41, 0.0f);

    own.bone_matrix[7]._41 = 0.0f;
    g_Char_Work[0].obj_id = PLAIN_CHAR;
    Pose_Battle_Fighters();
    EXPECT_FLOAT_EQ(own.bone_matrix[7]._41, 0.0f);   // neither flag: its own pose
    g_Char_Work[0].hold_victim = 0;
    g_Char_Work[0].lend_pose = 1;
    Pose_Battle_Fighters();
    EXPECT_FLOAT_EQ(own.bone_matrix[7]._41, 7.0f);
}

}  // namespace
