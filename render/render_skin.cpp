// render_skin.cpp -- the frame every skinned pass shares: buffers, bones, stages, tinted colours, flashes,
// the visibility and face-picture predicates, and the states left behind
#include "render/render_skin_local.h"

#include "anim/anim.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "platform/msgbox.h"
#include "core/core.h"

#include <algorithm>

// Supplies the steps a skinned model pass strings together for one model and one fighter row. A
// pass checks the model, binds its buffers, loads the bones in view space, then works through the
// materials: skip the hidden ones, bind textures, compute a tinted colour, run the effect passes.
// Flash and colour helpers read the fighter's timers and state but change nothing in them. Device
// and cached render states are shared between materials and passes, so a setting made for one
// material stays until another call replaces it. Finish_Skin_Draw closes the sequence by unbinding
// textures and buffers and restoring the blend and stage setup.
constinit int g_Slopes_Value = 0;
constinit float g_Lit_LV = 1.0f;
constinit uint32_t g_Palette_Material = 0;
// Starts past PALETTE_BLINK_FRAMES, so no material is highlighted until something sets it below
// 10.
constinit int g_Palette_Blink = 100;

namespace {

// This is 1/256, so a light of 128 gives 0.5 and 255 gives about 0.996, just short of full.
constexpr float LIGHT_SCALE = 0.00390625f;   // stage light 0-255 to a factor
constexpr int PALETTE_BLINK_FRAMES = 10;

// Materials the predicates name.
constexpr int CHAR_WEAPON_OUT = 4;       // hides material 10 while special_lock
constexpr int WEAPON_OUT_MATERIAL = 10;
constexpr int CHAR_CANCEL_WEAPON = 9;    // hides materials 6 and 7 in its cancel windows
constexpr int CHAR_FIXED_PARTS = 12;     // material 18 in costumes 0 and 1, 15 in costume 2
constexpr int OBJ_ALT_FORM = 100;        // material 13 in costumes 0-2
constexpr int CHAR_ALT_FACE = 19;
constexpr int CHAR_RUSH_FLASH = 6;       // flashes in states 25-27

// Alpha-tested materials by object id in costume 0, besides the table.
constexpr int ALPHA_OBJ_A = 19;
constexpr int ALPHA_OBJ_B = 29;
constexpr int ALPHA_OBJ_MATERIAL = 9;

// The digit in the message tells which bind in Set_Skin_Buffers failed: 0 the vertex format, 1 the
// vertex stream, 2 the index buffer.
constexpr const char *BOX_FVF = "Draw0止まりました";
constexpr const char *BOX_STREAM = "Draw1止まりました";
constexpr const char *BOX_INDICES = "Draw2止まりました";

struct Flash_Rgb {
    float r, g, b;
};
// Indexed directly by Flash_Kind, so the rows must stay in the order of that enum and a new kind
// needs its own row here.
constexpr Flash_Rgb FLASH_RGB[] = {
    {1.0f, 1.0f, 1.0f},         // none
    {1.0f, 1.0f, 1.0f},         // lock
    {1.0f, 0.0f, 0.0f},         // stock cancel
    {1.0f, 1.0f, 0.7f},         // BURST
    {0.8f, 1.0f, 1.0f},         // guard flash
    {1.0f, 0.749f, 0.729f},     // character 6
};

// Gives -1 both when the table has no place for this costume, character, state and part, and when
// the entry itself is -1.
int Part_Entry(const Char_Work &cw, int state, int part)
{
    const int index = Get_Costume_Part_Index(cw.costume, cw.char_id, state, part);
    return index >= 0 ? g_Costume_Part[static_cast<size_t>(index)] : -1;
}

bool Is_Damage_State(int state)
{
    // Relies on the damage states being numbered without a gap from DAM to DOWN; a state inserted
    // between them counts as damage too.
    return state >= DAM && state <= DOWN;
}

void Set_Stage(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t value)
{
    Set_Texture_Stage_State_Cached(stage, type, value);
}

}  // namespace

