// render_stage.cpp -- the stage model and the stage mobs through the skinned passes: toon (and the mob
// outline hull), the stage without effects, the shadow volume and the lit re-draw
#include "render/render_skin_local.h"

#include "battle/battle_records.h"
#include "platform/gfx/gfx_math.h"
#include "platform/gfx/mesh.h"
#include "platform/window.h"
#include "core/core.h"

#include <algorithm>

// Draws the stage model and its mobs from their skinned vertex buffers. A draw first checks its
// device, effect and model, then sets culling, gives the bone matrices and runs the effect's
// passes; the toon and lit draws do this material by material and end in Finish_Model_Draw, while
// a shadow volume draws one separate mesh. Mobs come with their own bone matrices and pick a ramp
// per material, whereas the stage repeats one world matrix for every bone and uses ramp 0. The
// three tuning values below outlive a draw, so a change made with the keys stays for later frames.
constinit float g_Stage_TestF = STAGE_TESTF_START;
// One value for all mobs, so with END held each mob drawn raises it another step. Nothing clamps
// it.
constinit float g_Mob_LV = 1.0f;
constinit float g_Stage_LV = 1.0f;

namespace {

constexpr Gfx_Vector3 STAGE_VOLUME_SHIFT = {-3.0f, 0.0f, 3.0f};   // the volume's stage sits a little aside
constexpr float TESTF_STEP = 0.001f;
constexpr float LV_STEP = 0.05f;
constexpr float LIT_SHADE = 0.9f;
constexpr float THIRD = 0.33333334f;
constexpr float SIXTH = 0.16666667f;
constexpr float HALO_FIXED = 0.5f;
constexpr int KEY_HELD = 0x8000;

constexpr Gfx_Vector4 WHITE = {1.0f, 1.0f, 1.0f, 1.0f};

// Tests only the 0x8000 bit, so other bits in the key state do not count as held.
bool Is_Tuning_Key_Held(int vk)
{
    return (Get_Key_State(vk) & KEY_HELD) != 0;
}

// While a fighter is caught in a super or a knock-out backdrop runs, the
// stage is not drawn at all.
bool Is_Stage_Skipped()
{
    // One row with either flag at exactly 1 is enough to hide the stage for everyone; other
    // non-zero values do not count.
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        if (cw.hit_react == 1 || cw.super_backdrop == 1)
            return true;
    }
    return false;
}

// Scale, then the turn about y, then the shift.
Gfx_Matrix Get_Stage_World(const Gfx_Vector3 &shift)
{
    // The shift is multiplied in last, so it is neither scaled nor turned: an x shift of -3 stays
    // -3 in the world at any model scale or yaw.
    Gfx_Matrix scale, turn, move, w;
    Matrix_Scaling(&scale, g_Stage_Model_Scale, g_Stage_Model_Scale, g_Stage_Model_Scale);
    Matrix_Rotation_Y(&turn, g_Stage_Model_Yaw * DEG_TO_RAD);
    Matrix_Translation(&move, shift.x, shift.y, shift.z);
    Matrix_Multiply(&w, &scale, &turn);
    // The product is written over its own left factor, so this relies on Matrix_Multiply accepting
    // an output that is also an input.
    Matrix_Multiply(&w, &w, &move);
    return w;
}

// The stage has no pose: each of its bone matrices is the world matrix.
void Set_Stage_Bones(const Effect_Handles &fx, int bone_count, const Gfx_Vector3 &shift)
{
    // The whole array is filled, so any count that survives the clamp reads valid matrices. A
    // count of -1 becomes 0 and one above BONE_MAX becomes BONE_MAX.
    std::array<Gfx_Matrix, BONE_MAX> bones;
    bones.fill(Get_Stage_World(shift));
    Set_Skin_Bones(fx, std::clamp(bone_count, 0, BONE_MAX), bones.data());
}

// The ramp table is flat, with MODEL_MATERIAL_MAX entries for each mob type: type 2, material 3
// reads entry 2 * MODEL_MATERIAL_MAX + 3. A mob, material, table index or ramp number out of range
// ends at ramp 0 instead of reading past an array.
Gfx_Texture *Get_Mob_Ramp(int mob, int material)
{
    const Stage_Mob *m = mob >= 0 && mob < STAGE_MOB_MAX ? &g_Stage_Mob[static_cast<size_t>(mob)] : nullptr;
    const int index = m && material >= 0 && material < MODEL_MATERIAL_MAX ? m->mob_type * MODEL_MATERIAL_MAX + material
                                                                            : -1;
    const int ramp = index >= 0 && index < MOB_MATERIAL_COUNT ? g_Mob_Toon_Ramp_Index[static_cast<size_t>(index)] : 0;
    return g_Toon_Texture[static_cast<size_t>(ramp >= 0 && ramp < TOON_TEXTURE_COUNT ? ramp : 0)];
}

