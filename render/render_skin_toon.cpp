// render_skin_toon.cpp -- the toon passes of a skinned model: the main toon pass (body, outline hull, BURST
// silhouette, kind-1 overlay), the plain toon pass of the hidden materials, and the anime pass
#include "render/render_skin_local.h"

#include "anim/anim.h"
#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "core/core.h"

namespace {

// Hair shine: SHINE_MATERIAL of these characters' bodies.
constexpr int SHINE_CHARS[] = {0, 1, 2, 3, 4, 7, 8, 10, 11, 19, 31};

// Halo strengths of the FX_TOON_EX pass.
constexpr float HALO_HIT = 2.0f;
constexpr float HALO_SHADED = 1.4f;
constexpr float HALO_SHADE_STAGE = 0.5f;
constexpr float THIRD = 0.33333334f;
constexpr float SIXTH = 0.16666667f;

// Besides the win-screen glow (GLOW_CHAR_A, GLOW_CHAR_B): the character that
// draws its cloth two-sided, and the two whose hidden materials the plain
// pass adds on top.
constexpr int TWO_SIDED_CHAR = 42;
constexpr int TWO_SIDED_AFTER = 5;
constexpr int ADD_CHAR_A = 4;
constexpr int ADD_CHAR_B = 12;
constexpr int ALPHA_KEEP_CHAR = 19;

bool Is_Shine(const Char_Work &cw, int material, float colour_divisor)
{
    if (material != SHINE_MATERIAL || colour_divisor != 1.0f)
        return false;
    for (int c : SHINE_CHARS)
        if (c == cw.char_id)
            return true;
    return false;
}

void Add_Win_Glow(Gfx_Color_Value *c, int row)
{
    const float g = row >= 0 && row < POSE_ROWS ? g_Win_Glow[static_cast<size_t>(row)] : 0.0f;
    c->r += g;
    c->g += g;
    c->b += g * 0.5f;
}

void Set_Toon_Colour(const Effect_Handles &fx, const Gfx_Vector4 &colour)
{
    fx.effect->SetVector(fx[FXP_MATERIAL_DIFFUSE], &colour);
    fx.effect->SetVector(fx[FXP_MATERIAL_AMBIENT], &colour);
}

// "Power1" of the halo pass; false when the rendering type leaves it as it was.
bool Get_Halo_Power(const Char_Work &cw, const Gfx_Material &m, int material, int kind, float *power)
{
    const size_t stage = g_Stage_Type >= 0 && g_Stage_Type < STAGE_LIGHT_ROWS ? static_cast<size_t>(g_Stage_Type) : 0;
    const int shade = g_Stage_Shade_Flag[stage];
    const int index = Get_Costume_Material_Index(cw.char_id, cw.costume, material);
    const bool alpha_test = index >= 0 && g_Material_Alpha_Test[static_cast<size_t>(index)] != 0;
    const Gfx_Color_Value &a = m.Ambient;
    const Gfx_Color_Value &d = m.Diffuse;
    if (cw.hit_react == 1)
        *power = HALO_HIT;
    else if ((kind == 3 || shade == 1) && !alpha_test)
        *power = HALO_SHADED;
    else if (shade != 0)
        *power = HALO_SHADE_STAGE;
    else if (g_Render_Type == 0 || g_Render_Type == 2)
        *power = (a.r + a.g + a.b) * THIRD;
    else if (g_Render_Type == 1)
        *power = (a.r + a.g + a.b + d.r + d.g + d.b) * SIXTH;
    else
        return false;
    return true;
}

// The light and shape parameters every toon material takes.
void Set_Toon_Shape(const Effect_Handles &fx, float edge_add, int shine)
{
    const Gfx_Vector4 light = Get_Light_View();
    const Gfx_Vector4 white = {1.0f, 1.0f, 1.0f, 1.0f};
    fx.effect->SetVector(fx[FXP_LHT_DIR], &light);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &white);
    fx.effect->SetInt(fx[FXP_CUR_NUM_BONES], 2);
    fx.effect->SetFloat(fx[FXP_EDGE_ADD], edge_add);
    fx.effect->SetInt(fx[FXP_SLOPES_VALUE], g_Slopes_Value);
    fx.effect->SetInt(fx[FXP_KAMI_PIKA], 0);
    if (shine)
        fx.effect->SetInt(fx[FXP_KAMI_PIKA], 1);
}

