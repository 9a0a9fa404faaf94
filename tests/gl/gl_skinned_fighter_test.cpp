// gl_skinned_fighter_test.cpp -- a demo fighter drawn by the game's skinned passes on OpenGL: toon-shaded
// with its ramp bands and the palette's colours, outlined by its hull, and casting a stencil shadow on the floor
#include "gl_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "assets/assets.h"
#include "battle/battle.h"
#include "moves/moves.h"
#include "platform/gfx/image.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

namespace {

constexpr int FIGHTER_CHAR = 5;
constexpr int FLOOR_ROW = 1;       // a neutral row draws the floor with the same passes
constexpr float HALF_TURN = 3.14159265f;
constexpr int TORSO = 0;
constexpr int CHEST_BONE = 2;   // the demo skeleton's chest joint
constexpr int CHEST_SIDE = 20;  // pixels from the chest's middle to either side of its front
constexpr uint32_t CLEAR_COLOR = 0xFF304050u;

struct Slot_Name {
    int slot;
    const char *name;
};
constexpr Slot_Name EFFECTS[] = {
    {FX_TOON, "Utility\\Toon_SkinnedMesh.fx"},
    {FX_ANIME, "Utility\\Anime_Effect.fx"},
    {FX_N3_TOON, "Utility\\N3_Toon_SkinnedMesh.fx"},
    {FX_SHADOW_VOLUME, "Utility\\Shadow_SkinnedMesh.fx"},
};
constexpr Slot_Name RAMPS[] = {{0, "Gra\\Toon_Non.png"}, {1, "Gra\\Toon_ty_Non.png"}, {2, "Gra\\Toon_Gray.png"}};

// The ramp bands of "Toon_ty_Non", the torso's ramp: middle and light.
constexpr uint32_t RAMP_MIDDLE = 0xFFE0D8E0u;

int Channel(uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

float Luma(uint32_t argb)
{
    return 0.299f * Channel(argb, 16) + 0.587f * Channel(argb, 8) + 0.114f * Channel(argb, 0);
}

// The stage's toon and lit passes are drawn with the fighter passes here:
// both take a model, a row and the pose's bones.
struct Frame_Options {
    bool outline;
    bool volumes;
};

class GlSkinnedFighter : public Gl_Scene_Test {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        g_Device = device;
        device->GetDeviceCaps(&g_Device_Caps);
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        g_Custom = {};
        g_Custom.shadow_mode = SHADOW_VOLUME;
        g_Custom.edge_type = EDGE_HULL;
        g_Shader_Path = 1;
        g_Mirror_Mode = 0;
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Motion_Key = MOTION_KEY_FIRST;
        g_Edge_Id_Group.fill(-1);
        g_Material_Alpha_Test.fill(0);
        Init_Char_Tables();
        for (const Slot_Name &e : EFFECTS)
            Load_Effect(e.name, e.slot);
        for (const Slot_Name &r : RAMPS)
            Load_Texture(r.name, &g_Toon_Texture[static_cast<size_t>(r.slot)], r.slot == 0 ? 0 : 256,
                         GFX_FMT_A1R5G5B5, 0);
        g_White_Texture = Make_Texture(GFX_FMT_A8R8G8B8, 1, 1, {0xFFFFFFFFu});
        g_Stage_Type = 0;
        g_Round_Index = 0;
        Set_Stage_Light();
        g_Light_Dir = {1.0f, 1.0f, 1.0f, 0.0f};

        for (Char_Work &cw : g_Char_Work)
            cw = {};
        for (int row : {0, FLOOR_ROW}) {
            Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
            cw.char_id = FIGHTER_CHAR;
            cw.obj_id = FIGHTER_CHAR;
            cw.costume_state = -1;
            cw.facing = 1;
        }
        g_Char_Work[0].model_yaw = HALF_TURN;   // facing the camera
        Load_Char_Motion_Mot(FIGHTER_CHAR, "Obj_Data_Qv\\Obj_5\\Motion.mot", 0, false);
        ASSERT_NE(g_Model_Work[0], nullptr);
        ASSERT_NE(g_Model_Work[0]->shadow_mesh, nullptr);
        motion = &g_Motion_Set[0]->motions[STAND];
        ASSERT_EQ(Char_Math(motion, 0, 0.0f, 0, g_Model_Work[0], 1), 1);
        ASSERT_EQ(Load_Stage_Motion(0), 1);
        ASSERT_NE(g_Stage_Model[0], nullptr);
        Matrix_Identity(&floor_bone);

        const Gfx_Vector3 eye = {0.0f, 1000.0f, 2400.0f}, at = {0.0f, 400.0f, 0.0f}, up = {0.0f, 1.0f, 0.0f};
        Matrix_Look_At_RH(&g_View_Matrix, &eye, &at, &up);
        Matrix_Perspective_Fov_RH(&g_Proj_Matrix, 0.69813174f, 640.0f / 480.0f, 1.0f, g_Far_Clip);
    }

    void TearDown() override
    {
        Delete_Model(g_Model_Work[0]);
        delete g_Motion_Set[0];
        g_Motion_Set[0] = nullptr;
        g_Model_Work_Loaded[0] = g_Motion_Set_Loaded[0] = 0;
        Delete_Motion(g_Stage_Motion[0]);
        Delete_Model(g_Stage_Model[0]);
        for (Gfx_Effect *&e : g_Effect)
            Release_Object(e);
        for (Gfx_Texture *&t : g_Toon_Texture)
            Release_Object(t);
        Release_Object(g_White_Texture);
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Custom = {};
        g_Device = nullptr;
        Gl_Scene_Test::TearDown();
    }

    Skinned_Draw_Args Floor_Args(int slot) const { return {FLOOR_ROW, 1, 0.0f, 1.0f, slot, 0, &floor_bone}; }

    /*
    Draw_Frame

    The steps of a battle frame with stencil shadows: the fighter toon-shaded
    (with its hull), the floor, then with depth writes off the volume, the lit
    re-draws of fighter and floor, and the outline again.
    */
    void Draw_Frame(const Frame_Options &o)
    {
        g_Custom.no_outline = o.outline ? 0 : 1;
        ASSERT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, CLEAR_COLOR,
                                1.0f, 0),
                  GFX_OK);
        device->BeginScene();
        Invalidate_State_Caches();
        Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
        Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
        Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
        Model_Work *fighter = g_Model_Work[0];
        Char_DS(motion, 0, 0.0f, 0, fighter);
        Draw_Char_Toon(g_Stage_Model[0], Floor_Args(FX_TOON));
        Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
        if (o.volumes)
            Draw_Char_Shadow_Volume_Pass(motion, 0, 0.0f, 0, fighter);
        Draw_Char_Lit_Pass(motion, 0, 0.0f, 0, fighter);
        Draw_Char_Nomal(g_Stage_Model[0], Floor_Args(FX_SHADOW_VOLUME));
        Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
        Set_Render_State_Cached(GFX_RS_STENCILENABLE, GFX_FALSE);
        Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
        Draw_Char_Outline_Pass(motion, 0, 0.0f, 0, fighter);
        device->EndScene();
        Read();
    }

    // The toon body alone, as the frame draws it first (no volumes, no re-draws).
    void Draw_Toon_Frame(bool outline)
    {
        g_Custom.no_outline = outline ? 0 : 1;
        ASSERT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, CLEAR_COLOR,
                                1.0f, 0),
                  GFX_OK);
        device->BeginScene();
        Invalidate_State_Caches();
        Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
        Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
        Char_DS(motion, 0, 0.0f, 0, g_Model_Work[0]);
        device->EndScene();
        Read();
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

    void Save_Shot(const char *name)
    {
        const char *shots = std::getenv("QUILLANE_SCREENSHOT");
        if (!shots)
            return;
        std::filesystem::create_directories(shots);
        std::vector<uint8_t> png;
        Encode_Image_File(GFX_IFF_PNG, pixels.data(), width, height, png);
        std::FILE *f = std::fopen((std::filesystem::path(shots) / name).c_str(), "wb");
        if (f) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }

    Scoped_Work_Dir dir;
    Motion *motion = nullptr;
    Gfx_Matrix floor_bone;
};

