// startup_loader_test.cpp -- Init_Data on the generated data set: its steps in order, what it fills, the
// palette-changer subset, a start without data and the stop when a temporary file cannot be made
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/font.h"
#include "platform/gfx_draw_capture.h"
#include "platform/gfx/mesh.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "render/render_fixture.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "support/demo_data_suite.h"
#include "support/split_lines.h"
#include "support/work_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// This list is both the filter that Step_Tags applies to the log and the order expected of it, so
// a step added to or moved in Init_Data has to be changed here too.
const std::vector<std::string> STEP_TAGS = {"Init_Toon", "Init_Aud",  "Init_X_D", "Init_T_X",  "Init_T_C", "Init_T_S",
                                            "Init_S_U",  "Init_S_A", "Init_F_S", "Init_F_TX", "Init_ST"};

template <class Table>
void Release_All_Of(Table &objects)
{
    // The entry is taken by reference, so Release_Object is handed the table's own pointer and not
    // a copy of it.
    for (auto *&object : objects)
        Release_Object(object);
}

// Everything Init_Data makes, given back.
void Release_Startup_Objects()
{
    // Both fixtures call this first in TearDown, while the device that made these objects still
    // exists.
    for (int s = 0; s < STAGE_MAX; s++) {
        Delete_Motion(g_Stage_Motion[s]);
        Delete_Model(g_Stage_Model[s]);
    }
    for (int row = 0; row < MESH_SLOT_MAX; row++)
        Release_Mesh_Slot(row);
    Release_All_Of(g_Texture);
    Release_All_Of(g_Texture_Bump);
    Release_All_Of(g_Char_Picture);
    Release_All_Of(g_Char_Sel_Picture);
    Release_All_Of(g_Toon_Texture);
    Release_All_Of(g_Effect);
    Release_All_Of(g_Glare_Target);
    Release_All_Of(g_Shadow_Target);
    Release_Object(g_Glare_Full_Target);
    Release_Object(g_Screen_Copy);
    Release_Object(g_Screen_Capture);
    Release_Object(g_Edge_Depth);
    Release_Object(g_Edge_Id_Target);
    Release_Object(g_Edge_Target);
    Release_Object(g_Cube_Texture);
    Release_Object(g_White_Texture);
    Release_Object(g_Screen_Quad_Vb);
    Release_Object(g_Screen_Quad_Ib);
}

// Init_Data works on globals, so SetUp puts the ones these tests depend on into a known state and
// TearDown gives back what was made. A test changes its settings after SetUp and before it calls
// Init_Data, because SetUp would overwrite them.
class InitData : public Demo_Data_Suite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        Use_Virtual_Clock(1, 0);
        // This also undoes the smaller render target limit that one of the tests sets, so it
        // cannot leak into the next.
        Reset_Record_Gfx_Adapter();
        Set_Message_Box_Script("");
        g_Custom = {};
        g_Custom.texture_32bit = 1;
        g_Custom.stage_objects = 1;
        g_Palette_Mode = 0;
        g_Net_Mode = NET_MODE_OFF;
        // Starting from SCENE_NONE makes the later SCENE_RESET proof that Init_Data reached its
        // end. The test that stops the loader expects this value to be still there.
        g_Scene = SCENE_NONE;
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        g_Scale_X = g_Scale_Y = 1.0f;
        g_Quit_Request = 0;
        // The log is what the tests read the step order from, so it has to be switched on and open
        // before Init_Data runs.
        g_Debug_Log_On = 1;
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        ASSERT_NE(g_Debug_Log_File, nullptr);
        g_D3d = Create_Record_Direct3D();
        Gfx_Present_Params p = {};
        p.Windowed = 1;
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = GFX_FMT_D24S8;
        // The global is filled before CreateDevice, which is given its address and not that of the
        // local copy.
        g_Present_Params = p;
        g_Stencil_Available = 1;
        ASSERT_EQ(g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING,
                                      &g_Present_Params, &g_Device),
                  GFX_OK);
        ASSERT_TRUE(g_Sound.Init_Dx_Audio());
    }

    void TearDown() override
    {
        // The order matters: the loaded objects go first, then the audio, then the device, and the
        // Direct3D object that created the device last.
        Release_Startup_Objects();
        g_Sound.Release_Dx_Audio();
        Release_Object(g_Device);
        Release_Object(g_D3d);
        // Two tests close the log themselves and leave the pointer null, so this line is also
        // reached with null.
        Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
        g_Custom = {};
        g_Palette_Mode = 0;
        g_Scene = SCENE_NONE;
        g_Quit_Request = 0;
        Use_Virtual_Clock(0, 0);
    }

    // The step tags of the trace, in order, without the loaders' own lines.
    std::vector<std::string> Step_Tags()
    {
        // The log is still open for writing, so lines held in its buffer must reach the disk
        // before the file is read by name.
        std::fflush(g_Debug_Log_File);
        std::vector<std::string> tags;
        // The log is read from the demo folder. Tests that move to a folder of their own reopen
        // the log there and search it themselves. A line counts only when it equals a tag in full.
        for (const std::string &line : Split_Lines(Demo_Dir().read("Game_Debug.txt")))
            for (const std::string &t : STEP_TAGS)
                if (line == t)
                    tags.push_back(line);
        return tags;
    }
};