// Which materials a toon run takes, by kind.
bool Toon_Takes(int slot, int kind, bool flashing, float colour_divisor)
{
    if (slot == FX_TOON || slot == FX_TOON_EX) {
        if (kind == 0 || kind == 1 || kind == 3 || flashing)
            return true;
        return kind == 2 && colour_divisor != 1.0f;
    }
    if (slot == FX_N3_TOON)
        return kind == 1 && !flashing;
    return false;
}

// One material of the main toon pass, from its colour to its run.
void Draw_Toon_Material(const Effect_Handles &fx, int slot, Model_Work &model, int m, int kind, const Char_Work &cw,
                       const Skinned_Draw_Args &a, const Flash_Colour &flash)
{
    Bind_Skin_Textures(model, m, a.row, cw);
    Gfx_Color_Value t = Get_Tinted_Colour(model.materials[m], a.colour_divisor);
    Adjust_Toon_Colour(&t, cw, m, kind, a.colour_divisor);
    if (flash.kind != FLASH_NONE) {
        Set_Toon_Colour(fx, {flash.r, flash.g, flash.b, t.a});
        if (flash.kind == FLASH_BURST)
            Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
        Bind_Flash_Textures();
    } else {
        if (cw.char_id == GLOW_CHAR_A || cw.char_id == GLOW_CHAR_B)
            Add_Win_Glow(&t, a.row);
        Set_Skin_Alpha_Test(cw, m);
        Set_Toon_Colour(fx, To_Vector(t));
    }
    Apply_Palette_Highlight(fx, m);
    Set_Toon_Shape(fx, a.edge_add, Is_Shine(cw, m, a.colour_divisor));
    if (slot == FX_TOON_EX) {
        float power = 0.0f;
        if (Get_Halo_Power(cw, model.materials[m], m, kind, &power))
            fx.effect->SetFloat(fx[FXP_POWER1], power);
        fx.effect->SetInt(fx[FXP_COLOR_CHECK], 0);
    }
    Run_Skin_Material(slot, GFX_FX_DONOTSAVESTATE, model, m, a.row);
    if (cw.char_id == TWO_SIDED_CHAR && cw.costume == 0 && m == TWO_SIDED_AFTER)
        Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
}


// The anime pass's two colours: the ambient lit by the stage light, the
// diffuse by light 0.
void Set_Anime_Colours(const Effect_Handles &fx, const Gfx_Material &mat)
{
    const Gfx_Color_Value s = Get_Stage_Light_Factor();
    const Gfx_Color_Value &light = g_Light0.Diffuse;
    const Gfx_Color_Value &a = mat.Ambient, &d = mat.Diffuse, &e = mat.Emissive;
    const Gfx_Vector4 ambient = {a.r * s.r + e.r, a.g * s.g + e.g, a.b * s.b + e.b, a.a};
    const Gfx_Vector4 diffuse = {d.r * light.r, d.g * light.g, d.b * light.b, d.a};
    fx.effect->SetVector(fx[FXP_MATERIAL_AMBIENT], &ambient);
    fx.effect->SetVector(fx[FXP_MATERIAL_DIFFUSE], &diffuse);
}