// Stage 1 the ramp; stage 0 the material's picture, or white showing the colour alone.
void Bind_Model_Textures(const Model_Work &model, int material, Gfx_Texture *ramp)
{
    // Both branches set the colour operation, because the previous material may have left the
    // other one in place.
    g_Device->SetTexture(1, ramp);
    if (Gfx_Texture *picture = model.textures[material]) {
        Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
        g_Device->SetTexture(0, picture);
    } else {
        Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG2);
        g_Device->SetTexture(0, g_White_Texture);
    }
}

// For the lit re-draw, which hands its textures to the effect as parameters and so does not go
// through Bind_Model_Textures.
Gfx_Texture *Get_Picture_Or_White(const Model_Work &model, int material)
{
    Gfx_Texture *picture = model.textures[material];
    return picture ? picture : g_White_Texture;
}

// Pixels with alpha below ALPHA_TEST_REF are dropped and write no depth either; alpha equal to the
// reference passes. Finish_Model_Draw turns the test off again.
void Set_Alpha_Test_On()
{
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, ALPHA_TEST_REF);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
}

// Every pass of the slot's technique draws the material: no material of
// the stage or of a mob is ever hidden.
void Run_Model_Material(int slot, const Model_Work &model, int material)
{
    // A range counts in triangles while the draw call wants a first index, hence the times three:
    // a range starting at face 100 starts at index 300.
    const Gfx_Attribute_Range &r = model.attribute_ranges[material];
    // With this flag the effect does not restore the device state after its passes, so what they
    // set remains until the caller clears or resets it.
    Run_Effect_Passes(slot, GFX_FX_DONOTSAVESTATE, [&r](uint32_t) {
        g_Device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, r.VertexStart, r.VertexCount, r.FaceStart * 3,
                                       r.FaceCount);
    });
}

// Leaves blending and the alpha test off and culling at CW, the setting Set_View_State also gives.
// The draws that use it make their early returns before they change any state, so those returns
// need no clean-up.
void Finish_Model_Draw()
{
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Finish_Skin_Draw(true);
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

// Call this before Run_Model_Material: the passes pick up the effect's values as they begin. The
// tinted colour serves as both diffuse and ambient, and the light itself is plain white.
void Set_Toon_Material(const Effect_Handles &fx, const Gfx_Color_Value &t, float edge_add)
{
    const Gfx_Vector4 colour = To_Vector(t);
    fx.effect->SetVector(fx[FXP_MATERIAL_DIFFUSE], &colour);
    fx.effect->SetVector(fx[FXP_MATERIAL_AMBIENT], &colour);
    const Gfx_Vector4 light = Get_Light_View();
    fx.effect->SetVector(fx[FXP_LHT_DIR], &light);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &WHITE);
    fx.effect->SetInt(fx[FXP_CUR_NUM_BONES], 2);
    fx.effect->SetFloat(fx[FXP_EDGE_ADD], edge_add);
    fx.effect->SetInt(fx[FXP_SLOPES_VALUE], 0);
    fx.effect->SetInt(fx[FXP_KAMI_PIKA], 0);
}

// "Power1" of a mob's halo pass from its halo mode (draw_variant); false
// when the mode leaves it as it was.
bool Get_Mob_Halo_Power(int mob, const Gfx_Material &m, float *power)
{
    // A mob index out of range becomes mode -1, which matches neither test below and so leaves the
    // power alone.
    const int mode = mob >= 0 && mob < STAGE_MOB_MAX ? g_Stage_Mob[static_cast<size_t>(mob)].draw_variant : -1;
    const Gfx_Color_Value &a = m.Ambient;
    const Gfx_Color_Value &d = m.Diffuse;
    if (mode == 1) {
        *power = HALO_FIXED;
        return true;
    }
    if (mode != 0)
        return false;
    // The power is a mean of colour channels. Ambient 0.3, 0.6, 0.9 gives 1.8 / 3 = 0.6 in types 0
    // and 2; with a diffuse of 1, 1, 1 type 1 gives 4.8 / 6 = 0.8.
    if (g_Render_Type == 0 || g_Render_Type == 2)
        *power = (a.r + a.g + a.b) * THIRD;
    else if (g_Render_Type == 1)
        *power = (a.r + a.g + a.b + d.r + d.g + d.b) * SIXTH;
    else
        *power = HALO_FIXED;
    return true;
}