TEST_F(InitData, GeneratedDataLoadsEveryStepInOrderAndStartsTheTitle)
{
    // The 9 is a marker: the check for 0 further down can only pass if the fighter was really set
    // again.
    g_Char_Work[0].char_id = 9;
    Set_Start_Fighters();
    Init_Data();
    // Comparing whole lists catches a missing, repeated or swapped step at once.
    EXPECT_EQ(Step_Tags(), STEP_TAGS);
    EXPECT_EQ(g_Scene, SCENE_RESET);
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_EQ(g_Quit_Request, 0);

    for (int s = 0; s < STAGE_MAX; s++) {
        // This one is an ASSERT because the next line reads through the pointer.
        ASSERT_NE(g_Stage_Motion[s], nullptr);
        EXPECT_EQ(g_Stage_Motion[s]->loaded, 1) << s;
        EXPECT_EQ(g_Stage_Model[s]->loaded, 1) << s;
        EXPECT_NE(g_Stage_Model[s]->textures[0], nullptr) << s;
    }
    // The loops walk the loader's own tables, so a new row is covered without touching the test.
    // The slot is the row stored in the entry, not its position in the table.
    for (const Startup_Mesh &m : STARTUP_MESHES)
        EXPECT_NE(g_Mesh_Slot[static_cast<size_t>(m.row)].mesh, nullptr) << m.name;
    for (const Startup_Texture &t : STARTUP_TEXTURES)
        EXPECT_NE(g_Texture[static_cast<size_t>(t.index)], nullptr) << t.name;
    EXPECT_NE(g_Texture[78], nullptr);
    EXPECT_EQ(g_Texture[5], nullptr);
    for (int c = 0; c < STARTUP_CHAR_PICTURES; c++) {
        EXPECT_NE(g_Char_Picture[static_cast<size_t>(c)], nullptr) << c;
        EXPECT_NE(g_Char_Sel_Picture[static_cast<size_t>(c)], nullptr) << c;
    }
    for (Gfx_Texture *ramp : g_Toon_Texture)
        EXPECT_NE(ramp, nullptr);
    EXPECT_NE(g_Screen_Capture, nullptr);
    EXPECT_NE(g_Cube_Texture, nullptr);
    EXPECT_NE(g_Effect[FX_TOON], nullptr);
    EXPECT_NE(g_Effect[FX_ANIME], nullptr);
    EXPECT_NE(g_Effect[FX_N3_TOON], nullptr);
    EXPECT_EQ(g_Effect[FX_EDGE], nullptr);
    // SetUp cleared g_Custom, so glare is off and its effect stays unloaded. The glare test below
    // sets the option and expects this same entry to be filled.
    EXPECT_EQ(g_Effect[FX_GLARE], nullptr);
    EXPECT_NE(g_White_Texture, nullptr);
    EXPECT_NE(g_Screen_Quad_Vb, nullptr);
    EXPECT_NE(g_Screen_Quad_Ib, nullptr);
    for (int slot = SE_ID_FIRST; slot <= SE_ID_LAST; slot++)
        EXPECT_NE(g_Sound.se_data[static_cast<size_t>(slot)], nullptr) << slot;

    EXPECT_EQ(g_Stage_Type, 4);
    EXPECT_EQ(g_Char_Work[0].char_id, 0);
    EXPECT_EQ(g_Char_Work[1].char_id, 2);
    // The 640 by 480 screen gives 480 here, while the test with EDGE_POST expects 640 on the same
    // screen.
    EXPECT_EQ(g_Edge_Target_Size, 480);
    EXPECT_EQ(g_Motion_Key, MOTION_KEY_FIRST);
    EXPECT_EQ(g_Image_Key, IMAGE_KEY_FIRST);
    EXPECT_EQ(g_Swing_Factor[19], 0.2f);
    EXPECT_EQ(g_Swing_Factor[26], 0.4f);
    EXPECT_EQ(g_Material_Kind_Default, g_Material_Kind);
    EXPECT_NE(Get_Move_Data(0, S_ATT_4).hit_stop_ms, 0);
    // The temporary files stay behind in Gra after the load, with the filler as their whole
    // content.
    EXPECT_EQ(Demo_Dir().read("Gra/utl.dat"), TEMP_FILE_FILLER);
    EXPECT_EQ(Demo_Dir().read("Gra/utl2.dat"), TEMP_FILE_FILLER);
}

