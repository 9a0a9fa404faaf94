// char_tables_test.cpp -- the per-character drawing tables hold every character id a row can carry
#include "assets/assets.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int LAST_SELECT_ID = 43;   // the select and win screens use 30-43 before the ids are folded

// Every index lies in its table and no two (variant, character, material)
// share one: no character, however high its id, reads another's entry.
TEST(CharTableIndex, EveryIdUpTo43HasEntriesOfItsOwn)
{
    std::set<int> kinds, parts, ramps, edges;
    for (int variant = 0; variant < CHAR_TABLE_VARIANTS; variant++) {
        for (int c = 0; c <= LAST_SELECT_ID; c++) {
            for (int m = 0; m < MODEL_MATERIAL_MAX; m++) {
                const int k = Get_Material_Kind_Index(variant, c, m);
                ASSERT_GE(k, 0);
                ASSERT_LT(k, MATERIAL_KIND_COUNT);
                ASSERT_TRUE(kinds.insert(k).second) << variant << " " << c << " " << m;
                const int e = Get_Costume_Material_Index(c, variant, m);
                ASSERT_GE(e, 0);
                ASSERT_LT(e, EDGE_ID_GROUP_COUNT);
                ASSERT_TRUE(edges.insert(e).second);
                if (variant == 0) {
                    const int r = Get_Char_Material_Index(c, m);
                    ASSERT_GE(r, 0);
                    ASSERT_LT(r, CHAR_MATERIAL_COUNT);
                    ASSERT_TRUE(ramps.insert(r).second);
                }
            }
            for (int state = 0; state < 3; state++) {
                for (int part = 0; part < 3; part++) {
                    const int p = Get_Costume_Part_Index(variant, c, state, part);
                    ASSERT_GE(p, 0);
                    ASSERT_LT(p, COSTUME_PART_COUNT);
                    ASSERT_TRUE(parts.insert(p).second);
                }
            }
        }
    }
}

struct Refused_Index {
    const char *name;
    int variant, char_id, material;
};

const Refused_Index REFUSED[] = {
    {"NegativeId", 0, -1, 0},     {"IdPast43", 0, 44, 0},          {"Material50", 0, 3, 50},
    {"NegativeMaterial", 0, 3, -1}, {"VariantPastTable", CHAR_TABLE_VARIANTS, 3, 0},
};

TEST(CharTableIndex, ValuesOutsideTheTablesAreRefused)
{
    for (const Refused_Index &r : REFUSED) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Get_Material_Kind_Index(r.variant, r.char_id, r.material), -1);
        if (r.variant == 0) {
            EXPECT_EQ(Get_Char_Material_Index(r.char_id, r.material), -1);
            EXPECT_EQ(Get_Costume_Material_Index(r.char_id, 0, r.material), -1);
        }
    }
    EXPECT_EQ(Get_Costume_Material_Index(3, 50, 0), -1);
    EXPECT_EQ(Get_Costume_Part_Index(0, 44, 0, 0), -1);
    EXPECT_EQ(Get_Costume_Part_Index(0, 3, 3, 0), -1);
    EXPECT_EQ(Get_Costume_Part_Index(0, 3, 0, 3), -1);
}

// The start-up defaults reach the select-screen ids too: the skin ramp of
// materials 0 and 2 belongs to every character but 6, 15 and 16.
TEST(InitCharTables, SelectScreenIdsGetTheirRamps)
{
    Init_Char_Tables();
    EXPECT_EQ(g_Toon_Ramp_Index[static_cast<size_t>(Get_Char_Material_Index(40, 2))], 1);
    EXPECT_EQ(g_Toon_Ramp_Index[static_cast<size_t>(Get_Char_Material_Index(43, 0))], 1);
    EXPECT_EQ(g_Toon_Ramp_Index[static_cast<size_t>(Get_Char_Material_Index(6, 0))], 0);
    EXPECT_EQ(g_Edge_Id_Group[static_cast<size_t>(Get_Costume_Material_Index(42, 3, 2))], 0);
}

}  // namespace
