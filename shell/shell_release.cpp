// shell_release.cpp -- Release_All: the device-bound objects in announced stages, the options and the trace file
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "assets/assets.h"
#include "platform/file.h"
#include "render/render.h"

#include <cstdio>

namespace {

constexpr const char *MODEL_SLOT_TAG[MODEL_SLOT_MAX] = {"R_0_1\n", "R_1_1\n", "R_2_1\n", "R_3_1\n"};
constexpr const char *MOTION_SET_TAG[MODEL_SLOT_MAX] = {"R_0_2\n", "R_1_2\n", "R_2_2\n", "R_3_2\n"};

template <class Table>
void Release_Objects(Table &objects)
{
    for (auto *&object : objects)
        Release_Object(object);
}

void Release_Models_And_Motions()
{
    for (int slot = 0; slot < MODEL_SLOT_MAX; slot++) {
        if (g_Model_Work_Loaded[slot] == 1) {
            Delete_Model(g_Model_Work[slot]);
            g_Model_Work_Loaded[slot] = 0;
            Write_Debug_Log(MODEL_SLOT_TAG[slot]);
        }
        if (g_Motion_Set_Loaded[slot] == 1) {
            // Destroying the set releases each of its motions.
            delete g_Motion_Set[slot];
            g_Motion_Set[slot] = nullptr;
            g_Motion_Set_Loaded[slot] = 0;
            Write_Debug_Log(MOTION_SET_TAG[slot]);
        }
    }
    for (auto &row : g_Face_Texture)
        Release_Objects(row);
    for (int mob = 0; mob < MOB_MAX; mob++) {
        Delete_Model(g_Mob_Model[mob]);
        Delete_Motion(g_Mob_Motion[mob]);
    }
    for (int stage = 0; stage < STAGE_MAX; stage++) {
        Delete_Model(g_Stage_Model[stage]);
        Delete_Motion(g_Stage_Motion[stage]);
    }
}

// The closing lines go through a second, short opening of the trace file.
void Write_Closing_Lines(int closed)
{
    FILE *f = Open_File("Game_Debug.txt", "a+");
    if (!f)
        return;
    std::fprintf(f, "All_Close:%d\n", closed);
    std::fputs("End", f);
    Close_File(f);
}

}  // namespace

/*
Release_All

The last stage of shutdown, and the way out when the device could not be
made. Every stage is announced in the trace before it runs, so a crash in
a release shows where it happened. The trace file is forgotten as soon as
it is closed, so nothing can write to the closed stream.
*/
int Release_All()
{
    Write_Debug_Log("Font_Release\n");
    Release_Objects(g_Font);

    Write_Debug_Log("Dx_Input_Release\n");
    Release_Input_Devices();

    Write_Debug_Log("R_0\n");
    Release_Models_And_Motions();

    Write_Debug_Log("R_1\n");
    for (int row = 0; row < MESH_SLOT_MAX; row++)
        Release_Mesh_Slot(row);

    Write_Debug_Log("R_2\n");
    Release_Objects(g_Shadow_Target);
    Release_Objects(g_Portrait_Texture);
    Release_Object(g_White_Texture);
    Release_Object(g_Shadow_Map);
    Release_Object(g_Shadow_Map_Surface);
    Release_Object(g_Shadow_Map_Depth);

    Write_Debug_Log("R_3\n");
    Release_Objects(g_Char_Picture);
    Write_Debug_Log("R_3_0\n");
    Release_Objects(g_Char_Sel_Picture);
    Write_Debug_Log("R_3_1\n");
    Release_Objects(g_Texture);
    Release_Objects(g_Texture_Bump);

    Write_Debug_Log("R_4\n");
    Release_Object(g_Fade_Quad_Vb);

    Write_Debug_Log("R_5\n");
    Release_Object(g_Screen_Capture);
    Release_Object(g_Screen_Copy);
    // The glare's own targets go with the screen copy they are drawn from.
    Release_Objects(g_Glare_Target);
    Release_Object(g_Glare_Full_Target);
    Release_Object(g_Back_Buffer_Save);

    Write_Debug_Log("R_6\n");
    Release_Object(g_Edge_Depth);
    Release_Object(g_Depth_Save);
    Release_Object(g_Cube_Texture);
    Release_Object(g_Screen_Quad_Ib);
    Release_Object(g_Screen_Quad_Vb);
    Release_Object(g_Edge_Id_Target);
    Release_Object(g_Edge_Target);
    Release_Objects(g_Toon_Texture);

    Write_Debug_Log("R_7\n");
    Release_Objects(g_Effect);

    Write_Debug_Log("R_8\n");
    Write_Debug_Log("Init_Dx_Draw_Release\n");
    Release_Object(g_Ddraw);

    Write_Debug_Log("R_9\n");
    Release_Object(g_Sprite);
    Release_Object(g_Device);
    Release_Object(g_D3d);

    if (g_Net_Mode == NET_MODE_OFF) {
        Write_Debug_Log("Save_Option\n");
        Save_Option();
    }
    if (g_Debug_Log_On == 1 && g_Debug_Log_File) {
        Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
    }
    int closed = Close_All_Files();
    Write_Closing_Lines(closed);
    Remove_Temp_Files();
    return 1;
}
