// gl_battle_post_test.cpp -- the battle frame's screen-space edges and glare drawn by OpenGL, checked by their pixels
#include "gl_scene.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/effect.h"
#include "render/render_local.h"
#include "shell/shell.h"
#include "support/effect_source.h"

namespace {

constexpr uint32_t SCENE_GREY = 0xFFC0C0C0;
constexpr uint32_t SCENE_DARK_GREY = 0xFF303030;

struct Screen_Quad_Vertex {
    float x, y, z, u, v;
};
// The start-up loader's screen quad: clip space, texture v downward.
constexpr Screen_Quad_Vertex SCREEN_QUAD[4] = {
    {-1.0f, -1.0f, 0.5f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.5f, 0.0f, 0.0f},
    {1.0f, -1.0f, 0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.5f, 1.0f, 0.0f}};
constexpr uint16_t SCREEN_QUAD_INDICES[6] = {0, 1, 2, 1, 3, 2};

int Grey_Of(uint32_t argb)
{
    return static_cast<int>((argb >> 8) & 0xFF);
}

// The game's drawing on the test's OpenGL device: its globals point at it
// for the test and are let go after.
class GlBattlePost : public Gl_Scene_Test {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        g_Device = device;
        g_Device->AddRef();
        ASSERT_EQ(Create_Sprite(g_Device, &g_Sprite), GFX_OK);
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        Invalidate_State_Caches();
    }

    void TearDown() override
    {
        if (g_Device) {
            for (uint32_t i = 0; i < 4; i++)
                g_Device->SetTexture(i, nullptr);
            g_Device->SetStreamSource(0, nullptr, 0, 0);
            g_Device->SetIndices(nullptr);
        }
        for (Gfx_Effect *&e : g_Effect)
            Release_Object(e);
        for (Gfx_Texture *&t : g_Glare_Target)
            Release_Object(t);
        for (Gfx_Texture **t : {&g_Glare_Full_Target, &g_Screen_Copy, &g_Edge_Id_Target, &g_Edge_Target})
            Release_Object(*t);
        Release_Object(g_Screen_Quad_Vb);
        Release_Object(g_Screen_Quad_Ib);
        Release_Object(g_Sprite);
        Release_Object(g_Device);
        Gl_Scene_Test::TearDown();
    }

    Gfx_Effect *Load_Effect(const char *name) { return Load_Source_Effect(device, name); }

    Gfx_Texture *Make_Target(uint32_t w, uint32_t h, Gfx_Format format)
    {
        Gfx_Texture *t = nullptr;
        EXPECT_EQ(device->CreateTexture(w, h, 1, GFX_USAGE_RENDERTARGET, format, GFX_POOL_DEFAULT, &t), GFX_OK);
        return t;
    }

    // Shows the picture (and writes it when QUILLANE_SCREENSHOT asks), then reads it back.
    void Present_And_Read()
    {
        device->Present(nullptr, nullptr, nullptr, nullptr);
        Read();
    }

    // The darkest and the lightest grey along a line of pixels.
    int Darkest(int x0, int y0, int x1, int y1)
    {
        int darkest = 255;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                darkest = std::min(darkest, Grey_Of(At(x, y)));
        return darkest;
    }

    int Lightest(int x0, int y0, int x1, int y1)
    {
        int lightest = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                lightest = std::max(lightest, Grey_Of(At(x, y)));
        return lightest;
    }
};

// ---------------------------------------------------------------------------
// Screen-space edges

// Stands for a fighter's id pass: a square over the middle half of the
// screen in one id, through the effect's current technique.
void Draw_Id_Square(int row)
{
    Gfx_Effect *fx = Get_Effect(FX_EDGE);
    Gfx_Matrix identity;
    Matrix_Identity(&identity);
    fx->SetMatrixArray("mWorldMatrixArray", &identity, 1);
    fx->SetMatrix("mViewProj", &identity);
    fx->SetInt("CurNumBones", 0);
    fx->SetFloat("ID_Z", 0.5f);
    g_Device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    const Skin_Vertex square[4] = {{-0.5f, 0.5f, 0.5f, {1, 0}, 0, 0, 0, 1, 0, 0},
                                   {0.5f, 0.5f, 0.5f, {1, 0}, 0, 0, 0, 1, 0, 0},
                                   {-0.5f, -0.5f, 0.5f, {1, 0}, 0, 0, 0, 1, 0, 0},
                                   {0.5f, -0.5f, 0.5f, {1, 0}, 0, 0, 0, 1, 0, 0}};
    Run_Effect_Passes(FX_EDGE, GFX_FX_DONOTSAVESTATE, [&](uint32_t) {
        g_Device->SetFVF(SKIN_FVF);
        g_Device->DrawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, square, sizeof(Skin_Vertex));
    });
}

