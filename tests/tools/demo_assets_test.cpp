// demo_assets_test.cpp -- every picture, mesh and effect the start-up loader names loads from the demo data
// set, and the effect files carry every technique and parameter the drawing sets
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "platform/file.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data_suite.h"
#include "support/work_dir.h"
#include "tools/demo_data.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The data set is written once for the suite; every test runs inside it.
class DemoAssets : public Demo_Data_Suite {
protected:
    // The settings and slots are globals that outlive a test, so they are put back to known values
    // before anything loads. The log file is opened by a relative path and lands in the demo
    // folder, where the effect test reads it back through Demo_Dir(). The device comes last and is
    // stored in g_Device, which the mesh test also hands to the mesh reader.
    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        Reset_Record_Gfx_Adapter();
        Set_Message_Box_Script("");
        g_Custom = {};
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Texture_Dither = 0;
        g_Target_Screen_Size = 0;
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        d3d = Create_Record_Direct3D();
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_UNKNOWN);
        ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device),
                  GFX_OK);
    }

    // Release runs from the inside out: pictures, meshes, effects and the cube texture first, then
    // the device that made them, then the Direct3D object. The log is closed at the end, so it is
    // still open while the releases run.
    void TearDown() override
    {
        for (Gfx_Texture *&t : textures) {
            if (t)
                t->Release();
        }
        // Rows are released by number whether or not the test filled them, so a test need not keep
        // a list of the rows it used.
        for (int row = 0; row < MESH_SLOT_MAX; row++)
            Release_Mesh_Slot(row);
        for (Gfx_Effect *&e : g_Effect) {
            if (e)
                e->Release();
            // The slot is a global, so it is cleared after the release; otherwise the next test's
            // teardown would release the same effect again.
            e = nullptr;
        }
        if (g_Cube_Texture)
            g_Cube_Texture->Release();
        g_Cube_Texture = nullptr;
        g_Device->Release();
        g_Device = nullptr;
        d3d->Release();
        Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
        g_Custom = {};
    }

    // Loads a picture the game way and keeps it; the texture or null.
    Gfx_Texture *Picture(const char *name, int size, Gfx_Format format)
    {
        // The empty entry is pushed before the load so the loader writes straight into the vector.
        // TearDown then releases the texture even when a check in the test fails. The address of
        // back() holds just until the next push_back, which may move the entries, so it is used
        // within this one call and not kept.
        textures.push_back(nullptr);
        EXPECT_TRUE(Load_Texture(name, &textures.back(), size, format, 0));
        EXPECT_NE(textures.back(), nullptr) << name;
        return textures.back();
    }

    // Kept as a member because it must outlive the device made from it; TearDown releases it after
    // g_Device.
    Gfx_Direct3D *d3d = nullptr;
    // Owns what Picture loaded, null entries included; textures that a test loads by other calls
    // are not in here and are released by that test.
    std::vector<Gfx_Texture *> textures;
};

