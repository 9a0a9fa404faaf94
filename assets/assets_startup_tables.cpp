// assets_startup_tables.cpp -- the per-character drawing defaults that the start-up loader puts in place
#include "assets/assets_local.h"

#include "movedata/movedata.h"
#include "assets/assets_device.h"

#include <algorithm>

// Expands short lists of exceptions into flat per-character lookup tables for materials, edges,
// costume parts, footsteps and swing. Four helpers turn character, costume or variant, material
// and part numbers into a position in such a table, or -1 when a number is out of range.
// Init_Char_Tables is where the lists meet the tables: it lays down a default first and then
// writes the rows over it. It uses the helpers' results as subscripts without testing for -1, so
// each constant row must stay within the table sizes.
constinit std::array<int, FOOTSTEP_OBJ_IDS * FOOTSTEP_COSTUMES> g_Footstep_Set = {};
constinit std::array<float, SWING_FACTOR_COUNT> g_Swing_Factor = {};
// Footsteps are indexed by raw object id, so the table needs exactly one group of costumes for
// each id.
static_assert(FOOTSTEP_OBJ_IDS == OBJ_ID_COUNT);

namespace {

// The stride also serves as the upper bound for costume numbers in Get_Costume_Material_Index.
constexpr int EDGE_COSTUMES = MODEL_MATERIAL_MAX;   // costume stride of the edge and alpha tables

// The loops test mask bits 0 to 15 only; a higher bit in a row would be ignored.
constexpr int VARIANT_BITS = 16;

// One value for one material of a character in a set of variants (palette
// variants or costumes, as the table is indexed), one bit each.
struct Char_Material_Value {
    int char_id;
    // Bit n selects variant n: a mask of 9 (binary 1001) covers variants 0 and 3.
    unsigned variants;
    int material;
    int value;
};

// The materials that form each costume-part state (variant 0); -1 ends a row.
struct Costume_Part_Row {
    int char_id;
    int state;
    // Reading stops at the first negative entry, so used slots must come first. A row that fills
    // all its slots needs no -1.
    int materials[PART_SLOTS];
};

constexpr Costume_Part_Row COSTUME_PARTS[] = {
    {19, 0, {14, -1, -1}},
    {19, 1, {13, 15, -1}},
    {28, 0, {13, 12, 11}},
    {28, 1, {14, 15, -1}},
};

// Edge groups by (character, costume, material); material 2 of every
// character and costume is group 0 before these.
constexpr Char_Material_Value EDGE_GROUPS[] = {
    {3, Set_Of({2}), 13, 14},
    {19, Set_Of({0, 3}), 9, 5},
    {19, Set_Of({0, 3}), 12, 11},
    {19, Set_Of({0}), 14, 3},
    {28, Set_Of({0}), 13, 3},
    {29, Set_Of({0}), 9, 5},
    {29, Set_Of({0}), 12, 10},
};

constexpr Char_Material_Value ALPHA_TESTS[] = {
    {3, Set_Of({2}), 13, 1},
    {19, Set_Of({0, 3}), 9, 1},
    {19, Set_Of({0, 3}), 12, 1},
    {29, Set_Of({0}), 12, 1},
};

// Shading kinds by (character, palette variant, material).
constexpr Char_Material_Value MATERIAL_KINDS[] = {
    {0, Set_Of({0, 1, 2, 3}), 4, 3},
    {1, Set_Of({0, 1, 2, 3}), 4, 3},
    {3, Set_Of({0, 1, 2, 3}), 4, 3},
    {19, Set_Of({0, 1, 2, 3}), 4, 3},
    {28, Set_Of({0, 1, 2, 3}), 4, 3},
    {29, Set_Of({0, 1, 2, 3}), 4, 3},
    {27, Set_Of({0, 1}), 4, 3},
    {2, Set_Of({0, 1}), 8, 3},
    {2, Set_Of({0, 1}), 9, 3},
    {2, Set_Of({2}), 7, 3},
    {17, Set_Of({2}), 8, 3},
    {3, Set_Of({2}), 8, 2},
    {10, Set_Of({0, 1}), 4, 2},
    {10, Set_Of({2}), 8, 2},
    {19, Set_Of({0, 2, 3}), 5, 2},
    {27, Set_Of({0}), 6, 2},
    {29, Set_Of({0}), 5, 1},
};

// Characters whose materials 0 and 2 keep the plain toon ramp.
constexpr int PLAIN_RAMP_CHARS[] = {6, 15, 16};
// Toon_Ramp entries for materials other than these stay 0 for every character.
constexpr int RAMP_MATERIALS[] = {0, 2};
constexpr int EDGE_GROUP_MATERIAL = 2;

constexpr int ANIME_CHAR = 2;
constexpr int ANIME_MATERIALS[] = {8, 9, 10};

// Footstep sound sets by object id and costumes.
struct Footstep_Row {
    int obj_id;
    unsigned costumes;
    int set;
};

// A pair of object and costume without a row gets set 0. Object 3 has two rows because its
// costumes differ: 0 and 1 use set 3, costume 2 uses set 1.
constexpr Footstep_Row FOOTSTEPS[] = {
    {0, COSTUMES_012, 1},   {1, COSTUMES_012, 1},   {10, COSTUMES_012, 1},  {11, COSTUMES_012, 1},
    {23, COSTUMES_012, 1},  {24, COSTUMES_012, 1},  {26, COSTUMES_012, 1},  {28, COSTUMES_012, 1},
    {29, COSTUMES_012, 1},  {19, Set_Of({0, 1, 2, 3}), 1},
    {4, COSTUMES_012, 3},   {8, COSTUMES_012, 3},   {18, COSTUMES_012, 3},  {20, COSTUMES_012, 3},
    {25, COSTUMES_012, 3},  {100, COSTUMES_012, 3}, {102, COSTUMES_012, 3},
    {3, Set_Of({0, 1}), 3}, {3, Set_Of({2}), 1},
};

struct Swing_Factor_Row {
    int char_id;
    float factor;
};
// Characters not listed here get a factor of 0.
constexpr Swing_Factor_Row SWING_FACTORS[] = {{19, 0.2f}, {26, 0.4f}};

}  // namespace

