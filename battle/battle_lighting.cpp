// battle_lighting.cpp -- the lighting mood of each stage: model tint, light and ambient, clear colour, glare
#include "battle/battle_lighting.h"

#include <climits>

#include "battle/battle_records.h"
#include "core/core.h"

// Sets the look of the current stage by copying one row of a constant table into globals, light 0
// and the ambient render state. Set_Stage_Light drives it in a fixed order: defaults first, then
// the row matching stage type and round, then the player options, which override what the row
// wrote. g_Light_Dir and g_Win_Glow are only defined here; no function below writes them.
constinit std::array<std::array<float, 3>, STAGE_LIGHT_ROWS> g_Stage_Light_Color = {};
constinit std::array<float, 3> g_Clear_Color = {};
constinit float g_Stage_Model_Scale = 0.0f;
constinit float g_Stage_Model_Yaw = 0.0f;
constinit std::array<float, 3> g_Light_Pos_Offset = {};
constinit std::array<int, STAGE_LIGHT_ROWS> g_Stage_Shade_Flag = {};
constinit int g_Glare_Steps = 0;
constinit float g_Glare_Level = 0.0f;
constinit float g_Glare_Spread = 0.0f;
constinit float g_Glare_Brightness = 0.0f;
constinit Gfx_Vector4 g_Light_Dir = {1.0f, 1.0f, 1.0f, 0.0f};
constinit std::array<float, POSE_ROWS> g_Win_Glow = {};

