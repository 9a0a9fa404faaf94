// demo_figures_test.cpp -- every fighter, stage and mob of the demo data set loads through the game's readers,
// with the bones, keys, materials and pictures the battle and the drawing use
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "platform/file.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data_suite.h"
#include "support/fighter_ids.h"
#include "support/work_dir.h"
#include "tests/assets/figure_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using figure_test::Free_Figure;
using figure_test::Free_Model_Slot;

constexpr int FIGHTER_BONE_COUNT = 31;      // joints 0-30 are hit points of character 6
constexpr int FIGHTER_MATERIAL_COUNT = 20;
constexpr int SCRIPTED_KEY_MIN = 8;          // the scripts' clocks reach about 8, their key writes key 4
constexpr int BURST_KEY_MIN = 3;

// The range test relies on the action numbers from SP_1 to O_D_5 lying together. BURST falls
// inside that range but is left out, since it has a smaller minimum of its own.
bool Is_Scripted(int action)
{
    return (action >= SP_1 && action <= O_D_5 && action != BURST) || action == WIN_0 || action == WIN_1 ||
           action == Throw;
}

// What the timing table makes the clock of a common action reach.
int Timing_Keys(int obj_id, int action)
{
    // The latest phase end is rounded up and one is added because keys count from 0: an end of 6.5
    // becomes 7 and needs keys 0 to 7, so 8. With all ends at 0 the result is 1, which the caller
    // raises to 2.
    float end = 0.0f;
    for (float e : Get_Action_Timing(obj_id, action).phase_end)
        end = std::max(end, e);
    return static_cast<int>(std::ceil(end)) + 1;
}

class DemoFigures : public Demo_Data_Suite {
protected:
    // The log is switched on and opened before the tables and the device are set up, so that Trace
    // can show what the loaders wrote during the test.
    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        Reset_Record_Gfx_Adapter();
        Set_Message_Box_Script("");
        g_Custom = {};
        g_Motion_Key = MOTION_KEY_FIRST;
        g_Quit_Request = 0;
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Debug_Log_On = 1;
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        Init_Move_Data();
        Init_Char_Tables();
        d3d = Create_Record_Direct3D();
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_UNKNOWN);
        ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device),
                  GFX_OK);
    }

    // Frees slot 0 and all stage and mob figures whatever the test loaded, so a test stopped early
    // by an assertion leaves nothing for the next one. The figures go before the device that holds
    // their buffers.
    void TearDown() override
    {
        Free_Model_Slot(0);
        for (int i = 0; i < STAGE_MAX; i++)
            Free_Figure(g_Stage_Motion[i], g_Stage_Model[i]);
        for (int i = 0; i < MOB_MAX; i++)
            Free_Figure(g_Mob_Motion[i], g_Mob_Model[i]);
        g_Device->Release();
        g_Device = nullptr;
        d3d->Release();
        Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
        g_Quit_Request = 0;
    }

    // The log is still open and its last lines may sit in the stream's buffer, so it is flushed
    // before the file is read through a second stream.
    std::string Trace()
    {
        std::fflush(g_Debug_Log_File);
        return Demo_Dir().read("Game_Debug.txt");
    }

    Gfx_Direct3D *d3d = nullptr;
};

