// move_catalogue_test.cpp -- each object id's own entries and timing rows: which exist, how each special is
// requested, the extras of the normals, the move names and the three entries given whole
#include "movedata/movedata.h"
#include "movedata/movedata_local.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Reading the action lists of the cases below ("SP_1-SP_8, SP_10", "all 9", "–").

int Action_By_Name(std::string_view name)
{
    // The position in g_Motion_Name is the action number itself, so a name maps to its enumerator
    // by a linear search. The comparison is exact: a stray space or a different case finds
    // nothing, which is why the callers trim their pieces first.
    for (int a = 0; a < ACTION_MAX; a++) {
        if (name == g_Motion_Name[static_cast<size_t>(a)])
            return a;
    }
    // ADD_FAILURE is non-fatal: it marks the running test as failed and the function still returns
    // -1. That number equals no action, so the rest of the case goes on and the log names the
    // misspelt action.
    ADD_FAILURE() << "no action named " << name;
    return -1;
}

// Strips spaces only, not tabs or line ends. The result is a view into the same characters, so it
// lives only as long as the text passed in; the case tables hold string literals, which last for
// the whole run.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Cuts s at every sep and trims each piece. "SP_1, SP_3" with ", " gives "SP_1" and "SP_3"; a text
// without the separator comes back as one piece. An empty text also gives one piece, an empty one,
// so callers have to deal with empty lists before they split.
std::vector<std::string_view> Split(std::string_view s, std::string_view sep)
{
    std::vector<std::string_view> out;
    while (true) {
        const size_t at = s.find(sep);
        // The piece is stored before the end test so that the last one is kept: with no separator
        // left, at is npos and substr(0, npos) takes the whole remainder.
        out.push_back(Trim(s.substr(0, at)));
        if (at == std::string_view::npos)
            return out;
        // Steps over the piece and its separator. For "SP_1, SP_3" at is 4 and the separator is 2
        // long, so 6 characters go and "SP_3" remains.
        s.remove_prefix(at + sep.size());
    }
}

// An en dash, not the hyphen that marks a range such as "SP_1-SP_8". Writing it out makes an empty
// list deliberate, and Actions() and Lunge_In() test for it before they parse anything.
constexpr std::string_view NOTHING = "–";

// A list of actions; a remark in brackets after a name is dropped.
std::set<int> Actions(std::string_view list)
{
    std::set<int> out;
    if (list == NOTHING)
        return out;
    // Items part at a comma followed by a space, so a remark in brackets must not contain that
    // pair itself, or its tail would be looked up as an action name.
    for (std::string_view item : Split(list, ", ")) {
        // "D_ATT_2 (spark 1)" is cut at " (" and leaves "D_ATT_2". Without a bracket find gives
        // npos, and substr then keeps the whole item.
        item = Trim(item.substr(0, item.find(" (")));
        if (item == "all 9") {   // the normals S_ATT_1 to J_ATT_3
            // Relies on the enumerators from S_ATT_1 to J_ATT_3 being consecutive and holding just
            // the nine normals. J_ATT_4 lies outside this run, so object id 18 lists it separately
            // as "all 9, J_ATT_4".
            for (int a = S_ATT_1; a <= J_ATT_3; a++)
                out.insert(a);
            continue;
        }
        const size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            out.insert(Action_By_Name(item));
            continue;
        }
        // A range is cut at its first hyphen and both ends are included, so "SP_1-SP_3" adds SP_1,
        // SP_2 and SP_3. It runs over enumerator values, which means the ends must be in enum
        // order: a reversed range adds nothing. Since the result is a set, overlapping items do no
        // harm.
        const int from = Action_By_Name(item.substr(0, dash));
        const int to = Action_By_Name(item.substr(dash + 1));
        for (int a = from; a <= to; a++)
            out.insert(a);
    }
    return out;
}

// Reads the whole text as one decimal number. from_chars takes no leading space and no plus sign,
// and the check on end rejects trailing characters, so "10 x" fails the test. A text that can't be
// read leaves value at 0. The result is the nearest float, so "0.15" compares equal to the literal
// 0.15f.
float Number(std::string_view text)
{
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "not a number: " << text;
    return value;
}

