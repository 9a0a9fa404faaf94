// assets_startup.cpp -- Init_Data: the shared data of every scene loaded once behind the loading screen
#include "assets/assets_local.h"

#include "movedata/movedata.h"
#include "platform/gfx/image.h"
#include "assets/assets_device.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The loading screen: its title and the progress lines, one more before
// each group of loads.
constexpr int LOADING_TITLE_HEIGHT = 20;
constexpr int LOADING_LINE_HEIGHT = 14;
constexpr float LOADING_X = 3.0f;
constexpr float LOADING_TITLE_Y = 3.0f;
constexpr uint32_t LOADING_CLEAR_COLOR = 0xFF000000u;
constexpr uint32_t LOADING_TEXT_COLOR = 0xFFFFFFFFu;
constexpr const char *LOADING_TITLE = "Now Loading";
struct Loading_Line {
    const char *text;
    float y;
};
// Draw_Loading_Screen shows the first entries up to its count, so the count passed must not exceed
// this table's length.
constexpr Loading_Line LOADING_LINES[] = {
    {"メッシュ読み込み中", 38.0f},
    {"テクスチャ読み込み中", 63.0f},
    {"サウンド読み込み中", 88.0f},
};

constexpr int CHAR_PICTURE_SIZE = 512;
constexpr int CHAR_PICTURE_SIZE_SMALL = 256;

// The sound files whose names are written with a doubled separator; the
// file system reads them as the same folder.
constexpr int DOUBLED_SEPARATOR_SE[] = {13, 37};

// The screen quad: position and one texture coordinate.
struct Screen_Quad_Vertex {
    float x, y, z;
    float u, v;
};
// The quad is copied raw into a vertex buffer declared as position plus one texture coordinate
// pair, which is five floats, so padding or an extra field would break the layout.
static_assert(sizeof(Screen_Quad_Vertex) == 20);
// The corners run bottom left, top left, bottom right, top right. Texture v grows downwards while
// y grows upwards, so y = 1 pairs with v = 0.
constexpr Screen_Quad_Vertex SCREEN_QUAD[4] = {
    {-1.0f, -1.0f, 0.5f, 0.0f, 1.0f},
    {-1.0f, 1.0f, 0.5f, 0.0f, 0.0f},
    {1.0f, -1.0f, 0.5f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.5f, 1.0f, 0.0f},
};
// Both triangles share the edge between corners 1 and 2 and wind the same way, so culling treats
// them alike.
constexpr uint16_t SCREEN_QUAD_INDICES[6] = {0, 1, 2, 1, 3, 2};

bool Is_Palette_Mode()
{
    return g_Palette_Mode == 1;
}