int Get_Char_Material_Index(int char_id, int material)
{
    if (char_id < 0 || char_id >= CHAR_TABLE_ID_COUNT || material < 0 || material >= MODEL_MATERIAL_MAX)
        return -1;
    return char_id * MODEL_MATERIAL_MAX + material;
}

// Materials run fastest, then costumes, then characters. Character 3, costume 2, material 13 lands
// at (3 * EDGE_COSTUMES + 2) * MODEL_MATERIAL_MAX + 13.
int Get_Costume_Material_Index(int char_id, int costume, int material)
{
    if (char_id < 0 || char_id >= CHAR_TABLE_ID_COUNT || costume < 0 || costume >= EDGE_COSTUMES || material < 0 ||
        material >= MODEL_MATERIAL_MAX)
        return -1;
    return (char_id * EDGE_COSTUMES + costume) * MODEL_MATERIAL_MAX + material;
}

int Get_Material_Kind_Index(int variant, int char_id, int material)
{
    // The variant has no upper limit here; the comparison of the finished index with the table
    // size supplies it.
    if (variant < 0 || char_id < 0 || char_id >= CHAR_TABLE_ID_COUNT || material < 0 || material >= MODEL_MATERIAL_MAX)
        return -1;
    // Widening the variant before the multiplication keeps a huge variant from overflowing int and
    // passing the size test as a small index.
    const int64_t index = int64_t{variant} * CHAR_MATERIAL_COUNT + char_id * MODEL_MATERIAL_MAX + material;
    return index < MATERIAL_KIND_COUNT ? static_cast<int>(index) : -1;
}

int Get_Costume_Part_Index(int variant, int char_id, int state, int part)
{
    if (variant < 0 || char_id < 0 || char_id >= CHAR_TABLE_ID_COUNT || state < 0 || state >= PART_STATES || part < 0 ||
        part >= PART_SLOTS)
        return -1;
    // Each variant is a whole block, split by character, then state, then part. Character 28,
    // state 1, part 1 lies PART_SLOTS + 1 entries past that character's start and holds material
    // 15.
    const int64_t index = int64_t{variant} * COSTUME_PART_STRIDE + char_id * PART_STATES * PART_SLOTS + state * PART_SLOTS + part;
    return index < COSTUME_PART_COUNT ? static_cast<int>(index) : -1;
}

