// edge_test.cpp -- the screen-space edges: the pre-pass's targets, clears and draws, its offsets and states, the composite
#include "battle_draw_fixture.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/effect.h"
#include "platform/gfx/gfx_local.h"
#include "support/effect_source.h"

namespace {

struct Id_Call {
    int row;
    bool into_id_image;
    std::string technique;
};

std::vector<Id_Call> s_id_calls;

// Stands for the fighter's id entry point: notes where and how it was asked to draw.
void Note_Id_Draw(int row)
{
    Gfx_Surface *target = nullptr;
    g_Device->GetRenderTarget(0, &target);
    Gfx_Surface *id_level = nullptr;
    g_Edge_Id_Target->GetSurfaceLevel(0, &id_level);
    Gfx_Effect *fx = Get_Effect(FX_EDGE);
    const char *technique = fx->GetTechniqueName(fx->GetCurrentTechnique());
    s_id_calls.push_back({row, target == id_level, technique ? technique : ""});
    Release_Object(target);
    Release_Object(id_level);
}

class EdgePass : public Battle_Draw_Test {
protected:
    void SetUp() override
    {
        Battle_Draw_Test::SetUp();
        g_Device->EndScene();   // the pre-pass brackets itself
        for (Gfx_Texture **t : {&g_Edge_Id_Target, &g_Edge_Target})
            ASSERT_EQ(g_Device->CreateTexture(640, 480, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A4R4G4B4, GFX_POOL_DEFAULT, t),
                      GFX_OK);
        ASSERT_EQ(g_Device->CreateVertexBuffer(80, 0, GFX_FVF_XYZ | GFX_FVF_TEX1, GFX_POOL_MANAGED, &g_Screen_Quad_Vb),
                  GFX_OK);
        ASSERT_EQ(g_Device->CreateIndexBuffer(12, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &g_Screen_Quad_Ib), GFX_OK);
        g_Effect[FX_EDGE] = Load_Source_Effect(g_Device, "Toon_SkinnedMesh_2.fx");
        ASSERT_NE(g_Effect[FX_EDGE], nullptr);
        g_Edge_Target_Size = 1024;
        motions = new Motion_Set;
        g_Motion_Set[0] = motions;
        g_Char_Work[0].state = WALK;
        motions->motions[WALK].loaded = 1;
        s_id_calls.clear();
        core = Get_Record_Device(g_Device);
    }

    void TearDown() override
    {
        g_Motion_Set[0] = nullptr;
        delete motions;
        Release_Object(g_Effect[FX_EDGE]);
        Release_Object(g_Screen_Quad_Ib);
        Release_Object(g_Screen_Quad_Vb);
        Release_Object(g_Edge_Target);
        Release_Object(g_Edge_Id_Target);
        g_Device->BeginScene();
        Battle_Draw_Test::TearDown();
    }

