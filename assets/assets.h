// assets.h -- the data scrambler and loaders, motion and model records and files,
// the start-up loader and its per-character tables
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

#include "assets/data_format.h"
#include "platform/gfx/gfx_math.h"
#include "platform/gfx/gfx_types.h"

class Gfx_Device;
class Gfx_Vertex_Buffer;
class Gfx_Index_Buffer;
class Gfx_Texture;
class Gfx_Mesh;
struct Gfx_Attribute_Range;   // platform/gfx/mesh.h

// ---------------------------------------------------------------------------
// Data scrambler and the whole-file read

inline constexpr int LOAD_BUFFER_MAX = 10000000;   // capacity of g_Load_Buffer: larger files are refused
inline constexpr int LOAD_WARN_SIZE = 1000000;     // files this large are reported, then loaded
// The text the readers report such a file with.
inline constexpr const char *LOAD_WARN_TEXT = "1000000オーバー";

// Every data file is read whole into this one buffer (with a 0 after its
// last byte); it holds only the file being read. No lock: the scenes keep
// two loads from running at once.
extern uint8_t g_Load_Buffer[LOAD_BUFFER_MAX + 1];
extern int g_Image_Key;            // first key of the image family (Init_Data sets IMAGE_KEY_FIRST)
extern int g_Texture_Dither;       // not 0: pictures are dithered down to 16-bit formats
extern int g_Target_Screen_Size;   // 1: render-target pictures take the back-buffer size

// XORs every byte with key; returns length (0 for a length of 0 or less).
int Xor_Buffer(uint8_t *buffer, int length, uint8_t key);
// The five passes of a family over a buffer (scrambling and unscrambling alike).
void Run_Scramble_Passes(uint8_t *buffer, int length, const uint8_t (&keys)[SCRAMBLE_PASSES]);
// The image family's keys, the first from g_Image_Key.
void Get_Image_Keys(uint8_t (&keys)[SCRAMBLE_PASSES]);
// The effect family's keys.
void Get_Effect_Keys(uint8_t (&keys)[SCRAMBLE_PASSES]);

// The stored name of a logical name: its drive, folder and base name with
// stored_extension in place of its own extension ("Gra\Hit.png" with ".dat"
// gives "Gra\Hit.dat").
std::string Make_Stored_Name(std::string_view logical_name, const char *stored_extension);

// 1 when a file name that data names (a mesh's texture, a motion pack's
// model) stays below the working folder: not empty, not absolute (no
// leading separator, no drive), no ".." part.
int Is_Data_Folder_Name(std::string_view name);

// Reads an open stream to its end into g_Load_Buffer and puts a 0 after
// it. The byte count, or -1 when the stream holds more than
// LOAD_BUFFER_MAX bytes (the file is then refused, never cut).
int Read_Into_Load_Buffer(FILE *f);
// The size warning of the readers: the trace line "MB_OVER\n" and a
// message box with the given text and an empty caption.
void Warn_Load_Size(const char *text);
// The whole-file read of a scrambled data file of this part: opened "rb",
// read into g_Load_Buffer (warning from LOAD_WARN_SIZE bytes), copied into
// work and unscrambled with keys. 1 when read; 0 when the file cannot be
// opened; -1 when it holds more than LOAD_BUFFER_MAX bytes.
int Read_Data_File(const char *stored_name, const uint8_t (&keys)[SCRAMBLE_PASSES], std::vector<uint8_t> &work);

// ---------------------------------------------------------------------------
// Loaders of pictures, meshes and effects. A logical name ("Gra\Hit.png")
// is read from its stored name ("Gra\Hit.dat"; meshes ".hxf"). Textures go
// to g_Device in the managed pool, render targets in the default pool.

// The colour key of every picture: opaque pure green becomes transparent black.
inline constexpr uint32_t PICTURE_COLOR_KEY = 0xFF00FF00u;
inline constexpr uint32_t CUBE_TEXTURE_EDGE = 256;