// An environment material reflects the sky's cube map (on stage 0, by the
// camera-space reflection) over toon ramp 0 added on stage 1, both colours
// lit by the stage light.
void Set_Environment_Material(const Effect_Handles &fx, const Gfx_Material &mat)
{
    const Gfx_Color_Value s = Get_Stage_Light_Factor();
    const Gfx_Color_Value &a = mat.Ambient, &d = mat.Diffuse, &e = mat.Emissive;
    const Gfx_Vector4 ambient = {a.r * s.r + e.r, a.g * s.g + e.g, a.b * s.b + e.b, a.a + e.a};
    const Gfx_Vector4 diffuse = {d.r * s.r + e.r, d.g * s.g + e.g, d.b * s.b + e.b, d.a};
    fx.effect->SetVector(fx[FXP_MATERIAL_AMBIENT], &ambient);
    fx.effect->SetVector(fx[FXP_MATERIAL_DIFFUSE], &diffuse);
    g_Device->SetTexture(1, g_Toon_Texture[0]);
    for (uint32_t sampler = 0; sampler < 2; sampler++) {
        Set_Sampler_State_Cached(sampler, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
        Set_Sampler_State_Cached(sampler, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    }
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLOROP, GFX_TOP_ADDSIGNED);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Sampler_State_Cached(1, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    g_Device->SetTexture(0, g_Cube_Texture);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_TEXCOORDINDEX, GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR);
}

void Bind_Own_Picture(const Model_Work &model, int material)
{
    Gfx_Texture *picture = model.textures[material];
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, picture ? GFX_TOP_MODULATE : GFX_TOP_SELECTARG2);
    g_Device->SetTexture(0, picture ? picture : g_White_Texture);
}

// One material of the plain pass: its ramp and own picture (never a face),
// the tinted colour, and for characters 4 and 12 white light added on top.
void Set_Plain_Material(const Effect_Handles &fx, const Model_Work &model, int m, int kind, const Char_Work &cw,
                        float colour_divisor)
{
    g_Device->SetTexture(1, Get_Toon_Ramp(cw.char_id, m));
    Bind_Own_Picture(model, m);
    Gfx_Color_Value t = Get_Tinted_Colour(model.materials[m], colour_divisor);
    if (kind == 1) {
        t.r *= KIND1_FACTOR;
        t.g *= KIND1_FACTOR;
        t.b *= KIND1_FACTOR;
    }
    Set_Toon_Colour(fx, To_Vector(t));
    if (cw.char_id != ADD_CHAR_A && cw.char_id != ADD_CHAR_B)
        return;
    Set_Toon_Colour(fx, {1.0f, 1.0f, 1.0f, t.a});
    const bool fixed_part = cw.char_id == ADD_CHAR_B &&
                            ((m == 18 && (cw.costume == 0 || cw.costume == 1)) || (m == 15 && cw.costume == 2));
    if (fixed_part)
        Bind_Own_Picture(model, m);
    if (cw.char_id == ADD_CHAR_A || fixed_part) {
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
        Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
        Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    }
}
}  // namespace

/*
Draw_Char_Toon

The body runs it twice (FX_TOON for kinds 0, 1 and 3, FX_N3_TOON for kind 1
once more); the same routine with divisor 3.0 is the outline hull, in
which the kind-2 materials of the anime pass take part too. With the halo
option the body's FX_TOON run goes to FX_TOON_EX, the hull's only while
the fighter is hit by a super (hit_react).
*/
void Draw_Char_Toon(Model_Work *model, const Skinned_Draw_Args &a)
{
    const Char_Work *cw = Get_Char_Work(a.row);
    if (!g_Device || !cw || !Is_Skin_Drawable(model))
        return;
    const Flash_Colour flash = Get_Flash_Colour(*cw, a.colour_divisor, FLASH_LIST_TOON);
    const bool flashing = flash.kind != FLASH_NONE;
    int slot = a.slot;
    if (g_Custom.halo_shader == 1 && slot == FX_TOON && !flashing && (a.colour_divisor == 1.0f || cw->hit_react == 1))
        slot = FX_TOON_EX;
    const Effect_Handles &fx = Get_Effect_Handles(slot);
    if (!fx.effect)
        return;
    Set_Skin_Buffers(*model);
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    Set_Skin_Stages();
    for (int m = 0; m < model->material_count; m++) {
        const int kind = Get_Skin_Material_Kind(*cw, m);
        if (!Toon_Takes(slot, kind, flashing, a.colour_divisor)) {
            Clear_Skin_Shaders();
            continue;
        }
        if (Check_Material_Hidden(a.row, m))
            continue;
        Draw_Toon_Material(fx, slot, *model, m, kind, *cw, a, flash);
        Clear_Skin_Shaders();
    }
    if (cw->char_id == GLOW_CHAR_A) {
        Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
        Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    }
    if (cw->char_id == ALPHA_KEEP_CHAR) {
        Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
        Set_Render_State_Cached(GFX_RS_ALPHAREF, 0);
        Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS);
    }
    Finish_Skin_Draw(true);
}