/*
Init_Char_Tables

The tables start from their fill values (the start-up loader has already
cleared the alpha tests and emptied the edge groups), so that running the
loader again gives the same tables.
*/
void Init_Char_Tables()
{
    // Empty slots need -1 because 0 is a valid material number, and the rows below write only the
    // slots they use.
    g_Costume_Part.fill(-1);
    for (const Costume_Part_Row &row : COSTUME_PARTS)
        for (int part = 0; part < PART_SLOTS && row.materials[part] >= 0; part++)
            g_Costume_Part[static_cast<size_t>(Get_Costume_Part_Index(0, row.char_id, row.state, part))] =
                row.materials[part];

    // Starting at 2 and stepping one material row at a time reaches material 2 of every character
    // and costume. Entries for other materials are left as they were.
    for (size_t i = EDGE_GROUP_MATERIAL; i < g_Edge_Id_Group.size(); i += MODEL_MATERIAL_MAX)
        g_Edge_Id_Group[i] = 0;
    // The row for character 19, material 9 writes group 5 at costumes 0 and 3; costumes 1 and 2
    // keep their earlier value.
    for (const Char_Material_Value &v : EDGE_GROUPS)
        for (int costume = 0; costume < VARIANT_BITS; costume++)
            if (v.variants & (1u << costume))
                g_Edge_Id_Group[static_cast<size_t>(Get_Costume_Material_Index(v.char_id, costume, v.material))] = v.value;
    for (const Char_Material_Value &v : ALPHA_TESTS)
        for (int costume = 0; costume < VARIANT_BITS; costume++)
            if (v.variants & (1u << costume))
                g_Material_Alpha_Test[static_cast<size_t>(Get_Costume_Material_Index(v.char_id, costume, v.material))] =
                    static_cast<uint8_t>(v.value);

    g_Toon_Ramp_Index.fill(0);
    for (int c = 0; c < CHAR_TABLE_ID_COUNT; c++) {
        // Skipped characters keep the 0 from the fill. Character 5 gets 1 for materials 0 and 2,
        // while character 6 stays at 0 for both.
        if (std::find(std::begin(PLAIN_RAMP_CHARS), std::end(PLAIN_RAMP_CHARS), c) != std::end(PLAIN_RAMP_CHARS))
            continue;
        for (int m : RAMP_MATERIALS)
            g_Toon_Ramp_Index[static_cast<size_t>(Get_Char_Material_Index(c, m))] = 1;
    }

    g_Material_Kind.fill(0);
    // The mask bits mean palette variants here, not costumes. Character 2 has kind 3 on materials
    // 8 and 9 in variants 0 and 1, but on material 7 in variant 2.
    for (const Char_Material_Value &v : MATERIAL_KINDS)
        for (int variant = 0; variant < VARIANT_BITS; variant++)
            if (v.variants & (1u << variant))
                g_Material_Kind[static_cast<size_t>(Get_Material_Kind_Index(variant, v.char_id, v.material))] =
                    v.value;

    g_Anime_Material.fill(0);
    for (int m : ANIME_MATERIALS)
        g_Anime_Material[static_cast<size_t>(Get_Char_Material_Index(ANIME_CHAR, m))] = 1;

    g_Footstep_Set.fill(0);
    // Stopping at FOOTSTEP_COSTUMES matters: a larger costume number would spill into the entries
    // of the next object id.
    for (const Footstep_Row &row : FOOTSTEPS)
        for (int costume = 0; costume < FOOTSTEP_COSTUMES; costume++)
            if (row.costumes & (1u << costume))
                g_Footstep_Set[static_cast<size_t>(row.obj_id * FOOTSTEP_COSTUMES + costume)] = row.set;

    g_Swing_Factor.fill(0.0f);
    // The character number is the subscript itself, so it must be below SWING_FACTOR_COUNT.
    for (const Swing_Factor_Row &row : SWING_FACTORS)
        g_Swing_Factor[static_cast<size_t>(row.char_id)] = row.factor;
}