    // The log's lines that move targets, clear and draw, with the targets by their role.
    std::vector<std::string> Target_Log()
    {
        const std::string id = Gfx_Texture_Log_Name(g_Edge_Id_Target) + "/0";
        const std::string edge = Gfx_Texture_Log_Name(g_Edge_Target) + "/0";
        std::vector<std::string> out;
        for (std::string line : core->Call_Log()) {
            for (const auto &[name, role] : {std::pair{id, std::string("id")}, std::pair{edge, std::string("edge")}}) {
                const size_t at = line.find(name);
                if (at != std::string::npos)
                    line.replace(at, name.size(), role);
            }
            for (const char *kind : {"SetRenderTarget", "SetDepthStencilSurface", "Clear", "Draw", "BeginScene",
                                     "EndScene", "SetVertexShader vs", "SetPixelShader ps"}) {
                if (line.rfind(kind, 0) == 0) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }

    Motion_Set *motions = nullptr;
    Gfx_Core_Device *core = nullptr;
};

// The id image of the rows with a loaded motion, drawn with "Edge_3"; the
// filter with "Edge_4" into the edge image; each target's references given
// back; then the back buffer cleared to grey.
TEST_F(EdgePass, PrepassTargetsClearsAndDraws)
{
    core->Set_Call_Log(1);
    core->Clear_Call_Log();
    Draw_Edge_Prepass(Note_Id_Draw);
    const std::vector<std::string> expected = {
        "BeginScene",
        "SetDepthStencilSurface autodepth",
        "SetRenderTarget 0 id",
        "Clear 0 0x3 0x00ffffff 1 0",
        "Clear 0 0x2 0x00000000 1 0",
        "SetRenderTarget 0 backbuffer",
        "SetDepthStencilSurface autodepth",
        "SetDepthStencilSurface autodepth",
        "SetRenderTarget 0 edge",
        "Clear 0 0x3 0x00808080 1 0",
        "SetVertexShader vs",
        "DrawIndexedPrimitive TRIANGLELIST 0 0 4 0 2",
        "SetRenderTarget 0 backbuffer",
        "SetDepthStencilSurface autodepth",
        "Clear 0 0x3 0x00808080 1 0",
        "EndScene",
    };
    std::vector<std::string> log = Target_Log();
    // Shader binds name the shader objects; only where they happen counts.
    for (std::string &line : log)
        if (line.rfind("SetVertexShader vs", 0) == 0)
            line = "SetVertexShader vs";
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string &l) { return l.rfind("SetPixelShader", 0) == 0; }),
              log.end());
    EXPECT_EQ(log, expected);
    ASSERT_EQ(s_id_calls.size(), 1u);   // row 1 has no motion set
    EXPECT_EQ(s_id_calls[0].row, 0);
    EXPECT_TRUE(s_id_calls[0].into_id_image);
    EXPECT_EQ(s_id_calls[0].technique, "Edge_3");
    EXPECT_EQ(g_Back_Buffer_Save, nullptr);
    EXPECT_EQ(g_Depth_Save, nullptr);
    core->Set_Call_Log(0);
}

// The row whose preview the select screen's loader thread is filling is
// left out, however its motion reads, until the load is taken over.
TEST_F(EdgePass, RowOfAPreviewLoadIsNotDrawn)
{
    g_Loader_Player = 0;
    Draw_Edge_Prepass(Note_Id_Draw);
    g_Loader_Player = -1;
    EXPECT_TRUE(s_id_calls.empty());
    Draw_Edge_Prepass(Note_Id_Draw);
    ASSERT_EQ(s_id_calls.size(), 1u);
    EXPECT_EQ(s_id_calls[0].row, 0);
}

