// data_format.h -- what the data files leave open, shared by the game and the demo-data generator:
// the scrambler keys of each file family and the pictures, meshes and effects the start-up loader names
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_types.h"

// ---------------------------------------------------------------------------
// Scrambler keys. A scrambled file is XOR-ed in five passes, one key a pass,
// in the order given. The image and motion-pack families take their first
// key from a global that the start-up loader sets (g_Image_Key,
// g_Motion_Key) to the *_KEY_FIRST value here.

inline constexpr int SCRAMBLE_PASSES = 5;

// Pictures, the cube map, render-target pictures and ".hxf" meshes.
inline constexpr uint8_t IMAGE_KEY_FIRST = 0x6B;
inline constexpr uint8_t IMAGE_KEYS[SCRAMBLE_PASSES - 1] = {0x3D, 0xA7, 0x51, 0xC2};
// Effect files.
inline constexpr uint8_t EFFECT_KEYS[SCRAMBLE_PASSES] = {0x9E, 0x27, 0x64, 0xB1, 0x0F};
// Motion packs "Motion.mot". Packs are read in text mode, where a stored
// 0x1A ends the data and a stored CR LF becomes LF: their combined key has
// its top bit set, so that no byte of ASCII text is stored as either.
inline constexpr uint8_t MOTION_KEY_FIRST = 0x4C;
inline constexpr uint8_t MOTION_KEYS[SCRAMBLE_PASSES - 1] = {0xE3, 0x18, 0x7A, 0x15};
// Model files ".mbd".
inline constexpr uint8_t MODEL_KEYS[SCRAMBLE_PASSES] = {0x2F, 0xD4, 0x86, 0x3B, 0x71};
// Point-representative files ".msd".
inline constexpr uint8_t POINT_REP_KEYS[SCRAMBLE_PASSES] = {0xA9, 0x5E, 0x13, 0xC7, 0x62};

// The keys of a family whose first key is given apart: "first", then the
// family's other four.
constexpr void Make_Family_Keys(uint8_t first, const uint8_t (&rest)[SCRAMBLE_PASSES - 1],
                                uint8_t (&keys)[SCRAMBLE_PASSES])
{
    keys[0] = first;
    for (int i = 1; i < SCRAMBLE_PASSES; i++)
        keys[i] = rest[i - 1];
}

// Five XOR passes act as one XOR with the passes' combined key; a family
// whose keys cancel out would leave its files in the clear.
constexpr uint8_t Combined_Key(const uint8_t *keys, int count, uint8_t first = 0)
{
    uint8_t k = first;
    for (int i = 0; i < count; i++)
        k = static_cast<uint8_t>(k ^ keys[i]);
    return k;
}
static_assert(Combined_Key(IMAGE_KEYS, SCRAMBLE_PASSES - 1, IMAGE_KEY_FIRST) != 0);
static_assert(Combined_Key(EFFECT_KEYS, SCRAMBLE_PASSES) != 0);
static_assert(Combined_Key(MOTION_KEYS, SCRAMBLE_PASSES - 1, MOTION_KEY_FIRST) >= 0x80);
static_assert(Combined_Key(MODEL_KEYS, SCRAMBLE_PASSES) != 0);
static_assert(Combined_Key(POINT_REP_KEYS, SCRAMBLE_PASSES) != 0);

// Longest texture file name a mesh file may give (bytes, without the end).
inline constexpr int MESH_TEXTURE_NAME_MAX = 255;

// ---------------------------------------------------------------------------
// The start-up loader's data: every picture, mesh and effect file it names,
// with the table index and format it loads each into.

struct Startup_Texture {
    int index;             // g_Texture entry
    const char *name;      // logical name
    Gfx_Format format;
};

