// core_settings_custom.cpp -- "Custom.dat": the graphics and system switches and
// the screen size and 2D scale that follow from them
#include "core/core.h"
#include "core/core_local.h"

#include "platform/file.h"

namespace {

// The file is read one character at a time up to this many characters.
constexpr int CUSTOM_READ_MAX = 2047;

// A value is one digit, so every index it can give is in the size tables.
static_assert(RESOLUTION_COUNT == 10);

/*
The entries of "Custom.dat" in file order, with the values each may hold
once the rules have run and the value that stands in when the entry is
missing from the file, its character is not a digit, or it is out of range.
"Switch" entries that the game tests for 1 hold 0-1; those it tests for
non-zero keep any digit. Entries the game fixes keep only their fixed value.
*/
struct Custom_Entry {
    int Custom_Settings::*field;
    int min;
    int max;
    int fallback;
};

constexpr Custom_Entry CUSTOM_ENTRIES[CUSTOM_ENTRY_COUNT] = {
    {&Custom_Settings::resolution_index, 0, RESOLUTION_COUNT - 1, CUSTOM_RESOLUTION_FALLBACK},
    {&Custom_Settings::reserved_1, 0, 9, 0},
    {&Custom_Settings::reserved_2, 0, 9, 0},
    {&Custom_Settings::reserved_3, 0, 0, 0},
    {&Custom_Settings::no_shader, 0, 1, 0},
    {&Custom_Settings::frame_skip_mode, 0, 0, 0},
    {&Custom_Settings::grey_clear, 0, 1, 0},
    {&Custom_Settings::reserved_7, 1, 1, 1},
    {&Custom_Settings::software_vp, 0, 1, 0},
    {&Custom_Settings::no_outline, 0, 1, 0},
    {&Custom_Settings::antialias, 0, 1, 0},
    {&Custom_Settings::shadow_mode, SHADOW_BLOB, SHADOW_VOLUME, SHADOW_BLOB},
    {&Custom_Settings::depth_no_stencil, 0, 0, 0},
    {&Custom_Settings::refresh_60, 0, 9, 0},
    {&Custom_Settings::loop_mode, 1, 1, 1},
    {&Custom_Settings::single_light, 0, 9, 0},
    {&Custom_Settings::edge_type, EDGE_HULL, EDGE_POST, EDGE_HULL},
    {&Custom_Settings::reserved_17, 1, 1, 1},
    {&Custom_Settings::reserved_18, 1, 1, 1},
    {&Custom_Settings::plain_stage, 0, 1, 0},
    {&Custom_Settings::depth16, 0, 1, 0},
    {&Custom_Settings::vsync, 0, 9, 0},
    {&Custom_Settings::bump, 0, 0, 0},
    {&Custom_Settings::texture_32bit, 0, 1, 0},
    {&Custom_Settings::small_textures, 0, 9, 0},
    {&Custom_Settings::glare, 0, 1, 0},
    {&Custom_Settings::post_edge, 0, 1, 0},
    {&Custom_Settings::halo_shader, 0, 1, 0},
    {&Custom_Settings::stage_objects, 0, 1, 0},
    {&Custom_Settings::swing_bones, 0, 1, 0},
};

int &Custom_Field(int entry)
{
    return g_Custom.*CUSTOM_ENTRIES[entry].field;
}

// Entries whose value the game fixes, whatever the file says.
void Apply_Fixed_Entries()
{
    g_Custom.frame_skip_mode = 0;
    g_Custom.depth_no_stencil = 0;
    g_Custom.reserved_7 = 1;
    g_Custom.reserved_17 = 1;
    g_Custom.reserved_18 = 1;
}

// An entry still outside its range after the rules takes its fallback.
void Check_Custom_Ranges()
{
    for (int i = 0; i < CUSTOM_ENTRY_COUNT; i++) {
        int &v = Custom_Field(i);
        if (v < CUSTOM_ENTRIES[i].min || v > CUSTOM_ENTRIES[i].max)
            v = CUSTOM_ENTRIES[i].fallback;
    }
}

void Set_Screen_Scale()
{
    const int index = g_Custom.resolution_index;
    g_Screen_Width = static_cast<float>(RESOLUTION_WIDTH[index]);
    g_Screen_Height = static_cast<float>(RESOLUTION_HEIGHT[index]);
    g_Scale_X = g_Screen_Width / 640.0f;
    g_Scale_Y = g_Screen_Height / 480.0f;
    g_Text_Scale_Y = g_Scale_Y;
    g_Wide_Screen = index >= 6 ? 1 : 0;
    // In a wide resolution with the fixed aspect, 2D keeps its 4:3 proportions.
    g_Text_Scale_X = g_Aspect_Fixed && g_Wide_Screen ? g_Screen_Width * 0.75f / 640.0f : g_Scale_X;
}

// The rules, in order: later ones override earlier ones.
void Apply_Custom_Rules()
{
    Custom_Settings &c = g_Custom;
    g_Shader_Skinning = 1;
    g_Shader_Path = 1;
    if (c.shadow_mode > SHADOW_VOLUME)
        c.shadow_mode = SHADOW_BLOB;
    if (c.no_shader == 1)
        c.shadow_mode = SHADOW_BLOB;
    g_Depth16_Request = c.depth16;
    if (c.depth16 == 1) {
        c.shadow_mode = SHADOW_BLOB;
        c.no_outline = 1;
        c.depth_no_stencil = 0;
    }
    c.bump = 0;
    if (c.post_edge == 1)
        c.edge_type = EDGE_POST;
    if (c.no_shader == 1)
        c.edge_type = EDGE_HULL;
    if (c.antialias == 1) {
        c.edge_type = EDGE_HULL;
        c.glare = 0;
    }
    if (c.shadow_mode == SHADOW_SPRITE)
        c.shadow_mode = SHADOW_BLOB;
    if (c.plain_stage == 1) {
        c.shadow_mode = SHADOW_BLOB;
        c.stage_objects = 0;
    }
    if (c.swing_bones >= 2)
        c.swing_bones = 0;
    c.loop_mode = 1;
}

}  // namespace

/*
Load_Custom

Each value is the one character after its ':'. Every entry starts from its
fallback, so a missing entry or a character that is not a digit reads as
the fallback; a resolution index outside the size tables cannot occur.
*/
int Load_Custom()
{
    FILE *f = Open_File("Custom.dat", "r");
    if (!f)
        Exit_Process(0);
    int chars[CUSTOM_ENTRY_COUNT];
    int seen = Read_Colon_Values(f, CUSTOM_READ_MAX, chars, CUSTOM_ENTRY_COUNT);
    Close_File(f);

    for (int i = 0; i < CUSTOM_ENTRY_COUNT; i++) {
        int c = i < seen ? chars[i] : -1;
        Custom_Field(i) = c >= '0' && c <= '9' ? c - '0' : CUSTOM_ENTRIES[i].fallback;
    }
    Apply_Fixed_Entries();
    g_Custom.reserved_3 = 0;
    Set_Screen_Scale();
    Apply_Custom_Rules();
    Check_Custom_Ranges();
    // The request follows the checked value: a depth16 of 2 was never a request.
    g_Depth16_Request = g_Custom.depth16;
    return 1;
}