// Half a texel of half the edge size around each pixel, and the states the
// frame's drawing expects afterwards.
TEST_F(EdgePass, PrepassOffsetsAndTheStatesItLeaves)
{
    motions->motions[WALK].loaded = 0;   // a row without a loaded motion is not drawn
    Draw_Edge_Prepass(Note_Id_Draw);
    EXPECT_TRUE(s_id_calls.empty());
    const float d = 0.000244140625f;
    const float expected[4][2] = {{-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (int i = 0; i < 4; i++) {
        Gfx_Vector4 v = {};
        const std::string name = "E2_Tex_Add_" + std::to_string(i);
        ASSERT_EQ(g_Effect[FX_EDGE]->GetVector(name.c_str(), &v), GFX_OK);
        EXPECT_EQ(v.x, expected[i][0]) << name;
        EXPECT_EQ(v.y, expected[i][1]) << name;
        EXPECT_EQ(v.z, 0.0f);
    }
    Gfx_Surface *target = nullptr, *back = nullptr;
    g_Device->GetRenderTarget(0, &target);
    g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
    EXPECT_EQ(target, back);
    Release_Object(target);
    Release_Object(back);
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_CCW);
    EXPECT_EQ(State(GFX_RS_LIGHTING), GFX_TRUE);
    EXPECT_EQ(State(GFX_RS_ALPHABLENDENABLE), GFX_FALSE);
    EXPECT_EQ(State(GFX_RS_ZWRITEENABLE), GFX_TRUE);
    uint32_t v = 0;
    g_Device->GetTextureStageState(1, GFX_TSS_COLOROP, &v);
    EXPECT_EQ(v, GFX_TOP_SELECTARG1);
    // The filter clamped stages 0-3; the stage's tiled pictures need them repeating again.
    for (uint32_t i = 0; i < 4; i++) {
        for (const Gfx_Sampler_State address : {GFX_SAMP_ADDRESSU, GFX_SAMP_ADDRESSV}) {
            g_Device->GetSamplerState(i, address, &v);
            EXPECT_EQ(v, GFX_TADDRESS_WRAP) << "sampler " << i;
        }
    }
    g_Device->GetSamplerState(0, GFX_SAMP_MAGFILTER, &v);
    EXPECT_EQ(v, GFX_TEXF_LINEAR);
    for (uint32_t i = 0; i < 4; i++) {
        Gfx_Base_Texture *t = nullptr;
        g_Device->GetTexture(i, &t);
        EXPECT_EQ(t, nullptr) << i;
        Release_Object(t);
    }
}

// Without its target or its effect (a file that could not be read) there
// is no edge image, and nothing is laid over the scene.
TEST_F(EdgePass, NothingWithoutItsTargetOrEffect)
{
    auto expect_nothing = [this](const char *missing) {
        core->Set_Call_Log(1);
        core->Clear_Call_Log();
        Draw_Edge_Prepass(Note_Id_Draw);
        Draw_Edge_Composite();
        EXPECT_TRUE(core->Call_Log().empty()) << missing;
        core->Set_Call_Log(0);
    };
    Gfx_Texture *target = std::exchange(g_Edge_Target, nullptr);
    expect_nothing("target");
    g_Edge_Target = target;
    Gfx_Effect *effect = std::exchange(g_Effect[FX_EDGE], nullptr);
    expect_nothing("effect");
    g_Effect[FX_EDGE] = effect;
}

// The edge image over the whole back buffer: white texels keep the scene,
// black ones darken it.
TEST_F(EdgePass, CompositeMultipliesTheEdgeImageOverTheScreen)
{
    g_Device->BeginScene();
    Set_Record_Draw_Hook(g_Device, [](Gfx_Device *d, const Gfx_Draw_Call &call) {
        struct Vertex {
            float x, y, z, rhw, u, v;
        };
        ASSERT_TRUE(call.user_pointer);
        ASSERT_EQ(call.user_stride, sizeof(Vertex));
        const auto *v = static_cast<const Vertex *>(call.user_vertices);
        const float expected[4][6] = {
            {-1, -1, 0, 1, 0, 0}, {639, -1, 0, 1, 1, 0}, {639, 479, 0, 1, 1, 1}, {-1, 479, 0, 1, 0, 1}};
        for (int i = 0; i < 4; i++)
            EXPECT_EQ((std::vector<float>{v[i].x, v[i].y, v[i].z, v[i].rhw, v[i].u, v[i].v}),
                      (std::vector<float>(expected[i], expected[i] + 6)));
        uint32_t src = 0, dest = 0, zwrite = 0;
        d->GetRenderState(GFX_RS_SRCBLEND, &src);
        d->GetRenderState(GFX_RS_DESTBLEND, &dest);
        d->GetRenderState(GFX_RS_ZWRITEENABLE, &zwrite);
        EXPECT_EQ(src, GFX_BLEND_INVSRCCOLOR);
        EXPECT_EQ(dest, GFX_BLEND_SRCCOLOR);
        EXPECT_EQ(zwrite, GFX_FALSE);
        // Read texel by texel: a filtered line would be pale over dark parts.
        uint32_t mag = 0, min = 0;
        d->GetSamplerState(0, GFX_SAMP_MAGFILTER, &mag);
        d->GetSamplerState(0, GFX_SAMP_MINFILTER, &min);
        EXPECT_EQ(mag, GFX_TEXF_POINT);
        EXPECT_EQ(min, GFX_TEXF_POINT);
        Gfx_Base_Texture *t = nullptr;
        d->GetTexture(0, &t);
        EXPECT_EQ(t, g_Edge_Target);
        Release_Object(t);
    });
    const uint32_t draws = core->Stats().draw_calls_total;
    Draw_Edge_Composite();
    EXPECT_EQ(core->Stats().draw_calls_total, draws + 1);
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_CW);
    uint32_t filter = 0;
    g_Device->GetSamplerState(0, GFX_SAMP_MAGFILTER, &filter);
    EXPECT_EQ(filter, GFX_TEXF_LINEAR);
    g_Device->EndScene();
}

}  // namespace