// Paints and presents one complete frame, including the lines shown before, since each call clears
// the target first.
void Draw_Loading_Screen(int lines)
{
    if (!g_Device)
        return;
    g_Device->BeginScene();
    const uint32_t flags = g_Custom.depth16 == 1 ? GFX_CLEAR_TARGET : Get_Frame_Clear_Flags();
    g_Device->Clear(0, nullptr, flags, LOADING_CLEAR_COLOR, 1.0f, 0);
    if (g_Custom.shadow_mode == SHADOW_VOLUME)
        g_Device->Clear(0, nullptr, GFX_CLEAR_STENCIL, LOADING_CLEAR_COLOR, 1.0f, 0);
    Draw_Text(LOADING_TITLE_HEIGHT, LOADING_TITLE, LOADING_X * g_Scale_X, LOADING_TITLE_Y * g_Scale_Y,
              LOADING_TEXT_COLOR);
    for (int i = 0; i < lines; i++)
        Draw_Text(LOADING_LINE_HEIGHT, LOADING_LINES[i].text, LOADING_X * g_Scale_X, LOADING_LINES[i].y * g_Scale_Y,
                  LOADING_TEXT_COLOR);
    g_Device->EndScene();
    g_Device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Gives null for a slot that the table lacks, and Load_Effect_Slot then loads nothing.
const char *Effect_Name(int slot)
{
    for (const Startup_Effect &e : STARTUP_EFFECTS)
        if (e.slot == slot)
            return e.name;
    return nullptr;
}

void Load_Effect_Slot(int slot)
{
    if (const char *name = Effect_Name(slot))
        Load_Effect(name, slot);
}

// In palette mode only the meshes of row 0 are loaded; otherwise the whole table is.
void Load_Static_Meshes()
{
    for (const Startup_Mesh &m : STARTUP_MESHES)
        if (m.row == 0 || !Is_Palette_Mode())
            Load_Mesh(m.bump, m.name, m.row);
}

void Load_Texture_Table()
{
    for (const Startup_Texture &t : STARTUP_TEXTURES) {
        Load_Texture(t.name, &g_Texture[static_cast<size_t>(t.index)], 0, t.format, 0);
        // The bump picture is loaded as a companion of the table entry with the same index, so it
        // depends on that entry staying in STARTUP_TEXTURES.
        if (t.index == STARTUP_BUMP_TEXTURE.index && g_Custom.bump == 1)
            Load_Texture(STARTUP_BUMP_TEXTURE.name, &g_Texture_Bump[static_cast<size_t>(STARTUP_BUMP_TEXTURE.index)],
                         0, STARTUP_BUMP_TEXTURE.format, 0);
    }
    Load_Texture(STARTUP_NOTICE_TEXTURE.name, &g_Texture[static_cast<size_t>(STARTUP_NOTICE_TEXTURE.index)], 0,
                 STARTUP_NOTICE_TEXTURE.format, 0);
}

void Load_Char_Pictures()
{
    // The small setting halves the side of the character pictures from 512 to 256; the selection
    // pictures below pass size 0 either way.
    const int size = g_Custom.small_textures != 0 ? CHAR_PICTURE_SIZE_SMALL : CHAR_PICTURE_SIZE;
    char name[64];
    for (int i = 0; i < STARTUP_CHAR_PICTURES; i++) {
        std::snprintf(name, sizeof name, CHAR_PICTURE_NAME, i);
        Load_Texture(name, &g_Char_Picture[static_cast<size_t>(i)], size, GFX_FMT_A4R4G4B4, 0);
        std::snprintf(name, sizeof name, CHAR_SEL_PICTURE_NAME, i);
        Load_Texture(name, &g_Char_Sel_Picture[static_cast<size_t>(i)], 0, GFX_FMT_A4R4G4B4, 0);
    }
}

void Load_Targets_And_Cube_Map()
{
    // Only red, green and blue are blackened; the alpha of each colour keeps its value.
    for (Gfx_Color_Value *c : {&g_Default_Material.Diffuse, &g_Default_Material.Ambient, &g_Default_Material.Specular,
                               &g_Default_Material.Emissive})
        c->r = c->g = c->b = 0.0f;
    Load_Target_Texture(TARGET_PICTURE_NAME, &g_Screen_Capture, 0, GFX_FMT_A1R5G5B5);
    Make_Edge_Depth();
    // The flag is global state, raised just around the edge targets and lowered again before the
    // cube map and shadow targets are made.
    g_Target_Screen_Size = 1;
    if (g_Custom.edge_type == EDGE_POST) {
        // Replaces the screen height that Init_Data stored here with the width; without the post
        // edge the height stays.
        g_Edge_Target_Size = static_cast<int>(g_Screen_Width);
        Load_Target_Texture(TARGET_PICTURE_NAME, &g_Edge_Id_Target, g_Edge_Target_Size, GFX_FMT_A4R4G4B4);
        Load_Target_Texture(TARGET_PICTURE_NAME, &g_Edge_Target, g_Edge_Target_Size, GFX_FMT_A4R4G4B4);
    }
    g_Target_Screen_Size = 0;
    Load_Cube_Texture(CUBE_PICTURE_NAME);
    Make_Shadow_Targets();
}

void Load_Sounds_And_Ramps()
{
    for (int slot = SE_ID_FIRST; slot <= SE_ID_LAST; slot++) {
        // For slots 13 and 37 one more backslash goes between the folder and the file name; the
        // other slots join the two directly.
        const char *separator = "";
        for (int doubled : DOUBLED_SEPARATOR_SE)
            if (slot == doubled)
                separator = "\\";
        const std::string path = std::string(SE_FOLDER) + separator + SE_FILE_NAME[static_cast<size_t>(slot)] + SE_EXTENSION;
        Load_Se(path.c_str(), slot);
    }
    // Ramps take consecutive places from 0 in table order, so moving a row in STARTUP_RAMPS
    // changes which g_Toon_Texture entry holds it.
    int ramp = 0;
    for (const Startup_Ramp &r : STARTUP_RAMPS)
        Load_Texture(r.name, &g_Toon_Texture[static_cast<size_t>(ramp++)], r.size, GFX_FMT_A1R5G5B5, 0);
}

// The first three effects are loaded on every start, the rest only when their setting asks for
// them. The volume and map shadow effects exclude each other because both test the same
// shadow_mode.
void Load_Effects()
{
    Load_Effect_Slot(FX_TOON);
    Load_Effect_Slot(FX_ANIME);
    Load_Effect_Slot(FX_N3_TOON);
    if (g_Custom.shadow_mode == SHADOW_VOLUME) {
        Load_Effect_Slot(FX_SHADOW_VOLUME);
        Load_Effect_Slot(FX_SHADOW_NV);
    }
    if (g_Custom.edge_type == EDGE_POST)
        Load_Effect_Slot(FX_EDGE);
    if (g_Custom.halo_shader == 1)
        Load_Effect_Slot(FX_TOON_EX);
    if (g_Custom.glare == 1) {
        Make_Glare_Targets();
        Load_Effect_Slot(FX_GLARE);
    }
    if (g_Custom.shadow_mode == SHADOW_MAP)
        Load_Effect_Slot(FX_SHADOW_MAP);
    if (g_Custom.bump == 1)
        Load_Effect_Slot(FX_BUMP);
}

// Objects made in code: the white picture, the screen quad.
void Make_Device_Objects()
{
    if (!g_Device)
        return;
    Make_Shadow_Map();
    Make_White_Texture();
    void *data = nullptr;
    // The managed pool lets the quad buffers survive a device reset without being filled again.
    if (Gfx_Succeeded(g_Device->CreateVertexBuffer(sizeof SCREEN_QUAD, GFX_USAGE_WRITEONLY, GFX_FVF_XYZ | GFX_FVF_TEX1,
                                                   GFX_POOL_MANAGED, &g_Screen_Quad_Vb))) {
        if (Gfx_Succeeded(g_Screen_Quad_Vb->Lock(0, 0, &data, 0))) {
            std::memcpy(data, SCREEN_QUAD, sizeof SCREEN_QUAD);
            g_Screen_Quad_Vb->Unlock();
        }
    } else {
        // A failed creation leaves the pointer null and the start goes on; the index buffer below
        // is handled the same way.
        g_Screen_Quad_Vb = nullptr;
    }
    if (Gfx_Succeeded(g_Device->CreateIndexBuffer(sizeof SCREEN_QUAD_INDICES, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED,
                                                  &g_Screen_Quad_Ib))) {
        if (Gfx_Succeeded(g_Screen_Quad_Ib->Lock(0, 0, &data, 0))) {
            std::memcpy(data, SCREEN_QUAD_INDICES, sizeof SCREEN_QUAD_INDICES);
            g_Screen_Quad_Ib->Unlock();
        }
    } else {
        g_Screen_Quad_Ib = nullptr;
    }
}

}  // namespace

