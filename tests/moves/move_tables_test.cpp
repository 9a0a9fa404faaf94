// move_tables_test.cpp -- the built move and timing tables: shared entries, index formulas, lookups, rebuilds
#include "movedata/movedata.h"
#include "movedata/movedata_local.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Walks the raw bytes of a record and stops at the first one that is not zero. A size of 0 gives
// true, since the loop body never runs.
bool Is_Zero_Bytes(const void *p, size_t size)
{
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < size; i++) {
        if (b[i] != 0)
            return false;
    }
    return true;
}

template <typename T>
bool Is_All_Zero(const T &record)
{
    return Is_Zero_Bytes(&record, sizeof(T));
}

// A match needs the same bits in the whole record, padding included. A false result does not tell
// which field differs, so a test that wants a readable failure has to compare that field on its
// own.
template <typename T>
bool Is_Same(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// An entry the build left alone: zero apart from combo_step 0.07.
bool Is_Untouched_Entry(const Move_Data &m)
{
    // Starting from an all-zero record means that a stray value in any field, not just in the ones
    // the tests name, makes the comparison fail.
    Move_Data plain = {};
    plain.combo_step = 0.07f;
    return Is_Same(m, plain);
}

// Object ids that hold only the shared entries and rows.
bool Has_No_Own_Data(int obj_id)
{
    // The ranges add up to 2 + 70 + 1 + 96 = 169 ids, which is the 200 - 31 that the totals
    // further down expect. An id that gains data of its own must leave this list, and those totals
    // must change with it.
    return obj_id == 15 || obj_id == 16 || (obj_id >= 30 && obj_id <= 99) || obj_id == 101 ||
           obj_id >= 104;
}

// The whole S_ATT_4 record for one id. Id 6 differs in three fields only: hit stop 100 instead of
// 200, joint 19 instead of 2, and no_stock_cancel set. Fields not assigned here are expected to be
// zero.
Move_Data Expected_S_Att_4(int obj_id)
{
    Move_Data m = {};
    m.hit_from = 1.9f;
    m.hit_until = 2.0f;
    m.hit_box = {100, 150, 280, 350};
    m.hit_stop_ms = obj_id == 6 ? 100 : 200;
    m.damage = 30.0f;
    m.launch = 1.45f;
    m.hit_level_1 = HIT_HIGH;
    m.launcher = 1;
    m.no_gauge = 1;
    m.hit_follows_joint = 1;
    m.hit_joint = obj_id == 6 ? 19 : 2;
    m.special_jump_cancel = 1;
    m.hit_sound = 4;
    m.continue_on_hit = 1;
    m.lunge = 35;
    m.no_stock_cancel = obj_id == 6 ? 1 : 0;
    m.combo_step = 0.07f;
    return m;
}

// The same record for every id. hit_from and hit_until are left at zero, so this entry has a box
// but no clock window.
Move_Data Expected_Burst()
{
    Move_Data m = {};
    m.hit_box = {1100, 900, 1100, 1400};
    m.hit_stop_ms = 200;
    m.launch = 3.0f;
    m.hit_level_1 = HIT_UNBLOCKABLE;
    m.launcher = 1;
    m.breaks_shots = 100;
    m.hit_follows_joint = 1;
    m.hit_joint = 0;
    m.no_stock_cancel = 1;
    m.combo_step = 0.07f;
    return m;
}

// One expected timing row in flat form. Expected_Timing spreads it over the arrays of an
// Action_Timing; the suffixes 0 and 1 are the array indexes.
struct Timing_Case {
    int action;
    float rate_0, rate_1, accel_0, accel_1, phase_end_0;
    int end_mode, finish_mode;
};

// The 19 rows that an id without data of its own must hold. Has_Shared_Timing searches the same
// list, so adding a row here also changes which rows must be zero and the count of 19 per id.
const Timing_Case SHARED_TIMING[] = {
    {STAND, 0.002f, -0.002f, 0.0025f, -0.0025f, 1.0f, 0, 0},
    {WALK, 0.02f, -0.02f, 0.00125f, -0.00125f, 1.0f, 0, 0},
    {DASH, 0.01f, -0.01f, 0.0085f, -0.0085f, 1.0f, 0, 0},
    {J_DASH_ADV, 0.02f, -0.01f, 0.005f, -0.0025f, 1.0f, 1, 0},
    {J_DASH_BACK, 0.02f, -0.01f, 0.005f, -0.0025f, 1.0f, 1, 0},
    {SIT, 0.002f, -0.002f, 0.0025f, -0.0025f, 1.0f, 0, 0},
    {S_ATT_1, 0.06f, -0.06f, 0.08f, -0.007f, 1.0f, 0, 0},
    {D_ATT_1, 0.06f, -0.06f, 0.08f, -0.007f, 1.0f, 0, 0},
    {J_ATT_1, 0.025f, -0.001f, 0.02f, -0.004f, 1.0f, 0, 3},
    {S_ATT_2, 0.04f, -0.04f, 0.08f, -0.005f, 1.0f, 0, 0},
    {D_ATT_2, 0.04f, -0.04f, 0.08f, -0.004f, 1.0f, 0, 0},
    {J_ATT_2, 0.04f, -0.001f, 0.02f, -0.004f, 1.0f, 0, 3},
    {S_ATT_3, 0.03f, -0.03f, 0.005f, -0.005f, 1.0f, 0, 0},
    {D_ATT_3, 0.04f, -0.02f, 0.02f, -0.005f, 1.0f, 0, 0},
    {J_ATT_3, 0.04f, -0.001f, 0.02f, -0.004f, 1.0f, 0, 3},
    {JUMP, 0.02f, 0.01f, 0.005f, 0.0025f, 1.0f, 1, 0},
    {BACK_DASH, 0.02f, -0.01f, 0.005f, -0.0025f, 1.0f, 1, 0},
    {BOUND, 0.02f, -0.01f, 0.005f, -0.0025f, 1.0f, 1, 0},
    {DOWN, 0.02f, -0.01f, 0.005f, -0.0025f, 1.0f, 1, 0},
};

// Sets only what a Timing_Case carries. The remaining elements, such as phase_end[1] and
// phase_end[2], stay zero, so Is_Same also demands zeros there.
Action_Timing Expected_Timing(const Timing_Case &c)
{
    Action_Timing t = {};
    t.rate[0] = c.rate_0;
    t.rate[1] = c.rate_1;
    t.accel[0] = c.accel_0;
    t.accel[1] = c.accel_1;
    t.phase_end[0] = c.phase_end_0;
    t.end_mode = c.end_mode;
    t.finish_mode = c.finish_mode;
    return t;
}

bool Has_Shared_Timing(int action)
{
    for (const Timing_Case &c : SHARED_TIMING) {
        if (c.action == action)
            return true;
    }
    return false;
}

class MoveTables : public testing::Test {
protected:
    // The tables are globals that several tests write to, so each test starts from a fresh build.
    // BuildingTwiceGivesTheSameTables checks that such a rebuild really wipes earlier writes.
    void SetUp() override { Init_Move_Data(); }
};

// Compares the full records first, then repeats the fields that vary with the id or must be zero,
// so that a failure prints the actual value.
TEST_F(MoveTables, SharedEntriesAreExactForEveryObjectId)
{
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        SCOPED_TRACE("object id " + std::to_string(obj_id));
        const Move_Data &s_att_4 = Get_Move_Data(obj_id, S_ATT_4);
        EXPECT_TRUE(Is_Same(s_att_4, Expected_S_Att_4(obj_id)));
        EXPECT_EQ(s_att_4.hit_stop_ms, obj_id == 6 ? 100 : 200);
        EXPECT_EQ(s_att_4.hit_joint, obj_id == 6 ? 19 : 2);
        EXPECT_EQ(s_att_4.no_stock_cancel, obj_id == 6 ? 1 : 0);

        const Move_Data &burst = Get_Move_Data(obj_id, BURST);
        EXPECT_TRUE(Is_Same(burst, Expected_Burst()));
        EXPECT_EQ(burst.hit_from, 0.0f);
        EXPECT_EQ(burst.hit_until, 0.0f);
        EXPECT_EQ(burst.command, CMD_NONE);
    }
}

