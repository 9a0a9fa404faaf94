// assets.h -- assets and animation: the data scrambler and loaders, motion and
// model records and files, blending, pose and swing bones
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/gfx_types.h"

class Gfx_Vertex_Buffer;
class Gfx_Index_Buffer;
class Gfx_Texture;
class Gfx_Mesh;
struct Gfx_Attribute_Range;   // platform/gfx/mesh.h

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

// The 61 motions of one model slot, in Action_Id order.
struct Motion_Set {
    Motion motions[MOTION_SET_SIZE];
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
};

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

// ===========================================================================
// Stand-ins (assets_standin.cpp) until the loaders are built: the slot tables
// Release_All empties, their release operations, and a start-up loader that
// loads nothing and starts the title.
// ===========================================================================

extern Motion_Set *g_Motion_Set[MODEL_SLOT_MAX];
extern Model_Work *g_Model_Work[MODEL_SLOT_MAX];
extern int g_Motion_Set_Loaded[MODEL_SLOT_MAX];
extern int g_Model_Work_Loaded[MODEL_SLOT_MAX];
extern Motion *g_Stage_Motion[STAGE_MAX];
extern Model_Work *g_Stage_Model[STAGE_MAX];
extern Motion *g_Mob_Motion[MOB_MAX];
extern Model_Work *g_Mob_Model[MOB_MAX];

void Release_Motion(Motion *motion);
void Release_Model_Work(Model_Work *model);

// Loads the shared data behind the loading screen and sets g_Scene to SCENE_RESET.
void Init_Data();
