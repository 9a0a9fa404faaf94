// demo_fighter_skin_test.cpp -- the demo fighters carry what the skinned passes draw: two-bone joints,
// costume folders, palettes of their own, face pictures, an alpha-tested fringe and closed shadow volumes
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render_local.h"
#include "shell/shell.h"
#include "support/demo_data_suite.h"
#include "tests/assets/figure_fixture.h"
#include "tests/assets/volume_check.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace {

using figure_test::Free_Model_Slot;

// Materials of the demo fighters the drawing names.
constexpr int TORSO = 0;
constexpr int FACE = 2;
constexpr int FRINGE = 12;

class DemoFighterSkin : public Demo_Data_Suite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        Reset_Record_Gfx_Adapter();
        Set_Message_Box_Script("");
        g_Custom = {};
        g_Motion_Key = MOTION_KEY_FIRST;
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Quit_Request = 0;
        for (Char_Work &cw : g_Char_Work) {
            cw = {};
            cw.costume_state = -1;
        }
        Init_Move_Data();
        g_Material_Alpha_Test.fill(0);
        Init_Char_Tables();
        d3d = Create_Record_Direct3D();
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
        ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device),
                  GFX_OK);
    }

    void TearDown() override
    {
        Free_Model_Slot(0);
        g_Device->Release();
        g_Device = nullptr;
        d3d->Release();
        g_Custom = {};
    }

    // Loads a fighter into slot 0 as the round set-up does: row 0's character and costume.
    const Model_Work &Load(int char_id, int costume)
    {
        g_Char_Work[0].char_id = char_id;
        g_Char_Work[0].costume = costume;
        char path[64];
        std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d%s\\Motion.mot", char_id, COSTUME_SUFFIX[costume]);
        Load_Char_Motion_Mot(char_id + 30 * costume, path, 0, Check_Costume_Scale(0));
        return *g_Model_Work[0];
    }

    std::vector<Model_Vertex> Vertices(const Model_Work &m)
    {
        void *data = nullptr;
        m.vertex_buffer->Lock(0, 0, &data, GFX_LOCK_READONLY);
        const auto *v = static_cast<const Model_Vertex *>(data);
        std::vector<Model_Vertex> out(v, v + m.vertices);
        m.vertex_buffer->Unlock();
        return out;
    }

    Gfx_Direct3D *d3d = nullptr;
};

// Elbows, knees and the waist are skinned half to each of their two bones.
TEST_F(DemoFighterSkin, JointsAreSkinnedToTwoBones)
{
    const Model_Work &m = Load(5, 0);
    ASSERT_EQ(m.loaded, 1);
    std::set<std::pair<int, int>> pairs;
    for (const Model_Vertex &v : Vertices(m)) {
        const int b0 = static_cast<int>(v.bone_indices & 0xFF), b1 = static_cast<int>((v.bone_indices >> 8) & 0xFF);
        if (b0 == b1) {
            EXPECT_EQ(v.weight0, 1.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(v.weight0 + v.weight1, 1.0f);
        EXPECT_EQ((v.bone_indices >> 16) & 0xFF, static_cast<uint32_t>(b1));   // the rest of the weight, none, on b1
        pairs.insert({std::min(b0, b1), std::max(b0, b1)});
    }
    const std::set<std::pair<int, int>> joints = {{1, 2}, {3, 4}, {5, 6}, {11, 12}, {13, 14}};
    EXPECT_EQ(pairs, joints);
}

// The palette file recolours the cloth: the working colours differ from
// the model file's; the face keeps its own.
TEST_F(DemoFighterSkin, PaletteRecoloursTheCloth)
{
    const Model_Work &m = Load(5, 0);
    const Gfx_Color_Value a = m.materials[TORSO].Diffuse, b = m.file_materials[TORSO].Diffuse;
    const float distance = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    EXPECT_GT(distance, 0.3f);
    EXPECT_EQ(m.materials[FACE].Diffuse.r, m.file_materials[FACE].Diffuse.r);
    EXPECT_NE(m.textures[TORSO], nullptr);
    EXPECT_NE(m.textures[FACE], nullptr);
}

// Every character whose costumes enlarge the body has a costume folder,
// read under the key char_id + 30.
TEST_F(DemoFighterSkin, CostumeScaledCharactersHaveACostume)
{
    for (int c : {7, 14, 22, 24}) {
        SCOPED_TRACE(c);
        const Model_Work &m = Load(c, 1);
        EXPECT_EQ(m.loaded, 1);
        EXPECT_EQ(g_Motion_Set[0]->motions[STAND].loaded, 1);
        Free_Model_Slot(0);
    }
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_EQ(g_Quit_Request, 0);
}

// The face pictures the battle set-up loads, in the head picture's size.
TEST_F(DemoFighterSkin, FacePicturesLoad)
{
    for (const char *name : {"Obj_Data_Qv\\Obj_19\\Face_0.PNG", "Obj_Data_Qv\\Obj_19\\Face_1.PNG"}) {
        Gfx_Texture *t = nullptr;
        ASSERT_TRUE(Load_Texture_Dat(Make_Stored_Name(name, ".dat").c_str(), &t, 0, GFX_FMT_A8R8G8B8, 0)) << name;
        Gfx_Surface_Desc desc = {};
        t->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 64u);
        EXPECT_EQ(desc.Height, 32u);
        t->Release();
    }
}

// Character 19 alpha-tests material 12: its fringe has keyed holes.
TEST_F(DemoFighterSkin, AlphaTestedFringeHasHoles)
{
    const Model_Work &m = Load(19, 0);
    Gfx_Texture *t = m.textures[FRINGE];
    ASSERT_NE(t, nullptr);
    Gfx_Locked_Rect lock = {};
    ASSERT_EQ(t->LockRect(0, &lock, nullptr, GFX_LOCK_READONLY), GFX_OK);
    Gfx_Surface_Desc desc = {};
    t->GetLevelDesc(0, &desc);
    int clear = 0, solid = 0;
    for (uint32_t y = 0; y < desc.Height; y++) {
        for (uint32_t x = 0; x < desc.Width; x++) {
            const uint16_t texel = reinterpret_cast<const uint16_t *>(static_cast<const uint8_t *>(lock.pBits) +
                                                                      y * static_cast<uint32_t>(lock.Pitch))[x];
            (texel & 0x8000 ? solid : clear)++;   // A1R5G5B5
        }
    }
    t->UnlockRect(0);
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, clear);
}