TEST_F(MoveTables, ObjectIdsWithoutOwnDataHoldOnlyTheSharedEntriesAndRows)
{
    // These counters guard against a pass in which the loops skipped everything: the branches that
    // only count do not check anything themselves.
    int filled_entries = 0;
    int filled_rows = 0;
    int checked_ids = 0;
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        if (!Has_No_Own_Data(obj_id))
            continue;
        checked_ids++;
        SCOPED_TRACE("object id " + std::to_string(obj_id));
        for (int action = 0; action < ACTION_MAX; action++) {
            const Move_Data &m = Get_Move_Data(obj_id, action);
            // Actions below S_ATT_1 have no slot, so the lookup has to hand back an all-zero
            // record, without even the combo_step of an untouched entry.
            if (action < S_ATT_1)
                EXPECT_TRUE(Is_All_Zero(m)) << "action " << action;
            else if (action == S_ATT_4 || action == BURST)
                filled_entries++;
            else
                EXPECT_TRUE(Is_Untouched_Entry(m)) << "action " << action;

            // A row outside the shared list must be zero. A listed row is only counted here if it
            // holds something; its exact content is compared in the loop below.
            const Action_Timing &t = Get_Action_Timing(obj_id, action);
            if (!Has_Shared_Timing(action))
                EXPECT_TRUE(Is_All_Zero(t)) << "timing of action " << action;
            else if (!Is_All_Zero(t))
                filled_rows++;
        }
        for (const Timing_Case &c : SHARED_TIMING)
            EXPECT_TRUE(Is_Same(Get_Action_Timing(obj_id, c.action), Expected_Timing(c))) << "timing of action " << c.action;
    }
    EXPECT_EQ(checked_ids, 200 - 31);
    // Two entries per id, S_ATT_4 and BURST: 169 * 2 = 338.
    EXPECT_EQ(filled_entries, (200 - 31) * 2);
    EXPECT_EQ(filled_rows, (200 - 31) * 19);
}