/*
Init_Data

Each step begins with its trace tag, so the trace shows how far a start
got. A stage pack whose temporary file cannot be made stops the loader
where it is: the scene stays SCENE_NONE and the window keeps the loading
screen until the player closes it.
*/
void Init_Data()
{
    Invalidate_State_Caches();
    g_Material_Alpha_Test.fill(0);
    g_Edge_Id_Group.fill(-1);
    // A starting value that Load_Targets_And_Cube_Map may later overwrite.
    g_Edge_Target_Size = static_cast<int>(g_Screen_Height);
    Draw_Loading_Screen(0);

    Write_Debug_Log("Init_Toon\n");
    Init_Char_Tables();
    // Takes its copy after Init_Char_Tables and before any asset is loaded, so the default does
    // not pick up changes that later loads might make.
    g_Material_Kind_Default = g_Material_Kind;
    g_Motion_Key = MOTION_KEY_FIRST;
    Init_Move_Data();

    Write_Debug_Log("Init_Aud\n");
    g_Texture_Dither = 0;
    // Puts the image key back to its first value before any picture is read, because
    // Get_Image_Keys derives its key set from this global.
    g_Image_Key = IMAGE_KEY_FIRST;
    Draw_Loading_Screen(1);

    Write_Debug_Log("Init_X_D\n");
    // The first stage that fails ends the function, so no later mesh, texture, sound or effect is
    // loaded and g_Scene is not set.
    for (int stage = 0; stage < STAGE_MAX; stage++)
        if (!Load_Stage_Motion(stage))
            return;
    Load_Static_Meshes();
    Draw_Loading_Screen(2);

    Write_Debug_Log("Init_T_X\n");
    // Palette mode skips the texture table and the character pictures, but still goes through the
    // targets, sounds, ramps and effects below.
    if (!Is_Palette_Mode())
        Load_Texture_Table();

    Write_Debug_Log("Init_T_C\n");
    // Dithering is switched on for the character pictures alone. It is set outside the palette
    // test and cleared again below, so the following loads see 0 in both modes.
    g_Texture_Dither = 1;
    if (!Is_Palette_Mode())
        Load_Char_Pictures();

    Write_Debug_Log("Init_T_S\n");
    g_Texture_Dither = 0;
    Load_Targets_And_Cube_Map();
    Draw_Loading_Screen(3);

    Write_Debug_Log("Init_S_U\n");
    Write_Debug_Log("Init_S_A\n");
    Load_Sounds_And_Ramps();

    Write_Debug_Log("Init_F_S\n");
    Load_Effects();

    Write_Debug_Log("Init_F_TX\n");
    Make_Device_Objects();

    Write_Debug_Log("Init_ST\n");
    // Set only after all the loads, so leaving SCENE_NONE means that the stage loop ran to its
    // end. Failures of the other loads are not checked here and do not hold the scene back.
    g_Scene = SCENE_RESET;
    // With any net mode on, the game mode is forced to versus, whatever it held before.
    if (g_Net_Mode != NET_MODE_OFF)
        g_Game_Mode = GAME_MODE_VERSUS;
}
