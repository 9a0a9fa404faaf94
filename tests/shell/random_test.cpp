// random_test.cpp -- the seeded 15-bit generator and the table-driven sequence of network play
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class TableRandom : public testing::Test {
protected:
    void SetUp() override { Reset_Table_Random(); }
};

TEST_F(TableRandom, KnownSequences)
{
    EXPECT_EQ(Table_Random(10), 1);
    EXPECT_EQ(Table_Random(10), 3);
    EXPECT_EQ(Table_Random(10), 2);
    Reset_Table_Random();
    EXPECT_EQ(Table_Random(10000), 4361);
    EXPECT_EQ(Table_Random(10000), 1062);
    EXPECT_EQ(Table_Random(10000), 4823);
}

TEST_F(TableRandom, OneAlwaysZeroButAdvancesOneDigit)
{
    EXPECT_EQ(Table_Random(1), 0);
    // One digit was used from table B (selector entry 0 is 1): the next
    // ten-call continues as if the first digit of the 10 sequence was taken.
    EXPECT_EQ(g_Table_Random_Cursor[0], 1);
    EXPECT_EQ(g_Table_Random_Cursor[2], 1);
}

TEST_F(TableRandom, CursorsWrapAfterTen)
{
    for (int i = 0; i < 11; i++)
        Table_Random(1);
    EXPECT_EQ(g_Table_Random_Cursor[0], 0);
}

TEST_F(TableRandom, OutOfRangeArgumentsAreDefined)
{
    EXPECT_EQ(Table_Random(0), 0);
    EXPECT_EQ(Table_Random(-7), 0);
    EXPECT_EQ(g_Table_Random_Cursor[0], 0);   // nothing drawn
    int v = Table_Random(INT_MAX);             // ten digits: the sum needs 64 bits
    EXPECT_GE(v, 0);
    EXPECT_LT(v, INT_MAX);
}

TEST(Random, MatchesTheFifteenBitGenerator)
{
    // Seed 1 gives the run-time library's well-known first outputs.
    Set_Random_Seed(1);
    EXPECT_EQ(Random(32768), 41);
    EXPECT_EQ(Random(32768), 18467);
    EXPECT_EQ(Random(32768), 6334);
}

TEST(Random, EdgeArguments)
{
    Set_Random_Seed(7);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    int v = Random(INT_MAX);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
}

}  // namespace