inline constexpr Startup_Texture STARTUP_TEXTURES[] = {
    {0, "X_Data\\Yuka.bmp", GFX_FMT_A1R5G5B5},          {1, "X_Data\\Kage.bmp", GFX_FMT_A1R5G5B5},
    {2, "Gra\\Data_1.png", GFX_FMT_A4R4G4B4},           {3, "Gra\\so2.png", GFX_FMT_A1R5G5B5},
    {4, "Gra\\Hit.png", GFX_FMT_A1R5G5B5},              {6, "Gra\\Sabaku.JPG", GFX_FMT_A1R5G5B5},
    {7, "Gra\\so.png", GFX_FMT_A1R5G5B5},               {8, "Gra\\Cube_Plus.png", GFX_FMT_A1R5G5B5},
    {9, "Gra\\Umi.JPG", GFX_FMT_A1R5G5B5},              {10, "Gra\\Eff_5_1.png", GFX_FMT_A1R5G5B5},
    {11, "Gra\\so3.jpg", GFX_FMT_A1R5G5B5},             {12, "Gra\\maru.jpg", GFX_FMT_A1R5G5B5},
    {13, "Gra\\Fire.png", GFX_FMT_A1R5G5B5},            {14, "Gra\\Data_2.png", GFX_FMT_A4R4G4B4},
    {15, "Gra\\Eff5.png", GFX_FMT_A1R5G5B5},            {17, "Gra\\Eff7.png", GFX_FMT_A1R5G5B5},
    {18, "Gra\\Gd.png", GFX_FMT_A1R5G5B5},              {19, "Gra\\SelBack_Frame.png", GFX_FMT_A4R4G4B4},
    {20, "Gra\\Sel_Back.PNG", GFX_FMT_A1R5G5B5},        {21, "Gra\\SelBack_Frame_2.png", GFX_FMT_A1R5G5B5},
    {22, "Gra\\Utility.png", GFX_FMT_A1R5G5B5},         {23, "Gra\\title.png", GFX_FMT_A1R5G5B5},
    {24, "Gra\\Eff_8.png", GFX_FMT_A1R5G5B5},           {25, "Gra\\WHITE.png", GFX_FMT_A1R5G5B5},
    {26, "Gra\\CharaSel_Back.PNG", GFX_FMT_A4R4G4B4},   {27, "Gra\\Round.png", GFX_FMT_A4R4G4B4},
    {28, "Gra\\O_D.png", GFX_FMT_A4R4G4B4},             {29, "Gra\\SelBack_Grad.png", GFX_FMT_A1R5G5B5},
    {30, "Gra\\maru2.jpg", GFX_FMT_A1R5G5B5},           {31, "Gra\\SelBack_Rot_1.bmp", GFX_FMT_A1R5G5B5},
    {32, "Gra\\SelBack_Rot_2.bmp", GFX_FMT_A1R5G5B5},   {33, "Gra\\Sel_Chara_Text.png", GFX_FMT_A4R4G4B4},
    {34, "Gra\\Utility_2.png", GFX_FMT_A1R5G5B5},       {35, "Gra\\KO.png", GFX_FMT_A4R4G4B4},
    {36, "Gra\\Utility_4.png", GFX_FMT_A1R5G5B5},       {37, "Gra\\Sel_Tri.png", GFX_FMT_A1R5G5B5},
    {38, "Gra\\Masu.PNG", GFX_FMT_A1R5G5B5},            {39, "Gra\\Masu_2.PNG", GFX_FMT_A1R5G5B5},
    {40, "Gra\\Masu_B.PNG", GFX_FMT_A1R5G5B5},          {41, "Gra\\Masu_B_2.PNG", GFX_FMT_A1R5G5B5},
    {42, "Gra\\Sabaku2.JPG", GFX_FMT_A1R5G5B5},         {43, "Gra\\Picture2.png", GFX_FMT_A8R8G8B8},
    {45, "Gra\\ame.PNG", GFX_FMT_A1R5G5B5},             {46, "Gra\\Ame_2.png", GFX_FMT_A1R5G5B5},
    {47, "Gra\\Eff_2.png", GFX_FMT_A8R8G8B8},           {48, "Gra\\Fire.png", GFX_FMT_A8R8G8B8},
    {49, "Gra\\Continue.png", GFX_FMT_A1R5G5B5},        {50, "Gra\\Fire_2.png", GFX_FMT_A8R8G8B8},
    {56, "Gra\\Hit_2.png", GFX_FMT_A1R5G5B5},           {57, "Gra\\Eff_3.png", GFX_FMT_A8R8G8B8},
    {60, "Gra\\maru3.jpg", GFX_FMT_A1R5G5B5},           {63, "Gra\\Eff_11.png", GFX_FMT_A1R5G5B5},
    {66, "Gra\\Eff_6.png", GFX_FMT_A4R4G4B4},           {67, "Gra\\Eff_12.png", GFX_FMT_A4R4G4B4},
    {68, "Gra\\Eff_0.png", GFX_FMT_A4R4G4B4},           {69, "Gra\\Eff_1.png", GFX_FMT_A4R4G4B4},
    {70, "Gra\\Eff_13.png", GFX_FMT_A4R4G4B4},          {71, "Gra\\Eff_14.png", GFX_FMT_A4R4G4B4},
    {72, "Gra\\maru_4.jpg", GFX_FMT_A4R4G4B4},          {73, "Gra\\S_Back.JPG", GFX_FMT_A1R5G5B5},
    {74, "Gra\\Kemu.png", GFX_FMT_A4R4G4B4},            {75, "Gra\\Gurad.png", GFX_FMT_A1R5G5B5},
    {76, "Gra\\Eff_15.png", GFX_FMT_A1R5G5B5},          {77, "Gra\\Hit_Z.png", GFX_FMT_A1R5G5B5},
    {80, "Gra\\Eff_16.PNG", GFX_FMT_A1R5G5B5},          {81, "Gra\\Eff_17.PNG", GFX_FMT_A1R5G5B5},
    {82, "Gra\\Toon_Meta.PNG", GFX_FMT_A1R5G5B5},       {83, "Gra\\Eff_18.PNG", GFX_FMT_A1R5G5B5},
    {84, "Gra\\Eff_18_B.PNG", GFX_FMT_A1R5G5B5},        {85, "Gra\\Eff_19.PNG", GFX_FMT_A1R5G5B5},
    {86, "Gra\\Eff_20.PNG", GFX_FMT_A1R5G5B5},          {87, "Gra\\Picture2_1.png", GFX_FMT_A8R8G8B8},
    {88, "Gra\\Char_4.png", GFX_FMT_A8R8G8B8},          {89, "Gra\\Eff_13_0.png", GFX_FMT_A8R8G8B8},
    {90, "Gra\\Char_Eff_0.png", GFX_FMT_A1R5G5B5},      {91, "Gra\\maru3_y.jpg", GFX_FMT_A1R5G5B5},
    {92, "Gra\\Eff_21.png", GFX_FMT_A1R5G5B5},          {93, "Gra\\fire_3.PNG", GFX_FMT_A1R5G5B5},
    {94, "Gra\\fire_4.PNG", GFX_FMT_A1R5G5B5},          {95, "Gra\\KoFin.PNG", GFX_FMT_A1R5G5B5},
    {96, "Gra\\Eff_29_0.PNG", GFX_FMT_A1R5G5B5},        {97, "Gra\\StageBack_2.PNG", GFX_FMT_A1R5G5B5},
    {98, "Gra\\stg_3.png", GFX_FMT_A1R5G5B5},           {100, "Gra\\Round1.png", GFX_FMT_A4R4G4B4},
    {101, "Gra\\Round2.png", GFX_FMT_A4R4G4B4},         {102, "Gra\\Round3.png", GFX_FMT_A4R4G4B4},
    {103, "Gra\\Round4.png", GFX_FMT_A4R4G4B4},         {104, "Gra\\Round5.png", GFX_FMT_A4R4G4B4},
    {105, "Gra\\RoundDuel.png", GFX_FMT_A4R4G4B4},      {106, "X_Data\\Char_13_Eff_1.png", GFX_FMT_A4R4G4B4},
};
// Loaded after the table, outside palette-changer mode.
inline constexpr Startup_Texture STARTUP_NOTICE_TEXTURE = {78, "Gra\\Tyuui.PNG", GFX_FMT_A1R5G5B5};
// The bump path's only picture (the bump option is forced off).
inline constexpr Startup_Texture STARTUP_BUMP_TEXTURE = {42, "Gra\\Sabaku2_Bum.JPG", GFX_FMT_A1R5G5B5};