TEST_F(InitData, PaletteChangerLoadsOnlyTheFirstMeshRowAndNoPictures)
{
    g_Palette_Mode = 1;
    Init_Data();
    // The palette changer skips loads inside the steps but not the steps themselves, so the full
    // list is still expected.
    EXPECT_EQ(Step_Tags(), STEP_TAGS);
    EXPECT_EQ(g_Scene, SCENE_RESET);
    EXPECT_NE(g_Mesh_Slot[0].mesh, nullptr);
    for (int row = 1; row < MESH_SLOT_MAX; row++)
        EXPECT_EQ(g_Mesh_Slot[static_cast<size_t>(row)].mesh, nullptr) << row;
    for (Gfx_Texture *t : g_Texture)
        EXPECT_EQ(t, nullptr);
    for (Gfx_Texture *t : g_Char_Picture)
        EXPECT_EQ(t, nullptr);
    for (Gfx_Texture *t : g_Char_Sel_Picture)
        EXPECT_EQ(t, nullptr);
    // The stages, the targets, the sounds and the effects are still loaded.
    EXPECT_EQ(g_Stage_Motion[0]->loaded, 1);
    EXPECT_NE(g_Screen_Capture, nullptr);
    EXPECT_NE(g_Effect[FX_TOON], nullptr);
}

TEST_F(InitData, ScreenSpaceEdgesWithoutTheirTargetAreGivenUp)
{
    g_Custom.edge_type = EDGE_POST;
    // The edge target would be 640 wide, and 640 is more than 512, so it cannot be made.
    Get_Record_Gfx_Adapter().max_render_target_size = 512;   // smaller than the 640-wide screen
    Init_Data();
    EXPECT_EQ(g_Edge_Target_Size, 640);
    // The option itself is changed, so later code that reads edge_type sees EDGE_HULL. The
    // computed size stays at 640 although there is no target of that size.
    EXPECT_EQ(g_Custom.edge_type, EDGE_HULL);
    EXPECT_EQ(g_Effect[FX_EDGE], nullptr);
    EXPECT_EQ(g_Scene, SCENE_RESET);
}

TEST_F(InitData, GlareLoadsItsTargetsAndEffect)
{
    g_Custom.glare = 1;
    Init_Data();
    EXPECT_NE(g_Glare_Target[0], nullptr);
    EXPECT_NE(g_Glare_Target[1], nullptr);
    EXPECT_NE(g_Glare_Full_Target, nullptr);
    EXPECT_NE(g_Screen_Copy, nullptr);
    EXPECT_NE(g_Effect[FX_GLARE], nullptr);
}

TEST_F(InitData, WithoutAnyDataTheLoaderStillRunsToTheTitle)
{
    Scoped_Work_Dir empty;
    // SetUp opened the log in the demo folder. It is opened again here so that the trace lands in
    // the empty folder, where it is read below.
    Close_File(g_Debug_Log_File);
    g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
    Set_Message_Box_Script("ok");
    Init_Data();
    std::fflush(g_Debug_Log_File);
    const std::string trace = empty.read("Game_Debug.txt");
    size_t at = 0;
    for (const std::string &tag : STEP_TAGS) {
        // Each search starts where the previous tag was found, so this checks the order as well as
        // the presence. Once a tag is missing, the position is npos and the tags after it fail
        // too.
        at = trace.find(tag + "\n", at);
        EXPECT_NE(at, std::string::npos) << tag;
    }
    EXPECT_EQ(g_Scene, SCENE_RESET);
    // The motion object exists even without its file, so the loaded flag and not the pointer tells
    // whether there is data.
    EXPECT_EQ(g_Stage_Motion[3]->loaded, 0);
    EXPECT_EQ(g_Mesh_Slot[0].mesh, nullptr);
    EXPECT_EQ(g_Texture[4], nullptr);
    EXPECT_EQ(g_Effect[FX_TOON], nullptr);
    // Only the missing cube map speaks up.
    EXPECT_EQ(Get_Message_Box_Count(), 1);
    // The log lies in the temporary folder, which goes away at the end of this body and before
    // TearDown, so it is closed here. Clearing the pointer keeps TearDown from closing it twice.
    Close_File(g_Debug_Log_File);
    g_Debug_Log_File = nullptr;
}