// Releases what *texture holds, then loads the picture: size 0 keeps the
// picture's own size (rounded up to a power of two), any other size makes
// a size x size texture. "texture_32bit" turns every format into A8R8G8B8.
// Load_Texture always answers true; the _Dat twin says whether it made the
// texture (a missing, oversized or unreadable file leaves *texture null).
// The last argument is not used.
bool Load_Texture(const char *name, Gfx_Texture **texture, int size, Gfx_Format format, int unused);
bool Load_Texture_Dat(const char *stored_name, Gfx_Texture **texture, int size, Gfx_Format format, int unused);
// Render-target textures (one level, default pool) from a picture. While
// g_Target_Screen_Size is 1 they take the back-buffer size, and any failure
// gives up the screen-space edges (edge_type becomes EDGE_HULL).
bool Load_Target_Texture(const char *name, Gfx_Texture **texture, int size, Gfx_Format format);
bool Load_Target_Texture_Dat(const char *stored_name, Gfx_Texture **texture, int size, Gfx_Format format);
// width 0: the picture's own size.
bool Load_Target_Texture_Wh(const char *name, Gfx_Texture **texture, int width, int height, Gfx_Format format);
bool Load_Target_Texture_Wh_Dat(const char *stored_name, Gfx_Texture **texture, int width, int height,
                                Gfx_Format format);
// g_Cube_Texture: one picture on all six faces. 1 when made; 0 with a
// message box when the picture cannot be read.
int Load_Cube_Texture(const char *name);

// Vertex formats of the static mesh rows: plain, and with a tangent for bump mapping.
inline constexpr uint32_t MESH_SLOT_FVF = GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX1;
inline constexpr uint32_t MESH_SLOT_BUMP_FVF =
    GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX2 | Gfx_Fvf_Texcoord_Size3(0) | Gfx_Fvf_Texcoord_Size3(1);

// Fills row 0-79 of g_Mesh_Slot from a ".hxf" mesh (a scrambled text .x
// file): the row is released first, the mesh sorted by material, each
// material's texture loaded from its stored name (A8R8G8B8; 128 with
// "small_textures"), the mesh given normals in MESH_SLOT_FVF (or tangents in
// MESH_SLOT_BUMP_FVF with the bump flag and the bump option). A texture
// name that is too long, absolute or climbs out with ".." is not loaded.
// Load_Mesh always answers 1; Load_Mesh_Hxf answers 1 when the row was
// filled, 0 when the file is missing (silently) or cannot be read (with a
// message box).
int Load_Mesh(int bump, const char *name, int row);
int Load_Mesh_Hxf(int bump, const char *stored_name, int row);

// Makes g_Effect[slot] from an effect file. A missing file writes "LoadErr"
// to the trace and leaves the slot as it was; a file that cannot be made
// into an effect shows its logical name in a message box.
void Load_Effect(const char *name, int slot);

// ---------------------------------------------------------------------------
// Motion records

inline constexpr int BONE_MAX = 100;          // bones of one motion, and bone matrices per fighter
inline constexpr int MOTION_SET_SIZE = 61;    // motions of a fighter, one per Action_Id
inline constexpr int MOTION_TOKEN_MAX = 1024; // slot token buffer of a pack (1023 characters)
inline constexpr int MOTION_NAME_MAX = 256;   // bone and model name buffers (255 characters)
inline constexpr int MODEL_ID_NONE = 2147483647;
inline constexpr float COSTUME_SCALE = 1.15f;

// One bone of a motion. Key arrays hold key_count entries of 3 floats.
struct Motion_Bone {
    Motion_Bone *parent;       // parent bone in the same array; null for a root
    float *scale_keys;         // x, y, z per key
    float *translation_keys;   // x, y, z per key
    float *rotation_keys;      // degrees about x, y, z per key
    float translation[3];      // sampled by the pose code
    float rotation[3];         // sampled, degrees
    float scale[3];            // sampled
    int32_t parent_index;      // -1 for a root; the blend code rewrites it without touching parent
};

// One keyed skeletal animation of one model. Constructed by Init_Motion,
// destroyed by Release_Motion.
struct Motion {
    Gfx_Matrix base_matrix;            // identity after construction
    int32_t key_count;
    int32_t bone_count;
    int32_t loaded;                    // 1 once read completely
    Motion_Bone *bones;                // bone_count entries, null before reading
    int32_t bones_allocated;
    int32_t bone_enable[BONE_MAX];     // 1 for every bone the reader created
    Gfx_Matrix bone_matrix[BONE_MAX];  // skinning matrices written by the pose code
};

// Empty: no bones, not loaded, identity base matrix (bone_matrix untouched).
void Init_Motion(Motion *motion);
// Frees the bones and keys of a loaded motion; it is empty again after.
// Safe on an empty motion and on null.
void Release_Motion(Motion *motion);
// Release_Motion, delete, and the pointer cleared. Safe on null.
void Delete_Motion(Motion *&motion);

// The 61 motions of one model slot, in Action_Id order. Built empty;
// destroying the set releases each motion.
struct Motion_Set {
    Motion motions[MOTION_SET_SIZE];

