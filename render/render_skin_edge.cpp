// render_skin_edge.cpp -- the edge id pass (each material's id into the edge id picture) and the black
// outline hull of a skinned model
#include "render/render_skin_local.h"

#include "battle/battle_records.h"

namespace {

constexpr int CHAR_EDGE_SHINE = 3;   // material 3 of character 3 keeps its shine in the id pass

void Set_Edge_Colour(const Effect_Handles &fx, const Gfx_Vector4 &colour)
{
    fx.effect->SetVector(fx[FXP_MATERIAL_DIFFUSE], &colour);
    fx.effect->SetVector(fx[FXP_MATERIAL_AMBIENT], &colour);
}

void Set_Edge_Light(const Effect_Handles &fx, float edge_add)
{
    const Gfx_Vector4 light = Get_Light_View();
    const Gfx_Vector4 white = {1.0f, 1.0f, 1.0f, 1.0f};
    fx.effect->SetVector(fx[FXP_LHT_DIR], &light);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &white);
    fx.effect->SetInt(fx[FXP_CUR_NUM_BONES], 2);
    fx.effect->SetFloat(fx[FXP_EDGE_ADD], edge_add);
    fx.effect->SetInt(fx[FXP_SLOPES_VALUE], g_Slopes_Value);
}

/*
Get_Outline_Colour

Black, or a flash's colour on the white picture. Unlike the toon pass the
outline knows no red, and the guard flash comes before BURST.
*/
Flash_Colour Get_Outline_Colour(const Char_Work &cw, float colour_divisor)
{
    if (cw.lock_timer > 0)
        return Make_Flash_Colour(FLASH_LOCK);
    if (cw.guard_flash_timer > 0 && colour_divisor == 1.0f)
        return Make_Flash_Colour(FLASH_GUARD);
    if (cw.state == BURST && cw.phase == 0)
        return Make_Flash_Colour(FLASH_BURST);
    if (cw.char_id == 40 && colour_divisor != 1.0f)
        return {FLASH_NONE, 1.0f, 1.0f, 0.5f};
    return {FLASH_NONE, 0.0f, 0.0f, 0.0f};
}

}  // namespace

/*
Draw_Char_Edge_Id

Every material that is not hidden advances the running id by 1/(n + 1),
n the material count: an ungrouped material takes the running id, the
materials of one edge group share (group + 1)/(n + 1), so the screen-space
edge pass draws lines between materials but not inside a group. A flashing
row is left out of the picture altogether.
*/
void Draw_Char_Edge_Id(Model_Work *model, const Skinned_Draw_Args &a)
{
    const Char_Work *cw = Get_Char_Work(a.row);
    if (!g_Device || !cw || !Is_Skin_Drawable(model))
        return;
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!fx.effect || !Set_Skin_Buffers(*model))
        return;
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MIPFILTER, GFX_TEXF_NONE);
    fx.effect->SetTechnique(fx[FXT_EDGE_3]);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLORARG2, GFX_TA_CURRENT);
    Set_Sampler_State_Cached(1, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    Set_Sampler_State_Cached(1, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(1, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(1, GFX_SAMP_MIPFILTER, GFX_TEXF_NONE);
    if (Get_Flash_Colour(*cw, a.colour_divisor, FLASH_LIST_EDGE_LIT).kind != FLASH_NONE)
        return;

    const float step = 1.0f / static_cast<float>(static_cast<uint32_t>(model->material_count) + 1u);
    float running = 0.0f;
    for (int m = 0; m < model->material_count; m++) {
        if (a.slot != FX_EDGE) {
            Clear_Skin_Shaders();
            continue;
        }
        if (Check_Material_Hidden(a.row, m))
            continue;
        Bind_Skin_Textures(*model, m, a.row, *cw);
        Gfx_Color_Value t = Get_Tinted_Colour(model->materials[m], a.colour_divisor);
        Adjust_Toon_Colour(&t, *cw, m, Get_Skin_Material_Kind(*cw, m), a.colour_divisor);
        Set_Edge_Colour(fx, To_Vector(t));
        Apply_Palette_Highlight(fx, m);
        Set_Edge_Light(fx, a.edge_add);
        fx.effect->SetInt(fx[FXP_KAMI_PIKA], 0);
        if (cw->char_id == CHAR_EDGE_SHINE && m == SHINE_MATERIAL && a.colour_divisor == 1.0f)
            fx.effect->SetInt(fx[FXP_KAMI_PIKA], 1);
        running += step;
        const int index = Get_Costume_Material_Index(cw->char_id, cw->costume, m);
        const int group = index >= 0 ? g_Edge_Id_Group[static_cast<size_t>(index)] : -1;
        fx.effect->SetFloat(fx[FXP_ID_Z], group != -1 ? static_cast<float>(group + 1) * step : running);
        Bind_Flash_Textures();
        Run_Skin_Material(a.slot, GFX_FX_DONOTSAVESTATE, *model, m, a.row);
        if (cw->char_id == 42 && cw->costume == 0 && m == 5)
            Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
        Clear_Skin_Shaders();
    }
    Finish_Skin_Draw(true);
}

/*
Draw_Char_Outline

The hull inflated by edge_add and drawn from behind (the caller culls the
front faces), black whatever the material's kind, so that only a rim
around the body shows.
*/
void Draw_Char_Outline(Model_Work *model, const Skinned_Draw_Args &a)
{
    const Char_Work *cw = Get_Char_Work(a.row);
    if (!g_Device || !cw || !Is_Skin_Drawable(model))
        return;
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!fx.effect)
        return;
    Set_Skin_Buffers(*model);
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    const Flash_Colour colour = Get_Outline_Colour(*cw, a.colour_divisor);
    for (int m = 0; m < model->material_count; m++) {
        if (Check_Material_Hidden(a.row, m))
            continue;
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
        g_Device->SetTexture(1, g_Toon_Texture[Get_Toon_Ramp_Number(cw->char_id, m) == 0 ? 0 : 1]);
        Gfx_Texture *picture = model->textures[m];
        Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, picture ? GFX_TOP_MODULATE : GFX_TOP_SELECTARG2);
        g_Device->SetTexture(0, picture ? picture : g_White_Texture);
        if (colour.kind != FLASH_NONE)
            Bind_Flash_Textures();
        Set_Edge_Colour(fx, {colour.r, colour.g, colour.b, model->materials[m].Diffuse.a});
        Set_Edge_Light(fx, a.edge_add);
        const Skin_Pass_Hook no_bias = [] { Set_Render_State_Cached(GFX_RS_DEPTHBIAS, 0); };
        Run_Skin_Material(a.slot, GFX_FX_DONOTSAVESTATE, *model, m, a.row, no_bias, no_bias);
        Clear_Skin_Shaders();
    }
    Finish_Skin_Draw(false);
}