// Walks the same tables as the start-up loader, so an entry added there is covered without a
// change here. Failed loads are reported by Picture with the file name, and the loop goes on to
// the next one.
TEST_F(DemoAssets, EveryStartUpPictureLoads)
{
    for (const Startup_Texture &t : STARTUP_TEXTURES)
        Picture(t.name, 0, t.format);
    Picture(STARTUP_NOTICE_TEXTURE.name, 0, STARTUP_NOTICE_TEXTURE.format);
    Picture(STARTUP_BUMP_TEXTURE.name, 0, STARTUP_BUMP_TEXTURE.format);
    // Dithering is on just for the character pictures that follow and is switched off before the
    // ramps load.
    g_Texture_Dither = 1;
    for (int i = 0; i < STARTUP_CHAR_PICTURES; i++) {
        char name[64];
        std::snprintf(name, sizeof(name), CHAR_PICTURE_NAME, i);
        Gfx_Texture *card = Picture(name, 512, GFX_FMT_A4R4G4B4);
        Gfx_Surface_Desc d = {};
        // With no card the description stays zeroed, so the width check below fails with 0 against
        // 512 instead of the test reading through a null pointer.
        if (card)
            card->GetLevelDesc(0, &d);
        EXPECT_EQ(d.Width, 512u);
        // The name buffer is reused here, which is fine because the card load that used the
        // earlier name has finished.
        std::snprintf(name, sizeof(name), CHAR_SEL_PICTURE_NAME, i);
        Picture(name, 0, GFX_FMT_A4R4G4B4);
    }
    g_Texture_Dither = 0;
    for (const Startup_Ramp &r : STARTUP_RAMPS)
        Picture(r.name, r.size, GFX_FMT_A1R5G5B5);
    for (const Startup_Ramp &r : SWITCH_RAMPS)
        Picture(r.name, r.size, GFX_FMT_A1R5G5B5);
    // This loader takes no output pointer: the result is kept in g_Cube_Texture, which TearDown
    // releases and clears.
    EXPECT_EQ(Load_Cube_Texture(CUBE_PICTURE_NAME), 1);
    // Checked once at the end, as the count covers the loads of the whole test; SetUp starts the
    // message box script afresh.
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

// The pictures the battle draws with a blend that reads their colour (the
// source colour / source alpha pair, the added ones) keep or light the scene
// behind them by what lies round the painted shape: loaded the game way (its
// format, its colour key), every texel of every table entry or mesh that
// names one must be opaque, or a dark or bright box shows round the spark,
// glow, smoke or flash.
TEST_F(DemoAssets, PicturesOfTheColourBlendsAreOpaqueEverywhere)
{
    // First the formats in which the game loads this picture are collected, then it is loaded once
    // for each of them. The format matters because it decides how alpha is stored: a picture could
    // be opaque in one format and not in another.
    for (const char *name : DEMO_OPAQUE_BLACK_PICTURES) {
        std::vector<Gfx_Format> formats;
        for (const Startup_Texture &t : STARTUP_TEXTURES) {
            // The string_view makes this a comparison of characters; two const char pointers would
            // be compared by address.
            if (std::string_view(t.name) == name)
                formats.push_back(t.format);
        }
        // Pictures named by meshes have no format in a table, so they are tested as A8R8G8B8. A
        // picture found both here and in the start-up table is loaded for both.
        for (const char *mesh_picture : DEMO_MESH_PICTURES) {
            if (std::string_view(mesh_picture) == name)
                formats.push_back(GFX_FMT_A8R8G8B8);
        }
        // Without this check a misspelt or dropped name would give an empty list, the loop below
        // would not run, and the picture would pass untested.
        EXPECT_FALSE(formats.empty()) << name << " is no picture of the start-up table nor of a mesh";
        for (Gfx_Format format : formats) {
            Gfx_Texture *texture = Picture(name, 0, format);
            ASSERT_NE(texture, nullptr) << name;
            Gfx_Surface_Desc d = {};
            texture->GetLevelDesc(0, &d);
            Gfx_Locked_Rect lock = {};
            ASSERT_EQ(texture->LockRect(0, &lock, nullptr, GFX_LOCK_READONLY), GFX_OK) << name;
            // The texel size differs between the formats, so the address is worked out in bytes:
            // row times Pitch plus column times this size. With 2 bytes and a Pitch of 128, texel
            // x 3, y 2 is at 2 * 128 + 3 * 2 = 262. Pitch is used in place of width times size
            // because a locked row may be padded.
            const int bytes = Gfx_Format_Bytes(format);
            int transparent = 0;
            for (uint32_t y = 0; y < d.Height; y++) {
                for (uint32_t x = 0; x < d.Width; x++) {
                    uint32_t argb = 0;
                    Gfx_Unpack_Argb(format, static_cast<const uint8_t *>(lock.pBits) + y * lock.Pitch + x * bytes,
                                    &argb);
                    // The comparison adds 1 for a texel that is not fully opaque: 0xFF000000
                    // shifts down to 0xFF and adds 0, while 0x00FF00FF shifts down to 0 and adds
                    // 1. Counting keeps the output to one line per picture and format.
                    transparent += (argb >> 24) != 0xFFu;
                }
            }
            texture->UnlockRect(0);
            EXPECT_EQ(transparent, 0) << name << " (format " << format << ") has texels short of opaque";
        }
    }
}

// Loads the one stored sheet four times, as the different targets need it: at its own size, at 640
// with the post edge setting, at 256, and at 640 by 480 through the loader that takes width and
// height.
TEST_F(DemoAssets, RenderTargetsComeFromTheUtilitySheet)
{
    Gfx_Texture *capture = nullptr;
    Gfx_Texture *edge = nullptr;
    Gfx_Texture *glare = nullptr;
    Gfx_Texture *full = nullptr;
    EXPECT_TRUE(Load_Target_Texture_Dat(Make_Stored_Name(TARGET_PICTURE_NAME, ".dat").c_str(), &capture, 0,
                                        GFX_FMT_A1R5G5B5));
    // Both settings are in place before the edge target loads. The screen size flag is cleared
    // again for the later targets, while the edge type stays so that the check below can show the
    // load left it unchanged.
    g_Custom.edge_type = EDGE_POST;
    g_Target_Screen_Size = 1;
    EXPECT_TRUE(Load_Target_Texture_Dat(Make_Stored_Name(TARGET_PICTURE_NAME, ".dat").c_str(), &edge, 640,
                                        GFX_FMT_A4R4G4B4));
    g_Target_Screen_Size = 0;
    EXPECT_EQ(g_Custom.edge_type, EDGE_POST);
    EXPECT_TRUE(Load_Target_Texture_Dat(Make_Stored_Name(TARGET_PICTURE_NAME, ".dat").c_str(), &glare, 256,
                                        GFX_FMT_A1R5G5B5));
    EXPECT_TRUE(Load_Target_Texture_Wh_Dat(Make_Stored_Name(TARGET_PICTURE_NAME, ".dat").c_str(), &full, 640, 480,
                                           GFX_FMT_A1R5G5B5));
    Gfx_Surface_Desc d = {};
    capture->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Width, 512u);   // the sheet's own size
    // These four were not loaded through Picture, so TearDown does not know them; they are
    // released here while the device still exists.
    for (Gfx_Texture *t : {capture, edge, glare, full}) {
        ASSERT_NE(t, nullptr);
        t->Release();
    }
}