// Character pictures by character number 0-29.
inline constexpr int STARTUP_CHAR_PICTURES = 30;
inline constexpr const char *CHAR_PICTURE_NAME = "Gra\\C_%d.png";
inline constexpr const char *CHAR_SEL_PICTURE_NAME = "Gra\\Sel_C_%02d.PNG";

// Toon ramps (g_Toon_Texture) and the size each is loaded at (0: its own).
struct Startup_Ramp {
    const char *name;
    int size;
};
inline constexpr Startup_Ramp STARTUP_RAMPS[] = {
    {"Gra\\Toon_Non.png", 0}, {"Gra\\Toon_ty_Non.png", 256}, {"Gra\\Toon_Gray.png", 256}};
// What the windowed/fullscreen switch reloads ramps 0 and 1 from.
inline constexpr Startup_Ramp SWITCH_RAMPS[] = {{"Gra\\Toon.png", 0}, {"Gra\\Toon_ty.png", 256}};

// The picture every render target is made from, and the cube map's.
inline constexpr const char *TARGET_PICTURE_NAME = "Gra\\Utility.png";
inline constexpr const char *CUBE_PICTURE_NAME = "Gra\\Sora_2.png";

// Static mesh rows (g_Mesh_Slot) the start-up loader fills.
struct Startup_Mesh {
    int row;
    const char *name;
    int bump;    // the bump flag it is loaded with
};
inline constexpr Startup_Mesh STARTUP_MESHES[] = {
    {0, "X_Data\\Ita.x", 0},          {3, "X_Data\\Efe_1.x", 0},        {4, "X_Data\\Y_Ita.x", 0},
    {5, "X_Data\\H_Jimen.x", 0},      {6, "X_Data\\Char_3_Wep.x", 0},   {7, "X_Data\\stage_7_0.x", 0},
    {8, "X_Data\\SelRot.x", 0},       {9, "X_Data\\SelSank.x", 0},      {10, "X_Data\\Maru.x", 0},
    {11, "X_Data\\Sora.x", 0},        {14, "X_Data\\Char_Sl_Y.x", 0},   {15, "X_Data\\kemuri.x", 0},
    {16, "X_Data\\Y_Ryoumen.x", 0},   {29, "X_Data\\Deb.x", 0},         {30, "X_Data\\Deb_Red.x", 0},
    {33, "X_Data\\H_Umi.x", 1},       {37, "X_Data\\Koori.x", 0},       {39, "X_Data\\Mesu.x", 0},
    {40, "X_Data\\M_Y_2.x", 0},       {41, "X_Data\\M_Y.x", 0},         {42, "X_Data\\Char4_Wep.x", 0},
    {43, "X_Data\\Char_13_X_1.x", 0}, {44, "X_Data\\C2_Wep.x", 0},      {45, "X_Data\\Tatumaki.x", 0},
    {49, "X_Data\\stage_5.x", 0},     {51, "X_Data\\stage_0_1.x", 0},   {52, "X_Data\\stage_0_2.x", 0},
};

// Effect files by effect slot.
struct Startup_Effect {
    int slot;
    const char *name;
};
inline constexpr Startup_Effect STARTUP_EFFECTS[] = {
    {0, "Utility\\Toon_SkinnedMesh.fx"},     {2, "Utility\\Anime_Effect.fx"},  {3, "Utility\\N3_Toon_SkinnedMesh.fx"},
    {4, "Utility\\Shadow_SkinnedMesh.fx"},   {5, "Utility\\Shadow_NV.fx"},     {6, "Utility\\S_map_SkinnedMesh.fx"},
    {7, "Utility\\Bump.fx"},                 {8, "Utility\\Ef_0.fx"},          {9, "Utility\\Toon_SkinnedMesh_2.fx"},
    {10, "Utility\\Toon_SkinnedMesh_EX.fx"},
};
