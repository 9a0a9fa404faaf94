// render_skin_entry.cpp -- the per-pass entry points of a fighter: cull modes, effect slots, the body and
// hull arguments and the outline and edge options around the skinned passes
#include "render/render_skin_local.h"

#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "core/core.h"

namespace {

constexpr int SHADER_PATH_EFFECTS = 1;

// Which entry draws the outline: the body entry draws the hull with edge
// type 2 as well, the outline entry leaves it to the screen-space edges.
enum Outline_Caller : int {
    OUTLINE_FROM_BODY = 0,
    OUTLINE_FROM_PASS = 1,
};

void Set_Cull(uint32_t mode)
{
    Set_Render_State_Cached(GFX_RS_CULLMODE, mode);
}

bool Is_Burst_Start(const Char_Work &cw)
{
    return cw.state == BURST && cw.phase == 0;
}

// The body's hull inflation and divisor: the BURST silhouette, or the plain body.
Skinned_Draw_Args Body_Args(const Motion &motion, const Char_Work &cw, int row, int slot)
{
    Skinned_Draw_Args a = {row, motion.bone_count, 0.0f, 1.0f, slot, 0, motion.bone_matrix};
    if (Is_Burst_Start(cw)) {
        a.edge_add = cw.burst_ring + OUTLINE_EDGE_ADD;
        a.colour_divisor = BURST_COLOUR_DIVISOR;
    }
    return a;
}

Skinned_Draw_Args Hull_Args(const Motion &motion, int row)
{
    return {row, motion.bone_count, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR, FX_TOON, 0, motion.bone_matrix};
}

/*
Draw_Outline

The hull is drawn from behind: the front faces are culled (counter-
clockwise on screen for the game's models), or the back faces of a
mirrored fighter, whose negative z scale turns its winding over.
*/
void Draw_Outline(Model_Work *model, const Motion &motion, const Char_Work &cw, int row, Outline_Caller caller)
{
    if (g_Custom.no_outline == 1 || Is_Burst_Start(cw))
        return;
    if (g_Mirror_Mode != 0 && cw.facing == -1)
        Set_Cull(GFX_CULL_CW);
    const Skinned_Draw_Args hull = Hull_Args(motion, row);
    switch (g_Custom.edge_type) {
    case EDGE_HULL:
        Draw_Char_Toon(model, hull);
        break;
    case EDGE_OUTLINE:
        Draw_Char_Outline(model, hull);
        break;
    case EDGE_POST:
        if (caller == OUTLINE_FROM_BODY)
            Draw_Char_Toon(model, hull);
        break;
    default:
        break;
    }
    Set_Cull(GFX_CULL_CW);
}

// A loaded motion, or the entry's trace line.
bool Check_Entry_Motion(const Motion *motion, const char *error_tag)
{
    if (motion && motion->loaded == 1)
        return true;
    Write_Debug_Log(error_tag);
    return false;
}

}  // namespace

void Char_DS(Motion *motion, int, float, int row, Model_Work *model)
{
    if (!Check_Entry_Motion(motion, "Char_DS_Err\n"))
        return;
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    Set_Cull(GFX_CULL_NONE);
    if (g_Shader_Path != SHADER_PATH_EFFECTS) {
        Draw_Char_Anime(model, row, motion->bone_count, motion->bone_matrix);
        Set_Cull(GFX_CULL_CW);
        return;
    }
    Draw_Char_Toon(model, Body_Args(*motion, *cw, row, FX_TOON));
    Draw_Char_Toon(model, Body_Args(*motion, *cw, row, FX_N3_TOON));
    Draw_Char_Anime(model, row, motion->bone_count, motion->bone_matrix);
    Set_Cull(GFX_CULL_CW);
    Set_Cull(GFX_CULL_CCW);
    Draw_Outline(model, *motion, *cw, row, OUTLINE_FROM_BODY);
    Set_Cull(GFX_CULL_CW);
}

/*
Char_AS

The cull mode is set on the device directly, so the state cache may hold a
stale value afterwards: the next cached cull setting that differs from
what the cache holds still reaches the device.
*/
void Char_AS(Motion *motion, int, float, int row, Model_Work *model)
{
    if (!Check_Entry_Motion(motion, "Char_AS_Err\n") || !g_Device)
        return;
    g_Device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    if (g_Shader_Path == SHADER_PATH_EFFECTS)
        Draw_Char_Toon_Plain(model, {row, motion->bone_count, 0.0f, 1.0f, FX_TOON, 0, motion->bone_matrix});
    g_Device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_CW);
}

void Draw_Char_Shadow_Volume_Pass(Motion *motion, int, float, int row, Model_Work *model)
{
    if (!motion || !model || model->point_reps_loaded == 0)
        return;
    Draw_Char_Shadow_Volume(model, {row, motion->bone_count, 0.0f, 1.0f, FX_SHADOW_VOLUME, 0, motion->bone_matrix});
    Set_Cull(GFX_CULL_CW);
}

void Draw_Char_Lit_Pass(Motion *motion, int, float, int row, Model_Work *model)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!motion || !cw)
        return;
    Set_Cull(GFX_CULL_NONE);
    if (g_Shader_Path != SHADER_PATH_EFFECTS) {
        Draw_Char_Anime(model, row, motion->bone_count, motion->bone_matrix);
    } else {
        Draw_Char_Nomal(model, Body_Args(*motion, *cw, row, FX_SHADOW_VOLUME));
        Draw_Char_Toon(model, Body_Args(*motion, *cw, row, FX_N3_TOON));
    }
    Set_Cull(GFX_CULL_CW);
}

void Draw_Char_Outline_Pass(Motion *motion, int, float, int row, Model_Work *model)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!motion || !cw)
        return;
    Set_Cull(GFX_CULL_NONE);
    if (g_Shader_Path != SHADER_PATH_EFFECTS) {
        Draw_Char_Anime(model, row, motion->bone_count, motion->bone_matrix);
        Set_Cull(GFX_CULL_CW);
        return;
    }
    Set_Cull(GFX_CULL_CW);
    Set_Cull(GFX_CULL_CCW);
    Draw_Outline(model, *motion, *cw, row, OUTLINE_FROM_PASS);
    Set_Cull(GFX_CULL_CW);
}

void Char_ED1(Motion *motion, int model_slot, float, int row)
{
    if (!Check_Entry_Motion(motion, "Char_ED1_Err\n") || g_Shader_Path != SHADER_PATH_EFFECTS)
        return;
    Model_Work *model = model_slot >= 0 && model_slot < MODEL_SLOT_MAX ? g_Model_Work[model_slot] : nullptr;
    Set_Cull(GFX_CULL_NONE);
    Draw_Char_Edge_Id(model, {row, motion->bone_count, 0.0f, 1.0f, FX_EDGE, 0, motion->bone_matrix});
    Set_Cull(GFX_CULL_CW);
    Set_Cull(GFX_CULL_CCW);
    Set_Cull(GFX_CULL_CW);
}