TEST_F(InitData, TemporaryFileThatCannotBeMadeStopsTheLoader)
{
    Scoped_Work_Dir copy;
    // Only Obj_Data_Qv is copied, so there is no Gra folder to take the temporary file. An
    // entirely empty folder would not do, since the test above runs to the title in one.
    std::filesystem::copy(Demo_Dir().path() + "/Obj_Data_Qv", "Obj_Data_Qv", std::filesystem::copy_options::recursive);
    Close_File(g_Debug_Log_File);
    g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
    Set_Message_Box_Script("ok");
    testing::internal::CaptureStderr();
    Init_Data();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "MSGBOX: 止まりました\n");
    std::fflush(g_Debug_Log_File);
    const std::string trace = copy.read("Game_Debug.txt");
    // "Init_X_D\n" is nine characters long, so this compares the very end of the log: no later
    // step wrote a line.
    EXPECT_EQ(trace.substr(trace.size() - 9), "Init_X_D\n");
    EXPECT_EQ(g_Scene, SCENE_NONE);
    Close_File(g_Debug_Log_File);
    g_Debug_Log_File = nullptr;
}

// ---------------------------------------------------------------------------
// The loading screen

class LoadingScreen : public Render_Test {
protected:
    void SetUp() override
    {
        Render_Test::SetUp();
        Use_Virtual_Clock(1, 0);
        g_Scale_X = g_Scale_Y = g_Text_Scale_X = g_Text_Scale_Y = 1.0f;
        g_Palette_Mode = 0;
        ASSERT_EQ(Init_Dx_G(), 1);
        ASSERT_EQ(Create_Font(14), 1);
        ASSERT_EQ(Create_Font(20), 1);
        ASSERT_TRUE(g_Sound.Init_Dx_Audio());
        // The capture is attached last because it needs the finished device.
        capture.Attach(g_Device);
    }

    void TearDown() override
    {
        Release_Startup_Objects();
        g_Sound.Release_Dx_Audio();
        Render_Test::TearDown();
        Use_Virtual_Clock(0, 0);
    }

    // Where the quads of what was drawn lie and how they are tinted.
    std::vector<float> Drawn_Quads()
    {
        std::vector<float> out;
        // Each vertex adds three floats: x, y and tint. A 32-bit tint can be rounded as a float,
        // 0xFFFFFFFF becoming 4294967296, but both sides of the comparison round alike.
        for (const std::vector<Captured_Vertex> &q : capture.Quads())
            for (const Captured_Vertex &v : q)
                out.insert(out.end(), {v.x, v.y, static_cast<float>(v.color)});
        // The draws are emptied so that the next call returns only what was drawn since. The test
        // needs this to keep its own drawing apart from that of Init_Data.
        capture.draws.clear();
        return out;
    }

    Draw_Capture capture;
};

TEST_F(LoadingScreen, ShowsOneMoreLineBeforeEachGroupOfLoads)
{
    // What four screens with none to three progress lines draw.
    const char *lines[] = {"メッシュ読み込み中", "テクスチャ読み込み中", "サウンド読み込み中"};
    const float line_y[] = {38.0f, 63.0f, 88.0f};
    g_Device->BeginScene();
    for (int n = 0; n <= 3; n++) {
        Draw_Text(20, "Now Loading", 3.0f, 3.0f, 0xFFFFFFFFu);
        for (int i = 0; i < n; i++)
            Draw_Text(14, lines[i], 3.0f, line_y[i], 0xFFFFFFFFu);
    }
    g_Device->EndScene();
    const std::vector<float> want = Drawn_Quads();
    // Without this guard, a capture that recorded nothing would give two empty lists that match.
    ASSERT_FALSE(want.empty());

    Gfx_Core_Device *core = Get_Record_Device(g_Device);
    // The counters are cleared after the reference drawing, so the figures below belong to
    // Init_Data alone.
    core->Clear_Stats();
    Set_Message_Box_Script("ok");   // no data here: the cube map's box
    Init_Data();
    EXPECT_EQ(Drawn_Quads(), want);
    // One present and one clear belong to each of the four screens, the first of which has the
    // heading only.
    EXPECT_EQ(core->Stats().presents, 4u);
    EXPECT_EQ(core->Stats().clears, 4u);
    EXPECT_EQ(g_Scene, SCENE_RESET);
}

}  // namespace
