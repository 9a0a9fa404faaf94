// render_skin_shadow.cpp -- the stencil shadow volume of a skinned model and its lit re-draw, inside and
// outside the shadow
#include "render/render_skin_local.h"

#include "anim/anim.h"
#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "platform/window.h"
#include "core/core.h"

namespace {

constexpr float VOLUME_FAR_CLIP = 19999.0f;   // how far the volume reaches from the light
constexpr Gfx_Vector4 VOLUME_COLOUR = {0.0f, 1.0f, 0.0f, 1.0f};
constexpr Gfx_Vector4 WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float LIT_LV_STEP = 0.05f;

// The lit pass dims a material with a shaded toon ramp more than one with
// the plain ramp, except in rendering type 2.
constexpr float SHADE_RAMPED = 0.67f;
constexpr float SHADE_PLAIN = 0.9f;
constexpr int RENDER_TYPE_FLAT = 2;

// Character 6 glows pink from the fourth key of its win pose on.
constexpr int CHAR_WIN_GLOW = 6;
constexpr float WIN_GLOW_CLOCK = 4.0f;
constexpr int GLOW_CHAR = 30;

// Materials pulled toward the camera in the depth test (decals over the body).
struct Slope_Rule {
    int costume_first, costume_last;
    int char_id;
    int material;
};
constexpr Slope_Rule SLOPE_RULES[] = {
    {2, 2, 8, 10},
    {0, 1, 19, 5},
    {1, 1, 10, 5},
};
constexpr int SLOPE_PULL = -3;

int Get_Slopes(const Char_Work &cw, int material, float colour_divisor)
{
    if (colour_divisor != 1.0f)
        return g_Slopes_Value;
    for (const Slope_Rule &r : SLOPE_RULES)
        if (cw.costume >= r.costume_first && cw.costume <= r.costume_last && cw.char_id == r.char_id &&
            material == r.material)
            return SLOPE_PULL;
    return g_Slopes_Value;
}

// HOME darkens and END brightens the lit pass, a step each draw while held.
void Read_Lit_Keys()
{
    if (Get_Key_State(VK_HOME) & 0x8000)
        g_Lit_LV -= LIT_LV_STEP;
    if (Get_Key_State(VK_END) & 0x8000)
        g_Lit_LV += LIT_LV_STEP;
}

Fx_Technique Volume_Technique(const Char_Work &cw)
{
    const bool two_sided = (g_Device_Caps.StencilCaps & GFX_STENCILCAPS_TWOSIDED) != 0;
    if (g_Mirror_Mode == 0 || cw.facing == 1)
        return two_sided ? FXT_SHADOW : FXT_RENDER_SHADOW_VOLUME;
    return two_sided ? FXT_SHADOW_DIR_LEFT : FXT_RENDER_SHADOW_VOLUME_DIR_LEFT;
}

// The flat colour of the lit pass: the flash, or character 6's win glow.
Flash_Colour Get_Lit_Flash(const Char_Work &cw, float colour_divisor)
{
    const Flash_Colour flash = Get_Flash_Colour(cw, colour_divisor, FLASH_LIST_EDGE_LIT);
    if (flash.kind == FLASH_NONE && cw.char_id == CHAR_WIN_GLOW && cw.state == WIN_0 && cw.clock >= WIN_GLOW_CLOCK)
        return Make_Flash_Colour(FLASH_CHAR6);
    return flash;
}

void Set_Lit_Material(const Effect_Handles &fx, const Model_Work &model, int m, int kind, const Char_Work &cw,
                      const Skinned_Draw_Args &a)
{
    Gfx_Texture *ramp = Get_Toon_Ramp(cw.char_id, m);
    fx.effect->SetTexture(fx[FXP_TOON_TX_SCENE], ramp);
    Gfx_Texture *picture = model.textures[m];
    if (!picture)
        fx.effect->SetTexture(fx[FXP_TX_SCENE], g_White_Texture);
    else if (!Set_Scene_Texture(m, a.row, true, FX_SHADOW_VOLUME))
        fx.effect->SetTexture(fx[FXP_TX_SCENE], picture);

    Gfx_Color_Value t = Get_Tinted_Colour(model.materials[m], a.colour_divisor);
    const float shade =
        Get_Toon_Ramp_Number(cw.char_id, m) != 0 && g_Render_Type != RENDER_TYPE_FLAT ? SHADE_RAMPED : SHADE_PLAIN;
    t.r *= shade;
    t.g *= shade;
    t.b *= shade;
    if (kind == 1) {
        t.r *= KIND1_FACTOR;
        t.g *= KIND1_FACTOR;
        t.b *= KIND1_FACTOR;
    }

    const Flash_Colour flash = Get_Lit_Flash(cw, a.colour_divisor);
    if (flash.kind != FLASH_NONE) {
        const Gfx_Vector4 flat = {flash.r, flash.g, flash.b, t.a};
        fx.effect->SetVector(fx[FXP_MAT_COLOR], &flat);
        fx.effect->SetTexture(fx[FXP_TX_SCENE], g_White_Texture);
        fx.effect->SetTexture(fx[FXP_TOON_TX_SCENE], g_White_Texture);
        Bind_Flash_Textures();
    } else {
        if (cw.char_id == GLOW_CHAR) {
            const float g = a.row >= 0 && a.row < POSE_ROWS ? g_Win_Glow[static_cast<size_t>(a.row)] : 0.0f;
            t.r += g;
            t.g += g;
            t.b += g * 0.5f;
        }
        const Gfx_Vector4 colour = To_Vector(t);
        fx.effect->SetVector(fx[FXP_MAT_COLOR], &colour);
    }
    Set_Skin_Alpha_Test(cw, m);
    const Gfx_Vector4 light = Get_Light_View();
    fx.effect->SetVector(fx[FXP_LIGHT_VIEW], &light);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &WHITE);
    fx.effect->SetInt(fx[FXP_CUR_NUM_BONES], 2);
    fx.effect->SetFloat(fx[FXP_EDGE_ADD], a.edge_add);
    fx.effect->SetInt(fx[FXP_SLOPES_VALUE], Get_Slopes(cw, m, a.colour_divisor));
}

}  // namespace