    Motion_Set();
    ~Motion_Set();
    Motion_Set(const Motion_Set &) = delete;
    Motion_Set &operator=(const Motion_Set &) = delete;
};

// ---------------------------------------------------------------------------
// Model records

// One skinned vertex, vertex format 0x811A (44 bytes).
struct Model_Vertex {
    float x, y, z;
    float weight0, weight1;
    uint32_t bone_indices;   // four bytes, low byte = first bone
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Model_Vertex) == 44);

inline constexpr uint32_t MODEL_VERTEX_FVF = 0x811A;
inline constexpr int MODEL_MATERIAL_MAX = 50;   // materials of one model (table index stride)

// A material kind that a model's palette file gave, kept with the model
// until Apply_Palette_Kinds writes it into g_Material_Kind.
struct Palette_Kind {
    int32_t entry;   // of g_Material_Kind
    int32_t kind;
};

// One loaded model. Constructed by Init_Model_Work, released by
// Release_Model_Work; the record itself is deleted by its owner.
struct Model_Work {
    Gfx_Matrix base_matrix;                 // identity after construction
    float *bind_vectors;                    // x, y, z per bone
    int32_t bind_count;
    Gfx_Vertex_Buffer *vertex_buffer;       // managed pool
    Gfx_Index_Buffer *index_buffer;         // 3 x faces 16-bit indices, managed pool
    Gfx_Index_Buffer *shadow_index_buffer;  // stencil shadows only
    Gfx_Attribute_Range *attribute_ranges;  // one per material
    int32_t faces;
    int32_t vertices;
    Gfx_Texture **textures;                 // one per material, null = untextured
    Gfx_Material *materials;                // working colours (palette files, palette editor)
    Gfx_Material *file_materials;           // colours as read from the model file
    int32_t material_count;
    int32_t *point_reps;                    // one per vertex
    Gfx_Mesh *shadow_mesh;
    int32_t point_reps_loaded;
    int32_t loaded;
    int32_t materials_allocated;
    int32_t binds_allocated;
    int32_t palette_kind_count;                        // 0: no palette, or not a fighter's
    Palette_Kind palette_kinds[MODEL_MATERIAL_MAX];    // one per material with an entry
};

void Init_Model_Work(Model_Work *model);
// Releases what a loaded model owns; the record is empty (loaded 0) after,
// so a second call does nothing. Safe on null.
void Release_Model_Work(Model_Work *model);
// Release_Model_Work, delete, and the pointer cleared. Safe on null.
void Delete_Model(Model_Work *&model);

// ---------------------------------------------------------------------------
// Sets of costumes or palette variants in the per-character tables: bit v for value v.
constexpr unsigned Set_Of(std::initializer_list<int> values)
{
    unsigned bits = 0;
    for (int v : values)
        bits |= 1u << v;
    return bits;
}

inline constexpr unsigned COSTUMES_012 = Set_Of({0, 1, 2});

// ---------------------------------------------------------------------------
// Slot tables

enum Model_Slot : int {
    MODEL_SLOT_P1 = 0,
    MODEL_SLOT_P2 = 1,
    MODEL_SLOT_P1_ALT = 2,
    MODEL_SLOT_P2_ALT = 3,
    MODEL_SLOT_MAX = 4,
};
inline constexpr int STAGE_MAX = 10;
inline constexpr int MOB_MAX = 30;

// Stage and mob packs read with a slot past the model slots (and with no
// fighter's look).
inline constexpr int STAGE_READ_SLOT = 100;   // + stage number
inline constexpr int MOB_READ_SLOT = 200;     // + mob number

// Entries are created by the readers; their callers release and delete them
// (Release_All at shutdown, the round set-up and the scenes on a reload).
extern Motion_Set *g_Motion_Set[MODEL_SLOT_MAX];
extern Model_Work *g_Model_Work[MODEL_SLOT_MAX];
extern int g_Motion_Set_Loaded[MODEL_SLOT_MAX];   // 1 once the slot's set was allocated
extern int g_Model_Work_Loaded[MODEL_SLOT_MAX];   // 1 once the slot's model record was allocated

// Empties a slot: its model record and its motion set (which releases each
// of its motions) are deleted, each only when its loaded flag is 1.
void Release_Model_Slot(int slot);
extern Motion *g_Stage_Motion[STAGE_MAX];
extern Model_Work *g_Stage_Model[STAGE_MAX];
extern Motion *g_Mob_Motion[MOB_MAX];
extern Model_Work *g_Mob_Model[MOB_MAX];

