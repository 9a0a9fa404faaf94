// battle_scene.cpp -- a battle ready to be drawn: the start-up data, two demo fighters and stage 0's mobs
#include "support/battle_scene.h"

#include <cstdio>

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "render/render_local.h"
#include "shell/shell.h"

namespace {

// Indexed by fighter row, so FIGHTER_ROWS must not grow past the two entries here.
constexpr int FIGHTER_CHARS[2] = {5, 19};
// Distance of each fighter from the middle: row 0 stands at -400 and row 1 at 400, 800 apart.
constexpr float FIGHTER_X = 400.0f;
constexpr int CAMERA_SETTLE_FRAMES = 30;

struct Scene_Mob {
    int mob_type;
    int wait_reload;
};
// Entry i fills g_Stage_Mob[i]; the slots after the last entry stay cleared and so inactive.
constexpr Scene_Mob STAGE_0_MOBS[] = {{0, 300}, {1, 480}};
constexpr float MOB_CLOCK_RATE = 0.01f;

// Clears every option first, so whatever is not named here is zero whichever set was used before.
// The stencil set changes both shadows and edges, the edges set only the edge type, and the glare
// set only the glare; for example BATTLE_SCENE_GLARE keeps blob shadows and hull outlines.
void Set_Options(Battle_Scene_Set set)
{
    g_Custom = {};
    g_Custom.resolution_index = 2;
    g_Custom.texture_32bit = 1;
    g_Custom.stage_objects = 1;
    g_Custom.swing_bones = 1;
    g_Custom.shadow_mode = set == BATTLE_SCENE_STENCIL ? SHADOW_VOLUME : SHADOW_BLOB;
    g_Custom.edge_type = set == BATTLE_SCENE_STENCIL ? EDGE_OUTLINE : set == BATTLE_SCENE_EDGES ? EDGE_POST : EDGE_HULL;
    g_Custom.glare = set == BATTLE_SCENE_GLARE ? 1 : 0;
}

// Resets the row's character record, places it and loads its motion file. Success is judged by
// what the loader left in the row's slots: a motion set, and a model marked as loaded.
bool Load_Fighter(int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    cw = {};
    cw.char_id = FIGHTER_CHARS[row];
    cw.obj_id = FIGHTER_CHARS[row];
    cw.costume_state = -1;
    // Row 0 on the left faces 1 and row 1 on the right faces -1, so the two look at each other.
    cw.facing = row == 0 ? 1 : -1;
    cw.pos_x = row == 0 ? -FIGHTER_X : FIGHTER_X;
    cw.state = STAND;
    char path[64];
    // For character 5 this gives Obj_Data_Qv\Obj_5\Motion.mot, relative to the working folder,
    // which must therefore hold the demo data.
    std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", cw.char_id);
    Load_Char_Motion_Mot(cw.char_id, path, row, false);
    return g_Motion_Set[row] && g_Model_Work[row] && g_Model_Work[row]->loaded == 1;
}

}  // namespace

// Sets up the globals a running game would have, then loads data, fighters and mobs, and last
// settles the camera and poses the fighters. A return of 0 undoes nothing already made; freeing it
// is left to Release_Battle_Scene.
int Load_Battle_Scene(Battle_Scene_Set set)
{
    Set_Options(set);
    g_Screen_Width = 640.0f;
    g_Screen_Height = 480.0f;
    // Both scales come out as 1, since the screen has the 640 x 480 size they are measured
    // against.
    g_Scale_X = g_Screen_Width / 640.0f;
    g_Scale_Y = g_Screen_Height / 480.0f;
    g_Present_Params = {};
    g_Present_Params.Windowed = 1;
    g_Present_Params.EnableAutoDepthStencil = 1;
    g_Present_Params.AutoDepthStencilFormat = GFX_FMT_D24S8;
    g_Stencil_Available = 1;
    g_Shader_Path = 1;
    g_Mirror_Mode = 0;
    g_Draw_Frame = 1;
    g_Device->GetDeviceCaps(&g_Device_Caps);
    if (Gfx_Failed(Create_Sprite(g_Device, &g_Sprite)))
        return 0;
    Init_Data();
    g_Stage_Type = 0;
    g_Round_Index = 0;
    g_Round_Phase = ROUND_FIGHT;
    Set_Stage_Light();
    g_Light_Dir = {1.0f, 1.0f, 1.0f, 0.0f};
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (!Load_Fighter(row))
            return 0;
    // Cleared before the loop so that no mob of an earlier scene remains active.
    g_Stage_Mob = {};
    for (int i = 0; i < static_cast<int>(sizeof STAGE_0_MOBS / sizeof STAGE_0_MOBS[0]); i++) {
        Load_Mob_Motion(STAGE_0_MOBS[i].mob_type);
        Stage_Mob &m = g_Stage_Mob[static_cast<size_t>(i)];
        m.active = 1;
        m.mob_type = STAGE_0_MOBS[i].mob_type;
        m.clock_rate = MOB_CLOCK_RATE;
        m.wait_reload = STAGE_0_MOBS[i].wait_reload;
    }
    Init_Camera_Smooth();
    Init_Camera_Prev();
    // Runs after the fighters have their positions, because the camera needs several updates to
    // settle on them; a single one would leave the view dependent on its starting point.
    for (int i = 0; i < CAMERA_SETTLE_FRAMES; i++)
        Update_Battle_Camera();
    Pose_Battle_Fighters();
    Set_Battle_View();
    // Init_Data gives no result that is looked at here, so the stage model and the toon effect
    // stand as proof that it found its data.
    return g_Stage_Model[0] && g_Effect[FX_TOON] ? 1 : 0;
}