/*
Draw_Char_Toon_Plain

Only the materials the other passes hide take part: a second, single layer
for the parts a character shows over its body (added light for characters
4 and 12). A flashing row draws nothing here, since a flashing material
would also have to pass the hidden test the other way round.
*/
void Draw_Char_Toon_Plain(Model_Work *model, const Skinned_Draw_Args &a)
{
    const Char_Work *cw = Get_Char_Work(a.row);
    if (!g_Device || !cw || !Is_Skin_Drawable(model))
        return;
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!fx.effect)
        return;
    const bool flashing = Get_Flash_Colour(*cw, a.colour_divisor, FLASH_LIST_TOON).kind != FLASH_NONE;
    const bool additive = cw->char_id == ADD_CHAR_A || cw->char_id == ADD_CHAR_B;
    Set_Skin_Buffers(*model);
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    Set_Skin_Stages();
    for (int m = 0; m < model->material_count; m++) {
        const int kind = Get_Skin_Material_Kind(*cw, m);
        const bool takes =
            (a.slot == FX_TOON && (kind == 0 || flashing)) || (a.slot == FX_N3_TOON && kind == 1 && !flashing);
        if (!takes) {
            Clear_Skin_Shaders();
            continue;
        }
        if (!Check_Material_Hidden(a.row, m) || flashing)
            continue;
        Set_Plain_Material(fx, *model, m, kind, *cw, a.colour_divisor);
        Set_Toon_Shape(fx, a.edge_add, 0);
        Run_Skin_Material(a.slot, GFX_FX_DONOTSAVESTATE, *model, m, a.row);
        Clear_Skin_Shaders();
    }
    if (additive) {
        Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
        Set_Render_State_Cached(GFX_RS_ALPHAREF, 0);
        Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS);
        Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
        Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    }
    Finish_Skin_Draw(true);
}

/*
Draw_Char_Anime

The kind-2 materials in two flat tones, and the environment materials with
the sky's cube map reflected over the ramp. While the row flashes the toon
pass draws these materials in its flat colour instead.
*/
void Draw_Char_Anime(Model_Work *model, int row, int bone_count, const Gfx_Matrix *bones)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!g_Device || !cw || !Is_Skin_Drawable(model))
        return;
    const Effect_Handles &fx = Get_Effect_Handles(FX_ANIME);
    if (!fx.effect)
        return;
    const bool flashing = Get_Flash_Colour(*cw, 1.0f, FLASH_LIST_ANIME).kind != FLASH_NONE;
    Set_Skin_Buffers(*model);
    Set_Skin_Bones(fx, bone_count, bones);
    for (int m = 0; m < model->material_count; m++) {
        if (flashing || Get_Skin_Material_Kind(*cw, m) != 2)
            continue;
        Gfx_Texture *picture = model->textures[m];
        g_Device->SetTexture(0, picture ? picture : g_White_Texture);
        const int index = Get_Char_Material_Index(cw->char_id, m);
        if (index >= 0 && g_Anime_Material[static_cast<size_t>(index)] == 1) {
            Set_Environment_Material(fx, model->materials[m]);
        } else {
            Set_Anime_Colours(fx, model->materials[m]);
            Apply_Palette_Highlight(fx, m);
        }
        const Gfx_Vector4 light_view = Get_Light_View();
        const Gfx_Vector4 no_light = {0.0f, 0.0f, 0.0f, 1.0f};
        fx.effect->SetVector(fx[FXP_LHT_DIR], &light_view);
        fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &no_light);
        fx.effect->SetFloat(fx[FXP_DIF_ALP], 1.0f);
        Set_Alpha_Blend_Cached();
        fx.effect->SetInt(fx[FXP_SLOPES_VALUE], g_Slopes_Value);
        Run_Skin_Material(FX_ANIME, GFX_FX_DONOTSAVESTATE, *model, m, row, nullptr,
                          [] { Set_Render_State_Cached(GFX_RS_DEPTHBIAS, 0); });
        Clear_Skin_Shaders();
        Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
        Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    }
    Finish_Skin_Draw(false);
}