// Swaps in the halo effect only for a toon draw whose divisor is exactly 1; a pass with any other
// divisor, or another slot, keeps the slot it asked for. Callers must fetch handles and run passes
// with the returned slot, not the one in their arguments.
int Get_Toon_Slot(int slot, float colour_divisor)
{
    if (g_Custom.halo_shader == 1 && slot == FX_TOON && colour_divisor == 1.0f)
        return FX_TOON_EX;
    return slot;
}

// In the toon draws a slot that fails this test draws no material, though the state set-up and the
// final reset still run.
bool Is_Toon_Slot(int slot)
{
    return slot == FX_TOON || slot == FX_TOON_EX;
}

// After the bones ("mViewProj" comes with them), before the material loop.
void Set_Toon_Frame(const Effect_Handles &fx)
{
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    Set_Skin_Stages();
}

// The shadow volume of a model whose bone matrices are already given.
void Draw_Model_Volume(Model_Work *model, const Effect_Handles &fx, int slot, float edge_add)
{
    // The bones must already be set in the same effect, since only the volume's remaining values
    // are given here.
    Set_Volume_Frame(fx, g_Far_Clip);
    g_Device->SetFVF(SKIN_VERTEX_FVF);
    // A device with two-sided stencil can treat front and back faces in a single draw; others get
    // the technique that does not depend on it.
    const bool two_sided = (g_Device_Caps.StencilCaps & GFX_STENCILCAPS_TWOSIDED) != 0;
    fx.effect->SetTechnique(fx[two_sided ? FXT_SHADOW : FXT_RENDER_SHADOW_VOLUME]);
    g_Device->SetTexture(1, g_Toon_Texture[0]);
    g_Device->SetTexture(0, nullptr);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &WHITE);
    fx.effect->SetInt(fx[FXP_CUR_NUM_BONES], 2);
    fx.effect->SetFloat(fx[FXP_EDGE_ADD], edge_add);
    fx.effect->SetInt(fx[FXP_SLOPES_VALUE], 0);
    Gfx_Mesh *mesh = model->shadow_mesh;
    // Flag 0 lets the effect save the device state and put it back after the passes, unlike the
    // material draws. A model without a shadow mesh still runs the passes but draws nothing.
    Run_Effect_Passes(slot, 0, [mesh](uint32_t) {
        if (mesh)
            mesh->DrawSubset(0);
    });
    Clear_Skin_Shaders();
    g_Device->SetTexture(0, nullptr);
    g_Device->SetTexture(1, nullptr);
    // Stream and indices are unbound as well, so the next draw has to bind its own buffers, as
    // Set_Skin_Buffers does for the skinned draws.
    g_Device->SetStreamSource(0, nullptr, 0, 0);
    g_Device->SetIndices(nullptr);
}

// The lit re-draw of the stage or a mob. level is the "L_V" value the
// HOME and END keys tune; ramp gives a material's toon ramp.
template <typename Ramp_Of, typename Set_Bones>
void Draw_Model_Nomal(Model_Work *model, const Skinned_Draw_Args &a, float *level, bool stage, Ramp_Of ramp_of,
                      Set_Bones set_bones)
{
    // The checks come before any state change or key reading, so a refused draw leaves both the
    // device and the level as they were.
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!g_Device || !fx.effect || !Is_Skin_Drawable(model))
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Set_Skin_Buffers(*model);
    // The caller's function supplies the matrices: a mob's own pose, or the stage's repeated world
    // matrix.
    set_bones(fx);
    fx.effect->SetFloat(fx[FXP_TEX1_UV_Y], 0.0f);
    Set_Skin_Stages();
    fx.effect->SetVector(fx[FXP_LIGHT_COLOR], &LIT_LIGHT_COLOUR);
    // The level moves once per call, not per material: from 1.0, ten draws with END held bring it
    // to 1.5. Holding both keys cancels out.
    if (Is_Tuning_Key_Held(VK_HOME))
        *level -= LV_STEP;
    if (Is_Tuning_Key_Held(VK_END))
        *level += LV_STEP;
    fx.effect->SetFloat(fx[FXP_L_V], *level);
    g_Device->SetFVF(SKIN_VERTEX_FVF);
    fx.effect->SetTechnique(fx[FXT_NOMAL_DRAW]);
    fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &WHITE);
    for (int m = 0; m < model->material_count; m++) {
        // Only this slot's effect draws here; with any other slot the loop just clears the
        // shaders.
        if (a.slot == FX_SHADOW_VOLUME) {
            fx.effect->SetTexture(fx[FXP_TOON_TX_SCENE], ramp_of(m));
            fx.effect->SetTexture(fx[FXP_TX_SCENE], Get_Picture_Or_White(*model, m));
            const Gfx_Color_Value t = Get_Tinted_Colour(model->materials[m], a.colour_divisor);
            // Only the colour is dimmed: 0.8 becomes 0.72, while alpha stays whole so that the
            // alpha test and blending see the material's own value.
            const Gfx_Vector4 colour = {t.r * LIT_SHADE, t.g * LIT_SHADE, t.b * LIT_SHADE, t.a};
            fx.effect->SetVector(fx[FXP_MAT_COLOR], &colour);
            const Gfx_Vector4 light = Get_Light_View();
            fx.effect->SetVector(fx[FXP_LIGHT_VIEW], &light);
            fx.effect->SetVector(fx[FXP_LIGHT_DIFFUSE], &WHITE);
            fx.effect->SetInt(fx[FXP_CUR_NUM_BONES], 2);
            fx.effect->SetFloat(fx[FXP_EDGE_ADD], a.edge_add);
            fx.effect->SetInt(fx[FXP_SLOPES_VALUE], 0);
            // Mobs do not switch blending on; they are drawn with whatever setting is current.
            if (stage)
                Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
            Set_Alpha_Test_On();
            Run_Model_Material(a.slot, *model, m);
        }
        Clear_Skin_Shaders();
    }
    Finish_Model_Draw();
}