// ---------------------------------------------------------------------------
// Motion packs "Motion.mot"
//
// A pack is scrambled text read in text mode: per slot a token ('0...' for
// an empty slot), then a motion block: bone count, key count, per bone its
// name, parent index and one line of nine floats per key (translation,
// rotation in degrees, scale), then the name of the model's files. It is
// parsed through the temporary file "Gra\utl.dat", which holds only the
// filler text once the read is over. A block that breaks the format (a
// count, index or name out of bounds, a missing or malformed number, a
// cycle of parents) writes "Mot_Err\n", stays unloaded and ends the pack.

inline constexpr const char *MOTION_TEMP_FILE = "Gra\\utl.dat";
inline constexpr const char *MODEL_TEMP_FILE = "Gra\\utl2.dat";
// What every temporary file holds once a read is over (15 characters).
inline constexpr const char *TEMP_FILE_FILLER = "Quillane-unused";

// Fighter packs: "Obj_Data_Qv\Obj_%d%s\Motion.mot" with char_id and the
// costume's folder suffix; the second bodies "Obj_Data_Qv\Obj_100%s\...";
// stages "Obj_Data_Qv\Stg_%d\...", mobs "Obj_Data_Qv\Mob_%d\...".
inline constexpr int COSTUME_COUNT = 6;
inline constexpr const char *COSTUME_SUFFIX[COSTUME_COUNT] = {"", "_A", "_A2", "_A3", "_A4", "_A5"};
// The costume's folder suffix; "" for a costume outside 0-5.
const char *Costume_Suffix(int costume);
inline constexpr const char *STAGE_PACK_PATH = "Obj_Data_Qv\\Stg_%d\\Motion.mot";
inline constexpr const char *MOB_PACK_PATH = "Obj_Data_Qv\\Mob_%d\\Motion.mot";

extern int g_Motion_Key;        // first key of the motion-pack family (Init_Data sets MOTION_KEY_FIRST)
extern int g_Motion_Key_Pass;   // the copy a read takes

// What the readers need of the fighter whose pack or model they read: its
// char_id, costume and shown costume parts, and the costume of its first
// body (the second body's model hides parts by it). Its caller fills it
// from the fighter's record; stage and mob packs read with none, so that no
// fighter's costume, palette or special case applies to them.
struct Fighter_Look {
    int char_id;
    int costume;
    int costume_state;    // costume parts shown, 0-2; -1 none hidden
    int body_costume;
};

// Creates the slot's motion set and model record (setting both loaded
// flags) and reads a 61-slot pack into them with the fighter's look (may be
// null); motion 0 reads the model. A pack that cannot be opened leaves the
// slot allocated and empty. A slot outside 0-3 is refused.
void Load_Slot_Motion_Mot(int model_id, const char *path, int slot, bool costume_scale, const Fighter_Look *look);
// Creates mob m's motion and model (0-29) and reads its one-slot pack.
void Load_Mob_Motion(int mob);
// Creates stage s's motion and model (0-9) and reads its one-slot pack. 0
// only when the temporary file cannot be made (the start-up loader stops).
int Load_Stage_Motion(int stage);
// False when the costume is below 1; otherwise true unless char_id is one
// of those whose costumes keep bone 1's size.
bool Is_Costume_Scaled(int char_id, int costume);

// ---------------------------------------------------------------------------
// Model files ".mbd", point representatives ".msd" and palettes ".pcf"
//
// Every model operation that depends on the fighter uses its Fighter_Look
// (costume, char_id, costume_state); a read without one skips those steps.

inline constexpr int MODEL_READ_TRIES = 3;
inline constexpr int EMBEDDED_IMAGE_MAX = 1000000;   // an embedded picture this large refuses the model
inline constexpr int PCF_VERSION = 100;

// Reads the model (up to three tries) and its palette; the reading motion
// gives the bone count of the bind vectors. True when loaded. The material
// kinds of the palette stay with the model (Apply_Palette_Kinds).
bool Load_Model_Mbd(Motion *motion, const char *path, int model_id, const Fighter_Look *look, Model_Work *model,
                    bool no_cpu_copy);