// The loop variable is a reference to the pointer, so Release_Object works on the table's own
// entry and not on a copy of it.
template <class Table>
void Release_Table(Table &objects)
{
    for (auto *&object : objects)
        Release_Object(object);
}

// What the start-up loader and the scene made, short of the device itself.
void Release_Battle_Scene()
{
    for (int slot = 0; slot < MODEL_SLOT_MAX; slot++) {
        Delete_Model(g_Model_Work[slot]);
        delete g_Motion_Set[slot];
        g_Motion_Set[slot] = nullptr;
        // The loaded marks go with the objects, or an emptied slot would still count as filled in
        // the next scene.
        g_Model_Work_Loaded[slot] = g_Motion_Set_Loaded[slot] = 0;
    }
    for (int mob = 0; mob < MOB_MAX; mob++) {
        Delete_Motion(g_Mob_Motion[mob]);
        Delete_Model(g_Mob_Model[mob]);
    }
    for (int stage = 0; stage < STAGE_MAX; stage++) {
        Delete_Motion(g_Stage_Motion[stage]);
        Delete_Model(g_Stage_Model[stage]);
    }
    for (auto &row : g_Face_Texture)
        Release_Table(row);
    for (int row = 0; row < MESH_SLOT_MAX; row++)
        Release_Mesh_Slot(row);
    // The textures and buffers are unbound before they are released, so the device is not left
    // with bindings to objects the scene has given up.
    for (int i = 0; i < 8; i++)
        g_Device->SetTexture(static_cast<uint32_t>(i), nullptr);
    g_Device->SetStreamSource(0, nullptr, 0, 0);
    g_Device->SetIndices(nullptr);
    Release_Table(g_Texture);
    Release_Table(g_Texture_Bump);
    Release_Table(g_Char_Picture);
    Release_Table(g_Char_Sel_Picture);
    Release_Table(g_Toon_Texture);
    Release_Table(g_Effect);
    Release_Table(g_Glare_Target);
    Release_Table(g_Shadow_Target);
    // The list holds addresses of the globals, so each global itself is passed on to be released,
    // not a temporary copy of its pointer.
    for (Gfx_Texture **t : {&g_Screen_Capture, &g_Screen_Copy, &g_Glare_Full_Target, &g_Edge_Id_Target,
                            &g_Edge_Target, &g_White_Texture, &g_Shadow_Map})
        Release_Object(*t);
    Release_Object(g_Cube_Texture);
    Release_Object(g_Screen_Quad_Vb);
    Release_Object(g_Screen_Quad_Ib);
    Release_Object(g_Fade_Quad_Vb);
    for (Gfx_Surface **s : {&g_Shadow_Map_Surface, &g_Shadow_Map_Depth, &g_Edge_Depth, &g_Back_Buffer_Save,
                            &g_Depth_Save})
        Release_Object(*s);
    Release_Object(g_Sprite);
    g_Stage_Mob = {};
    for (Char_Work &cw : g_Char_Work)
        cw = {};
    g_Custom = {};
}
