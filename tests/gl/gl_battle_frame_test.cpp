// gl_battle_frame_test.cpp -- whole battle frames drawn by Draw_Battle on OpenGL with the demo data: the
// fighters on the stage, the screen-space edges around them, the glare over the scene and the stage under
// stencil shadows, probed by pixel
#include "gl_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_lighting.h"
#include "battle/battle_records.h"
#include "platform/gfx/image.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/battle_scene.h"
#include "support/demo_data.h"
#include "support/work_dir.h"
#include "tools/demo_figures.h"

namespace {

constexpr int PROBE_TOP = 120;      // below the HUD's gauges
constexpr int PROBE_BOTTOM = 470;
constexpr float CHANGED_LUMA = 24.0f;

float Luma(uint32_t argb)
{
    return 0.299f * static_cast<float>((argb >> 16) & 0xFF) + 0.587f * static_cast<float>((argb >> 8) & 0xFF) +
           0.114f * static_cast<float>(argb & 0xFF);
}

class GlBattleFrame : public Gl_Scene_Test {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        g_Device = device;
    }

    void TearDown() override
    {
        Release_Battle_Scene();
        g_Device = nullptr;
        Gl_Scene_Test::TearDown();
    }

    std::vector<uint32_t> Draw_Frame(const char *shot)
    {
        Draw_Battle();
        Read();
        Save_Shot(shot);
        return pixels;
    }

