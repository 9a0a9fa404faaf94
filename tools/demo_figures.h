// demo_figures.h -- the skinned figures of the demo data set: skeletons, motions and models, shared by their writers
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"

// ---------------------------------------------------------------------------
// Skeletons. Joint positions are world units of a figure at rest, facing -z
// with its left side at +x; the model's bind vector of a joint at (x, y, z)
// is (-x, y, -z).

struct Demo_Joint {
    const char *name;
    int parent;          // -1 for the root
    Gfx_Vector3 rest;
};

// The one humanoid skeleton of every fighter (31 bones: the battle tests
// joints 0-16 as the body, 0-30 for character 6).
inline constexpr int FIGHTER_BONES = 31;
extern const Demo_Joint FIGHTER_JOINTS[FIGHTER_BONES];

// Bones the game's code names by number.
enum Fighter_Bone : int {
    FB_ROOT = 0,
    FB_HIPS = 1,          // body bone: costumes enlarge it, hits measure from it
    FB_CHEST = 2,         // the body's centre for throws
    FB_ARM_L = 3,
    FB_ELBOW_L = 4,
    FB_ARM_R = 5,
    FB_ELBOW_R = 6,
    FB_HAND_L = 7,        // character 3's weapon, shots and holds
    FB_HAND_R = 8,        // character 25's attachment, beams
    FB_NECK = 9,
    FB_HEAD = 10,
    FB_THIGH_L = 11,      // 11-16: the legs (left still by character 43's rule)
    FB_KNEE_L = 12,
    FB_THIGH_R = 13,
    FB_KNEE_R = 14,
    FB_FOOT_L = 15,       // 15 and 16: the dash hit point between the feet
    FB_FOOT_R = 16,
    FB_TOE_L = 17,
    FB_TOE_R = 18,
    FB_FIST_L = 19,       // object 6's rush blow
    FB_CROWN = 20,
    FB_GRIP_R = 21,       // character 9's weapon; a swinging tassel for others
    FB_TASSEL = 22,       // the wave bone of characters 19 and 26
    FB_CLOTH_BACK = 23,   // swinging cloth (character 10), beam origin (12)
    FB_CLOTH_L = 24,
    FB_CLOTH_R = 25,
    FB_HAIR = 26,
    FB_FIST_R = 27,       // character 5's hold
    FB_EYE_L = 28,
    FB_EYE_R = 29,
    FB_BELT = 30,
};

// A figure's body shape: the skeleton scaled, its colours.
struct Demo_Fighter_Look {
    float height;        // y scale of the skeleton
    float width;         // x and z scale
    uint32_t skin, hair, main, second, accent, boots;   // ARGB
};

// The fighters with data: character ids 0-14 and 17-29, and the second
// bodies 100, 102 and 103.
std::vector<int> Demo_Fighter_Ids();
Demo_Fighter_Look Get_Demo_Fighter_Look(int model_id);

// ---------------------------------------------------------------------------
// Motions

// One key of every bone: rotation in degrees (x, y, z) and the root's
// translation. The pack adds the fixed translation and scale of the crown
// and the belt; the other bones keep their rest translation and scale.
struct Demo_Pose {
    std::array<std::array<float, 3>, FIGHTER_BONES> rot;
    std::array<float, 3> root;
};

struct Demo_Motion {
    std::vector<Demo_Pose> keys;
};

// The fighter's 61 motions in Action_Id order, each with the keys the
// battle needs of it for the given object id (the timing table must be built).
std::vector<Demo_Motion> Make_Fighter_Motions(int obj_id);
// The key count motion `action` of object `obj_id` gets.
int Get_Demo_Key_Count(int obj_id, int action);

// One motion block of a pack: bones, keys and the model name.
struct Demo_Skeleton_Bone {
    std::string name;
    int parent;
};
void Append_Motion_Block(std::string &out, const std::vector<Demo_Skeleton_Bone> &bones,
                         const std::vector<std::vector<std::array<float, 9>>> &keys, const std::string &model_name);
// The same from fighter poses.
void Append_Fighter_Motion_Block(std::string &out, const Demo_Motion &motion, const std::string &model_name);
// Numbers as the demo files write them: short, with a point, never a comma.
void Append_Number(std::string &out, float v);

// ---------------------------------------------------------------------------
// Models

struct Demo_Material {
    uint32_t color;      // diffuse ARGB of the model file
    float power;
    std::vector<uint8_t> picture;   // an embedded image file, or empty
    int kind;            // shading kind the palette file gives
    uint32_t palette_color;         // the colour the palette file gives instead; 0: the model file's
};

struct Demo_Vertex {
    Gfx_Vector3 pos;
    float weight0, weight1;
    uint32_t bones;      // four bone indices, the first in the low byte
    Gfx_Vector3 normal;
    float u, v;
};

// A model being built: skinned vertices, faces and materials. Each
// material keeps its own vertices and faces, so that its attribute range
// covers one run of both, as the model file needs.
struct Demo_Model {
    std::vector<Demo_Material> materials;
    std::vector<std::vector<Demo_Vertex>> vertices;        // per material
    std::vector<std::vector<std::array<int, 3>>> faces;    // per material, indices into its vertices
    std::vector<Gfx_Vector3> binds;                        // per bone: the bind vector

    int Add_Material(const Demo_Material &m);
    // A six-sided tube from a to b skinned to one bone, closed at both ends;
    // texture u runs round it (a quarter turn faces -z) and v from b to a.
    // An end with a blend bone is a joint: skinned half to each bone.
    void Tube(int material, int bone, Gfx_Vector3 a, Gfx_Vector3 b, float ra, float rb, int blend_a = -1,
              int blend_b = -1);
    // A flat four-cornered patch skinned to one bone, its front along facing,
    // the texture repeated u_repeat x v_repeat times.
    void Quad(int material, int bone, const Gfx_Vector3 (&corners)[4], Gfx_Vector3 facing, float u_repeat,
              float v_repeat);
};

// The model file text (before scrambling), the point-representative text
// and the palette text.
std::vector<uint8_t> Format_Model_File(const Demo_Model &model, int check_value);
std::vector<uint8_t> Format_Point_Reps(const Demo_Model &model);
std::string Format_Palette(const Demo_Model &model);

// A fighter (char_id 0-29, or a second body 100-103) in a costume (0 for the second bodies).
Demo_Model Make_Fighter_Model(int model_id, int costume = 0);

// The head's picture of a fighter and the face pictures the battle puts on it
// ("Face_0" eyes closed, "Face_1" the alternate face), in one layout.
enum Demo_Face : int {
    DEMO_FACE_OPEN = 0,
    DEMO_FACE_CLOSED = 1,
    DEMO_FACE_ALT = 2,
};
std::vector<uint8_t> Make_Face_Picture(int model_id, int face);
// The box every stage model keeps to, in the model's own units (the game
// draws a stage at 10 times this, or 40 on stage type 4).
struct Stage_Extent {
    float half_width;     // the floor's x from -half_width to half_width
    float back, front;    // the floor's z
    float thickness;      // of the floor slab, below y 0
    float pillar_z;       // the row of pillars behind the fighters
    float pillar_height;
};
inline constexpr Stage_Extent DEMO_STAGE_EXTENT = {700.0f, -600.0f, 600.0f, 20.0f, -320.0f, 260.0f};

Demo_Model Make_Stage_Model(int stage);
Demo_Model Make_Mob_Model(int mob);