// Fighters go through model slot 0 one after another, and the message, quit and log checks wait
// until the end, where they cover all of them together.
TEST_F(DemoFigures, EveryFighterLoadsAllItsMotionsAndItsModel)
{
    for (int id : Fighter_Obj_Ids()) {
        SCOPED_TRACE(id);
        char path[64];
        // The path must end in Motion.mot: further down its last 10 characters are cut off and
        // Char.msd is put in their place to find the point representatives in the same folder.
        std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", id);
        Load_Char_Motion_Mot(id, path, 0, false);
        const Motion_Set &set = *g_Motion_Set[0];
        for (int action = 0; action < ACTION_MAX; action++) {
            const Motion &m = set.motions[action];
            ASSERT_EQ(m.loaded, 1) << g_Motion_Name[static_cast<size_t>(action)];
            EXPECT_EQ(m.bone_count, FIGHTER_BONE_COUNT);
            // The largest demand wins. A scripted action whose timing asks for 5 keys still needs
            // 8, while one whose timing asks for 12 needs 12.
            int need = std::max(2, Timing_Keys(id, action));
            if (Is_Scripted(action))
                need = std::max(need, SCRIPTED_KEY_MIN);
            if (action == BURST)
                need = std::max(need, BURST_KEY_MIN);
            EXPECT_GE(m.key_count, need) << g_Motion_Name[static_cast<size_t>(action)];
        }
        const Model_Work &model = *g_Model_Work[0];
        ASSERT_EQ(model.loaded, 1);
        EXPECT_EQ(model.bind_count, FIGHTER_BONE_COUNT);
        EXPECT_EQ(model.material_count, FIGHTER_MATERIAL_COUNT);
        EXPECT_NE(model.textures[0], nullptr);
        EXPECT_GT(model.vertices, 0);
        // Keeps the vertex numbers within 16 bits.
        EXPECT_LT(model.vertices, 65536);
        // Every vertex is skinned to a bone of the skeleton.
        void *data = nullptr;
        ASSERT_EQ(model.vertex_buffer->Lock(0, 0, &data, GFX_LOCK_READONLY), GFX_OK);
        const auto *v = static_cast<const Model_Vertex *>(data);
        // The mask takes the lowest byte, the first of the packed bone indices; the later ones are
        // not looked at here.
        for (int i = 0; i < model.vertices; i++)
            ASSERT_LT(v[i].bone_indices & 0xFF, static_cast<uint32_t>(FIGHTER_BONE_COUNT));
        model.vertex_buffer->Unlock();
        // The point representatives cover every vertex.
        ASSERT_TRUE(Load_Point_Reps((std::string(path).substr(0, std::string(path).size() - 10) + "Char.msd").c_str(),
                                    id, 0, g_Model_Work[0]));
        EXPECT_EQ(model.point_reps_loaded, 1);
        // Freed inside the loop so the next fighter starts with an empty slot; the set and model
        // references above must not be used after this.
        Free_Model_Slot(0);
    }
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_EQ(g_Quit_Request, 0);
    // The log has grown over all fighters, so a single search finds an error line from any of
    // them.
    EXPECT_EQ(Trace().find("Err"), std::string::npos);
    EXPECT_EQ(Demo_Dir().read("Gra/utl.dat"), TEMP_FILE_FILLER);
}

TEST_F(DemoFigures, PalettesCarryTheStartUpMaterialKinds)
{
    g_Char_Work[0].char_id = 2;
    // The start-up kinds are copied before the table is zeroed, so a nonzero kind found afterwards
    // must have come from the load.
    const std::vector<int> kinds(g_Material_Kind.begin(), g_Material_Kind.end());
    g_Material_Kind.fill(0);
    Load_Char_Motion_Mot(2, "Obj_Data_Qv\\Obj_2\\Motion.mot", 0, false);
    ASSERT_EQ(g_Model_Work[0]->loaded, 1);
    EXPECT_NE(Trace().find("pcf_Load\n"), std::string::npos);
    // A character has a row of 50 kinds, so character 2 starts at 100 and entries 100 to 119 are
    // compared.
    for (int k = 0; k < FIGHTER_MATERIAL_COUNT; k++)
        EXPECT_EQ(g_Material_Kind[static_cast<size_t>(2 * 50 + k)], kinds[static_cast<size_t>(2 * 50 + k)]) << k;
    // Pins one entry, number 108, to a nonzero value; the comparison above would also hold if the
    // kinds had been 0 from the start.
    EXPECT_EQ(g_Material_Kind[2 * 50 + 8], 3);
}

TEST_F(DemoFigures, StagesAndMobsLoadWithTheirModels)
{
    for (int s = 0; s < STAGE_MAX; s++) {
        // An assertion, because the lines below read through the stage pointers this load fills.
        ASSERT_EQ(Load_Stage_Motion(s), 1);
        EXPECT_EQ(g_Stage_Motion[s]->loaded, 1) << s;
        EXPECT_EQ(g_Stage_Model[s]->loaded, 1) << s;
        EXPECT_NE(g_Stage_Model[s]->textures[0], nullptr) << s;
    }
    // The stage animation runs mob types 0 and 1 over clock 0-2, type 2 over 0-1, type 3 over 0-6.
    const int keys[] = {3, 3, 2, 7};
    for (int mob = 0; mob < 4; mob++) {
        Load_Mob_Motion(mob);
        ASSERT_EQ(g_Mob_Motion[mob]->loaded, 1) << mob;
        // An exact count, unlike the minimum for fighters: a clock running 0-6 uses keys 0 to 6,
        // which makes 7.
        EXPECT_EQ(g_Mob_Motion[mob]->key_count, keys[mob]);
        EXPECT_EQ(g_Mob_Model[mob]->loaded, 1) << mob;
        EXPECT_EQ(g_Mob_Model[mob]->bind_count, 3);
    }
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

}  // namespace