/*
The chest, facing the camera with the light from the upper right: its
front shows the ramp's middle band on the left and the light band on the
right, in the palette's colour (the stage light times the diffuse, times
the torso picture's grey).
*/
TEST_F(GlSkinnedFighter, ToonShadedInThePalettesColourWithRampBands)
{
    Draw_Toon_Frame(false);
    Save_Shot("skinned_fighter_toon.png");
    const Gfx_Vector3 chest = Joint(CHEST_BONE);
    int cx = 0, cy = 0;
    Project(chest, &cx, &cy);
    const Gfx_Color_Value d = g_Model_Work[0]->materials[TORSO].Diffuse;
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
    Draw_Toon_Frame(false);
    const std::vector<uint32_t> body = pixels;
    Draw_Toon_Frame(true);
    Save_Shot("skinned_fighter_outline.png");
    int outside = 0, dark = 0, rows_outlined = 0;
    for (uint32_t y = 0; y < height; y++) {
        bool row_has = false;
        for (uint32_t x = 0; x < width; x++) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (body[i] != CLEAR_COLOR || pixels[i] == CLEAR_COLOR)
                continue;
            outside++;
            row_has = true;
            if (Luma(pixels[i]) < 0.5f * Luma(CLEAR_COLOR) + 10.0f)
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
        rim += body[i] == CLEAR_COLOR && pixels[i] != CLEAR_COLOR;
    }
    EXPECT_GE(rim, 2);
    EXPECT_LE(rim, 14);
}

// The fighter's volume darkens the floor where its body blocks the light
// (toward the floor away from the light), and only there: the lit floor
// on the other side and the fighter's lit side keep their light.
TEST_F(GlSkinnedFighter, StencilShadowFallsOnTheFloor)
{
    Draw_Frame({true, false});
    const std::vector<uint32_t> unshadowed = pixels;
    Draw_Frame({true, true});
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