// Beside the root, some bones carry a translation and a scale of their own
// in every key, away from the joints the hits measure.
TEST_F(DemoFighterSkin, BonesBesideTheRootCarryTranslationsAndScales)
{
    ASSERT_EQ(Load(5, 0).loaded, 1);
    std::set<int> translated, scaled;
    for (int action : {STAND, WALK, S_ATT_1}) {
        const Motion &m = g_Motion_Set[0]->motions[action];
        ASSERT_EQ(m.loaded, 1);
        for (int b = 1; b < m.bone_count; b++) {
            const Motion_Bone &bone = m.bones[b];
            for (int k = 0; k < m.key_count; k++) {
                for (int axis = 0; axis < 3; axis++) {
                    if (bone.translation_keys[3 * k + axis] != 0.0f)
                        translated.insert(b);
                    if (bone.scale_keys[3 * k + axis] != 1.0f)
                        scaled.insert(b);
                }
            }
        }
    }
    EXPECT_EQ(translated, (std::set<int>{20, 30}));   // the crown of the hair and the belt
    EXPECT_EQ(scaled, (std::set<int>{20, 30}));
}

// Characters 19 and 28 wear their cloth as costume parts: in each part
// state the materials of the other states are hidden, and every part has
// faces to hide.
TEST_F(DemoFighterSkin, CostumePartsHideTheClothOfTheOtherStates)
{
    struct Part_State {
        int char_id, costume_state;
        std::set<int> hidden;
    };
    const Part_State states[] = {{19, 0, {13, 15}}, {19, 1, {14}}, {28, 0, {14, 15}}, {28, 1, {11, 12, 13}}};
    for (const Part_State &p : states) {
        SCOPED_TRACE(std::to_string(p.char_id) + " state " + std::to_string(p.costume_state));
        const Model_Work &m = Load(p.char_id, 0);
        ASSERT_EQ(m.loaded, 1);
        g_Char_Work[0].costume_state = p.costume_state;
        std::set<int> hidden;
        for (int k = 0; k < m.material_count; k++)
            if (Check_Material_Hidden(0, k)) {
                hidden.insert(k);
                EXPECT_GT(m.attribute_ranges[k].FaceCount, 0u) << k;
            }
        EXPECT_EQ(hidden, p.hidden);
        g_Char_Work[0].costume_state = -1;
        Free_Model_Slot(0);
    }
}

// With stencil shadows every fighter gets a closed shadow volume from its
// point representatives.
TEST_F(DemoFighterSkin, StencilShadowsGiveClosedVolumes)
{
    g_Custom.shadow_mode = SHADOW_VOLUME;
    for (int c : {0, 12, 19, 29}) {
        SCOPED_TRACE(c);
        const Model_Work &m = Load(c, 0);
        ASSERT_EQ(m.point_reps_loaded, 1);
        ASSERT_NE(m.shadow_mesh, nullptr);
        EXPECT_TRUE(volume_test::Check_Closed(volume_test::Read_Volume(m.shadow_mesh)));
        Free_Model_Slot(0);
    }
}

}  // namespace