// ---------------------------------------------------------------------------
// Predicates

int Check_Material_Drawn(int row, int material)
{
    // Answers for this moment of the fight (weapon thrown, cancel window, invisible fighter),
    // while Check_Material_Hidden answers for the costume. Run_Skin_Material asks it inside each
    // pass, so a 0 drops the draw call but the pass and its hooks still run.
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return 0;
    if (cw->char_id == CHAR_WEAPON_OUT && material == WEAPON_OUT_MATERIAL && cw->special_lock == 1)
        return 0;
    if (cw->char_id == CHAR_CANCEL_WEAPON && (material == 6 || material == 7) && Is_In_Cancel_Window(row))
        return 0;
    return cw->invisible == 1 ? 0 : 1;
}

bool Check_Material_Hidden(int row, int material)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return false;
    // With a costume state of -1 the part tables are not consulted, and just the fixed rules
    // further down can hide a material.
    if (cw->costume_state != -1) {
        // The current state's parts are looked at first and win. If state 1 lists material 4 while
        // state 0 lists 4 and 6, then in state 1 material 4 shows and 6 is hidden. This early
        // return also skips the fixed character rules below.
        for (int k = 0; k < PART_SLOTS; k++)
            if (Part_Entry(*cw, cw->costume_state, k) == material)
                return false;
        for (int state = 0; state < PART_STATES; state++) {
            if (state == cw->costume_state)
                continue;
            for (int k = 0; k < PART_SLOTS; k++) {
                const int entry = Part_Entry(*cw, state, k);
                // The first -1 ends a state's list, so its parts must be packed from slot 0; an
                // entry after a gap would not be seen.
                if (entry == -1)
                    break;
                if (entry == material)
                    return true;
            }
        }
    }
    if (cw->char_id == CHAR_FIXED_PARTS) {
        if ((cw->costume == 0 || cw->costume == 1) && material == 18)
            return true;
        if (cw->costume == 2 && material == 15)
            return true;
    }
    return cw->obj_id == OBJ_ALT_FORM && cw->costume >= 0 && cw->costume <= 2 && material == 13;
}

