// render_mesh_slot.cpp -- the family of draws of the static mesh rows
#include "render/render_local.h"

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/mesh.h"

constinit int g_Effect_Material_Index = 0;

namespace {

// The angle factors of the two kinds of routine: the one-angle routines
// take a double, the yaw-pitch-roll routines floats, each with its own
// rounding of pi / 180.
constexpr double ONE_ANGLE_DEG_TO_RAD = 0.017453293;

// Axis modes 3 and 4 spin twice as fast as the animation phase.
constexpr float AXIS_SPIN_RATE = 2.0f;

// The texture modes 16 and 17 take the coloured effect material; with
// material row 15 they also darken what lies behind.
constexpr int EFFECT_MATERIAL_TEXMODE_A = 16;
constexpr int EFFECT_MATERIAL_TEXMODE_B = 17;
constexpr int EFFECT_MATERIAL_DARKEN_ROW = 15;

struct Blend_Pair {
    uint32_t src, dest;
};

constexpr Blend_Pair DARKEN_PAIR = {GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR};
constexpr Blend_Pair SECOND_PASS_5 = {GFX_BLEND_SRCCOLOR, GFX_BLEND_SRCALPHA};
constexpr Blend_Pair SECOND_PASS_6 = {GFX_BLEND_ONE, GFX_BLEND_ONE};
constexpr Blend_Pair FADE_PAIR = {GFX_BLEND_SRCALPHA, GFX_BLEND_ONE};

Mesh_Slot *Get_Drawable_Mesh_Slot(int row)
{
    Mesh_Slot *slot = Get_Mesh_Slot(row);
    return slot && slot->mesh && g_Device ? slot : nullptr;
}

// An entry of the shared picture table, or none for a number outside it.
Gfx_Texture *Get_Table_Texture(int n)
{
    if (n < 0 || n >= TEXTURE_COUNT)
        return nullptr;
    return g_Texture[static_cast<size_t>(n)];
}

void Set_Blend_Pair(const Blend_Pair &pair)
{
    Set_Render_State_Cached(GFX_RS_SRCBLEND, pair.src);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, pair.dest);
}

// Scaling, then the rotation, then the move to (x, y, z).
void Set_Mesh_World(float x, float y, float z, float sx, float sy, float sz, const Gfx_Matrix &rotation)
{
    Gfx_Matrix scaling, translation, sr, world;
    Matrix_Scaling(&scaling, sx, sy, sz);
    Matrix_Translation(&translation, x, y, z);
    Matrix_Multiply(&world, Matrix_Multiply(&sr, &scaling, &rotation), &translation);
    g_Device->SetTransform(GFX_TS_WORLD, &world);
}

// One angle about an axis; modes 3 and 4 turn about Y and then spin about
// Z or X with the animation phase.
void Make_Axis_Rotation(Gfx_Matrix *out, double angle, int axis)
{
    const float radians = static_cast<float>(angle * ONE_ANGLE_DEG_TO_RAD);
    const float spin = AXIS_SPIN_RATE * g_Anim_Phase;
    Gfx_Matrix turn, spin_matrix;
    switch (axis) {
    case MESH_AXIS_X:
        Matrix_Rotation_X(out, radians);
        return;
    case MESH_AXIS_Z:
        Matrix_Rotation_Z(out, radians);
        return;
    case MESH_AXIS_Y_SPIN_Z:
        Matrix_Rotation_Y(&turn, radians);
        Matrix_Multiply(out, &turn, Matrix_Rotation_Z(&spin_matrix, spin));
        return;
    case MESH_AXIS_Y_SPIN_X:
        Matrix_Rotation_Y(&turn, radians);
        Matrix_Multiply(out, &turn, Matrix_Rotation_X(&spin_matrix, spin));
        return;
    default:
        Matrix_Rotation_Y(out, radians);
        return;
    }
}

void Make_Ypr_Rotation(Gfx_Matrix *out, float pitch, float yaw, float roll)
{
    Matrix_Rotation_Yaw_Pitch_Roll(out, yaw * DEG_TO_RAD, pitch * DEG_TO_RAD, roll * DEG_TO_RAD);
}

// The start of every member: the drawable slot of the row, with its vertex
// format and its world (scaling, rotation, move) set; none when there is
// nothing to draw.
const Mesh_Slot *Place_Mesh_Slot(int row, float x, float y, float z, float sx, float sy, float sz,
                                 const Gfx_Matrix &rotation)
{
    const Mesh_Slot *slot = Get_Drawable_Mesh_Slot(row);
    if (!slot)
        return nullptr;
    g_Device->SetFVF(MESH_SLOT_FVF);
    Set_Mesh_World(x, y, z, sx, sy, sz, rotation);
    return slot;
}

