// skin_scene.cpp -- a demo fighter on the stage floor, loaded and posed for the skinned passes
#include "anim/anim.h"
#include "support/skin_scene.h"

#include <cstdio>

#include "battle/battle_records.h"
#include "platform/gfx/gfx_math.h"
#include "movedata/movedata.h"
#include "render/render_local.h"
#include "shell/shell.h"

namespace {

// Sets up one fighter and the stage floor in the game's global tables and draws them with the
// game's own render passes. Load_Skin_Scene needs a working g_Device; it resets the globals the
// passes read, loads effects, textures and models, poses the fighter and places the camera.
// Skin_Scene mostly points into those globals, so it is good only until Release_Skin_Scene, and
// one scene can stand at a time. The draw functions each make a full frame and can be called
// repeatedly in between.
constexpr float CAMERA_FOV = 0.69813174f;   // the battle camera's 40 degrees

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
constexpr int RAMP_SIZE = 256;

void Make_Scene_White_Texture()
{
    // A failure is not reported here; Load_Skin_Scene tests the pointer at its end.
    if (Gfx_Failed(g_Device->CreateTexture(1, 1, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_White_Texture)))
        return;
    Gfx_Locked_Rect lock = {};
    g_White_Texture->LockRect(0, &lock, nullptr, 0);
    *static_cast<uint32_t *>(lock.pBits) = 0xFFFFFFFFu;
    g_White_Texture->UnlockRect(0);
}

void Clear_Frame()
{
    g_Device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, SKIN_SCENE_CLEAR, 1.0f, 0);
    // Comes before the cached sets, so that they are not judged against states remembered from
    // earlier drawing.
    Invalidate_State_Caches();
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    // Draw_Skin_Scene turns depth writing off halfway, so each frame has to turn it on again.
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
}

Skinned_Draw_Args Floor_Args(const Skin_Scene &scene, int slot)
{
    // The result keeps a pointer to the scene's floor_bone, so the scene must outlive the draw
    // call.
    return {SKIN_SCENE_FLOOR_ROW, 1, 0.0f, 1.0f, slot, 0, &scene.floor_bone};
}

}  // namespace

int Load_Skin_Scene(Skin_Scene *scene, int char_id)
{
    *scene = {};
    // These globals outlast a test, so they are set afresh here and a scene does not depend on
    // what ran before.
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
    g_Device->GetDeviceCaps(&g_Device_Caps);
    for (const Slot_Name &e : EFFECTS)
        Load_Effect(e.name, e.slot);
    for (const Slot_Name &r : RAMPS)
        Load_Texture(r.name, &g_Toon_Texture[static_cast<size_t>(r.slot)], r.slot == 0 ? 0 : RAMP_SIZE,
                     GFX_FMT_A1R5G5B5, 0);
    Make_Scene_White_Texture();
    g_Stage_Type = 0;
    g_Round_Index = 0;
    Set_Stage_Light();
    // Set after Set_Stage_Light, so that this fixed direction stands whatever that call chose.
    g_Light_Dir = {1.0f, 1.0f, 1.0f, 0.0f};

    for (Char_Work &cw : g_Char_Work)
        cw = {};
    // Row 0 is the fighter's; the floor is drawn through a row of its own, so that row needs valid
    // ids too.
    for (int row : {0, SKIN_SCENE_FLOOR_ROW}) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        cw.char_id = char_id;
        cw.obj_id = char_id;
        cw.costume_state = -1;
        cw.facing = 1;
    }
    g_Char_Work[0].model_yaw = PI;   // facing the camera
    char path[64];
    // For char_id 3 this gives Obj_Data_Qv\Obj_3\Motion.mot. Even the longest int makes only 38
    // characters, so 64 is enough.
    std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", char_id);
    Load_Char_Motion_Mot(char_id, path, 0, false);
    // Success is judged by what the load left in the globals. The shadow mesh is required because
    // the volume pass draws it.
    if (!g_Motion_Set[0] || !g_Model_Work[0] || g_Model_Work[0]->loaded != 1 || !g_Model_Work[0]->shadow_mesh)
        return 0;
    scene->motion = &g_Motion_Set[0]->motions[STAND];
    scene->fighter = g_Model_Work[0];
    // The order matters: the fighter is posed at frame 0 first, and a failed step keeps the later
    // ones from running.
    if (!Char_Math(scene->motion, 0, 0.0f, 0, scene->fighter, 1) || !Load_Stage_Motion(0) || !g_Stage_Model[0])
        return 0;
    scene->floor = g_Stage_Model[0];
    // The floor at the scale the battle draws the stage, so that it reaches
    // behind the fighter as far as its shadow falls.
    Matrix_Scaling(&scene->floor_bone, g_Stage_Model_Scale, g_Stage_Model_Scale, g_Stage_Model_Scale);

    // The eye is 600 above its target and 2400 away, so it looks down by about 14 degrees.
    const Gfx_Vector3 eye = {0.0f, 1000.0f, 2400.0f}, at = {0.0f, 400.0f, 0.0f}, up = {0.0f, 1.0f, 0.0f};
    Matrix_Look_At_RH(&g_View_Matrix, &eye, &at, &up);
    Matrix_Perspective_Fov_RH(&g_Proj_Matrix, CAMERA_FOV, g_Screen_Width / g_Screen_Height, 1.0f, g_Far_Clip);
    // Tests only some of what was loaded: a missing anime effect or a missing ramp 0 or 2 does not
    // fail the load.
    return g_Effect[FX_TOON] && g_Effect[FX_SHADOW_VOLUME] && g_Toon_Texture[1] && g_White_Texture ? 1 : 0;
}

void Release_Skin_Scene(Skin_Scene *scene)
{
    Delete_Model(g_Model_Work[0]);
    delete g_Motion_Set[0];
    g_Motion_Set[0] = nullptr;
    // Cleared along with the objects, so that slot 0 is not taken for loaded in the next scene.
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
    *scene = {};
}

void Draw_Skin_Scene(const Skin_Scene &scene, bool outline, bool volumes)
{
    g_Custom.no_outline = outline ? 0 : 1;
    Clear_Frame();
    g_Device->BeginScene();
    Char_DS(scene.motion, 0, 0.0f, 0, scene.fighter);
    Draw_Char_Toon(scene.floor, Floor_Args(scene, FX_TOON));
    // Bodies and floor have laid down their depth by now; the passes that follow test against it
    // without changing it.
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    // Only this pass is left out, so frames with and without volumes can be compared for the
    // shadow alone.
    if (volumes)
        Draw_Char_Shadow_Volume_Pass(scene.motion, 0, 0.0f, 0, scene.fighter);
    Draw_Char_Lit_Pass(scene.motion, 0, 0.0f, 0, scene.fighter);
    Draw_Char_Nomal(scene.floor, Floor_Args(scene, FX_SHADOW_VOLUME));
    // The outline pass starts from these known states, whatever the shadow and lit passes left
    // set.
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_STENCILENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Draw_Char_Outline_Pass(scene.motion, 0, 0.0f, 0, scene.fighter);
    g_Device->EndScene();
}

// Draws just the first step of Draw_Skin_Scene, without floor, shadow, lit or outline pass, so
// outline matters here only as far as Char_DS heeds the setting.
void Draw_Skin_Body(const Skin_Scene &scene, bool outline)
{
    g_Custom.no_outline = outline ? 0 : 1;
    Clear_Frame();
    g_Device->BeginScene();
    Char_DS(scene.motion, 0, 0.0f, 0, scene.fighter);
    g_Device->EndScene();
}
