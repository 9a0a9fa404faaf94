// render_skin_local.h -- the shared frame of the skinned passes, for the render_skin*.cpp files
#pragma once

#include "render/render_local.h"

#include "platform/gfx/mesh.h"

inline constexpr int SHINE_MATERIAL = 3;        // hair shine: material 3 of the shining characters' bodies
inline constexpr float KIND1_FACTOR = 0.7f;     // colour factor of kind-1 materials
inline constexpr uint32_t ALPHA_TEST_REF = 128; // the alpha-test reference of cut-out materials
// The light colour of the lit passes' effects.
inline constexpr Gfx_Vector4 LIT_LIGHT_COLOUR = {0.9f, 0.9f, 0.9f, 1.0f};

// Which flash conditions a pass counts.
enum Flash_List : int {
    FLASH_LIST_TOON = 0,       // lock, stock cancel, BURST phase 0, guard flash of the body (divisor 1.0)
    FLASH_LIST_EDGE_LIT = 1,   // the same and character 6 in states 25-27
    FLASH_LIST_ANIME = 2,      // the same, the guard flash whatever the divisor
};

// The condition that makes a row flash, the first that holds.
enum Flash_Kind : int {
    FLASH_NONE = 0,
    FLASH_LOCK = 1,      // white
    FLASH_STOCK = 2,     // red
    FLASH_BURST = 3,     // pale yellow
    FLASH_GUARD = 4,     // pale cyan
    FLASH_CHAR6 = 5,     // character 6's rush: a warm pink
};

struct Flash_Colour {
    Flash_Kind kind;
    float r, g, b;
};

Flash_Colour Get_Flash_Colour(const Char_Work &cw, float colour_divisor, Flash_List list);
// The flat colour of a flash kind (none: white).
Flash_Colour Make_Flash_Colour(Flash_Kind kind);

// A model the passes can draw: loaded, with its buffers and materials.
bool Is_Skin_Drawable(const Model_Work *model);
// The shading kind of a material for the row (0 when the tables have no entry).
int Get_Skin_Material_Kind(const Char_Work &cw, int material);
// The row's toon ramp of a material (g_Toon_Ramp_Index), and the index itself.
int Get_Toon_Ramp_Number(int char_id, int material);
Gfx_Texture *Get_Toon_Ramp(int char_id, int material);

// Vertex format, stream and indices of the model, each failure shown in its
// box ("Draw0止まりました" ...). 1 when all three were set.
int Set_Skin_Buffers(const Model_Work &model);
// "mWorldMatrixArray" (bone i x view, up to BONE_MAX) and "mViewProj" (the projection).
void Set_Skin_Bones(const Effect_Handles &fx, int bone_count, const Gfx_Matrix *bones);
// The stage and sampler states before the material loop.
void Set_Skin_Stages();
// What a shadow volume's effect reads of the frame: its colours, the camera,
// the light's place in view space, and how far the volume reaches.
void Set_Volume_Frame(const Effect_Handles &fx, float far_clip);
// Stage 1 the toon ramp, stage 0 the picture (or a face picture), or white
// with SELECTARG2 for a material without one.
void Bind_Skin_Textures(const Model_Work &model, int material, int row, const Char_Work &cw);
// Stage 0 white, stage 1 nothing: the flat colour of a flash shows alone.
void Bind_Flash_Textures();
// The stage light of g_Stage_Type as factors (light / 256), alpha 1.
Gfx_Color_Value Get_Stage_Light_Factor();
// (stage light x diffuse / 256 + emissive) / divisor; alpha the diffuse alpha.
Gfx_Color_Value Get_Tinted_Colour(const Gfx_Material &material, float colour_divisor);
// The toon family's own touches: character 28's glow on material 10,
// character 40's yellow hull, kind 1 at 70 %.
void Adjust_Toon_Colour(Gfx_Color_Value *c, const Char_Work &cw, int material, int kind, float colour_divisor);
// g_Light_Dir in view space.
Gfx_Vector4 Get_Light_View();
// Alpha test off (ref 128, greater-or-equal), on for the materials that need it.
void Set_Skin_Alpha_Test(const Char_Work &cw, int material);
// The palette changer's blink of its selected material.
void Apply_Palette_Highlight(const Effect_Handles &fx, int material);
// One effect run of a material: every pass draws the material's range
// when Check_Material_Drawn lets it. The hooks (may be empty) run in each
// pass right before and right after the draw attempt.
using Skin_Pass_Hook = std::function<void()>;
void Run_Skin_Material(int slot, uint32_t flags, const Model_Work &model, int material, int row,
                       const Skin_Pass_Hook &before_draw = nullptr, const Skin_Pass_Hook &after_draw = nullptr);
void Clear_Skin_Shaders();
// The standard tail (depth bias reset first when asked).
void Finish_Skin_Draw(bool reset_depth_bias);
void Reset_Depth_Bias();

inline Gfx_Vector4 To_Vector(const Gfx_Color_Value &c)
{
    return {c.r, c.g, c.b, c.a};
}