// A raw memory comparison, so it is stricter than comparing fields: there is no tolerance for
// floats, 0.0f and -0.0f count as different, and padding bytes take part too. Both sides therefore
// have to start from zeroed storage, as the expected values below do with "= {}".
bool Same_Bytes(const void *a, const void *b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

// An entry the build left alone: zero apart from combo_step 0.07.
bool Is_Untouched(const Move_Data &m)
{
    Move_Data plain = {};
    // combo_step is the one field whose resting value is not zero. Without this line every entry
    // would look filled. One differing byte anywhere else is enough to count as filled, even in an
    // entry that has no hit box, such as the specials of object id 14.
    plain.combo_step = 0.07f;
    return Same_Bytes(&m, &plain, sizeof plain);
}

// Every timing test measures against this id, so it has to stay one without a block. If it got
// rows of its own, those actions would look overridden for all the ids that merely share them.
constexpr int OBJ_WITHOUT_DATA = 15;   // holds only the shared rows: the reference for the overrides

// Compares values, not origin: a block that writes a row identical to the shared one still counts
// as sharing it. The timing_rows lists therefore name the rows that differ from those of
// OBJ_WITHOUT_DATA.
bool Is_Shared_Row(int obj_id, int action)
{
    const Action_Timing &a = Get_Action_Timing(obj_id, action);
    const Action_Timing &b = Get_Action_Timing(OBJ_WITHOUT_DATA, action);
    return Same_Bytes(&a, &b, sizeof a);
}

// GoogleTest builds a new fixture and runs SetUp before each test, so the tables are initialised
// again every time. The tests can run alone or in any order, and the getters are called only after
// Init_Move_Data.
class MoveCatalogue : public testing::Test {
protected:
    void SetUp() override { Init_Move_Data(); }
};

// ---------------------------------------------------------------------------
// Which entries and timing rows each object id fills.

struct Block_Case {
    int obj_id;
    // These lists use the notation that Actions() reads. The first three together make up the
    // entries an id fills; they are kept apart because the normals and the specials are also
    // walked on their own by later tests.
    const char *normals;
    const char *specials;
    const char *supers;
    // The rows in which the id differs from the shared set, not all the rows it can play.
    const char *timing_rows;
};

// One row for each of the 31 ids that have a block. The order of rows doesn't matter here, as the
// tests look at each id by itself; the build order is fixed separately in
// ListsTheIdsWithOwnDataOnceInBuildOrder.
const Block_Case BLOCK_CASES[] = {
    {0, "all 9", "SP_1-SP_8, SP_10, SP_11", "O_D_1, O_D_2", "STAND, DASH, S_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {1, "all 9", "SP_1-SP_5", "O_D_1", "STAND, DASH, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {2, "all 9", "SP_1, SP_3", "O_D_1", "STAND, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {3, "all 9", "SP_1-SP_3, SP_5, SP_6", "O_D_1", "STAND, DASH, S_ATT_3, D_ATT_3, J_ATT_3"},
    {4, "all 9", "SP_1-SP_15", "O_D_1", "DASH, S_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {5, "all 9", "SP_1, SP_3, SP_4", "O_D_1", "STAND, DASH, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {6, "all 9", "SP_2", "O_D_1", "S_ATT_3, D_ATT_3, J_ATT_3"},
    {7, "all 9", "SP_1-SP_8", "–", "STAND, DASH, S_ATT_2, D_ATT_2, S_ATT_3, D_ATT_3"},
    {8, "all 9", "SP_1-SP_3", "O_D_1", "STAND, DASH, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {9, "all 9", "SP_1-SP_6", "O_D_1", "J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {10, "all 9", "SP_1-SP_3, SP_10", "O_D_1", "STAND, DASH, S_ATT_2, S_ATT_3"},
    {11, "all 9", "SP_1-SP_3", "O_D_1", "WALK, DASH, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {12, "all 9", "SP_1, SP_2", "O_D_1", "STAND, WALK, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {13, "all 9", "SP_1", "O_D_1", "STAND, DASH, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {14, "S_ATT_1, J_ATT_1", "SP_1-SP_8", "–", "–"},
    {17, "all 9", "SP_1-SP_15", "O_D_1, O_D_2", "STAND, S_ATT_3"},
    {18, "all 9, J_ATT_4", "SP_1-SP_8", "O_D_1, O_D_2", "STAND, DASH, D_ATT_3, J_ATT_4"},
    {19, "all 9", "SP_1-SP_11, SP_15", "O_D_1-O_D_3", "STAND, WALK, DASH, S_ATT_1, D_ATT_1, S_ATT_2, D_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {20, "all 9", "SP_1, SP_4-SP_6", "O_D_1", "STAND, DASH, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3"},
    {21, "all 9", "SP_1", "–", "STAND, S_ATT_1, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3"},
    {22, "all 9", "SP_1-SP_6", "–", "STAND, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {23, "all 9", "SP_1", "–", "STAND, DASH, S_ATT_1, S_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {24, "all 9", "SP_1-SP_3", "–", "STAND, DASH, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {25, "all 9", "SP_1-SP_8", "O_D_1", "STAND, DASH, S_ATT_1, S_ATT_2, D_ATT_2, S_ATT_3, D_ATT_3"},
    {26, "all 9", "SP_1, SP_3-SP_6", "O_D_1", "WALK, DASH, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {27, "all 9", "SP_1-SP_5", "O_D_1", "STAND, DASH, S_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {28, "all 9", "SP_1-SP_8", "O_D_1, O_D_2", "STAND, WALK, DASH, S_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {29, "all 9", "SP_1-SP_5", "O_D_1", "STAND, DASH, S_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {OBJ_ALT_04, "all 9", "SP_1, SP_3, SP_4, SP_15", "–", "DASH, S_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {OBJ_ALT_10, "all 9", "SP_1-SP_3, SP_10", "–", "STAND, WALK, DASH, S_ATT_1, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {OBJ_ALT_19, "all 9", "SP_1-SP_3, SP_15", "–", "STAND, WALK, DASH, S_ATT_1, S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
};

// Checks both directions at once: a listed entry must be filled and an unlisted one must be
// untouched. Object id 2 lists "SP_1, SP_3", so writing its SP_2 fails just as surely as leaving
// out its SP_3.
TEST_F(MoveCatalogue, EachObjectIdFillsExactlyItsOwnEntries)
{
    for (const Block_Case &c : BLOCK_CASES) {
        // Adds the object id to every failure reported inside this turn of the loop; the messages
        // of the checks themselves name only the action.
        SCOPED_TRACE("object id " + std::to_string(c.obj_id));
        std::set<int> filled = Actions(c.normals);
        for (int a : Actions(c.specials))
            filled.insert(a);
        for (int a : Actions(c.supers))
            filled.insert(a);
        for (int action = S_ATT_1; action < ACTION_MAX; action++) {
            if (action == S_ATT_4 || action == BURST)
                continue;   // shared by every object id
            EXPECT_EQ(!Is_Untouched(Get_Move_Data(c.obj_id, action)), filled.count(action) == 1)
                << g_Motion_Name[static_cast<size_t>(action)];
        }
    }
}

// The same two-way check for timing rows. It starts at action 0 rather than at S_ATT_1, because
// STAND, WALK and DASH have timing rows that a block may override too.
TEST_F(MoveCatalogue, EachObjectIdWritesExactlyItsOwnTimingRows)
{
    for (const Block_Case &c : BLOCK_CASES) {
        SCOPED_TRACE("object id " + std::to_string(c.obj_id));
        const std::set<int> own = Actions(c.timing_rows);
        for (int action = 0; action < ACTION_MAX; action++)
            EXPECT_EQ(!Is_Shared_Row(c.obj_id, action), own.count(action) == 1)
                << g_Motion_Name[static_cast<size_t>(action)];
    }
}

TEST_F(MoveCatalogue, ListsTheIdsWithOwnDataOnceInBuildOrder)
{
    const int build_order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 102, 11, 12, 13, 14,
                               17, 18, 19, 103, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 100};
    auto catalogue = Get_Move_Catalogue();
    // This has to be an ASSERT: the loop below runs to the catalogue's size and indexes
    // build_order with it, so a longer catalogue would read past the array if the test went on.
    ASSERT_EQ(catalogue.size(), std::size(build_order));
    for (size_t i = 0; i < catalogue.size(); i++) {
        const int id = catalogue[i].obj_id;
        EXPECT_EQ(id, build_order[i]);
        // Each block writes entries of its own (a missing block would leave them plain).
        int own = 0;
        // Adds 1 for each filled entry, since the whole && chain is evaluated first and its bool
        // result is then added. S_ATT_4 and BURST are left out because all ids share them, so they
        // would make even an id without a block look as if it had data.
        for (int action = S_ATT_1; action <= O_D_5; action++)
            own += action != S_ATT_4 && action != BURST && !Is_Untouched(Get_Move_Data(id, action));
        EXPECT_GT(own, 0) << "object id " << id;
    }
}

TEST_F(MoveCatalogue, IdsWithoutDataOfTheirOwnGetNothingOfTheCatalogue)
{
    // Together with the 31 ids of build_order, these three, 30 to 99 and everything from 104 up
    // cover each object id exactly once. An id that gets a block has to leave this list and enter
    // the build order and BLOCK_CASES.
    std::vector<int> ids = {15, 16, 101};
    for (int id = 30; id <= 99; id++)
        ids.push_back(id);
    for (int id = 104; id < OBJ_ID_COUNT; id++)
        ids.push_back(id);
    for (int id : ids) {
        SCOPED_TRACE("object id " + std::to_string(id));
        for (int action = S_ATT_1; action < ACTION_MAX; action++) {
            if (action != S_ATT_4 && action != BURST) {
                EXPECT_TRUE(Is_Untouched(Get_Move_Data(id, action))) << g_Motion_Name[static_cast<size_t>(action)];
            }
        }
        for (int action = 0; action < ACTION_MAX; action++)
            EXPECT_TRUE(Is_Shared_Row(id, action)) << g_Motion_Name[static_cast<size_t>(action)];
    }
}

// ---------------------------------------------------------------------------
// Normals

bool Has_Window_1(const Move_Data &m)
{
    // True when the first hit window is usable. The start may equal the end, a window of a single
    // instant such as 1.0 to 1.0. The box sides are added rather than subtracted because they are
    // extents from the joint outwards: one side may be 0, as in {0, 100, 1150, 850}, while the
    // width and height still come out positive.
    return m.hit_until > 0.0f && m.hit_from <= m.hit_until && m.hit_follows_joint == 1 && m.hit_box.left + m.hit_box.right > 0 &&
           m.hit_box.top + m.hit_box.bottom > 0;
}

// S_ATT_4 is left out on purpose: it belongs to every object id alike and so appears in none of
// the normals lists.
bool Is_Standing_Normal(int a)
{
    return a == S_ATT_1 || a == S_ATT_2 || a == S_ATT_3;
}

bool Is_Crouching_Normal(int a)
{
    return a == D_ATT_1 || a == D_ATT_2 || a == D_ATT_3;
}

// Rules that hold for the normals of every block: an anchored first window, positive hit stop,
// damage and launch, no launcher flag and no command. The hit level depends on the stance: attacks
// in the air are HIT_HIGH, while crouching and standing ones are HIT_LOW or HIT_MID.
TEST_F(MoveCatalogue, EveryNormalHasAnAnchoredWindowAndItsNumbers)
{
    int low_standing = 0;
    for (const Block_Case &c : BLOCK_CASES) {
        std::set<int> normals = Actions(c.normals);
        for (int a : normals) {
            SCOPED_TRACE("object id " + std::to_string(c.obj_id) + " " + g_Motion_Name[static_cast<size_t>(a)]);
            const Move_Data &m = Get_Move_Data(c.obj_id, a);
            EXPECT_TRUE(Has_Window_1(m));
            EXPECT_GT(m.hit_stop_ms, 0);
            EXPECT_GT(m.damage, 0.0f);
            EXPECT_GT(m.launch, 0.0f);
            EXPECT_EQ(m.launcher, 0);
            EXPECT_EQ(m.command, CMD_NONE);
            if (a == J_ATT_1 || a == J_ATT_2 || a == J_ATT_3 || a == J_ATT_4) {
                EXPECT_EQ(m.hit_level_1, HIT_HIGH);
            }
            if (Is_Crouching_Normal(a)) {
                EXPECT_TRUE(m.hit_level_1 == HIT_LOW || m.hit_level_1 == HIT_MID);
            }
            if (Is_Standing_Normal(a)) {
                EXPECT_TRUE(m.hit_level_1 == HIT_MID || m.hit_level_1 == HIT_LOW);
                // Counts the standing normals that hit low. The total is compared with 9 after the
                // loop, so a level that flips between mid and low is noticed even though both
                // values pass the check above.
                low_standing += m.hit_level_1 == HIT_LOW;
            }
        }
        // Every S_ATT_1 box reaches the same depth below its joint.
        if (normals.count(S_ATT_1)) {
            // The expected depth is 150 + 200 = 350 for most ids and 150 + 200 + 300 = 650 for ids
            // 13 and 14. The jab of object id 0, given whole further down, has the same 350 as the
            // last value of its box.
            const int tall = c.obj_id == 13 || c.obj_id == 14 ? 300 : 0;
            EXPECT_EQ(Get_Move_Data(c.obj_id, S_ATT_1).hit_box.bottom, 150 + 200 + tall) << c.obj_id;
        }
    }
    EXPECT_EQ(low_standing, 9);
    // The crouching D_ATT_1 of this id is held to the same depth of 350 as the usual S_ATT_1. No
    // other D_ATT_1 has its depth checked here.
    EXPECT_EQ(Get_Move_Data(OBJ_ALT_10, D_ATT_1).hit_box.bottom, 350);
}

// The extras that only some normals carry.
struct Normal_Extra_Case {
    // Ids 2, 14 and 22 have no row in the table below, which means that none of their normals
    // carries an extra.
    int obj_id;
    const char *second_window;
    const char *third_window;
    // Each item is an action and its lunge separated by one space, so this list goes through
    // Lunge_In() and not through Actions(). A normal that isn't listed must have a lunge of 0.
    const char *lunge;          // "D_ATT_3 10, S_ATT_2 5"
    const char *own_sound;      // normals with a hit sound and spark of their own
};

// The bracketed remarks are only for the reader, as Actions() drops them. Their meaning is written
// out in OnlyTheListedNormalsCarryExtras for ids 18 and 26, so changing a remark here changes no
// expectation.
const Normal_Extra_Case NORMAL_EXTRA_CASES[] = {
    {0, "J_ATT_3", "–", "D_ATT_3 10", "–"},
    {1, "–", "–", "D_ATT_3 40", "–"},
    {3, "–", "–", "S_ATT_2 10, S_ATT_3 10", "–"},
    {4, "–", "–", "D_ATT_3 13", "–"},
    {5, "–", "–", "D_ATT_3 10", "–"},
    {6, "–", "–", "D_ATT_3 10", "–"},
    {7, "–", "–", "S_ATT_2 5, S_ATT_3 8", "–"},
    {8, "–", "–", "D_ATT_3 15", "S_ATT_1, S_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {9, "–", "–", "D_ATT_2 20", "J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {10, "–", "–", "–", "S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {11, "S_ATT_2, D_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3", "–", "S_ATT_3 30", "–"},
    {12, "D_ATT_2, J_ATT_2, S_ATT_3", "S_ATT_3", "–", "S_ATT_2, D_ATT_2, D_ATT_3, J_ATT_3"},
    {13, "S_ATT_2, J_ATT_2, S_ATT_3, J_ATT_3", "S_ATT_2, J_ATT_3", "S_ATT_3 30", "D_ATT_2, D_ATT_3"},
    {17, "–", "–", "D_ATT_3 20", "–"},
    {18, "–", "–", "–", "J_ATT_4 (sound 4 only)"},
    {19, "D_ATT_1, S_ATT_2", "–", "S_ATT_3 23, D_ATT_3 20", "–"},
    {20, "S_ATT_2", "–", "S_ATT_2 25, S_ATT_3 20, D_ATT_3 20", "D_ATT_1, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {21, "S_ATT_2, D_ATT_2, S_ATT_3", "–", "D_ATT_2 20, S_ATT_3 20, D_ATT_3 10", "–"},
    {23, "–", "–", "S_ATT_2 10, S_ATT_3 20", "–"},
    {24, "–", "–", "S_ATT_3 5", "–"},
    {25, "S_ATT_3", "–", "D_ATT_2 5, S_ATT_3 15, D_ATT_3 17", "–"},
    {26, "D_ATT_2, S_ATT_3, D_ATT_3", "–", "S_ATT_3 6, D_ATT_3 13", "S_ATT_2, D_ATT_2 (spark 1), S_ATT_3, D_ATT_3, J_ATT_3"},
    {27, "–", "–", "S_ATT_3 5, D_ATT_3 5", "–"},
    {28, "J_ATT_2", "–", "D_ATT_2 30, S_ATT_3 25, D_ATT_3 5", "–"},
    {29, "S_ATT_2", "–", "S_ATT_2 20, D_ATT_2 15, D_ATT_3 25", "–"},
    {OBJ_ALT_04, "S_ATT_3, D_ATT_3", "–", "S_ATT_3 20, D_ATT_3 10", "–"},
    {OBJ_ALT_10, "S_ATT_3, D_ATT_3", "–", "S_ATT_3 20", "S_ATT_2, D_ATT_2, J_ATT_2, S_ATT_3, D_ATT_3, J_ATT_3"},
    {OBJ_ALT_19, "S_ATT_2, S_ATT_3, D_ATT_3", "–", "S_ATT_2 20, D_ATT_2 25, S_ATT_3 20", "–"},
};

// Returns null for an id without a row; the caller then puts an empty row in its place. The
// pointer refers to the constant table and needs no release.
const Normal_Extra_Case *Find_Normal_Extras(int obj_id)
{
    for (const Normal_Extra_Case &c : NORMAL_EXTRA_CASES) {
        if (c.obj_id == obj_id)
            return &c;
    }
    return nullptr;
}

// "D_ATT_3 10, S_ATT_2 5": the lunge of action a, or 0.
int Lunge_In(std::string_view list, int a)
{
    if (list == NOTHING)
        return 0;
    for (std::string_view item : Split(list, ", ")) {
        // Cuts the item at its first space: "S_ATT_2 5" gives the name "S_ATT_2" and the number 5.
        // The first item that names action a wins, and the float is cut down to an int, so lunges
        // are written as whole numbers.
        const size_t space = item.find(' ');
        if (Action_By_Name(item.substr(0, space)) == a)
            return static_cast<int>(Number(item.substr(space + 1)));
    }
    return 0;
}

// The mode must be exactly 1, and the times, anchor and box follow the same rules as in
// Has_Window_1. As there, a window may start and end at the same value, for instance 5.0 to 5.0.
bool Window_2_Is_Whole(const Move_Data &m)
{
    return m.hit2_mode == 1 && m.hit2_until > 0.0f && m.hit2_from <= m.hit2_until && m.hit2_follows_joint == 1 &&
           m.hit2_box.left + m.hit2_box.right > 0 && m.hit2_box.top + m.hit2_box.bottom > 0;
}

bool Window_3_Is_Whole(const Move_Data &m)
{
    return m.hit3_mode == 1 && m.hit3_until > 0.0f && m.hit3_from <= m.hit3_until && m.hit3_follows_joint == 1 &&
           m.hit3_box.left + m.hit3_box.right > 0 && m.hit3_box.top + m.hit3_box.bottom > 0;
}

// Compares the extras of every normal with the table in both directions, so an extra nobody listed
// fails as well as one that was dropped.
TEST_F(MoveCatalogue, OnlyTheListedNormalsCarryExtras)
{
    for (const Block_Case &c : BLOCK_CASES) {
        // A row of empty lists for ids that have no extras, so the checks below need no special
        // path. It is declared in the loop body so that x can point at it until the end of the
        // turn.
        const Normal_Extra_Case none = {c.obj_id, "–", "–", "–", "–"};
        const Normal_Extra_Case *x = Find_Normal_Extras(c.obj_id);
        if (!x)
            x = &none;
        const std::set<int> second = Actions(x->second_window);
        const std::set<int> third = Actions(x->third_window);
        const std::set<int> sound = Actions(x->own_sound);
        for (int a : Actions(c.normals)) {
            SCOPED_TRACE("object id " + std::to_string(c.obj_id) + " " + g_Motion_Name[static_cast<size_t>(a)]);
            const Move_Data &m = Get_Move_Data(c.obj_id, a);
            EXPECT_EQ(m.hit2_mode, second.count(a) ? 1 : 0);
            if (second.count(a)) {
                EXPECT_TRUE(Window_2_Is_Whole(m));
            }
            EXPECT_EQ(m.hit3_mode, third.count(a) ? 1 : 0);
            if (third.count(a)) {
                EXPECT_TRUE(Window_3_Is_Whole(m));
            }
            EXPECT_EQ(m.lunge, Lunge_In(x->lunge, a));
            // This normal is the one exception to the rule in the next branch: sound 4 and no
            // spark. It has to be tested first, because it is also in the own_sound list and would
            // otherwise be expected to have sound 2 or 3.
            if (c.obj_id == 18 && a == J_ATT_4) {
                EXPECT_EQ(m.hit_sound, 4);
                EXPECT_EQ(m.hit_spark, 0);
            } else if (sound.count(a)) {
                // The table doesn't say which of the two sounds a normal has, so either is
                // accepted. The spark is fixed: 2, except for S_ATT_2 and D_ATT_2 of object id 26,
                // which have 1.
                EXPECT_TRUE(m.hit_sound == 2 || m.hit_sound == 3) << m.hit_sound;
                const bool spark_1 = c.obj_id == 26 && (a == S_ATT_2 || a == D_ATT_2);
                EXPECT_EQ(m.hit_spark, spark_1 ? 1 : 2);
            } else {
                EXPECT_EQ(m.hit_sound, 0);
                EXPECT_EQ(m.hit_spark, 0);
            }
        }
    }
}

// Walks every id and every action from S_ATT_1 up, with S_ATT_4, BURST and the ids without a block
// included, since the build gives them all the same 0.07. The floats are compared exactly, so a
// step must be set from the same literal.
TEST_F(MoveCatalogue, ComboStepIsOwnInThreeEntriesOnly)
{
    struct Own_Step {
        int obj_id, action;
        float step;
    };
    const Own_Step own[] = {{3, O_D_1, 0.15f}, {13, S_ATT_2, 0.02f}, {13, D_ATT_2, 0.03f}};
    int others = 0;
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        for (int action = S_ATT_1; action < ACTION_MAX; action++) {
            float expected = 0.07f;
            for (const Own_Step &o : own) {
                if (o.obj_id == obj_id && o.action == action)
                    expected = o.step;
            }
            EXPECT_EQ(Get_Move_Data(obj_id, action).combo_step, expected) << obj_id << " " << action;
            others += expected == 0.07f;
        }
    }
    // others counts expectations, not table values. It comes to the full number of entries minus 3
    // only if each row of own matched one entry in range; a row with an id or action outside the
    // loops would leave it one too high.
    EXPECT_EQ(others, OBJ_ID_COUNT * (ACTION_MAX - S_ATT_1) - 3);
}

// Searches the whole table and fixes only how many entries stop for half of preset 1, not which
// ones they are. The expected value is worked out from the preset, so retuning the preset doesn't
// need a new number here.
TEST_F(MoveCatalogue, TwoEntriesStopForHalfTheMediumPreset)
{
    std::vector<std::pair<int, int>> half;
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        for (int action = S_ATT_1; action < ACTION_MAX; action++) {
            if (Get_Move_Data(obj_id, action).hit_stop_ms == g_Move_Hit_Stop_Preset[1] / 2)
                half.emplace_back(obj_id, action);
        }
    }
    EXPECT_EQ(half.size(), 2u);
}

// ---------------------------------------------------------------------------
// Specials and supers: one case per entry, with the remarks that set its other fields.

constexpr int NO_SLOT = -1;    // no shot slot: one_shot stays clear
// Both markers are -1 because 0 is a real value in the table: slot 0 is used by many shots. A
// level of NO_LEVEL makes Read_Notes() expect an entry without a first window, damage or hit
// level.
constexpr int NO_LEVEL = -1;   // no box of its own

struct Special_Case {
    int obj_id;
    int action;
    int command;
    int button;
    int place;
    int cpu_range;
    int cpu_chance;
    // An entry stores 0 both for slot 0 and for no slot, so the slot number alone can't tell them
    // apart. The one_shot field does: it is expected to be 1 with a slot and 0 for NO_SLOT, with
    // one exception handled in the test.
    int shot_slot;
    int level;
    // Remarks parted by ", ", in the exact words Read_Notes() knows. An empty text means a plain
    // entry with a box and nothing else set; a misspelt remark fails the test instead of being
    // ignored.
    const char *notes;
};

// A special added to BLOCK_CASES needs a row here as well, or SpecialsOutsideTheCasesStayEmpty
// fails. As an example, the remarks of object id 4's O_D_1 become launcher 1, hit2_mode 1,
// hit_level_2 HIT_MID, hold_frames 6 and no_gauge 1, the same values that
// TheEntriesGivenWholeAreExact spells out for that entry.
const Special_Case SPECIAL_CASES[] = {
    {0, SP_1, CMD_CHARGE_4_6, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box, named"},
    {0, SP_2, CMD_CHARGE_4_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box, named"},
    {0, SP_3, CMD_CHARGE_2_8, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1, named"},
    {0, SP_4, CMD_CHARGE_2_8, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, named"},
    {0, SP_5, CMD_6, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher, named"},
    {0, SP_6, CMD_63214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 10, NO_SLOT, NO_LEVEL, "no box, reach 500, no stock cancel, named"},
    {0, SP_7, CMD_63214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 500, no stock cancel, named"},
    {0, SP_8, CMD_63214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 500, no stock cancel, named"},
    {0, SP_10, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "rearm, named"},
    {0, SP_11, CMD_214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, named"},
    {0, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no gauge, named"},
    {0, O_D_2, CMD_641236, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_ANY, 0, 1, NO_LEVEL, "no box, named"},
    {1, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box, named"},
    {1, SP_2, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box, named"},
    {1, SP_3, CMD_623, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1, named"},
    {1, SP_4, CMD_623, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1, named"},
    {1, SP_5, CMD_236, BUTTON_MEDIUM, USABLE_BOTH, CPU_RANGE_ANY, 50, NO_SLOT, HIT_HIGH, "launcher, named"},
    {1, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 1, NO_LEVEL, "no box, named"},
    {2, SP_1, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, named"},
    {2, SP_3, CMD_641236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box, named"},
    {2, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no gauge, named"},
    {3, SP_1, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, named"},
    {3, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "named"},
    {3, SP_3, CMD_41236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 700, CPU near only, named"},
    {3, SP_5, CMD_63214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 0, named"},
    {3, SP_6, CMD_63214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 400, named"},
    {3, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "CPU no cancel, hit-jump clock 1, no gauge, combo step 0.15, named"},
    {4, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {4, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_OPP_AIR, 0, 0, NO_LEVEL, "no box"},
    {4, SP_3, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 2, NO_LEVEL, "no box"},
    {4, SP_4, CMD_236, BUTTON_4_INTRO, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, named"},
    {4, SP_5, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 3, NO_LEVEL, "no box"},
    {4, SP_6, CMD_214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, 3, NO_LEVEL, "no box"},
    {4, SP_7, CMD_214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 3, NO_LEVEL, "no box"},
    {4, SP_8, CMD_214, BUTTON_LIGHT, USABLE_AIR, CPU_RANGE_ANY, 10, NO_SLOT, HIT_HIGH, "launcher"},
    {4, SP_9, CMD_214, BUTTON_MEDIUM, USABLE_AIR, CPU_RANGE_ANY, 10, NO_SLOT, HIT_HIGH, "launcher"},
    {4, SP_10, CMD_214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 10, NO_SLOT, HIT_HIGH, "launcher"},
    {4, SP_11, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, lunge 35"},
    {4, SP_12, CMD_623, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {4, SP_13, CMD_623, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {4, SP_14, CMD_623, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {4, SP_15, CMD_63214, BUTTON_4_INTRO, USABLE_GROUND, CPU_RANGE_ANY, 10, NO_SLOT, NO_LEVEL, "no box, no stock cancel, named"},
    {4, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, window 2, level 2 mid, hold 6, no gauge"},
    {5, SP_1, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_LOW, ""},
    {5, SP_3, CMD_623, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_NEAR, 0, NO_SLOT, HIT_MID, "launcher, hold 4, start flag 1"},
    {5, SP_4, CMD_623, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_NEAR, 0, NO_SLOT, HIT_MID, "launcher, hold 4, start flag 1"},
    {5, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_NEAR, 0, NO_SLOT, HIT_MID, "launcher, window 2, launch_alt 0.55, no gauge"},
    {6, SP_2, CMD_641236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 800, CPU near only"},
    {6, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no gauge"},
    {7, SP_1, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "CPU no cancel"},
    {7, SP_2, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, CPU no cancel"},
    {7, SP_3, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {7, SP_4, CMD_623, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1"},
    {7, SP_5, CMD_623, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1"},
    {7, SP_6, CMD_63214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "CPU no cancel, hit-jump clock 2"},
    {7, SP_7, CMD_63214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "CPU no cancel, hit-jump clock 2"},
    {7, SP_8, CMD_63214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "CPU no cancel, hit-jump clock 2"},
    {8, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 2, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {8, SP_2, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {8, SP_3, CMD_214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 2, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {8, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, no gauge"},
    {9, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {9, SP_2, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {9, SP_3, CMD_214, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {9, SP_4, CMD_214, BUTTON_HEAVY, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {9, SP_5, CMD_CHARGE_4_6, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, window 2"},
    {9, SP_6, CMD_CHARGE_4_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, window 2"},
    {9, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no gauge"},
    {10, SP_1, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_OPP_AIR, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {10, SP_2, CMD_214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_OPP_GROUND, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 2"},
    {10, SP_3, CMD_214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_LOW, "launcher, spark 2, sound 2"},
    {10, SP_10, CMD_63214, BUTTON_4_INTRO, USABLE_GROUND, CPU_RANGE_ANY, 10, NO_SLOT, NO_LEVEL, "no box, no stock cancel"},
    {10, O_D_1, CMD_641236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {11, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {11, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_OPP_AIR, 0, 1, NO_LEVEL, "no box"},
    {11, SP_3, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 2, NO_LEVEL, "no box"},
    {11, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, window 2, hit mark 1, no gauge"},
    {12, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {12, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_OPP_AIR, 0, 1, NO_LEVEL, "no box"},
    {12, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher, no gauge"},
    {13, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {13, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 1, NO_LEVEL, "no box"},
    {14, SP_1, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {14, SP_2, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {14, SP_3, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {14, SP_4, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {14, SP_5, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {14, SP_6, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {14, SP_7, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {14, SP_8, CMD_NONE, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {17, SP_1, CMD_623, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {17, SP_2, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {17, SP_3, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, level 2 mid"},
    {17, SP_4, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, window 3, level 2 mid, level 3 high"},
    {17, SP_5, CMD_214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {17, SP_6, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {17, SP_7, CMD_214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {17, SP_8, CMD_214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {17, SP_9, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "rearm"},
    {17, SP_10, CMD_3, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_LOW, "launcher, rearm"},
    {17, SP_11, CMD_CHARGE_4_6, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {17, SP_12, CMD_CHARGE_4_6, BUTTON_HEAVY, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {17, SP_13, CMD_NONE, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, HIT_MID, "launcher, sound 4, rearm, jump cancel"},
    {17, SP_14, CMD_641236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 500"},
    {17, SP_15, CMD_NONE, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box"},
    {17, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "hit-jump clock 1, no gauge"},
    {17, O_D_2, CMD_632146, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no gauge"},
    {18, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, ""},
    {18, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {18, SP_3, CMD_236, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {18, SP_4, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, ""},
    {18, SP_5, CMD_623, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {18, SP_6, CMD_214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, turn"},
    {18, SP_7, CMD_214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher, sound 4, rearm, jump cancel"},
    {18, SP_8, CMD_623, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {18, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no gauge"},
    {18, O_D_2, CMD_63214, BUTTON_LIGHT, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, sound 5, no gauge"},
    {19, SP_1, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no stance EX, rearm"},
    {19, SP_2, CMD_6, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_LOW, "no stance EX, rearm"},
    {19, SP_3, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {19, SP_4, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {19, SP_5, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {19, SP_6, CMD_214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {19, SP_7, CMD_214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {19, SP_8, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {19, SP_9, CMD_214, BUTTON_LIGHT, USABLE_AIR, CPU_RANGE_ANY, 100, NO_SLOT, HIT_MID, "launcher"},
    {19, SP_10, CMD_214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 100, NO_SLOT, HIT_HIGH, "launcher"},
    {19, SP_11, CMD_3, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 100, NO_SLOT, HIT_HIGH, "no stance EX"},
    {19, SP_15, CMD_63214, BUTTON_4_INTRO, USABLE_GROUND, CPU_RANGE_ANY, 10, NO_SLOT, NO_LEVEL, "no box, no stock cancel"},
    {19, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "hit-jump clock 2, no gauge"},
    {19, O_D_2, CMD_641236, BUTTON_LIGHT, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, NO_LEVEL, "no box, start flag 1"},
    {19, O_D_3, CMD_NONE, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, sound 5, no gauge"},
    {20, SP_1, CMD_214, BUTTON_HEAVY, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 3"},
    {20, SP_4, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, spark 2, sound 3"},
    {20, SP_5, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, spark 2, sound 3"},
    {20, SP_6, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, spark 2, sound 3"},
    {20, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, window 2, hold 8, spark 2, sound 2, no gauge"},
    {21, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {22, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {22, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {22, SP_3, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {22, SP_4, CMD_214, BUTTON_LIGHT, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, NO_LEVEL, "no box"},
    {22, SP_5, CMD_214, BUTTON_MEDIUM, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, NO_LEVEL, "no box"},
    {22, SP_6, CMD_214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, NO_LEVEL, "no box"},
    {23, SP_1, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {24, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {24, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {24, SP_3, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {25, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 2, NO_SLOT, HIT_LOW, "launcher"},
    {25, SP_2, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 2, NO_SLOT, HIT_LOW, "launcher"},
    {25, SP_3, CMD_236, BUTTON_LIGHT, USABLE_AIR, CPU_RANGE_ANY, 2, NO_SLOT, HIT_HIGH, "launcher"},
    {25, SP_4, CMD_236, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 2, NO_SLOT, HIT_HIGH, "launcher"},
    {25, SP_5, CMD_CHARGE_2_8, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 2, NO_SLOT, HIT_MID, "launcher, start flag 1"},
    {25, SP_6, CMD_CHARGE_2_8, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 2, NO_SLOT, HIT_MID, "launcher, window 2"},
    {25, SP_7, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {25, SP_8, CMD_214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher"},
    {25, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, hold 9, no gauge"},
    {26, SP_1, CMD_CHARGE_2_8, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {26, SP_3, CMD_NONE, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_HIGH, "launcher, spark 2, sound 3"},
    {26, SP_4, CMD_CHARGE_2_8, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, spark 2, sound 3"},
    {26, SP_5, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, no stance EX, rearm"},
    {26, SP_6, CMD_2, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "no stance EX, rearm"},
    {26, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, sound 5, no gauge"},
    {27, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {27, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {27, SP_3, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {27, SP_4, CMD_623, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1"},
    {27, SP_5, CMD_214, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, launch_alt 1.4"},
    {27, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2, window 3, level 2 mid, level 3 mid, hold 10, no gauge"},
    {28, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2"},
    {28, SP_2, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "window 2"},
    {28, SP_3, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 16, NO_SLOT, HIT_UNBLOCKABLE, "launcher"},
    {28, SP_4, CMD_214, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 16, NO_SLOT, HIT_UNBLOCKABLE, "launcher"},
    {28, SP_5, CMD_236, BUTTON_MEDIUM, USABLE_BOTH, CPU_RANGE_ANY, 8, NO_SLOT, HIT_MID, "window 2, window 3, level 2 mid, level 3 mid"},
    {28, SP_6, CMD_214, BUTTON_LIGHT, USABLE_AIR, CPU_RANGE_ANY, 8, NO_SLOT, HIT_MID, "launcher"},
    {28, SP_7, CMD_214, BUTTON_MEDIUM, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {28, SP_8, CMD_214, BUTTON_HEAVY, USABLE_AIR, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {28, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "no gauge"},
    {28, O_D_2, CMD_NONE, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, no gauge"},
    {29, SP_1, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "no stance EX, rearm"},
    {29, SP_2, CMD_623, BUTTON_HEAVY, USABLE_BOTH, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1"},
    {29, SP_3, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {29, SP_4, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {29, SP_5, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {29, O_D_1, CMD_641236, BUTTON_HEAVY, USABLE_BOTH, CPU_RANGE_ANY, 0, 1, NO_LEVEL, "no box"},
    {OBJ_ALT_04, SP_1, CMD_214, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 2, NO_SLOT, HIT_MID, "launcher"},
    {OBJ_ALT_04, SP_3, CMD_623, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1"},
    {OBJ_ALT_04, SP_4, CMD_623, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher, start flag 1"},
    {OBJ_ALT_04, SP_15, CMD_63214, BUTTON_4_INTRO, USABLE_GROUND, CPU_RANGE_ANY, 10, NO_SLOT, NO_LEVEL, "no box, no stock cancel"},
    {OBJ_ALT_10, SP_1, CMD_236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {OBJ_ALT_10, SP_2, CMD_236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {OBJ_ALT_10, SP_3, CMD_236, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, 0, NO_LEVEL, "no box"},
    {OBJ_ALT_10, SP_10, CMD_63214, BUTTON_4_INTRO, USABLE_GROUND, CPU_RANGE_ANY, 10, NO_SLOT, NO_LEVEL, "no box, no stock cancel"},
    {OBJ_ALT_19, SP_1, CMD_6, BUTTON_HEAVY, USABLE_GROUND, CPU_RANGE_ANY, 0, NO_SLOT, HIT_MID, "launcher"},
    {OBJ_ALT_19, SP_2, CMD_41236, BUTTON_MEDIUM, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 1000"},
    {OBJ_ALT_19, SP_3, CMD_41236, BUTTON_LIGHT, USABLE_GROUND, CPU_RANGE_NEVER, 0, NO_SLOT, NO_LEVEL, "no box, reach 700"},
    {OBJ_ALT_19, SP_15, CMD_63214, BUTTON_4_INTRO, USABLE_GROUND, CPU_RANGE_ANY, 10, NO_SLOT, NO_LEVEL, "no box, no stock cancel"},
};

// What the remarks of a case make of an entry's other fields; a field no
// remark names must stay zero.
struct Noted_Fields {
    // Taken from the level column, not from a remark. The remark "no box" only confirms it, so the
    // two can't contradict each other unnoticed.
    bool box = false;
    int launcher = 0, start_flag = 0, no_stock_cancel = 0, cpu_near_only = 0, cpu_no_cancel = 0, no_gauge = 0;
    int rearm_on_hit = 0, special_jump_cancel = 0, turn_flag = 0, hit_mark_a = 0, no_stance_ex = 0;
    int hit2_mode = 0, hit3_mode = 0, hit_level_2 = 0, hit_level_3 = 0;
    int hold_frames = 0, hit_jump_clock = 0, hit_sound = 0, hit_spark = 0, lunge = 0;
    // combo_step is the exception to the zero rule above: without a remark it keeps the 0.07 that
    // the build gives to every entry.
    float reach = 0.0f, launch_alt = 0.0f, combo_step = 0.07f;
    bool named = false;
};

// Knows only the levels that the remarks for windows 2 and 3 may use. HIT_UNBLOCKABLE occurs in
// the table solely as the level of a first window, which is given as a constant and never passes
// through here.
int Level_Word(std::string_view w)
{
    if (w == "mid")
        return HIT_MID;
    if (w == "high")
        return HIT_HIGH;
    if (w == "low")
        return HIT_LOW;
    ADD_FAILURE() << "level " << w;
    return -1;
}

// The caller must have checked that note begins with word, and word must include its trailing
// space: "reach 500" without the 6 characters of "reach " leaves "500", while a space left in
// front would make Number() fail.
float Number_After(std::string_view note, std::string_view word)
{
    return Number(note.substr(word.size()));
}

// substr shortens its result when s is the shorter one, so a short remark simply compares unequal
// and nothing is read past its end.
bool Starts(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

// Turns one row into the values the entry must have. Each remark overwrites one default of
// Noted_Fields, so their order in the text makes no difference and whatever isn't mentioned keeps
// its resting value.
Noted_Fields Read_Notes(const Special_Case &c)
{
    Noted_Fields f;
    f.box = c.level != NO_LEVEL;
    // Needed because Split() returns one empty piece for an empty text, which would run through
    // the whole chain below and be reported as an unknown remark.
    if (std::string_view(c.notes).empty())
        return f;
    for (std::string_view n : Split(c.notes, ", ")) {
        // Remarks with a fixed meaning are compared whole, and those with a value by their
        // beginning. No beginning in the chain is the start of another, so the prefix tests could
        // stand in any order. "start flag 1" and "hit mark 1" look like values but are fixed
        // words: another number there would be unknown.
        if (n == "no box")
            EXPECT_FALSE(f.box);
        else if (n == "launcher")
            f.launcher = 1;
        else if (n == "named")
            f.named = true;
        else if (n == "no stock cancel")
            f.no_stock_cancel = 1;
        else if (n == "CPU near only")
            f.cpu_near_only = 1;
        else if (n == "CPU no cancel")
            f.cpu_no_cancel = 1;
        else if (n == "no gauge")
            f.no_gauge = 1;
        else if (n == "rearm")
            f.rearm_on_hit = 1;
        else if (n == "jump cancel")
            f.special_jump_cancel = 1;
        else if (n == "turn")
            f.turn_flag = 1;
        else if (n == "hit mark 1")
            f.hit_mark_a = 1;
        else if (n == "no stance EX")
            f.no_stance_ex = 1;
        else if (n == "start flag 1")
            f.start_flag = 1;
        else if (n == "window 2")
            f.hit2_mode = 1;
        else if (n == "window 3")
            f.hit3_mode = 1;
        else if (Starts(n, "level 2 "))
            f.hit_level_2 = Level_Word(n.substr(8));
        else if (Starts(n, "level 3 "))
            f.hit_level_3 = Level_Word(n.substr(8));
        else if (Starts(n, "reach "))
            f.reach = Number_After(n, "reach ");
        else if (Starts(n, "hold "))
            f.hold_frames = static_cast<int>(Number_After(n, "hold "));
        else if (Starts(n, "hit-jump clock "))
            f.hit_jump_clock = static_cast<int>(Number_After(n, "hit-jump clock "));
        else if (Starts(n, "launch_alt "))
            f.launch_alt = Number_After(n, "launch_alt ");
        else if (Starts(n, "lunge "))
            f.lunge = static_cast<int>(Number_After(n, "lunge "));
        else if (Starts(n, "spark "))
            f.hit_spark = static_cast<int>(Number_After(n, "spark "));
        else if (Starts(n, "sound "))
            f.hit_sound = static_cast<int>(Number_After(n, "sound "));
        else if (Starts(n, "combo step "))
            f.combo_step = Number_After(n, "combo step ");
        else
            ADD_FAILURE() << "unknown remark \"" << n << "\"";
    }
    return f;
}

// Compares each row with its entry field by field, so a failure points at the field rather than at
// a block of differing bytes. Values the table doesn't give, such as damage and hit stop, only
// have to be positive.
TEST_F(MoveCatalogue, SpecialsAreRequestedAndRuledAsTheirCaseSays)
{
    for (const Special_Case &c : SPECIAL_CASES) {
        SCOPED_TRACE("object id " + std::to_string(c.obj_id) + " " + g_Motion_Name[static_cast<size_t>(c.action)]);
        const Move_Data &m = Get_Move_Data(c.obj_id, c.action);
        const Noted_Fields f = Read_Notes(c);
        EXPECT_EQ(m.command, c.command);
        EXPECT_EQ(m.button, c.button);
        EXPECT_EQ(m.usable_in, c.place);
        EXPECT_EQ(m.cpu_range, c.cpu_range);
        EXPECT_EQ(m.cpu_chance, c.cpu_chance);
        EXPECT_EQ(m.shot_slot, c.shot_slot == NO_SLOT ? 0 : c.shot_slot);
        // Object id 19's O_D_2 carries a 2 there, which no move check counts as set.
        const int one_shot = c.obj_id == 19 && c.action == O_D_2 ? 2 : c.shot_slot == NO_SLOT ? 0 : 1;
        EXPECT_EQ(m.one_shot, one_shot);
        // With a box, the window, level and numbers must all be there. Without one, the window
        // end, anchor, box, damage and level must all be zero, so a shot or a grab can't keep
        // remains of a hit of its own.
        if (f.box) {
            EXPECT_TRUE(Has_Window_1(m));
            EXPECT_EQ(m.hit_level_1, c.level);
            EXPECT_GT(m.damage, 0.0f);
            EXPECT_GT(m.hit_stop_ms, 0);
            EXPECT_GT(m.launch, 0.0f);
        } else {
            EXPECT_EQ(m.hit_until, 0.0f);
            EXPECT_EQ(m.hit_follows_joint, 0);
            EXPECT_TRUE(m.hit_box.left == 0 && m.hit_box.top == 0 && m.hit_box.right == 0 && m.hit_box.bottom == 0);
            EXPECT_EQ(m.damage, 0.0f);
            EXPECT_EQ(m.hit_level_1, 0);
        }
        EXPECT_EQ(m.launcher, f.launcher);
        EXPECT_EQ(m.start_flag, f.start_flag);
        EXPECT_EQ(m.no_stock_cancel, f.no_stock_cancel);
        EXPECT_EQ(m.cpu_near_only, f.cpu_near_only);
        EXPECT_EQ(m.cpu_no_cancel, f.cpu_no_cancel);
        EXPECT_EQ(m.no_gauge, f.no_gauge);
        EXPECT_EQ(m.rearm_on_hit, f.rearm_on_hit);
        EXPECT_EQ(m.special_jump_cancel, f.special_jump_cancel);
        EXPECT_EQ(m.turn_flag, f.turn_flag);
        EXPECT_EQ(m.hit_mark_a, f.hit_mark_a);
        EXPECT_EQ(m.no_stance_ex, f.no_stance_ex);
        EXPECT_EQ(m.hit2_mode, f.hit2_mode);
        // The table says only that a second window exists, not where it lies, so its shape is
        // checked for being complete and its numbers are left open.
        if (f.hit2_mode) {
            EXPECT_TRUE(Window_2_Is_Whole(m));
        }
        EXPECT_EQ(m.hit3_mode, f.hit3_mode);
        if (f.hit3_mode) {
            EXPECT_TRUE(Window_3_Is_Whole(m));
        }
        EXPECT_EQ(m.hit_level_2, f.hit_level_2);
        EXPECT_EQ(m.hit_level_3, f.hit_level_3);
        EXPECT_EQ(m.reach, f.reach);
        EXPECT_EQ(m.hold_frames, f.hold_frames);
        EXPECT_EQ(m.hit_jump_clock, f.hit_jump_clock);
        EXPECT_EQ(m.launch_alt, f.launch_alt);
        EXPECT_EQ(m.lunge, f.lunge);
        EXPECT_EQ(m.hit_sound, f.hit_sound);
        EXPECT_EQ(m.hit_spark, f.hit_spark);
        // Exact float comparison works because Number() yields the same nearest float as the
        // literal in the data: the remark "combo step 0.15" matches 0.15f, and all other rows
        // expect 0.07f.
        EXPECT_EQ(m.combo_step, f.combo_step);
        // The table records that a name exists and not what it is, so the first character is
        // enough.
        EXPECT_EQ(m.name[0] != '\0', f.named);
        // Fields no catalogue entry sets.
        EXPECT_EQ(m.breaks_shots, 0);
        EXPECT_EQ(m.continue_on_hit, 0);
        // The two marks go together: hit_mark_b must be non-zero exactly when hit_mark_a is
        // expected. Only O_D_1 of object id 11 has the remark "hit mark 1", so everywhere else
        // both are zero.
        EXPECT_EQ(m.hit_mark_b == 0, f.hit_mark_a == 0);
    }
}

// Ties the two tables together: every special named in BLOCK_CASES must have a row in
// SPECIAL_CASES, so none is filled without its fields being checked. That unlisted entries stay
// untouched is shown by EachObjectIdFillsExactlyItsOwnEntries.
TEST_F(MoveCatalogue, SpecialsOutsideTheCasesStayEmpty)
{
    for (const Block_Case &c : BLOCK_CASES) {
        for (int a : Actions(c.specials)) {
            bool listed = false;
            for (const Special_Case &s : SPECIAL_CASES)
                listed = listed || (s.obj_id == c.obj_id && s.action == a);
            EXPECT_TRUE(listed) << c.obj_id << " " << g_Motion_Name[static_cast<size_t>(a)];
        }
    }
}

TEST_F(MoveCatalogue, TwentyNineMovesAreNamedEachOnce)
{
    std::set<std::string> names;
    int named = 0;
    for (int obj_id = 0; obj_id < OBJ_ID_COUNT; obj_id++) {
        for (int action = S_ATT_1; action < ACTION_MAX; action++) {
            const Move_Data &m = Get_Move_Data(obj_id, action);
            // Proves that the name ends within its array before it is used as a C string further
            // down. ASSERT stops the test here, because building a std::string from an
            // unterminated name would read beyond the field.
            ASSERT_NE(std::memchr(m.name, '\0', sizeof m.name), nullptr);
            if (m.name[0] == '\0')
                continue;
            named++;
            EXPECT_LE(obj_id, 4) << "named entry of object id " << obj_id;
            // insert reports false in second when the text is already in the set, which is how a
            // name used twice is caught.
            EXPECT_TRUE(names.insert(m.name).second) << m.name;
        }
    }
    // The total agrees with the "named" remarks in SPECIAL_CASES: 12 for object id 0, 6 for id 1,
    // 3 for id 2, 6 for id 3 and 2 for id 4, which makes 29.
    EXPECT_EQ(named, 29);
}

// ---------------------------------------------------------------------------
// The three entries and the timing row given whole.

TEST_F(MoveCatalogue, TheEntriesGivenWholeAreExact)
{
    // The expected entry starts out zeroed, so every field that isn't set below is asserted to be
    // zero as well. A field added to Move_Data with a resting value other than zero would have to
    // be set in all three entries here and in Is_Untouched().
    Move_Data jab = {};
    jab.hit_from = 0.98f;
    jab.hit_until = 1.0f;
    jab.hit_box = {350, 100, 150, 350};
    jab.hit_stop_ms = 80;
    jab.damage = 4.0f;
    jab.launch = 1.05f;
    jab.hit_level_1 = HIT_MID;
    jab.hit_follows_joint = 1;
    jab.hit_joint = 8;
    jab.combo_step = 0.07f;
    const Move_Data &got_jab = Get_Move_Data(0, S_ATT_1);
    EXPECT_TRUE(Same_Bytes(&got_jab, &jab, sizeof jab));

    // The name is content: only its presence is fixed.
    Move_Data shot = Get_Move_Data(1, SP_1);
    EXPECT_NE(shot.name[0], '\0');
    // Clears the whole array and not just its first character: the comparison covers every byte,
    // so the rest of the name would still count as a difference.
    std::memset(shot.name, 0, sizeof shot.name);
    Move_Data expected_shot = {};
    expected_shot.command = CMD_236;
    expected_shot.button = BUTTON_LIGHT;
    expected_shot.usable_in = USABLE_GROUND;
    // The zeros written out here and for cpu_range change nothing after "= {}"; they show that
    // slot 0 and CPU_RANGE_ANY are meant. What marks the entry as using slot 0 is one_shot.
    expected_shot.shot_slot = 0;
    expected_shot.one_shot = 1;
    expected_shot.cpu_range = 0;
    expected_shot.combo_step = 0.07f;
    EXPECT_TRUE(Same_Bytes(&shot, &expected_shot, sizeof shot));

    // The fullest of the three entries: two windows of a single instant each, at 1.0 and at 5.0,
    // both anchored to joint 1, with the second box larger than the first. It has no name, so
    // unlike the shot it can be compared without clearing anything.
    Move_Data super = {};
    super.hit_from = 1.0f;
    super.hit_until = 1.0f;
    super.hit_box = {0, 100, 1150, 850};
    super.hit_stop_ms = 60;
    super.damage = 15.0f;
    super.guard_damage = 1.0f;
    super.launch = 1.4f;
    super.hit_level_1 = HIT_MID;
    super.hit_level_2 = HIT_MID;
    super.hit2_mode = 1;
    super.hit2_from = 5.0f;
    super.hit2_until = 5.0f;
    super.hit2_box = {0, 100, 1550, 1250};
    super.launcher = 1;
    super.no_gauge = 1;
    super.hit_follows_joint = 1;
    super.hit_joint = 1;
    super.hit2_follows_joint = 1;
    super.hit2_joint = 1;
    super.command = CMD_641236;
    super.button = BUTTON_HEAVY;
    super.usable_in = USABLE_AIR;
    super.cpu_range = 0;
    super.hold_frames = 6;
    super.combo_step = 0.07f;
    const Move_Data &got_super = Get_Move_Data(4, O_D_1);
    EXPECT_TRUE(Same_Bytes(&got_super, &super, sizeof super));
}

TEST_F(MoveCatalogue, TheTimingRowGivenWholeIsExact)
{
    // A row that uses all three phases, ending at 1, 2 and 4, and so needs FINISH_THIRD_PHASE. It
    // is one of the three rows that TimingOverridesFollowTheirPatterns allows to finish that way.
    Action_Timing t = {};
    t.rate[0] = 0.1f;
    t.rate[1] = 0.1f;
    t.rate[2] = 0.08f;
    t.accel[0] = 0.02f;
    t.accel[1] = 0.001f;
    t.accel[2] = 0.001f;
    t.phase_end[0] = 1.0f;
    t.phase_end[1] = 2.0f;
    t.phase_end[2] = 4.0f;
    t.end_mode = END_NEXT_PHASE;
    t.finish_mode = FINISH_THIRD_PHASE;
    const Action_Timing &got = Get_Action_Timing(12, S_ATT_3);
    EXPECT_TRUE(Same_Bytes(&got, &t, sizeof t));

    // The one row written with no shared row under it.
    Action_Timing j4 = {};
    j4.rate[0] = 0.11f;
    // The second rate is negative, and its acceleration too. That is allowed because this row
    // finishes on landing; the demand for a positive second rate in the test below applies only to
    // rows with FINISH_AT_PHASE_END.
    j4.rate[1] = -0.02f;
    j4.accel[0] = 0.001f;
    j4.accel[1] = -0.00004f;
    j4.phase_end[0] = 3.0f;
    j4.finish_mode = FINISH_ON_LANDING;
    const Action_Timing &got_j4 = Get_Action_Timing(18, J_ATT_4);
    EXPECT_TRUE(Same_Bytes(&got_j4, &j4, sizeof j4));
}

// Checks the overridden rows by pattern instead of by value: ranges where ids differ in tuning,
// exact numbers where a group shares them. Only rows listed in timing_rows are looked at, so
// shared rows never have to fit these patterns.
TEST_F(MoveCatalogue, TimingOverridesFollowTheirPatterns)
{
    const Action_Timing &shared_dash = Get_Action_Timing(OBJ_WITHOUT_DATA, DASH);
    for (const Block_Case &c : BLOCK_CASES) {
        SCOPED_TRACE("object id " + std::to_string(c.obj_id));
        const std::set<int> own = Actions(c.timing_rows);
        if (own.count(STAND)) {
            const Action_Timing &t = Get_Action_Timing(c.obj_id, STAND);
            EXPECT_GE(t.rate[0], 0.0005f);
            EXPECT_LE(t.rate[0], 0.1f);
            // The end of the first phase is bounded only for rows that finish at once; stand rows
            // with another finish mode are held just to the rate range above.
            if (t.finish_mode == FINISH_AT_ONCE) {
                EXPECT_GE(t.phase_end[0], 2.0f);
                EXPECT_LE(t.phase_end[0], 6.0f);
            }
        }
        if (own.count(DASH)) {
            const Action_Timing &t = Get_Action_Timing(c.obj_id, DASH);
            const int id = c.obj_id;
            if (id == 3 || id == 5 || id == 27 || id == OBJ_ALT_19) {
                // The step dash: one lunge that ends at phase_end[0].
                EXPECT_EQ(t.end_mode, END_HOLD);
                EXPECT_TRUE(t.rate[0] == 0.12f || t.rate[0] == 0.2f);
                EXPECT_EQ(t.phase_end[0], 3.0f);
            } else if (id == 7) {
                // Built from the shared row with one change, so the byte comparison proves that
                // everything else was kept, and it stays valid when the shared dash is retuned.
                // Object id 13 is treated the same way, with the second phase's rate and
                // acceleration set to zero.
                Action_Timing expected = shared_dash;
                expected.end_mode = END_REBLEND;
                EXPECT_TRUE(Same_Bytes(&t, &expected, sizeof t));
            } else if (id == 13) {
                Action_Timing expected = shared_dash;
                expected.rate[1] = 0.0f;
                expected.accel[1] = 0.0f;
                EXPECT_TRUE(Same_Bytes(&t, &expected, sizeof t));
            } else {
                // The running dash of all remaining ids: a steady rate between 0.2 and 0.26
                // without acceleration, and the same two phase ends, 6 and 1. An id that gets a
                // different kind of dash needs a branch of its own above.
                EXPECT_EQ(t.end_mode, END_REBLEND);
                EXPECT_GE(t.rate[0], 0.2f);
                EXPECT_LE(t.rate[0], 0.26f);
                EXPECT_EQ(t.accel[0], 0.0f);
                EXPECT_EQ(t.phase_end[0], 6.0f);
                EXPECT_EQ(t.phase_end[1], 1.0f);
            }
        }
        if (own.count(WALK)) {
            const Action_Timing &t = Get_Action_Timing(c.obj_id, WALK);
            // Object id 12 is the only one whose walk finishes at once. The other overridden walks
            // all use the same numbers, which is why they are compared exactly and not by range.
            if (c.obj_id == 12) {
                EXPECT_EQ(t.rate[0], 0.01f);
                EXPECT_EQ(t.phase_end[0], 2.0f);
                EXPECT_EQ(t.finish_mode, FINISH_AT_ONCE);
            } else {
                EXPECT_EQ(t.end_mode, END_REBLEND);
                EXPECT_EQ(t.rate[0], 0.08f);
                EXPECT_EQ(t.accel[0], 0.0f);
                EXPECT_EQ(t.phase_end[0], 4.0f);
                EXPECT_EQ(t.phase_end[1], 1.0f);
            }
        }
        for (int a : own) {
            // Leaves out STAND, WALK and DASH, which were dealt with above, and keeps the attacks
            // up to and including J_ATT_4 of object id 18.
            if (a < S_ATT_1 || a > J_ATT_4)
                continue;
            const Action_Timing &t = Get_Action_Timing(c.obj_id, a);
            EXPECT_GE(t.phase_end[0], 0.9f) << g_Motion_Name[static_cast<size_t>(a)];
            EXPECT_LE(t.phase_end[0], 4.0f) << g_Motion_Name[static_cast<size_t>(a)];
            // Only this finish mode plays a second phase to its end, so only here are the end and
            // direction of that phase checked. A rate of 0 or less would never get there.
            if (t.finish_mode == FINISH_AT_PHASE_END) {
                EXPECT_GE(t.phase_end[1], 2.0f);
                EXPECT_LE(t.phase_end[1], 6.0f);
                EXPECT_GT(t.rate[1], 0.0f) << "the recovery plays forwards";
            }
            // Names the three rows that use a third phase. The comparison below works both ways:
            // these must finish that way and no other overridden attack may.
            const bool third_phase = (c.obj_id == 12 && a == S_ATT_3) || (c.obj_id == 13 && (a == S_ATT_2 || a == J_ATT_3));
            EXPECT_EQ(t.finish_mode == FINISH_THIRD_PHASE, third_phase) << g_Motion_Name[static_cast<size_t>(a)];
        }
    }
}

// ---------------------------------------------------------------------------
// The edge cases of the catalogue, case by case.

TEST_F(MoveCatalogue, SupersAndFormChangesUseTheirOwnCommands)
{
    // Every id that has an O_D_1 requests it with the same command. The four supers after the loop
    // are fixed one by one because they depart from it, two of them having no command at all.
    for (const Block_Case &c : BLOCK_CASES) {
        if (Actions(c.supers).count(O_D_1)) {
            EXPECT_EQ(Get_Move_Data(c.obj_id, O_D_1).command, CMD_641236) << c.obj_id;
        }
    }
    EXPECT_EQ(Get_Move_Data(17, O_D_2).command, CMD_632146);
    EXPECT_EQ(Get_Move_Data(18, O_D_2).command, CMD_63214);
    EXPECT_EQ(Get_Move_Data(19, O_D_3).command, CMD_NONE);
    EXPECT_EQ(Get_Move_Data(28, O_D_2).command, CMD_NONE);

    // The base id and its alternative use the same action number in each pair: SP_15 for 4 and
    // OBJ_ALT_04, SP_10 for 10 and OBJ_ALT_10, SP_15 for 19 and OBJ_ALT_19. All six share one
    // command, button and CPU chance, so a change to one has to be made to all.
    const std::pair<int, int> form_changes[] = {{4, SP_15},         {10, SP_10},         {19, SP_15},
                                                {OBJ_ALT_04, SP_15}, {OBJ_ALT_10, SP_10}, {OBJ_ALT_19, SP_15}};
    for (const auto &[obj_id, action] : form_changes) {
        const Move_Data &m = Get_Move_Data(obj_id, action);
        EXPECT_EQ(m.command, CMD_63214) << obj_id;
        EXPECT_EQ(m.button, BUTTON_4_INTRO) << obj_id;
        EXPECT_EQ(m.no_stock_cancel, 1) << obj_id;
        EXPECT_EQ(m.cpu_chance, 10) << obj_id;
    }
    // Uses the same button as the form changes but a different command, and its CPU range is
    // CPU_RANGE_NEVER. The button alone therefore doesn't mark an entry as a form change.
    const Move_Data &reload = Get_Move_Data(4, SP_4);
    EXPECT_EQ(reload.command, CMD_236);
    EXPECT_EQ(reload.button, BUTTON_4_INTRO);
    EXPECT_EQ(reload.cpu_range, CPU_RANGE_NEVER);
}

TEST_F(MoveCatalogue, ObjectId14HasOnlyTwoNormalsAndScriptLeaps)
{
    for (int a = S_ATT_1; a <= J_ATT_3; a++) {
        const Move_Data &m = Get_Move_Data(14, a);
        // Of the nine normals just these two have a window. The other seven must show no times and
        // no anchor, in line with the short normals list of this id in BLOCK_CASES.
        if (a == S_ATT_1 || a == J_ATT_1) {
            EXPECT_TRUE(Has_Window_1(m));
        } else {
            EXPECT_EQ(m.hit_from, 0.0f);
            EXPECT_EQ(m.hit_until, 0.0f);
            EXPECT_EQ(m.hit_follows_joint, 0);
        }
    }
    // The eight specials have the same request fields: no command, usable in both places and never
    // in range for the CPU. CPU_RANGE_ANY is 0, so CPU_RANGE_NEVER has to be written explicitly;
    // an entry left at zero would fail here.
    for (int a = SP_1; a <= SP_8; a++) {
        const Move_Data &m = Get_Move_Data(14, a);
        EXPECT_EQ(m.command, CMD_NONE);
        EXPECT_EQ(m.usable_in, USABLE_BOTH);
        EXPECT_EQ(m.cpu_range, CPU_RANGE_NEVER);
    }
}

}  // namespace