/*
Set_Subset_Texture

Stage 0's texture for one subset. The drawing leaves the stages at the
device's defaults: the texture's colour times the lit colour, and the
texture's own alpha (ALPHAOP SELECTARG1); a subset without a texture shows
the lit colour and the material's alpha. Returns 1 for the cube mode, whose
coordinates come from the camera-space reflection vector.
*/
int Set_Subset_Texture(const Mesh_Slot &slot, uint32_t subset, int texture_mode)
{
    if (texture_mode == TEXMODE_OWN) {
        g_Device->SetTexture(0, slot.textures ? slot.textures[subset] : nullptr);
        return 0;
    }
    if (texture_mode == TEXMODE_CUBE) {
        g_Device->SetTexture(0, g_Cube_Texture);
        Set_Texture_Stage_State_Cached(0, GFX_TSS_TEXCOORDINDEX, GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR);
        return 1;
    }
    g_Device->SetTexture(0, Get_Table_Texture(texture_mode));
    return 0;
}

// What every full member leaves behind: lit, the alpha pair, blending off,
// no texture (and the cube mode's coordinates back to set 0).
void Finish_Full_Draw(int cube)
{
    if (cube)
        Set_Texture_Stage_State_Cached(0, GFX_TSS_TEXCOORDINDEX, 0);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    g_Device->SetTexture(0, nullptr);
}

// What the geometry-only members and the fading copy leave behind: the
// alpha pair, blending off, no texture; lighting stays as it is.
void Finish_Plain_Draw()
{
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    g_Device->SetTexture(0, nullptr);
}

// Blend modes 0-4 of the geometry-only members: 0 the alpha pair, 1-4 the
// sprite pairs, 3 also unlit. Other values change nothing.
void Set_Plain_Blend(int blend)
{
    if (blend < BLEND_ALPHA || blend >= SPRITE_BLEND_COUNT)
        return;
    if (blend == BLEND_MODULATE_ALPHA)
        Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Sprite_Blend(blend);
}

bool Uses_Effect_Material(int texture_mode)
{
    return texture_mode == EFFECT_MATERIAL_TEXMODE_A || texture_mode == EFFECT_MATERIAL_TEXMODE_B;
}

const Gfx_Material &Choose_Full_Material(const Mesh_Slot &slot, uint32_t subset, int texture_mode, int blend,
                                        const Gfx_Material &override_material)
{
    if (override_material.Diffuse.a != 0.0f)
        return override_material;
    if (blend == MATMODE_FIXED)
        return g_Fixed_Material;
    if (Uses_Effect_Material(texture_mode) && g_Effect_Material_Index >= 0 &&
        g_Effect_Material_Index < EFFECT_MATERIAL_COUNT)
        return g_Effect_Material[static_cast<size_t>(g_Effect_Material_Index)];
    return slot.materials[subset];
}

// One pass of the yaw-pitch-roll member over every subset.
void Draw_Ypr_Subsets(const Mesh_Slot &slot, int texture_mode, int blend, int *cube)
{
    for (uint32_t i = 0; i < slot.material_count; i++) {
        if (blend == MATMODE_FIXED) {
            g_Device->SetMaterial(&g_Fixed_Material);
        } else if (texture_mode == TEXMODE_OVERRIDE) {
            g_Device->SetMaterial(&g_Effect_Material[0]);
        } else {
            g_Device->SetMaterial(&slot.materials[i]);
        }
        if (texture_mode != TEXMODE_OVERRIDE)
            *cube |= Set_Subset_Texture(slot, i, texture_mode);
        slot.mesh->DrawSubset(i);
    }
}

}  // namespace

/*
Draw_Mesh_Slot

The fullest member: every subset with a material (the override when its
diffuse alpha is set, the fixed one for MATMODE_FIXED, the effect material
for texture modes 16 and 17, else its own) and a texture by the texture
mode. Blend modes 1-4 draw unlit; every mode leaves lighting on afterwards.
*/
int Draw_Mesh_Slot(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z, double angle,
                   int axis, int texture_mode, int blend, const Gfx_Material &override_material)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return 0;
    Gfx_Matrix rotation;
    Make_Axis_Rotation(&rotation, angle, axis);
    const Mesh_Slot *slot = Place_Mesh_Slot(row, x, y, z, scale_x, scale_y, scale_z, rotation);
    if (!slot)
        return 1;
    if (blend == BLEND_ALPHA) {
        Set_Alpha_Blend_Cached();
    } else if (blend > BLEND_ALPHA && blend < SPRITE_BLEND_COUNT) {
        Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
        Set_Sprite_Blend(blend);
    }
    int cube = 0;
    for (uint32_t i = 0; i < slot->material_count; i++) {
        g_Device->SetMaterial(&Choose_Full_Material(*slot, i, texture_mode, blend, override_material));
        if (Uses_Effect_Material(texture_mode) && g_Effect_Material_Index == EFFECT_MATERIAL_DARKEN_ROW)
            Set_Blend_Pair(DARKEN_PAIR);
        cube |= Set_Subset_Texture(*slot, i, texture_mode);
        slot->mesh->DrawSubset(i);
    }
    Finish_Full_Draw(cube);
    return 1;
}