void Set_Volume_Frame(const Effect_Handles &fx, float far_clip)
{
    fx.effect->SetVector(fx[FXP_SHADOW_COLOR], &VOLUME_COLOUR);
    fx.effect->SetVector(fx[FXP_LIGHT_COLOR], &VOLUME_COLOUR);
    Gfx_Matrix view_proj;
    Matrix_Multiply(&view_proj, &g_View_Matrix, &g_Proj_Matrix);
    fx.effect->SetMatrix(fx[FXP_WORLD_VIEW_PROJECTION], &view_proj);
    fx.effect->SetMatrix(fx[FXP_WORLD_VIEW], &g_View_Matrix);
    const Gfx_Vector4 light_pos = {g_Light_Pos_Offset[0], g_Light_Pos_Offset[1], g_Light_Pos_Offset[2], 1.0f};
    Gfx_Vector4 light_view;
    Vec4_Transform(&light_view, &light_pos, &g_View_Matrix);
    fx.effect->SetVector(fx[FXP_LIGHT_VIEW], &light_view);
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    fx.effect->SetFloat(fx[FXP_FAR_CLIP], far_clip);
}

/*
Draw_Char_Shadow_Volume

The volume is drawn whole, with no material loop and no visibility test,
so an invisible fighter still casts its shadow. Its technique counts the
volume's faces into the stencil buffer (both sides in one pass when the
device has two-sided stencil); a mirrored fighter's faces turn the other
way, which the "_DirLeft" techniques answer. The run saves and restores
the states it changes.
*/
void Draw_Char_Shadow_Volume(Model_Work *model, const Skinned_Draw_Args &a)
{
    const Char_Work *cw = Get_Char_Work(a.row);
    if (!g_Device || !cw || !model || !model->shadow_mesh)
        return;
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!fx.effect)
        return;
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    Set_Volume_Frame(fx, VOLUME_FAR_CLIP);
    g_Device->SetFVF(SKIN_VERTEX_FVF);
    fx.effect->SetTechnique(fx[Volume_Technique(*cw)]);
    g_Device->SetTexture(1, Get_Toon_Ramp(cw->char_id, 0));
    g_Device->SetTexture(0, nullptr);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &WHITE);
    fx.effect->SetInt(fx[FXP_CUR_NUM_BONES], 2);
    fx.effect->SetFloat(fx[FXP_EDGE_ADD], a.edge_add);
    fx.effect->SetInt(fx[FXP_SLOPES_VALUE], g_Slopes_Value);
    Gfx_Mesh *mesh = model->shadow_mesh;
    Run_Effect_Passes(a.slot, 0, [mesh](uint32_t) { mesh->DrawSubset(0); });
    Clear_Skin_Shaders();
    g_Device->SetTexture(0, nullptr);
    g_Device->SetTexture(1, nullptr);
    g_Device->SetStreamSource(0, nullptr, 0, 0);
    g_Device->SetIndices(nullptr);
}

/*
Draw_Char_Nomal

After the volumes the fighter is drawn once more: its technique draws each
material lit where the stencil is clear and shaded where a volume covers
it. Only FX_SHADOW_VOLUME carries that technique.
*/
void Draw_Char_Nomal(Model_Work *model, const Skinned_Draw_Args &a)
{
    const Char_Work *cw = Get_Char_Work(a.row);
    if (!g_Device || !cw || !Is_Skin_Drawable(model))
        return;
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!fx.effect)
        return;
    Set_Skin_Buffers(*model);
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    Set_Skin_Stages();
    const bool flashing = Get_Flash_Colour(*cw, a.colour_divisor, FLASH_LIST_EDGE_LIT).kind != FLASH_NONE;
    fx.effect->SetVector(fx[FXP_LIGHT_COLOR], &LIT_LIGHT_COLOUR);
    Read_Lit_Keys();
    fx.effect->SetFloat(fx[FXP_L_V], g_Lit_LV);
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    g_Device->SetFVF(SKIN_VERTEX_FVF);
    fx.effect->SetTechnique(fx[FXT_NOMAL_DRAW]);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &WHITE);
    for (int m = 0; m < model->material_count; m++) {
        if (Check_Material_Hidden(a.row, m))
            continue;
        const int kind = Get_Skin_Material_Kind(*cw, m);
        if (a.slot != FX_SHADOW_VOLUME || (!flashing && (kind < 0 || kind > 3))) {
            Clear_Skin_Shaders();
            continue;
        }
        Set_Lit_Material(fx, *model, m, kind, *cw, a);
        Run_Skin_Material(a.slot, GFX_FX_DONOTSAVESTATE, *model, m, a.row);
        Clear_Skin_Shaders();
    }
    Finish_Skin_Draw(true);
}