// Writes the material kinds that the model's palette gave into
// g_Material_Kind. Every fighter's drawing reads that table, so only the
// thread that draws writes it: right after a load of its own, or when it
// takes over a load of the select screen's loader thread. Safe on null.
void Apply_Palette_Kinds(const Model_Work *model);
// One point representative per vertex of the loaded model. The model id
// and slot are not used.
bool Load_Point_Reps(const char *path, int model_id, int slot, Model_Work *model);
// Writes the palette file of player 1's model by the fighter's char_id and
// costume (0-3); nothing for another costume.
void Save_Char_Pcf(Model_Work *model, int char_id, int costume);

// Materials shared between a fighter's two bodies.
struct Material_Buffer {
    Gfx_Material materials[MODEL_MATERIAL_MAX];
    int count;
};
extern Material_Buffer g_Material_Buffer;
// Both copy material_count materials; a model with more than
// MODEL_MATERIAL_MAX (or without materials) copies nothing.
void Copy_Materials_To_Buffer(Model_Work *model);
void Paste_Materials_From_Buffer(Model_Work *model);

// ---------------------------------------------------------------------------
// Start-up loader

// Footstep sound set by object id x FOOTSTEP_COSTUMES + costume.
inline constexpr int FOOTSTEP_COSTUMES = 10;
inline constexpr int FOOTSTEP_OBJ_IDS = 200;
extern std::array<int, FOOTSTEP_OBJ_IDS * FOOTSTEP_COSTUMES> g_Footstep_Set;

inline constexpr int SWING_FACTOR_COUNT = 30;    // one per char_id
// Wave strength per char_id (0.2 for 19, 0.4 for 26), set by the start-up loader.
extern std::array<float, SWING_FACTOR_COUNT> g_Swing_Factor;

// The per-character drawing defaults of the start-up loader (toon ramps,
// material kinds and their copy's source, costume parts, edge groups, alpha
// tests, anime materials, footsteps, swing factors); the data generator
// writes the same kinds into the palette files.
void Init_Char_Tables();
// A character's costume parts: states 0-2 of up to three materials each.
inline constexpr int PART_STATES = 3;
inline constexpr int PART_SLOTS = 3;
// Entries of g_Material_Kind (variant x 2200 + char x 50 + material),
// g_Costume_Part (variant x 396 + char x 9 + state x 3 + part), of the
// tables by character and material (g_Toon_Ramp_Index, g_Anime_Material:
// char x 50 + material) and by character, costume and material
// (g_Edge_Id_Group, g_Material_Alpha_Test: char x 2500 + costume x 50 +
// material), or -1 when a value lies outside its range (char_id 0-43,
// material 0-49, state and part 0-2, costume 0-49, variant within the
// table), so that no other character's entry is ever addressed.
int Get_Material_Kind_Index(int variant, int char_id, int material);
int Get_Costume_Part_Index(int variant, int char_id, int state, int part);
int Get_Char_Material_Index(int char_id, int material);
int Get_Costume_Material_Index(int char_id, int costume, int material);

// Loads the shared data behind the loading screen and sets g_Scene to
// SCENE_RESET. Stops early (the scene stays SCENE_NONE) only when a stage
// pack's temporary file cannot be made.
void Init_Data();

// ---------------------------------------------------------------------------
// Shadow-volume mesh (assets_shadow_mesh.cpp)
//
// With stencil shadows every model gets a second mesh from which the
// drawing extrudes its shadow volume: each triangle on its own with its
// face normal, each edge between two triangles filled with a degenerate
// quad, each opening of the model patched, so that every edge of the
// volume is met once in each direction. Positions are matched through the
// model's point representatives, never by comparing coordinates.

// One edge of the table the generator keeps while it builds a volume.
struct Edge_Mapping {
    int32_t old_edge[2];     // the two point representatives; both -1: an empty entry
    int32_t new_edge_0[2];   // the edge's new vertices in the first triangle that had it
    int32_t new_edge_1[2];   // the same in the second triangle, -1 while unmatched
};

void Init_Edge_Mapping(Edge_Mapping *entry);   // all six values -1
// The first entry that is empty or holds the edge (b, a); -1 when none.
int Find_Edge_In_Mapping_Table(int a, int b, const Edge_Mapping *table, int count);
// Builds the volume of a loaded model from its vertex buffer, its shadow
// index buffer and its point representatives (managed pool, the model's
// vertex format). On any failure *shadow_mesh is null. The model id and
// slot are not used.
Gfx_Result Generate_Shadow_Mesh(int model_id, Gfx_Mesh **shadow_mesh, int slot, Model_Work *model);
// With stencil shadows: the model's volume released and built again when
// its point representatives are loaded. Other shadow modes change nothing.
void Rebuild_Shadow_Mesh(int model_id, int slot, Model_Work *model);