// True means the face texture was set here; false tells the caller to bind the model's own
// picture. With use_effect the picture goes to the effect of the given slot, otherwise to device
// stage 0.
bool Set_Scene_Texture(int material, int row, bool use_effect, int slot)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (material != FACE_MATERIAL || !cw)
        return false;
    const bool has_faces = row >= 0 && row < FIGHTER_PICTURE_ROWS;
    Gfx_Texture *picture = nullptr;
    // The alternative face is tested before the blink, so it stays on while the eyes are closed or
    // the fighter is being hit.
    if (cw->char_id == CHAR_ALT_FACE && cw->alt_texture == 1) {
        picture = has_faces ? g_Face_Texture[static_cast<size_t>(row)][1] : nullptr;
    } else if (cw->blink_closed == 1 || Is_Damage_State(cw->state)) {
        picture = has_faces ? g_Face_Texture[static_cast<size_t>(row)][0] : nullptr;
        // Without a closed-eye picture the fighter keeps the model's own face.
        if (!picture)
            return false;
    } else {
        return false;
    }
    if (use_effect) {
        if (const Effect_Handles &fx = Get_Effect_Handles(slot); fx.effect)
            fx.effect->SetTexture(fx[FXP_TX_SCENE], picture);
    } else if (g_Device) {
        g_Device->SetTexture(0, picture);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Flashes and colours

Flash_Colour Make_Flash_Colour(Flash_Kind kind)
{
    const Flash_Rgb &c = FLASH_RGB[kind];
    return {kind, c.r, c.g, c.b};
}

/*
Get_Flash_Colour

The guard flash belongs to the body: the outline hull (divisor 3.0) keeps
its colour while the body turns pale cyan. Only the anime pass, which has
no divisor, counts it always.
*/
Flash_Colour Get_Flash_Colour(const Char_Work &cw, float colour_divisor, Flash_List list)
{
    // The order of the tests is the priority: a fighter who is locked during BURST gets the lock
    // flash, because the first match returns.
    if (cw.lock_timer > 0)
        return Make_Flash_Colour(FLASH_LOCK);
    if (cw.stock_cancel_timer > 0)
        return Make_Flash_Colour(FLASH_STOCK);
    if (cw.state == BURST && cw.phase == 0)
        return Make_Flash_Colour(FLASH_BURST);
    if (cw.guard_flash_timer > 0 && (colour_divisor == 1.0f || list == FLASH_LIST_ANIME))
        return Make_Flash_Colour(FLASH_GUARD);
    // The toon list leaves this flash out. The edge id pass asks with another list, so character 6
    // counts as flashing there in SP_5 to SP_7 and is left out of the id picture.
    if (list != FLASH_LIST_TOON && cw.char_id == CHAR_RUSH_FLASH && cw.state >= SP_5 && cw.state <= SP_7)
        return Make_Flash_Colour(FLASH_CHAR6);
    return Make_Flash_Colour(FLASH_NONE);
}

Gfx_Color_Value Get_Stage_Light_Factor()
{
    // A stage number outside the table falls back to row 0 instead of reading past the end.
    const size_t stage = g_Stage_Type >= 0 && g_Stage_Type < STAGE_LIGHT_ROWS ? static_cast<size_t>(g_Stage_Type) : 0;
    const std::array<float, 3> &light = g_Stage_Light_Color[stage];
    return {light[0] * LIGHT_SCALE, light[1] * LIGHT_SCALE, light[2] * LIGHT_SCALE, 1.0f};
}

Gfx_Color_Value Get_Tinted_Colour(const Gfx_Material &material, float colour_divisor)
{
    // Light times diffuse plus emissive, then divided. With light 0.5, diffuse 0.8 and emissive
    // 0.1 the channel is 0.5, and a divisor of 2 makes it 0.25. Alpha is passed through undivided
    // so the material keeps its opacity, and nothing is clamped.
    const Gfx_Color_Value s = Get_Stage_Light_Factor();
    const Gfx_Color_Value &d = material.Diffuse;
    const Gfx_Color_Value &e = material.Emissive;
    return {(s.r * d.r + e.r) / colour_divisor, (s.g * d.g + e.g) / colour_divisor, (s.b * d.b + e.b) / colour_divisor,
            d.a};
}

void Adjust_Toon_Colour(Gfx_Color_Value *c, const Char_Work &cw, int material, int kind, float colour_divisor)
{
    if (material == 10 && cw.char_id == 28 && cw.draw_fade > 0.0f) {
        c->r += cw.draw_fade;
        c->g += cw.draw_fade;
        c->b += cw.draw_fade;
    }
    // Replaces the tint outright, and just for passes whose divisor is not 1.0.
    if (cw.char_id == 40 && colour_divisor != 1.0f) {
        c->r = 1.0f;
        c->g = 1.0f;
        c->b = 0.5f;
    }
    // Comes last so that it darkens the result of the steps above as well: character 40's 1.0,
    // 1.0, 0.5 becomes 0.7, 0.7, 0.35. Alpha is left alone.
    if (kind == 1) {
        c->r *= 0.7f;
        c->g *= 0.7f;
        c->b *= 0.7f;
    }
}

Gfx_Vector4 Get_Light_View()
{
    // Set_Skin_Bones carries the vertices into view space, so the light has to be turned by the
    // same view matrix before the two are compared.
    Gfx_Vector4 out;
    Vec4_Transform(&out, &g_Light_Dir, &g_View_Matrix);
    return out;
}

// ---------------------------------------------------------------------------
// Tables

bool Is_Skin_Drawable(const Model_Work *model)
{
    // Passes call this before touching the model's arrays. A count of zero is accepted and simply
    // gives an empty material loop; single textures may still be null, which Bind_Skin_Textures
    // handles.
    return model && model->loaded == 1 && model->vertex_buffer && model->index_buffer && model->attribute_ranges &&
           model->materials && model->textures && model->material_count >= 0;
}

int Get_Skin_Material_Kind(const Char_Work &cw, int material)
{
    const int index = Get_Material_Kind_Index(cw.costume, cw.char_id, material);
    return index >= 0 ? g_Material_Kind[static_cast<size_t>(index)] : 0;
}

int Get_Toon_Ramp_Number(int char_id, int material)
{
    const int index = Get_Char_Material_Index(char_id, material);
    const int ramp = index >= 0 ? g_Toon_Ramp_Index[static_cast<size_t>(index)] : 0;
    // A ramp number outside the table becomes 0, so callers can index g_Toon_Texture with the
    // result unchecked.
    return ramp >= 0 && ramp < TOON_TEXTURE_COUNT ? ramp : 0;
}

Gfx_Texture *Get_Toon_Ramp(int char_id, int material)
{
    return g_Toon_Texture[static_cast<size_t>(Get_Toon_Ramp_Number(char_id, material))];
}

// ---------------------------------------------------------------------------
// The frame

int Set_Skin_Buffers(const Model_Work &model)
{
    // A failed bind does not stop the later ones, so one call can show up to three boxes. The
    // result is 0 if one or more failed, and the caller decides whether to go on.
    int ok = 1;
    if (Gfx_Failed(g_Device->SetFVF(SKIN_VERTEX_FVF))) {
        Message_Box(g_Main_Window, BOX_FVF, "", MB_OK);
        ok = 0;
    }
    if (Gfx_Failed(g_Device->SetStreamSource(0, model.vertex_buffer, 0, sizeof(Model_Vertex)))) {
        Message_Box(g_Main_Window, BOX_STREAM, "", MB_OK);
        ok = 0;
    }
    if (Gfx_Failed(g_Device->SetIndices(model.index_buffer))) {
        Message_Box(g_Main_Window, BOX_INDICES, "", MB_OK);
        ok = 0;
    }
    return ok;
}

void Set_Skin_Bones(const Effect_Handles &fx, int bone_count, const Gfx_Matrix *bones)
{
    std::array<Gfx_Matrix, BONE_MAX> view_bones;
    // Clamped because view_bones holds BONE_MAX matrices. Null bones or a count of zero skips the
    // upload, and the effect keeps the array it had.
    const int count = bones ? std::clamp(bone_count, 0, BONE_MAX) : 0;
    for (int i = 0; i < count; i++)
        Matrix_Multiply(&view_bones[static_cast<size_t>(i)], &bones[i], &g_View_Matrix);
    if (count > 0)
        fx.effect->SetMatrixArray(fx[FXP_WORLD_MATRIX_ARRAY], view_bones.data(), static_cast<uint32_t>(count));
    // Only the projection goes in here, because the view is already multiplied into each bone;
    // adding it again would apply the camera twice.
    fx.effect->SetMatrix(fx[FXP_VIEW_PROJ], &g_Proj_Matrix);
}

void Set_Skin_Stages()
{
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Stage(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Stage(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Stage(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MIPFILTER, GFX_TEXF_NONE);
    Set_Stage(1, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Stage(1, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Stage(1, GFX_TSS_COLORARG2, GFX_TA_CURRENT);
    // Clamping keeps a ramp lookup at the end of the range from wrapping round to the opposite end
    // of the shading.
    Set_Sampler_State_Cached(1, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    Set_Sampler_State_Cached(1, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(1, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(1, GFX_SAMP_MIPFILTER, GFX_TEXF_NONE);
}

void Bind_Skin_Textures(const Model_Work &model, int material, int row, const Char_Work &cw)
{
    g_Device->SetTexture(1, Get_Toon_Ramp(cw.char_id, material));
    Gfx_Texture *picture = model.textures[material];
    if (picture) {
        // Set again for each textured material, since an untextured one before it leaves the stage
        // on SELECTARG2.
        Set_Stage(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
        if (!Set_Scene_Texture(material, row, false, 0))
            g_Device->SetTexture(0, picture);
    } else {
        // SELECTARG2 takes the diffuse colour alone, as Set_Skin_Stages makes it the second
        // argument, so the material shows its plain colour.
        Set_Stage(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG2);
        g_Device->SetTexture(0, g_White_Texture);
    }
}

void Bind_Flash_Textures()
{
    // Call it after Bind_Skin_Textures, whose picture and ramp it replaces; the other way round
    // the flash would be textured.
    g_Device->SetTexture(0, g_White_Texture);
    g_Device->SetTexture(1, nullptr);
}

void Set_Skin_Alpha_Test(const Char_Work &cw, int material)
{
    // Switched off first, because the material drawn before may have left the test on.
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, ALPHA_TEST_REF);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
    const bool by_object = (cw.obj_id == ALPHA_OBJ_A || cw.obj_id == ALPHA_OBJ_B) && cw.costume == 0 &&
                           material == ALPHA_OBJ_MATERIAL;
    const int index = Get_Costume_Material_Index(cw.char_id, cw.costume, material);
    const bool by_table = index >= 0 && g_Material_Alpha_Test[static_cast<size_t>(index)] != 0;
    if (!by_object && !by_table)
        return;
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, ALPHA_TEST_REF);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
}

void Apply_Palette_Highlight(const Effect_Handles &fx, int material)
{
    // The counter is read here, not advanced. Below 10, even values paint the chosen material
    // white and odd ones black. It overwrites the diffuse colour, so it must follow the call that
    // sets it.
    if (g_Palette_Blink >= PALETTE_BLINK_FRAMES || static_cast<uint32_t>(material) != g_Palette_Material)
        return;
    const float v = g_Palette_Blink % 2 == 0 ? 1.0f : 0.0f;
    const Gfx_Vector4 colour = {v, v, v, 1.0f};
    fx.effect->SetVector(fx[FXP_MATERIAL_DIFFUSE], &colour);
}

void Run_Skin_Material(int slot, uint32_t flags, const Model_Work &model, int material, int row,
                       const Skin_Pass_Hook &before_draw, const Skin_Pass_Hook &after_draw)
{
    const Gfx_Attribute_Range &r = model.attribute_ranges[material];
    Run_Effect_Passes(slot, flags, [&](uint32_t) {
        if (before_draw)
            before_draw();
        // The draw call wants a first index, not a first face, hence the factor of 3: a range
        // starting at face 200 starts at index 600.
        if (Check_Material_Drawn(row, material) == 1)
            g_Device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, r.VertexStart, r.VertexCount, r.FaceStart * 3,
                                           r.FaceCount);
        if (after_draw)
            after_draw();
    });
}

void Clear_Skin_Shaders()
{
    // Passes run with GFX_FX_DONOTSAVESTATE do not put the old shaders back, so they are removed
    // by hand before fixed-function drawing.
    g_Device->SetVertexShader(nullptr);
    g_Device->SetPixelShader(nullptr);
}

void Reset_Depth_Bias()
{
    Set_Render_State_Cached(GFX_RS_SLOPESCALEDEPTHBIAS, 0);
    Set_Render_State_Cached(GFX_RS_DEPTHBIAS, 0);
}

void Finish_Skin_Draw(bool reset_depth_bias)
{
    // The outline pass sends false, as its own hooks already zero the depth bias around each draw;
    // the slope bias is then left as it was.
    if (reset_depth_bias)
        Reset_Depth_Bias();
    g_Device->SetTexture(0, nullptr);
    g_Device->SetTexture(1, nullptr);
    Set_Stage(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Stage(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Stage(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    // Disabling stage 1 ends the texture cascade there, so later drawing is not multiplied by a
    // toon ramp.
    Set_Stage(1, GFX_TSS_COLOROP, GFX_TOP_DISABLE);
    Set_Stage(0, GFX_TSS_TEXCOORDINDEX, 0);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    // Unbinding makes the device drop its references to the model's buffers.
    g_Device->SetStreamSource(0, nullptr, 0, 0);
    g_Device->SetIndices(nullptr);
}