/*
Draw_Mesh_Slot_Ypr

Always unlit. Blend modes 5 and 6 draw the mesh twice: darkening first,
then a second pass over every subset (5 modulating, 6 additive); 7 only
darkens. Texture mode 55000 keeps the bound texture and takes effect
material 0.
*/
int Draw_Mesh_Slot_Ypr(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z, float pitch,
                       float yaw, float roll, int texture_mode, int blend)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return 0;
    Gfx_Matrix rotation;
    Make_Ypr_Rotation(&rotation, pitch, yaw, roll);
    const Mesh_Slot *slot = Place_Mesh_Slot(row, x, y, z, scale_x, scale_y, scale_z, rotation);
    if (!slot)
        return 1;
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
    if (blend >= BLEND_ALPHA && blend < SPRITE_BLEND_COUNT) {
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
        Set_Sprite_Blend(blend);
    } else if (blend >= MESH_BLEND_DARKEN_MODULATE && blend <= MESH_BLEND_DARKEN_ONLY) {
        Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
        Set_Blend_Pair(DARKEN_PAIR);
    }
    int cube = 0;
    Draw_Ypr_Subsets(*slot, texture_mode, blend, &cube);
    if (blend == MESH_BLEND_DARKEN_MODULATE || blend == MESH_BLEND_DARKEN_ADD) {
        Set_Blend_Pair(blend == MESH_BLEND_DARKEN_MODULATE ? SECOND_PASS_5 : SECOND_PASS_6);
        Draw_Ypr_Subsets(*slot, texture_mode, blend, &cube);
    }
    Finish_Full_Draw(cube);
    return 1;
}

// Geometry only, with the material and texture that are set: the stencil
// passes and the shadow shapes.
int Draw_Mesh_Slot_Plain(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z,
                         double angle, int axis, int blend)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return 0;
    Gfx_Matrix rotation;
    Make_Axis_Rotation(&rotation, angle, axis);
    const Mesh_Slot *slot = Place_Mesh_Slot(row, x, y, z, scale_x, scale_y, scale_z, rotation);
    if (!slot)
        return 1;
    Set_Plain_Blend(blend);
    for (uint32_t i = 0; i < slot->material_count; i++)
        slot->mesh->DrawSubset(i);
    Finish_Plain_Draw();
    return 1;
}

// Geometry with its own materials when use_materials is set; no texture is
// set, so the one bound before (if any) is drawn with.
int Draw_Mesh_Slot_Ypr_Plain(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z,
                             float pitch, float yaw, float roll, int blend, int use_materials)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return 0;
    Gfx_Matrix rotation;
    Make_Ypr_Rotation(&rotation, pitch, yaw, roll);
    const Mesh_Slot *slot = Place_Mesh_Slot(row, x, y, z, scale_x, scale_y, scale_z, rotation);
    if (!slot)
        return 1;
    Set_Plain_Blend(blend);
    for (uint32_t i = 0; i < slot->material_count; i++) {
        if (use_materials)
            g_Device->SetMaterial(&slot->materials[i]);
        slot->mesh->DrawSubset(i);
    }
    Finish_Plain_Draw();
    return 1;
}

/*
Draw_Mesh_Slot_Alpha

A fading copy, added over what lies behind: each material's diffuse alpha
is the given alpha while its subset draws and 1.0 afterwards, whatever the
file said. With the default stages a textured subset takes its alpha from
the texture, so the fade shows on the untextured subsets and through the
lit colour.
*/
int Draw_Mesh_Slot_Alpha(int row, float alpha, float x, float y, float z, float scale_x, float scale_y,
                         float scale_z, double angle, int axis, int texture_mode)
{
    if (row < 0 || row >= MESH_SLOT_MAX)
        return 0;
    Gfx_Matrix rotation;
    Make_Axis_Rotation(&rotation, angle, axis);
    const Mesh_Slot *slot = Place_Mesh_Slot(row, x, y, z, scale_x, scale_y, scale_z, rotation);
    if (!slot)
        return 1;
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Blend_Pair(FADE_PAIR);
    for (uint32_t i = 0; i < slot->material_count; i++) {
        Gfx_Material &material = slot->materials[i];
        material.Diffuse.a = alpha;
        g_Device->SetMaterial(&material);
        if (texture_mode == TEXMODE_OWN)
            g_Device->SetTexture(0, slot->textures ? slot->textures[i] : nullptr);
        else
            g_Device->SetTexture(0, Get_Table_Texture(texture_mode));
        slot->mesh->DrawSubset(i);
        material.Diffuse.a = 1.0f;
    }
    Finish_Plain_Draw();
    return 1;
}