TEST_F(MoveTables, FieldsThatAreZeroInEveryEntry)
{
    // Runs over the raw table, so the slots that belong to no action are covered as well. The
    // ASSERT forms stop at the first bad entry instead of reporting thousands.
    for (const Move_Data &m : g_Move_Data) {
        ASSERT_EQ(m.until_margin, 0.0f);
        ASSERT_EQ(m.no_cancel, 0);
        ASSERT_EQ(m.no_after_jump_cancel, 0);
        ASSERT_EQ(m.start_clock, 0.0f);
        ASSERT_EQ(m.hit_jump_hold, 0);
        ASSERT_EQ(m.note[0], '\0');
    }
}

TEST_F(MoveTables, EverySlotGetsComboStepAndUnusedSlotsStayPlain)
{
    int default_step = 0;
    // Adds 1 for each slot whose step is exactly 0.07f. The float comparison is exact, so a step
    // that was computed and merely comes close would not count.
    for (const Move_Data &m : g_Move_Data)
        default_step += m.combo_step == 0.07f;
    // Three entries of the catalogue carry a combo step of their own.
    EXPECT_EQ(default_step, MOVE_DATA_COUNT - 3);

    // The nine slots at the end of each block belong to no action.
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        // DOWN - S_ATT_1 + 1 is 60 - 9 + 1 = 52, so the loop covers slots 52 to 60 of each block
        // of 61.
        for (int slot = DOWN - S_ATT_1 + 1; slot < ACTION_MAX; slot++)
            EXPECT_TRUE(Is_Untouched_Entry(g_Move_Data[obj_id * ACTION_MAX + slot]));
    }
}

// An input pair with both expected indexes. The move index is obj_id * 61 + action - 9 and the
// timing index is obj_id * 61 + action; for id 199 and DOWN that gives 12139 + 51 = 12190 and
// 12139 + 60 = 12199.
struct Index_Case {
    const char *name;
    int obj_id;
    int action;
    int move_index;     // -1: no entry
    int timing_index;
};

const Index_Case INDEX_CASES[] = {
    {"FirstAttackOfFirstId", 0, S_ATT_1, 0, 9},
    {"StandHasTimingOnly", 0, STAND, -1, 0},
    {"SitIsLastWithoutEntry", 0, SIT, -1, 8},
    {"LastActionOfFirstId", 0, DOWN, 51, 60},
    {"SecondIdStartsAfterFullBlock", 1, S_ATT_1, 61, 70},
    {"SecondIdStandWouldHitFirstIdsTail", 1, STAND, -1, 61},
    {"AltFormFour", OBJ_ALT_04, BURST, 100 * 61 + 32, 100 * 61 + 41},
    {"AltFormNineteen", OBJ_ALT_19, S_ATT_4, 103 * 61 + 9, 103 * 61 + 18},
    {"LastEntry", 199, DOWN, 12190, 12199},
    {"ObjIdPastTable", 200, S_ATT_1, -1, -1},
    {"NegativeObjId", -1, DOWN, -1, -1},
    {"ActionPastLast", 0, ACTION_MAX, -1, -1},
    {"NegativeAction", 5, -1, -1, -1},
    {"HugeObjId", INT_MAX, S_ATT_1, -1, -1},
    {"HugeAction", 0, INT_MAX, -1, -1},
    {"MostNegative", INT_MIN, INT_MIN, -1, -1},
};

// Has no SetUp that builds the tables, because the cases only compare index numbers and read no
// entry.
class MoveIndex : public testing::TestWithParam<Index_Case> {};