    // Pixels below the HUD whose brightness differs by more than CHANGED_LUMA.
    static int Count_Changed(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
    {
        int n = 0;
        for (int y = PROBE_TOP; y < PROBE_BOTTOM; y++) {
            for (int x = 0; x < 640; x++) {
                const size_t at = static_cast<size_t>(y) * 640 + static_cast<size_t>(x);
                n += std::fabs(Luma(a[at]) - Luma(b[at])) > CHANGED_LUMA ? 1 : 0;
            }
        }
        return n;
    }

    // Back-buffer pixel of a fighter's joint.
    static void Project_Joint(int row, int bone, int *x, int *y)
    {
        const Gfx_Matrix &m = g_Char_Bone_Matrix[static_cast<size_t>(row)][static_cast<size_t>(bone)];
        const Gfx_Vector3 world = {m._41, m._42, m._43};
        Gfx_Matrix view_proj;
        Matrix_Multiply(&view_proj, &g_View_Matrix, &g_Proj_Matrix);
        Gfx_Vector3 ndc;
        Vec3_Transform_Coord(&ndc, &world, &view_proj);
        *x = static_cast<int>((ndc.x + 1.0f) * 0.5f * 640.0f);
        *y = static_cast<int>((1.0f - ndc.y) * 0.5f * 480.0f);
    }

    Scoped_Work_Dir dir;
};

// Both fighters stand on the stage in front of its sky: their bodies cover
// the pixels at their chests, which an empty stage leaves in other colours.
TEST_F(GlBattleFrame, DemoFrameShowsBothFightersOnTheStage)
{
    ASSERT_EQ(Load_Battle_Scene(BATTLE_SCENE_DEMO), 1);
    // A battle's first frame is the HUD's full-screen white flash; the probes look at the second.
    Draw_Battle();
    const std::vector<uint32_t> with = Draw_Frame("battle_frame_demo.png");
    int x[2] = {}, y[2] = {};
    for (int row = 0; row < 2; row++) {
        Project_Joint(row, 2, &x[row], &y[row]);
        ASSERT_GT(x[row], 0);
        ASSERT_LT(x[row], 640);
        ASSERT_GT(y[row], PROBE_TOP);
        ASSERT_LT(y[row], PROBE_BOTTOM);
    }
    EXPECT_LT(x[0], x[1]);   // row 0 stands on the left
    for (int row = 0; row < 2; row++)
        g_Char_Work[static_cast<size_t>(row)].invisible = 1;
    const std::vector<uint32_t> without = Draw_Frame("battle_frame_empty.png");
    for (int row = 0; row < 2; row++) {
        const size_t at = static_cast<size_t>(y[row]) * 640 + static_cast<size_t>(x[row]);
        EXPECT_FALSE(Near_Argb(with[at], without[at], 6)) << "row " << row;
    }
}

// The edge pass alone (no hull) marks the fighters' silhouettes and
// creases: a frame with it differs from the same frame without any outline
// along those lines, and only there (the fighters stand still between the
// two). The frame without edges comes first, so that it is drawn with
// nothing the edge pass may leave behind: the stage's tiled floor keeps its
// pattern under the edges.
TEST_F(GlBattleFrame, ScreenSpaceEdgesOutlineTheFighters)
{
    ASSERT_EQ(Load_Battle_Scene(BATTLE_SCENE_EDGES), 1);
    ASSERT_NE(g_Edge_Target, nullptr);
    g_Custom.no_outline = 1;
    g_Custom.edge_type = EDGE_HULL;
    Draw_Battle();
    const std::vector<uint32_t> plain = Draw_Frame("battle_frame_no_outline.png");
    g_Custom.edge_type = EDGE_POST;
    const std::vector<uint32_t> edged = Draw_Frame("battle_frame_edges.png");
    const int changed = Count_Changed(edged, plain);
    EXPECT_GT(changed, 300);
    EXPECT_LT(changed, 640 * (PROBE_BOTTOM - PROBE_TOP) / 10);
}

// With the glare the frame is drawn off screen and brought back: the back
// buffer shows the scene (nothing darker than without the glare, beyond the
// screen copy's 5 bits a channel) with the glare's light added.
TEST_F(GlBattleFrame, GlareBringsTheSceneBackWithItsLightAdded)
{
    ASSERT_EQ(Load_Battle_Scene(BATTLE_SCENE_GLARE), 1);
    ASSERT_NE(g_Screen_Copy, nullptr);
    Draw_Battle();
    const std::vector<uint32_t> glare = Draw_Frame("battle_frame_glare.png");
    g_Custom.glare = 0;
    const std::vector<uint32_t> plain = Draw_Frame("battle_frame_no_glare.png");
    int darker = 0;
    double sum_glare = 0.0, sum_plain = 0.0;
    for (int y = PROBE_TOP; y < PROBE_BOTTOM; y++) {
        for (int x = 0; x < 640; x++) {
            const size_t at = static_cast<size_t>(y) * 640 + static_cast<size_t>(x);
            const float g = Luma(glare[at]), p = Luma(plain[at]);
            darker += g < p - 12.0f ? 1 : 0;
            sum_glare += g;
            sum_plain += p;
        }
    }
    EXPECT_LT(darker, 640 * (PROBE_BOTTOM - PROBE_TOP) / 20);
    EXPECT_GT(sum_glare, sum_plain);
}

// Mean brightness of the rectangle [x0, x1) x [y0, y1) of a frame.
float Mean_Luma(const std::vector<uint32_t> &frame, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            sum += Luma(frame[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]);
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
}

/*
Stage 0's backdrop (its wall, pillars, floor and the sky over them) on the
stencil set reads as it does on the blob set: the stencil set draws the
second sky layer after the stage, and a stage reaching through that layer,
or a layer picture that brightens what lies under it, bleached the wall and
the pillars to pink-white. The fighters are hidden so that only the stage
and its sky are compared; the stencil set's shadows darken it a little.
*/
TEST_F(GlBattleFrame, StencilStageBackdropReadsAsOnTheBlobSet)
{
    float backdrop[2] = {};
    const Battle_Scene_Set sets[2] = {BATTLE_SCENE_DEMO, BATTLE_SCENE_STENCIL};
    const char *shots[2] = {"battle_backdrop_blob.png", "battle_backdrop_stencil.png"};
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(Load_Battle_Scene(sets[i]), 1);
        for (int row = 0; row < 2; row++)
            g_Char_Work[static_cast<size_t>(row)].invisible = 1;
        Draw_Battle();
        backdrop[i] = Mean_Luma(Draw_Frame(shots[i]), 0, PROBE_TOP, 640, 300);
        Release_Battle_Scene();
    }
    EXPECT_GT(backdrop[1], backdrop[0] * 0.7f);
    EXPECT_LT(backdrop[1], backdrop[0] * 1.15f);
}

