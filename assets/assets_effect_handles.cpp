// assets_effect_handles.cpp -- the handles of the names the effect passes set, found once per loaded effect
#include "assets/assets_device.h"

// Turns the fixed parameter and technique names into handles for each effect slot, so a lookup by
// string is needed only once per loaded effect. A name's position in its list is the index of its
// handle in Effect_Handles, so the order here must match the order callers index by.
// Find_Effect_Handles fills a slot's entry, and Get_Effect_Handles fills it again when the effect
// pointer stored there differs from the one in g_Effect.
const std::array<const char *, FX_PARAM_COUNT> FX_PARAM_NAMES = {
    "mWorldMatrixArray", "mViewProj", "MaterialDiffuse", "MaterialAmbient", "lhtDir", "lightDiffuse", "CurNumBones",
    "Edge_Add", "Slopes_Value", "Kami_Pika", "Tex1_UV_Y", "Dif_Alp", "Power1", "ColorCheck", "ID_Z", "g_txScene",
    "Toon_txScene", "g_vMatColor", "g_vLightView", "g_vLightColor", "g_vShadowColor", "g_mWorldView",
    "g_mWorldViewProjection", "g_fFarClip", "L_V", "testF", "E2_Tex_Add_0", "E2_Tex_Add_1", "E2_Tex_Add_2",
    "E2_Tex_Add_3", "MeshTexture",
};

const std::array<const char *, FX_TECHNIQUE_COUNT> FX_TECHNIQUE_NAMES = {
    "Edge_3", "Edge_4", "Shadow", "Shadow_DirLeft", "RenderShadowVolume", "RenderShadowVolume_DirLeft",
    "Nomal_Draw", "HighlightShader", "LowpassShader",
};

namespace {

constexpr Effect_Handles Make_No_Handles()
{
    Effect_Handles h = {};
    // Zero initialisation alone would leave handles of 0, so each one is set to -1 explicitly.
    for (Gfx_Fx_Handle &p : h.param)
        p = {-1};
    for (Gfx_Fx_Handle &t : h.technique)
        t = {-1};
    return h;
}

constexpr Effect_Handles NO_HANDLES = Make_No_Handles();

constexpr std::array<Effect_Handles, EFFECT_SLOT_MAX> Make_No_Handle_Table()
{
    std::array<Effect_Handles, EFFECT_SLOT_MAX> table = {};
    table.fill(NO_HANDLES);
    return table;
}

}  // namespace

constinit std::array<Effect_Handles, EFFECT_SLOT_MAX> g_Effect_Handles = Make_No_Handle_Table();

void Find_Effect_Handles(int slot)
{
    if (slot < 0 || slot >= EFFECT_SLOT_MAX)
        return;
    Effect_Handles &h = g_Effect_Handles[static_cast<size_t>(slot)];
    // Clearing comes first, so an emptied slot keeps no handles of its former effect.
    h = NO_HANDLES;
    h.effect = g_Effect[static_cast<size_t>(slot)];
    if (!h.effect)
        return;
    for (size_t i = 0; i < h.param.size(); i++)
        h.param[i] = h.effect->GetParameterByName(FX_PARAM_NAMES[i]);
    for (size_t i = 0; i < h.technique.size(); i++)
        h.technique[i] = h.effect->GetTechniqueByName(FX_TECHNIQUE_NAMES[i]);
}

const Effect_Handles &Get_Effect_Handles(int slot)
{
    if (slot < 0 || slot >= EFFECT_SLOT_MAX)
        return NO_HANDLES;
    const Effect_Handles &h = g_Effect_Handles[static_cast<size_t>(slot)];
    // Only pointers are compared, so a new effect at the old address is noticed only through the
    // direct call in Load_Effect.
    if (h.effect != g_Effect[static_cast<size_t>(slot)])
        Find_Effect_Handles(slot);
    return h;
}