// Ignores the material number and exists so that the stage fits the same ramp_of call as the mobs.
Gfx_Texture *Stage_Ramp(int)
{
    return g_Toon_Texture[0];
}

}  // namespace

// ---------------------------------------------------------------------------
// Mobs

void Draw_Obj_Toon(Model_Work *model, const Skinned_Draw_Args &a)
{
    const int slot = Get_Toon_Slot(a.slot, a.colour_divisor);
    const Effect_Handles &fx = Get_Effect_Handles(slot);
    if (!g_Device || !fx.effect || !Is_Skin_Drawable(model))
        return;
    // The outline pass culls the opposite winding to the program's usual CW, so the hull shows its
    // far side and does not cover the mob. The other toon passes draw both sides.
    Set_Render_State_Cached(GFX_RS_CULLMODE, a.colour_divisor == OUTLINE_COLOUR_DIVISOR ? GFX_CULL_CCW : GFX_CULL_NONE);
    Set_Skin_Buffers(*model);
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    Set_Toon_Frame(fx);
    for (int m = 0; m < model->material_count; m++) {
        if (Is_Toon_Slot(slot)) {
            Bind_Model_Textures(*model, m, Get_Mob_Ramp(a.row, m));
            const Gfx_Color_Value t = Get_Tinted_Colour(model->materials[m], a.colour_divisor);
            Set_Alpha_Test_On();
            Set_Toon_Material(fx, t, a.edge_add);
            if (slot == FX_TOON_EX) {
                float power = 0.0f;
                // When this returns false nothing is sent, and the effect keeps the power it was
                // last given.
                if (Get_Mob_Halo_Power(a.row, model->materials[m], &power))
                    fx.effect->SetFloat(fx[FXP_POWER1], power);
                fx.effect->SetInt(fx[FXP_COLOR_CHECK], 0);
            }
            Run_Model_Material(slot, *model, m);
        }
        Clear_Skin_Shaders();
    }
    Finish_Model_Draw();
}

// Needs no Is_Skin_Drawable check, because it draws the separate shadow mesh and not the skin
// buffers; Draw_Model_Volume copes with that mesh being null. Culling is left at CW afterwards.
void Draw_Obj_Shadow_Volume(Model_Work *model, const Skinned_Draw_Args &a)
{
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!g_Device || !fx.effect || !model)
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Skin_Bones(fx, a.bone_count, a.bones);
    Draw_Model_Volume(model, fx, a.slot, a.edge_add);
}

// Here a.row is the mob's index in g_Stage_Mob, used to look up its ramps.
void Draw_Obj_Nomal(Model_Work *model, const Skinned_Draw_Args &a)
{
    Draw_Model_Nomal(
        model, a, &g_Mob_LV, false, [&a](int m) { return Get_Mob_Ramp(a.row, m); },
        [&a](const Effect_Handles &fx) { Set_Skin_Bones(fx, a.bone_count, a.bones); });
}

// ---------------------------------------------------------------------------
// The stage