TEST_P(MoveIndex, FollowsTheFormula)
{
    const Index_Case &c = GetParam();
    EXPECT_EQ(Get_Move_Data_Index(c.obj_id, c.action), c.move_index);
    EXPECT_EQ(Get_Action_Timing_Index(c.obj_id, c.action), c.timing_index);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveIndex, testing::ValuesIn(INDEX_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Collects each index in a set; insert reports false for a value already present, so two pairs
// sharing a slot fail at once.
TEST(MoveIndexAll, EveryPairHasItsOwnSlotInsideTheTable)
{
    std::set<int> move_slots;
    std::set<int> timing_slots;
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        for (int action = 0; action < ACTION_MAX; action++) {
            int m = Get_Move_Data_Index(obj_id, action);
            // Only actions from S_ATT_1 on own a move slot, 61 - 9 = 52 per id, whereas each
            // action has a timing row.
            if (action >= S_ATT_1) {
                ASSERT_GE(m, 0);
                ASSERT_LT(m, MOVE_DATA_COUNT);
                EXPECT_TRUE(move_slots.insert(m).second);
            }
            int t = Get_Action_Timing_Index(obj_id, action);
            ASSERT_GE(t, 0);
            ASSERT_LT(t, ACTION_TIMING_COUNT);
            EXPECT_TRUE(timing_slots.insert(t).second);
        }
    }
    EXPECT_EQ(move_slots.size(), 200u * 52u);
    EXPECT_EQ(timing_slots.size(), 12200u);
}

// Some pairs would give a plausible index if only the final sum were checked: (6, -9) yields 6 *
// 61 - 9 = 357 for timing, inside the table. The id and the action must therefore each be checked
// against their own range.
TEST_F(MoveTables, LookupsWithoutEntryReadAllZero)
{
    const std::pair<int, int> pairs[] = {
        {0, STAND}, {1, STAND}, {1, SIT}, {199, BLEND}, {-1, S_ATT_4}, {200, S_ATT_4},
        {INT_MAX, BURST}, {INT_MIN, S_ATT_1}, {0, ACTION_MAX}, {6, INT_MAX}, {6, -9},
    };
    for (const auto &[obj_id, action] : pairs) {
        SCOPED_TRACE("pair " + std::to_string(obj_id) + ", " + std::to_string(action));
        EXPECT_TRUE(Is_All_Zero(Get_Move_Data(obj_id, action)));
        // Pairs such as (0, STAND) lack a move entry but do have a timing row, so the zero check
        // on timing applies only where no row exists.
        if (Get_Action_Timing_Index(obj_id, action) < 0) {
            EXPECT_TRUE(Is_All_Zero(Get_Action_Timing(obj_id, action)));
        }
    }
    // The raw slot that (1, STAND) would hit holds a built entry.
    EXPECT_EQ(g_Move_Data[1 * 61 + STAND - 9].combo_step, 0.07f);
}

// A rejected call returns 0 and must leave every byte of the table as it was; an accepted call
// returns 1.
TEST_F(MoveTables, LaunchIsTheOnlyWritableFieldAndOnlyWhereAnEntryExists)
{
    std::vector<Move_Data> before(g_Move_Data.begin(), g_Move_Data.end());

    EXPECT_EQ(Set_Move_Launch(0, STAND, 5.0f), 0);
    EXPECT_EQ(Set_Move_Launch(200, S_ATT_4, 5.0f), 0);
    EXPECT_EQ(Set_Move_Launch(-1, S_ATT_4, 5.0f), 0);
    EXPECT_EQ(std::memcmp(before.data(), g_Move_Data.data(), sizeof(g_Move_Data)), 0);

    EXPECT_EQ(Set_Move_Launch(3, S_ATT_4, 5.0f), 1);
    EXPECT_EQ(Get_Move_Data(3, S_ATT_4).launch, 5.0f);
    // Applies the same single change to the snapshot, so the byte comparison that follows proves
    // that no other field or entry moved.
    before[Get_Move_Data_Index(3, S_ATT_4)].launch = 5.0f;
    EXPECT_EQ(std::memcmp(before.data(), g_Move_Data.data(), sizeof(g_Move_Data)), 0);
}

TEST_F(MoveTables, BuildingTwiceGivesTheSameTables)
{
    std::vector<Move_Data> moves(g_Move_Data.begin(), g_Move_Data.end());
    std::vector<Action_Timing> timing(g_Action_Timing.begin(), g_Action_Timing.end());

    // What a battle leaves behind: the S_ATT_4 launch rule rewrote every id's entry.
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++)
        ASSERT_EQ(Set_Move_Launch(obj_id, S_ATT_4, obj_id % 2 ? 5.0f : 1.45f), 1);
    // S_ATT_4 is not among the shared timing rows, so a rebuild that merely rewrote those rows
    // would leave the 9.0 standing.
    g_Action_Timing[Get_Action_Timing_Index(4, S_ATT_4)].rate[0] = 9.0f;
    // A catalogue entry and a catalogue timing row spoilt as well.
    g_Move_Data[Get_Move_Data_Index(0, S_ATT_1)].damage = 99.0f;
    g_Action_Timing[Get_Action_Timing_Index(12, S_ATT_3)].phase_end[2] = 9.0f;

    Init_Move_Data();
    EXPECT_EQ(std::memcmp(moves.data(), g_Move_Data.data(), sizeof(g_Move_Data)), 0);
    EXPECT_EQ(std::memcmp(timing.data(), g_Action_Timing.data(), sizeof(g_Action_Timing)), 0);
    // Fixed values as well as the snapshots: two builds that were wrong in the same way would
    // still match each other. Id 1 is odd, so the loop above had set its launch to 5.0.
    EXPECT_EQ(Get_Move_Data(1, S_ATT_4).launch, 1.45f);
    EXPECT_EQ(Get_Move_Data(0, S_ATT_1).damage, 4.0f);
    EXPECT_EQ(Get_Action_Timing(12, S_ATT_3).phase_end[2], 4.0f);
}