// Compares two readings of the same file: the game's loader fills the mesh slot, then the raw mesh
// reader gives the material list with the picture names. The slot must hold a texture exactly
// where the file names one.
TEST_F(DemoAssets, EveryStartUpMeshLoadsWithItsTextures)
{
    int textured = 0;
    for (const Startup_Mesh &m : STARTUP_MESHES) {
        const std::string stored = Make_Stored_Name(m.name, ".hxf");
        EXPECT_EQ(Load_Mesh_Hxf(m.bump, stored.c_str(), m.row), 1) << m.name;
        const Mesh_Slot &slot = g_Mesh_Slot[static_cast<size_t>(m.row)];
        ASSERT_NE(slot.mesh, nullptr) << m.name;
        EXPECT_EQ(slot.mesh->GetFVF(), MESH_SLOT_FVF) << m.name;
        uint32_t ranges = 0;
        // With a null table the call just reports the number of ranges. It must equal the material
        // count, so a material without a range of its own shows up here.
        slot.mesh->GetAttributeTable(nullptr, &ranges);
        EXPECT_EQ(ranges, slot.material_count) << m.name;

        // Each material that names a picture has it, and only those.
        uint8_t keys[SCRAMBLE_PASSES];
        // The second reading goes past the slot loader, so it has to fetch the image keys itself
        // before Read_Data_File can use them.
        Get_Image_Keys(keys);
        std::vector<uint8_t> text;
        ASSERT_EQ(Read_Data_File(stored.c_str(), keys, text), 1);
        Gfx_Mesh *mesh = nullptr;
        Gfx_Buffer *materials = nullptr;
        uint32_t count = 0;
        ASSERT_EQ(Load_Mesh_From_X_In_Memory(text.data(), static_cast<uint32_t>(text.size()), 0, g_Device, nullptr,
                                             &materials, nullptr, &count, &mesh),
                  GFX_OK);
        // The loop below indexes both the file's materials and the slot's textures with one
        // counter, so the two counts must agree first.
        ASSERT_EQ(count, slot.material_count);
        const auto *named = static_cast<const Gfx_X_Material *>(materials->GetBufferPointer());
        for (uint32_t i = 0; i < count; i++) {
            // Both sides are reduced to present or absent, so a missing texture and an unexpected
            // one both fail.
            EXPECT_EQ(slot.textures[i] != nullptr, named[i].pTextureFilename != nullptr) << m.name << " " << i;
            textured += slot.textures[i] != nullptr;
        }
        // The material array is read in place inside this buffer, so the release has to wait until
        // the loop is done.
        materials->Release();
        mesh->Release();
    }
    // If no material named a picture, the comparison above would hold everywhere with nothing
    // loaded; this makes sure at least one texture took part.
    EXPECT_GT(textured, 0);
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

// What the drawing asks of each effect slot: techniques by name, parameters by name and type.
struct Contract_Param {
    // Looked up by exact spelling in the effect, so odd names must stay as the effect files and
    // the drawing write them.
    const char *name;
    Gfx_Fx_Param_Type type;
};

// An empty technique or parameter list does not skip the slot: its effect must still be loaded,
// and the techniques it has are still run.
struct Effect_Contract {
    int slot;
    std::vector<const char *> techniques;
    std::vector<Contract_Param> params;
};

// Shared by the slots FX_TOON, FX_N3_TOON, FX_EDGE and FX_TOON_EX, so an entry added here becomes
// a demand on all four effects.
const std::vector<Contract_Param> TOON_PARAMS = {
    {"mWorldMatrixArray", GFX_FXP_MATRIX}, {"mViewProj", GFX_FXP_MATRIX},   {"Tex1_UV_Y", GFX_FXP_FLOAT},
    {"MaterialDiffuse", GFX_FXP_VECTOR},   {"MaterialAmbient", GFX_FXP_VECTOR}, {"lhtDir", GFX_FXP_VECTOR},
    {"lightDiffuse", GFX_FXP_VECTOR},      {"CurNumBones", GFX_FXP_INT},     {"Edge_Add", GFX_FXP_FLOAT},
    {"Slopes_Value", GFX_FXP_INT},         {"Kami_Pika", GFX_FXP_INT},
};

// base is taken by value, so the shared list it is copied from stays unchanged. The 11 entries of
// TOON_PARAMS plus testF give the 12 that FX_TOON must have.
std::vector<Contract_Param> Plus(std::vector<Contract_Param> base, const std::vector<Contract_Param> &more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The common part of FX_SHADOW_VOLUME and FX_SHADOW_MAP; their own colours, light vectors and
// matrices are added in the table below.
const std::vector<Contract_Param> LIT_PARAMS = {
    {"mWorldMatrixArray", GFX_FXP_MATRIX}, {"mViewProj", GFX_FXP_MATRIX},  {"Tex1_UV_Y", GFX_FXP_FLOAT},
    {"g_mWorldViewProjection", GFX_FXP_MATRIX}, {"g_mWorldView", GFX_FXP_MATRIX}, {"L_V", GFX_FXP_FLOAT},
    {"g_vMatColor", GFX_FXP_VECTOR},       {"g_txScene", GFX_FXP_TEXTURE}, {"Toon_txScene", GFX_FXP_TEXTURE},
    {"lightDiffuse", GFX_FXP_VECTOR},      {"CurNumBones", GFX_FXP_INT},    {"Edge_Add", GFX_FXP_FLOAT},
    {"Slopes_Value", GFX_FXP_INT},
};

// The table is a local static, built on the first call. By then the two shared lists it copies
// have been constructed.
const std::vector<Effect_Contract> &Contracts()
{
    static const std::vector<Effect_Contract> contracts = {
        {FX_TOON, {}, Plus(TOON_PARAMS, {{"testF", GFX_FXP_FLOAT}})},
        {FX_ANIME,
         {},
         {{"mWorldMatrixArray", GFX_FXP_MATRIX}, {"mViewProj", GFX_FXP_MATRIX}, {"MaterialDiffuse", GFX_FXP_VECTOR},
          {"MaterialAmbient", GFX_FXP_VECTOR}, {"lhtDir", GFX_FXP_VECTOR}, {"lightDiffuse", GFX_FXP_VECTOR},
          {"Dif_Alp", GFX_FXP_FLOAT}, {"Slopes_Value", GFX_FXP_INT}}},
        {FX_N3_TOON, {}, TOON_PARAMS},
        {FX_SHADOW_VOLUME,
         {"Shadow", "Shadow_DirLeft", "RenderShadowVolume", "RenderShadowVolume_DirLeft", "Nomal_Draw"},
         Plus(LIT_PARAMS, {{"g_vShadowColor", GFX_FXP_VECTOR},
                           {"g_vLightColor", GFX_FXP_VECTOR},
                           {"g_vLightView", GFX_FXP_VECTOR},
                           {"g_fFarClip", GFX_FXP_FLOAT}})},
        {FX_SHADOW_NV, {}, {}},
        {FX_SHADOW_MAP,
         {"TShader"},
         Plus(LIT_PARAMS, {{"vLightDir", GFX_FXP_VECTOR},
                           {"g_vAmbient", GFX_FXP_VECTOR},
                           {"Chage_SV", GFX_FXP_INT},
                           {"mWLP", GFX_FXP_MATRIX},
                           {"mWLPB", GFX_FXP_MATRIX},
                           {"ShadowMap", GFX_FXP_TEXTURE}})},
        {FX_BUMP, {}, {}},
        {FX_GLARE, {"HighlightShader", "LowpassShader"}, {{"MeshTexture", GFX_FXP_TEXTURE}}},
        {FX_EDGE,
         {"Edge_3", "Edge_4"},
         Plus(TOON_PARAMS, {{"ID_Z", GFX_FXP_FLOAT},
                            {"E2_Tex_Add_0", GFX_FXP_VECTOR},
                            {"E2_Tex_Add_1", GFX_FXP_VECTOR},
                            {"E2_Tex_Add_2", GFX_FXP_VECTOR},
                            {"E2_Tex_Add_3", GFX_FXP_VECTOR}})},
        {FX_TOON_EX, {}, Plus(TOON_PARAMS, {{"testF", GFX_FXP_FLOAT}, {"Power1", GFX_FXP_FLOAT}, {"ColorCheck", GFX_FXP_INT}})},
    };
    return contracts;
}

// Loads all effects first, then checks each slot in two steps: the names and types the drawing
// relies on, then a full run of the techniques.
TEST_F(DemoAssets, EveryEffectLoadsWithItsContract)
{
    // Nothing is returned to check here; a failed load is looked for in the message box count, the
    // log and the slot pointer.
    for (const Startup_Effect &e : STARTUP_EFFECTS)
        Load_Effect(e.name, e.slot);
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_EQ(Demo_Dir().read("Game_Debug.txt").find("LoadErr"), std::string::npos);
    for (const Effect_Contract &c : Contracts()) {
        Gfx_Effect *effect = g_Effect[static_cast<size_t>(c.slot)];
        ASSERT_NE(effect, nullptr) << "slot " << c.slot;
        for (const char *technique : c.techniques)
            EXPECT_TRUE(effect->GetTechniqueByName(technique).valid()) << "slot " << c.slot << " " << technique;
        for (const Contract_Param &p : c.params) {
            Gfx_Fx_Param_Desc desc = {};
            // An assertion, because the type compared next means something only when the
            // description was filled in; a missing parameter ends the test with its slot and name.
            ASSERT_EQ(effect->GetParameterDesc(effect->GetParameterByName(p.name), &desc), GFX_OK)
                << "slot " << c.slot << " " << p.name;
            EXPECT_EQ(desc.Type, p.type) << "slot " << c.slot << " " << p.name;
        }
        // Every technique runs its passes on the device.
        for (uint32_t t = 0; t < effect->GetTechniqueCount(); t++) {
            // The calls follow the order an effect needs: choose the technique, Begin to learn the
            // pass count, then BeginPass, CommitChanges and EndPass for each pass, and End before
            // the next technique is chosen.
            ASSERT_EQ(effect->SetTechnique(effect->GetTechnique(t)), GFX_OK);
            uint32_t passes = 0;
            ASSERT_EQ(effect->Begin(&passes, 0), GFX_OK);
            EXPECT_GE(passes, 1u);
            for (uint32_t p = 0; p < passes; p++) {
                EXPECT_EQ(effect->BeginPass(p), GFX_OK);
                EXPECT_EQ(effect->CommitChanges(), GFX_OK);
                EXPECT_EQ(effect->EndPass(), GFX_OK);
            }
            EXPECT_EQ(effect->End(), GFX_OK);
        }
    }
    Gfx_Fx_Param_Desc bones = {};
    g_Effect[FX_TOON]->GetParameterDesc(g_Effect[FX_TOON]->GetParameterByName("mWorldMatrixArray"), &bones);
    // The type check above sees a matrix whether it is single or an array; Elements holds the
    // array length, so a shorter bone array fails here.
    EXPECT_EQ(bones.Elements, 100u);
}

}  // namespace