/*
Draw_Stage_Toon

The A and S keys tune "testF" while the stage is drawn, a step for each
material, so that the shading can be judged on the running stage.
*/
void Draw_Stage_Toon(Model_Work *model, const Skinned_Draw_Args &a)
{
    // Tested first, so the tuning keys do nothing either while the stage is hidden.
    if (Is_Stage_Skipped())
        return;
    const int slot = Get_Toon_Slot(a.slot, a.colour_divisor);
    const Effect_Handles &fx = Get_Effect_Handles(slot);
    if (!g_Device || !fx.effect || !Is_Skin_Drawable(model))
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Set_Skin_Buffers(*model);
    Set_Stage_Bones(fx, a.bone_count, {0.0f, 0.0f, 0.0f});
    Set_Toon_Frame(fx);
    for (int m = 0; m < model->material_count; m++) {
        if (Is_Toon_Slot(slot)) {
            Bind_Model_Textures(*model, m, g_Toon_Texture[0]);
            const Gfx_Color_Value t = Get_Tinted_Colour(model->materials[m], a.colour_divisor);
            Set_Alpha_Test_On();
            Set_Toon_Material(fx, t, a.edge_add);
            // The step comes before the value is sent, so within one draw each material gets a
            // slightly different one. With 20 materials a held key moves it by 0.02 per draw.
            if (Is_Tuning_Key_Held('A'))
                g_Stage_TestF += TESTF_STEP;
            if (Is_Tuning_Key_Held('S'))
                g_Stage_TestF -= TESTF_STEP;
            fx.effect->SetFloat(fx[FXP_TEST_F], g_Stage_TestF);
            // The stage always takes the fixed 0.5, whatever the render type; only mobs derive the
            // power from their material.
            if (slot == FX_TOON_EX)
                fx.effect->SetFloat(fx[FXP_POWER1], HALO_FIXED);
            Run_Model_Material(slot, *model, m);
        }
        Clear_Skin_Shaders();
    }
    Finish_Model_Draw();
}

// Uses the fixed pipeline, so the world matrix goes to the device as a transform instead of to an
// effect as bones, and no effect handles are needed.
void Draw_Stage_Fixed(Model_Work *model, const Skinned_Draw_Args &a)
{
    if (Is_Stage_Skipped() || !g_Device || !Is_Skin_Drawable(model))
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Set_Skin_Buffers(*model);
    const Gfx_Matrix world = Get_Stage_World({0.0f, 0.0f, 0.0f});
    g_Device->SetTransform(GFX_TS_WORLD, &world);
    Set_Skin_Stages();
    // Shaders left bound would override the fixed pipeline, so they are cleared before the first
    // material.
    Clear_Skin_Shaders();
    for (int m = 0; m < model->material_count; m++) {
        Bind_Model_Textures(*model, m, g_Toon_Texture[0]);
        // Works on a copy, so the tint does not build up in the model's own material from frame to
        // frame. Only the diffuse colour is replaced; its alpha and the ambient stay.
        Gfx_Material material = model->materials[m];
        const Gfx_Color_Value t = Get_Tinted_Colour(material, a.colour_divisor);
        material.Diffuse.r = t.r;
        material.Diffuse.g = t.g;
        material.Diffuse.b = t.b;
        g_Device->SetMaterial(&material);
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
        Set_Alpha_Test_On();
        const Gfx_Attribute_Range &r = model->attribute_ranges[m];
        g_Device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, r.VertexStart, r.VertexCount, r.FaceStart * 3,
                                       r.FaceCount);
    }
    Finish_Model_Draw();
}

// The stage bones carry STAGE_VOLUME_SHIFT here and no shift in the other stage draws, so only the
// volume is moved. They must be set before Draw_Model_Volume runs.
void Draw_Stage_Shadow_Volume(Model_Work *model, const Skinned_Draw_Args &a)
{
    if (Is_Stage_Skipped())
        return;
    const Effect_Handles &fx = Get_Effect_Handles(a.slot);
    if (!g_Device || !fx.effect || !model)
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Stage_Bones(fx, a.bone_count, STAGE_VOLUME_SHIFT);
    Draw_Model_Volume(model, fx, a.slot, a.edge_add);
}

// Tunes g_Stage_LV, apart from the mobs' level, but the same two keys move both when both are
// drawn.
void Draw_Stage_Nomal(Model_Work *model, const Skinned_Draw_Args &a)
{
    if (Is_Stage_Skipped())
        return;
    Draw_Model_Nomal(model, a, &g_Stage_LV, true, Stage_Ramp,
                     [&a](const Effect_Handles &fx) { Set_Stage_Bones(fx, a.bone_count, {0.0f, 0.0f, 0.0f}); });
}