// The Begin functions work on a current block: Begin_Move_Block picks the id, and the entry and
// row calls after it resolve inside that id's block. The order of the calls therefore matters.
TEST_F(MoveTables, CatalogueWritesLandInTheirBlockOrNowhere)
{
    std::vector<Move_Data> moves(g_Move_Data.begin(), g_Move_Data.end());
    std::vector<Action_Timing> timing(g_Action_Timing.begin(), g_Action_Timing.end());

    Begin_Move_Block(3);
    Move_Data &m = Begin_Move_Entry(S_ATT_2);
    EXPECT_EQ(&m, &g_Move_Data[3 * 61 + S_ATT_2 - 9]);
    EXPECT_EQ(g_Init_Char_Id, 3);
    EXPECT_EQ(g_Init_Move_Index, S_ATT_2 - 9);
    EXPECT_EQ(&Begin_Timing_Row(STAND), &g_Action_Timing[3 * 61]);

    // Slips in the data go to a scratch record, not to a neighbour.
    Begin_Move_Entry(SIT).damage = 99.0f;
    // Without a range check these two would land in id 3's own unused slot 52 and, for timing, in
    // the first row of id 4 (3 * 61 + 61 = 244).
    Begin_Move_Entry(ACTION_MAX).damage = 99.0f;
    Begin_Timing_Row(ACTION_MAX).rate[0] = 99.0f;
    // With an id outside the table as the current block, even valid actions must go to the scratch
    // record. Index 200 * 61 would already be one past the last slot.
    Begin_Move_Block(OBJ_ID_COUNT);
    Begin_Move_Entry(S_ATT_1).damage = 99.0f;
    Begin_Timing_Row(STAND).rate[0] = 99.0f;
    Begin_Move_Block(-1);
    Begin_Move_Entry(DOWN).damage = 99.0f;

    EXPECT_EQ(std::memcmp(moves.data(), g_Move_Data.data(), sizeof(g_Move_Data)), 0);
    EXPECT_EQ(std::memcmp(timing.data(), g_Action_Timing.data(), sizeof(g_Action_Timing)), 0);
}

TEST(MoveNames, MotionAndCommandTextsFollowTheirValues)
{
    EXPECT_STREQ(g_Motion_Name[STAND], "STAND");
    EXPECT_STREQ(g_Motion_Name[S_ATT_1], "S_ATT_1");
    EXPECT_STREQ(g_Motion_Name[SP_20], "SP_20");
    EXPECT_STREQ(g_Motion_Name[BURST], "BURST");
    EXPECT_STREQ(g_Motion_Name[Throw], "Throw");
    EXPECT_STREQ(g_Motion_Name[DOWN], "DOWN");
    EXPECT_STREQ(g_Command_Motion_Text[CMD_NONE], "なし");
    EXPECT_STREQ(g_Command_Motion_Text[CMD_EMPTY], "");
    EXPECT_STREQ(g_Command_Motion_Text[CMD_CHARGE_6_4], "6タメ4");
    EXPECT_STREQ(g_Command_Motion_Text[CMD_2], "2");
    // Index 4 is the hit_sound value that Expected_S_Att_4 requires for each id.
    EXPECT_EQ(g_Hit_Sound_Se[4], 46);
}

}  // namespace