// Rows of a frame from which the stage objects stand above the floor: the
// HUD's ring keeps above this one.
constexpr int STAGE_OBJECT_TOP = 60;
constexpr float STRIPE_LUMA = 12.0f;

// Back-buffer row of the floor's far edge, at the scale the battle draws
// the stage (the lower end of its two corners).
int Floor_Far_Edge_Row()
{
    const Stage_Extent &e = DEMO_STAGE_EXTENT;
    Gfx_Matrix view_proj;
    Matrix_Multiply(&view_proj, &g_View_Matrix, &g_Proj_Matrix);
    int row = 0;
    for (float x : {-e.half_width, e.half_width}) {
        const Gfx_Vector3 world = {x * g_Stage_Model_Scale, 0.0f, e.back * g_Stage_Model_Scale};
        Gfx_Vector3 ndc;
        Vec3_Transform_Coord(&ndc, &world, &view_proj);
        row = std::max(row, static_cast<int>((1.0f - ndc.y) * 0.5f * 480.0f));
    }
    return row;
}

// Pixels of rows [y0, y1) brighter or darker than both the pixel above and
// the pixel below by STRIPE_LUMA: one-pixel horizontal lines.
int Count_Stripes(const std::vector<uint32_t> &frame, int y0, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 1); y < std::min(y1, 479); y++) {
        for (int x = 0; x < 640; x++) {
            const size_t at = static_cast<size_t>(y) * 640 + static_cast<size_t>(x);
            const float above = Luma(frame[at]) - Luma(frame[at - 640]);
            const float below = Luma(frame[at]) - Luma(frame[at + 640]);
            n += (above > STRIPE_LUMA && below > STRIPE_LUMA) || (above < -STRIPE_LUMA && below < -STRIPE_LUMA) ? 1 : 0;
        }
    }
    return n;
}

/*
Under stencil shadows the stage's pillars and the mobs' flags and poles
show no one-pixel stripes while the mobs sway under a still camera. A
volume's faces toward the light lie on its caster's own lit surface; when
they land within a depth step of it, the volume pass's LESS test counts
some rows of that surface into the shadow and not the next, dark and light
lines that change from frame to frame. The objects stand thousands of units
off, where a step of the depth buffer is a unit or more. A clean frame has a
few such pixels where a thin pole or its outline runs level; the striped
frames had some hundred each.
*/
TEST_F(GlBattleFrame, StencilShadowsLeaveNoStripesOnTheStageObjects)
{
    constexpr int FRAMES = 4;
    constexpr float SWAY_PER_FRAME = 0.05f;   // of a mob's clock, some frames of its sway
    constexpr int CLEAN_LIMIT = 30 * FRAMES;
    ASSERT_EQ(Load_Battle_Scene(BATTLE_SCENE_STENCIL), 1);
    for (int row = 0; row < 2; row++)
        g_Char_Work[static_cast<size_t>(row)].invisible = 1;
    const int bottom = Floor_Far_Edge_Row() - 2;
    ASSERT_GT(bottom, STAGE_OBJECT_TOP + 100);
    Draw_Battle();
    int stripes = 0;
    std::string each;
    for (int frame = 0; frame < FRAMES; frame++) {
        for (Stage_Mob &m : g_Stage_Mob)
            m.clock += SWAY_PER_FRAME;
        char shot[48];
        std::snprintf(shot, sizeof shot, "stencil_stage_%d.png", frame);
        const int n = Count_Stripes(Draw_Frame(shot), STAGE_OBJECT_TOP, bottom);
        each += ' ' + std::to_string(n);
        stripes += n;
    }
    EXPECT_LT(stripes, CLEAN_LIMIT) << "stripe pixels of each frame:" << each;
}

}  // namespace