// The square's outline comes out dark over a light scene and over a dark
// one alike (a line half as strong would lighten the dark one: e (1 - e)
// adds a quarter at e = 1/2); inside and outside the scene keeps its colour.
TEST_F(GlBattlePost, EdgesOutlineTheFighterOverTheScene)
{
    g_Edge_Id_Target = Make_Target(640, 480, GFX_FMT_A4R4G4B4);
    g_Edge_Target = Make_Target(640, 480, GFX_FMT_A4R4G4B4);
    ASSERT_EQ(device->CreateVertexBuffer(sizeof SCREEN_QUAD, 0, GFX_FVF_XYZ | GFX_FVF_TEX1, GFX_POOL_MANAGED,
                                         &g_Screen_Quad_Vb),
              GFX_OK);
    void *data = nullptr;
    g_Screen_Quad_Vb->Lock(0, 0, &data, 0);
    std::memcpy(data, SCREEN_QUAD, sizeof SCREEN_QUAD);
    g_Screen_Quad_Vb->Unlock();
    ASSERT_EQ(device->CreateIndexBuffer(sizeof SCREEN_QUAD_INDICES, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED,
                                        &g_Screen_Quad_Ib),
              GFX_OK);
    g_Screen_Quad_Ib->Lock(0, 0, &data, 0);
    std::memcpy(data, SCREEN_QUAD_INDICES, sizeof SCREEN_QUAD_INDICES);
    g_Screen_Quad_Ib->Unlock();
    g_Effect[FX_EDGE] = Load_Effect("Toon_SkinnedMesh_2.fx");
    ASSERT_NE(g_Effect[FX_EDGE], nullptr);
    g_Edge_Target_Size = 640;
    Motion_Set *motions = new Motion_Set;
    g_Motion_Set[0] = motions;
    g_Char_Work[0] = {};
    g_Char_Work[0].state = WALK;
    motions->motions[WALK].loaded = 1;

    Draw_Edge_Prepass(Draw_Id_Square);
    g_Motion_Set[0] = nullptr;
    delete motions;

    // The square spans pixels 160-479 by 120-359; each side is probed
    // across a few pixels either way.
    struct Side {
        const char *name;
        int x0, y0, x1, y1;
    };
    const Side sides[] = {{"left", 155, 240, 165, 240},
                          {"right", 475, 240, 485, 240},
                          {"top", 320, 115, 320, 125},
                          {"bottom", 320, 355, 320, 365}};
    for (const uint32_t scene : {SCENE_GREY, SCENE_DARK_GREY}) {
        SCOPED_TRACE(scene == SCENE_GREY ? "light scene" : "dark scene");
        device->BeginScene();
        Clear(scene);
        Draw_Edge_Composite();
        device->EndScene();
        Present_And_Read();
        const int grey = Grey_Of(scene);
        for (const Side &s : sides) {
            EXPECT_LT(Darkest(s.x0, s.y0, s.x1, s.y1), grey / 4) << s.name;
            EXPECT_LE(Lightest(s.x0, s.y0, s.x1, s.y1), grey + 4) << s.name;
        }
        EXPECT_TRUE(Near_Argb(At(320, 240), scene, 8)) << "inside";
        EXPECT_TRUE(Near_Argb(At(40, 40), scene, 8)) << "outside";
        EXPECT_TRUE(Near_Argb(At(600, 440), scene, 8)) << "outside";
        // The lines are thin: a few pixels in from the side the scene is back.
        EXPECT_TRUE(Near_Argb(At(170, 240), scene, 8));
    }
}

// ---------------------------------------------------------------------------
// Glare

// A bright square glows into its surroundings; a darker one does not; the
// scene itself reaches the back buffer.
TEST_F(GlBattlePost, GlareMakesBrightPartsGlow)
{
    g_Screen_Copy = Make_Target(640, 480, GFX_FMT_A1R5G5B5);
    g_Glare_Full_Target = Make_Target(640, 480, GFX_FMT_A1R5G5B5);
    g_Glare_Target[0] = Make_Target(256, 256, GFX_FMT_A1R5G5B5);
    g_Glare_Target[1] = Make_Target(256, 256, GFX_FMT_A1R5G5B5);
    g_Effect[FX_GLARE] = Load_Effect("Ef_0.fx");
    ASSERT_NE(g_Effect[FX_GLARE], nullptr);
    g_Glare_Steps = 15;
    g_Glare_Level = 0.7f;
    g_Glare_Spread = 0.06f;
    g_Glare_Brightness = 0.1f;

    device->BeginScene();
    Clear(0xFF000080);   // the back buffer holds something else: the glare must replace it
    Begin_Glare_Target();
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    device->SetTexture(0, nullptr);
    Draw_Rect(300, 220, 340, 260, 0xFFFFFFFF);
    Draw_Rect(100, 100, 140, 140, 0xFF606060);
    // The frame leaves the alpha test set up this way before the glare.
    device->SetRenderState(GFX_RS_ALPHAREF, 128);
    device->SetRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
    Invalidate_State_Caches();
    Draw_Glare();
    device->EndScene();
    Present_And_Read();

    EXPECT_TRUE(Near_Argb(At(320, 240), 0xFFFFFFFF, 4)) << "the bright square";
    EXPECT_TRUE(Near_Argb(At(120, 120), 0xFF636363, 8)) << "the dark square";
    // The star spreads the glow up and down much further than sideways.
    EXPECT_GT(Grey_Of(At(320, 213)), 0x0C) << "glow above the bright square";
    EXPECT_GT(Grey_Of(At(320, 266)), 0x0C) << "glow below the bright square";
    EXPECT_GT(Grey_Of(At(320, 213)), Grey_Of(At(293, 240)) + 8) << "the star runs up and down";
    EXPECT_LT(Grey_Of(At(120, 94)), 0x08) << "no glow above the dark square";
    EXPECT_TRUE(Near_Argb(At(600, 440), 0xFF000000, 4)) << "far away: the cleared copy, not the old back buffer";
}

}  // namespace