namespace {

// What every call starts from; a stage type without a row keeps only these.
constexpr int DEFAULT_GLARE_STEPS = 15;
constexpr float DEFAULT_GLARE_LEVEL = 0.5f;
constexpr float DEFAULT_GLARE_SPREAD = 0.08f;
constexpr float DEFAULT_GLARE_BRIGHTNESS = 0.1f;
constexpr std::array<float, 3> DEFAULT_LIGHT_POS_OFFSET = {3500000.0f, 4500000.0f, 3500000.0f};

constexpr std::array<float, 3> PLAIN_BACKDROP_CLEAR = {80.0f, 80.0f, 80.0f};

// Lights the single-light option switches off, besides light 0.
constexpr uint32_t EXTRA_LIGHT_FIRST = 1;
constexpr uint32_t EXTRA_LIGHT_LAST = 9;

// Round bounds are inclusive at both ends, so these two leave a row open below or above.
constexpr int ANY_ROUND_MIN = INT_MIN;
constexpr int ANY_ROUND_MAX = INT_MAX;

struct Stage_Light_Row {
    int stage_type;
    int round_min, round_max;           // rounds of g_Round_Index the row serves
    float model_scale;
    float model_yaw;                    // degrees
    int own_light_offset;               // 0: the default offset
    std::array<float, 3> light_offset;
    // Tint and light_diffuse are separate figures kept roughly in step: the sunset row has 255,
    // 128, 64 here and 1.0, 0.5, 0.25 there. Change both together to keep the hue matched.
    std::array<float, 3> stage_color;   // 0-255
    std::array<float, 3> light_diffuse;
    // 0xFF17179B, for example, is red 23, green 23, blue 155.
    uint32_t ambient;                   // ARGB
    std::array<float, 3> clear_color;   // 0-255
    int glare_steps;
    float glare_level, glare_spread, glare_brightness;
    int shade_all;                      // 1: every fighter material shaded as kind 3
};

// Stage type 2 changes its mood from round to round: day, sunset, night.
constexpr Stage_Light_Row STAGE_LIGHTS[] = {
    {0, ANY_ROUND_MIN, ANY_ROUND_MAX, 10.0f, 0.0f, 0, {}, {180, 180, 180}, {0.7f, 0.7f, 0.7f}, 0xFFC8C8C8,
     {255, 255, 255}, 15, 0.7f, 0.06f, 0.1f, 0},
    {1, ANY_ROUND_MIN, ANY_ROUND_MAX, 10.0f, 0.0f, 0, {}, {220, 220, 220}, {0.9f, 0.9f, 0.9f}, 0xFFC9C9C9,
     {255, 255, 255}, 15, 1.5f, 0.1f, 0.1f, 0},
    {2, ANY_ROUND_MIN, 0, 10.0f, 0.0f, 0, {}, {180, 180, 180}, {0.7f, 0.7f, 0.7f}, 0xFFC8C8C8, {255, 255, 255}, 15,
     0.6f, 0.06f, 0.1f, 0},
    {2, 1, 1, 10.0f, 0.0f, 1, {3500000, 3000000, -3500000}, {255, 128, 64}, {1.0f, 0.5f, 0.25f}, 0xFFF9F9F9,
     {255, 255, 255}, 18, 1.0f, 0.5f, 0.7f, 0},
    {2, 2, ANY_ROUND_MAX, 10.0f, 0.0f, 1, {3500000, 2500000, -3500000}, {65, 65, 155}, {0.25f, 0.25f, 0.6f},
     0xFF17179B, {255, 255, 255}, 15, 0.6f, 0.06f, 0.1f, 0},
    {3, ANY_ROUND_MIN, ANY_ROUND_MAX, 10.0f, 0.0f, 1, {3500000, 2500000, -3500000}, {95, 95, 155},
     {0.37f, 0.37f, 0.6f}, 0xFF17179B, {0, 0, 0}, 18, 1.0f, 0.6f, 1.0f, 1},
    {4, ANY_ROUND_MIN, ANY_ROUND_MAX, 40.0f, 70.0f, 0, {}, {220, 220, 220}, {0.9f, 0.9f, 0.9f}, 0xFFC9C9C9,
     {255, 255, 255}, 15, 1.5f, 0.1f, 0.1f, 0},
};

// The first match wins, so the ranges of one stage type should not overlap. Type 2 splits at 0, 1
// and 2: round 1 gets the sunset row, round 5 the night row. Returns nullptr for a type or round
// that no row covers.
const Stage_Light_Row *Find_Stage_Light(int stage_type, int round)
{
    for (const Stage_Light_Row &row : STAGE_LIGHTS) {
        if (row.stage_type == stage_type && round >= row.round_min && round <= row.round_max)
            return &row;
    }
    return nullptr;
}

// Scale, tint, clear colour, diffuse and ambient are not reset here, so without a matching row
// they keep their former values.
void Set_Light_Defaults()
{
    g_Glare_Steps = DEFAULT_GLARE_STEPS;
    g_Glare_Level = DEFAULT_GLARE_LEVEL;
    g_Glare_Spread = DEFAULT_GLARE_SPREAD;
    g_Glare_Brightness = DEFAULT_GLARE_BRIGHTNESS;
    g_Stage_Model_Yaw = 0.0f;
    g_Light_Pos_Offset = DEFAULT_LIGHT_POS_OFFSET;
}

// The caller must have checked t against STAGE_LIGHT_ROWS, because the array indexing here does
// not.
void Apply_Stage_Light(const Stage_Light_Row &row, size_t t)
{
    g_Stage_Model_Scale = row.model_scale;
    g_Stage_Model_Yaw = row.model_yaw;
    // Rows without their own offset hold zeros in light_offset; copying those would wipe out the
    // default set just before.
    if (row.own_light_offset)
        g_Light_Pos_Offset = row.light_offset;
    g_Stage_Light_Color[t] = row.stage_color;
    // Only red, green and blue are replaced; the diffuse alpha stays as it was.
    g_Light0.Diffuse.r = row.light_diffuse[0];
    g_Light0.Diffuse.g = row.light_diffuse[1];
    g_Light0.Diffuse.b = row.light_diffuse[2];
    Set_Render_State_Cached(GFX_RS_AMBIENT, row.ambient);
    g_Clear_Color = row.clear_color;
    g_Glare_Steps = row.glare_steps;
    g_Glare_Level = row.glare_level;
    g_Glare_Spread = row.glare_spread;
    g_Glare_Brightness = row.glare_brightness;
    if (row.shade_all)
        g_Stage_Shade_Flag[t] = 1;
}

}  // namespace

void Set_Stage_Light()
{
    Set_Light_Defaults();
    const int t = g_Stage_Type;
    // This only says that t can index the per-stage arrays. Type 7 passes, yet finds no row in
    // STAGE_LIGHTS. The check comes before the casts to size_t, which would turn a negative type
    // into a huge index.
    const bool has_row = t >= 0 && t < STAGE_LIGHT_ROWS;
    if (const Stage_Light_Row *row = Find_Stage_Light(t, g_Round_Index); row && has_row)
        Apply_Stage_Light(*row, static_cast<size_t>(t));
    // Must follow the row, whose own clear colour would otherwise replace the grey.
    if (g_Custom.grey_clear == 1)
        g_Clear_Color = PLAIN_BACKDROP_CLEAR;
    // The all-kind-3 shading belongs to the stencil-shadow look only.
    if (has_row && g_Custom.shadow_mode != SHADOW_VOLUME)
        g_Stage_Shade_Flag[static_cast<size_t>(t)] = 0;
    // Lights are only switched off here; clearing the option does not turn them on again in this
    // function.
    if (g_Custom.single_light != 0 && g_Device) {
        for (uint32_t light = EXTRA_LIGHT_FIRST; light <= EXTRA_LIGHT_LAST; light++)
            g_Device->LightEnable(light, 0);
    }
}
