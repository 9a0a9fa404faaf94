// gl_skinned_fighter_test.cpp -- a demo fighter drawn by the game's skinned passes on OpenGL: toon-shaded
// with its ramp bands and the palette's colours, outlined by its hull, and casting a stencil shadow on the floor
#include "gl_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_lighting.h"
#include "movedata/movedata.h"
#include "platform/gfx/image.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/skin_scene.h"
#include "support/work_dir.h"

namespace {

constexpr int FIGHTER_CHAR = 5;
constexpr int TORSO = 0;
constexpr int CHEST_BONE = 2;   // the demo skeleton's chest joint
constexpr int CHEST_SIDE = 20;  // pixels from the chest's middle to either side of its front

// The middle band of "Toon_ty_Non", the torso's ramp (the light band is white).
constexpr uint32_t RAMP_MIDDLE = 0xFFE0D8E0u;

int Channel(uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

float Luma(uint32_t argb)
{
    return 0.299f * Channel(argb, 16) + 0.587f * Channel(argb, 8) + 0.114f * Channel(argb, 0);
}

class GlSkinnedFighter : public Gl_Scene_Test {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        g_Device = device;
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        ASSERT_EQ(Load_Skin_Scene(&scene, FIGHTER_CHAR), 1);
    }

    void TearDown() override
    {
        Release_Skin_Scene(&scene);
        g_Device = nullptr;
        Gl_Scene_Test::TearDown();
    }

    // Back-buffer pixel of a world point.
    void Project(const Gfx_Vector3 &world, int *x, int *y) const
    {
        Gfx_Matrix view_proj;
        Matrix_Multiply(&view_proj, &g_View_Matrix, &g_Proj_Matrix);
        Gfx_Vector3 ndc;
        Vec3_Transform_Coord(&ndc, &world, &view_proj);
        *x = static_cast<int>((ndc.x + 1.0f) * 0.5f * 640.0f);
        *y = static_cast<int>((1.0f - ndc.y) * 0.5f * 480.0f);
    }

    Gfx_Vector3 Joint(int bone) const
    {
        const Gfx_Matrix &m = g_Char_Bone_Matrix[0][static_cast<size_t>(bone)];
        return {m._41, m._42, m._43};
    }

    // The mean brightness of a 7 x 7 patch of a frame.
    float Patch_Luma(const std::vector<uint32_t> &frame, int cx, int cy) const
    {
        float sum = 0.0f;
        for (int y = cy - 3; y <= cy + 3; y++)
            for (int x = cx - 3; x <= cx + 3; x++)
                sum += Luma(frame[static_cast<size_t>(y) * width + static_cast<size_t>(x)]);
        return sum / 49.0f;
    }

    Scoped_Work_Dir dir;
    Skin_Scene scene = {};
};

/*
The chest, facing the camera with the light from the upper right: its
front shows the ramp's middle band on the left and the light band on the
right, in the palette's colour (the stage light times the diffuse, times
the torso picture's grey).
*/
TEST_F(GlSkinnedFighter, ToonShadedInThePalettesColourWithRampBands)
{
    Draw_Skin_Body(scene, false);
    Read();
    Save_Shot("skinned_fighter_toon.png");
    const Gfx_Vector3 chest = Joint(CHEST_BONE);
    int cx = 0, cy = 0;
    Project(chest, &cx, &cy);
    const Gfx_Color_Value d = scene.fighter->materials[TORSO].Diffuse;
    const float tint = g_Stage_Light_Color[0][0] * 0.00390625f * (240.0f / 255.0f);
    const uint32_t lit = Gfx_Argb(255, static_cast<uint32_t>(d.r * tint * 255.0f + 0.5f),
                                  static_cast<uint32_t>(d.g * tint * 255.0f + 0.5f),
                                  static_cast<uint32_t>(d.b * tint * 255.0f + 0.5f));
    const uint32_t middle = Gfx_Argb(255, Channel(lit, 16) * Channel(RAMP_MIDDLE, 16) / 255,
                                     Channel(lit, 8) * Channel(RAMP_MIDDLE, 8) / 255,
                                     Channel(lit, 0) * Channel(RAMP_MIDDLE, 0) / 255);
    bool seen_lit = false, seen_middle = false;
    for (int x = cx - CHEST_SIDE; x <= cx + CHEST_SIDE; x++) {
        seen_lit |= Near_Argb(At(x, cy), lit, 4);
        seen_middle |= Near_Argb(At(x, cy), middle, 4);
    }
    EXPECT_TRUE(seen_lit) << "no light-band pixel of colour " << std::hex << lit;
    EXPECT_TRUE(seen_middle) << "no middle-band pixel of colour " << std::hex << middle;
    // The light side is to the right, toward the light (the arms hang 25 pixels out).
    EXPECT_GT(Luma(At(cx + CHEST_SIDE, cy)), Luma(At(cx - CHEST_SIDE, cy)));
}

// The hull adds dark pixels all round the silhouette, just outside it.
TEST_F(GlSkinnedFighter, OutlineRingsTheSilhouette)
{
    Draw_Skin_Body(scene, false);
    Read();
    const std::vector<uint32_t> body = pixels;
    Draw_Skin_Body(scene, true);
    Read();
    Save_Shot("skinned_fighter_outline.png");
    int outside = 0, dark = 0, rows_outlined = 0;
    for (uint32_t y = 0; y < height; y++) {
        bool row_has = false;
        for (uint32_t x = 0; x < width; x++) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (body[i] != SKIN_SCENE_CLEAR || pixels[i] == SKIN_SCENE_CLEAR)
                continue;
            outside++;
            row_has = true;
            if (Luma(pixels[i]) < 0.5f * Luma(SKIN_SCENE_CLEAR) + 10.0f)
                dark++;
        }
        rows_outlined += row_has;
    }
    EXPECT_GT(outside, 300);
    EXPECT_GT(dark, outside * 9 / 10);
    EXPECT_GT(rows_outlined, 150);   // from head to feet
    // About two pixels wide: a row through the chest has a thin rim on each side.
    int cx = 0, cy = 0;
    Project(Joint(CHEST_BONE), &cx, &cy);
    int rim = 0;
    for (int x = 0; x < static_cast<int>(width); x++) {
        const size_t i = static_cast<size_t>(cy) * width + x;
        rim += body[i] == SKIN_SCENE_CLEAR && pixels[i] != SKIN_SCENE_CLEAR;
    }
    EXPECT_GE(rim, 2);
    EXPECT_LE(rim, 14);
}

// The fighter's volume darkens the floor where its body blocks the light
// (toward the floor away from the light), and only there: the lit floor
// on the other side and the fighter's lit side keep their light.
TEST_F(GlSkinnedFighter, StencilShadowFallsOnTheFloor)
{
    Draw_Skin_Scene(scene, true, false);
    Read();
    const std::vector<uint32_t> unshadowed = pixels;
    Draw_Skin_Scene(scene, true, true);
    Read();
    Save_Shot("skinned_fighter_stencil.png");
    const Gfx_Vector3 chest = Joint(CHEST_BONE);
    const float reach = chest.y * g_Light_Pos_Offset[0] / g_Light_Pos_Offset[1];
    int sx = 0, sy = 0, lx = 0, ly = 0;
    Project({chest.x - reach, 0.0f, chest.z - reach}, &sx, &sy);
    Project({chest.x + reach, 0.0f, chest.z - reach}, &lx, &ly);
    EXPECT_LT(Patch_Luma(pixels, sx, sy), 0.6f * Patch_Luma(unshadowed, sx, sy)) << "floor at " << sx << ", " << sy;
    EXPECT_NEAR(Patch_Luma(pixels, lx, ly), Patch_Luma(unshadowed, lx, ly), 2.0f) << "floor at " << lx << ", " << ly;
    int cx = 0, cy = 0;
    Project(chest, &cx, &cy);
    const size_t lit_side = static_cast<size_t>(cy) * width + static_cast<size_t>(cx + CHEST_SIDE);
    EXPECT_GT(Luma(pixels[lit_side]), 0.9f * Luma(unshadowed[lit_side]));
}

}  // namespace
