// char_work_test.cpp -- the fighter work records: round-start values, kept fields, resets and row access
#include "battle/battle_records.h"
#include "battle/battle_local.h"
#include "platform/gfx/gfx_math.h"
#include "movedata/movedata.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {


// A field of Char_Work by place, so that every byte outside the listed
// fields can be checked as untouched.
struct Field_Span {
    const char *name;
    size_t offset;
    size_t size;
};

// Takes name, offset and size from the declaration itself, so a span still covers the whole field
// after its type or place in Char_Work changes. The name only labels failures.
#define SPAN(f) Field_Span{#f, offsetof(Char_Work, f), sizeof(Char_Work::f)}

// Fills a row with a pattern no reset writes and in which neighbouring
// fields differ, so that a copy between fields shows as well.
void Scribble_Row(Char_Work &cw)
{
    unsigned char *p = reinterpret_cast<unsigned char *>(&cw);
    // Byte 0 gets 0x41, byte 1 gets 0x48, and so on modulo 256. Neighbouring bytes always differ,
    // so a whole int or float can never be zero beforehand and a reset that forgets to clear one
    // is noticed.
    for (size_t i = 0; i < sizeof(cw); i++)
        p[i] = static_cast<unsigned char>(0x41 + i * 7);
}

// A row's bytes as they stand, padding included: a plain copy of a row
// copies its fields only (its atomic words copy by value).
using Row_Bytes = std::array<unsigned char, sizeof(Char_Work)>;

Row_Bytes Take_Row_Bytes(const Char_Work &cw)
{
    Row_Bytes bytes;
    std::memcpy(bytes.data(), static_cast<const void *>(&cw), sizeof(Char_Work));
    return bytes;
}

// Builds one mark per byte of the record, sets the marks of the listed spans and compares all
// unmarked bytes with the snapshot. Listing a field only permits it to change; whether it received
// the right value has to be checked separately.
void Expect_Unchanged_Outside(const Row_Bytes &before, const Char_Work &after,
                              const std::vector<Field_Span> &changed)
{
    std::vector<bool> covered(sizeof(Char_Work), false);
    for (const Field_Span &f : changed) {
        for (size_t i = 0; i < f.size; i++)
            covered[f.offset + i] = true;
    }
    const unsigned char *a = before.data();
    const unsigned char *b = reinterpret_cast<const unsigned char *>(&after);
    for (size_t i = 0; i < sizeof(Char_Work); i++) {
        if (!covered[i] && a[i] != b[i]) {
            // Only the first differing byte is reported, because one stray write can alter many.
            // The offset can be matched against the layout of Char_Work to find the field.
            ADD_FAILURE() << "byte " << i << " changed outside the reset fields";
            return;
        }
    }
}

enum Field_Kind { KIND_INT, KIND_FLOAT, KIND_BYTE };

// The expected start value of one field in each fighter row. Double holds every int and float
// exactly, so one type serves all kinds and the values can be compared with plain equality.
struct Round_Value {
    Field_Span field;
    Field_Kind kind;
    double row_0;
    double row_1;
};

// Copies the field's bytes out with memcpy, which avoids aliasing trouble when reading through an
// offset. The kind must match the declared type: an int read as KIND_FLOAT would be reinterpreted
// bit by bit, not converted.
double Read_Field(const Char_Work &cw, const Field_Span &f, Field_Kind kind)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(&cw) + f.offset;
    if (kind == KIND_INT) {
        int v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    if (kind == KIND_FLOAT) {
        float v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    return *p;
}

// I, F and B pair a field with its kind by hand, followed by the values for row 0 and row 1. When
// a field changes type in Char_Work, its macro here has to change with it.
#define I(f, r0, r1) Round_Value{SPAN(f), KIND_INT, r0, r1}
#define F(f, r0, r1) Round_Value{SPAN(f), KIND_FLOAT, r0, r1}
#define B(f, r0, r1) Round_Value{SPAN(f), KIND_BYTE, r0, r1}

// The expected shot_stock of 6 in ROUND_VALUES belongs to this character; another id can have
// another stock, as the test with id 4 shows.
constexpr int TEST_CHAR = 7;
constexpr float TEST_LIFE_MAX = 1000.0f;
constexpr float TEST_WALK = 20.0f;
constexpr float TEST_JUMP = 60.0f;
// Serves both as the stocks a fresh fighter starts with and as the cap for a team winner's extra
// stock.
constexpr int TEST_SKILL = 3;

// Every scalar that takes a value at round start, for row 0 and row 1.
const Round_Value ROUND_VALUES[] = {
    I(state, 0, 0), I(air_kind, 0, 0),
    F(pos_x, -560, 560), F(pos_y, 0, 0), F(pos_z, 0, 0),
    I(dash_ring_active, 0, 0), F(jump_power, TEST_JUMP, TEST_JUMP), F(walk_speed, TEST_WALK, TEST_WALK),
    F(slide_speed, 0, 0), I(busy_a, 0, 0), I(busy_b, 0, 0),
    F(yaw, -HALF_PI, HALF_PI), F(tilt, 0, 0), I(facing, 1, -1), I(obj_id, TEST_CHAR, TEST_CHAR),
    F(clock, 0, 0), I(phase, 0, 0), I(air_phase, 0, 0), F(clock_speed, 0, 0),
    I(attack_state, 0, 0), I(attack_armed, 0, 0),
    F(life_max, TEST_LIFE_MAX, TEST_LIFE_MAX), F(life, TEST_LIFE_MAX, TEST_LIFE_MAX),
    F(trail_life, TEST_LIFE_MAX, TEST_LIFE_MAX), F(trail_target, TEST_LIFE_MAX, TEST_LIFE_MAX),
    F(damage_divisor, 1, 1), I(invulnerable, 0, 0), I(ko, 0, 0), I(slide_mode, 0, 0), I(in_throw, 0, 0),
    I(combo_hits, 0, 0), F(combo_scale, 1, 1), F(combo_scale_prev, 1, 1), I(combo_hits_shown, 0, 0),
    I(down_timer, 0, 0), I(lock_timer, 0, 0), I(hit_react, 0, 0), I(hit_lock, 0, 0),
    I(launch_lock, 0, 0), I(hit_mark_shown, 0, 0), I(thrown, 0, 0), I(guard_state, 0, 0),
    I(shot_stock, 6, 6), I(escape_latch, 0, 0), I(air_hits, 0, 0), I(downed, 0, 0), I(freeze, 0, 0),
    I(counter_hit_timer, 0, 0), I(sub_state, 0, 0), F(dash_ramp, 0, 0), I(hit_hold_timer, 0, 0),
    F(throw_power, 1, 1), I(hold_victim, 0, 0), I(hold_no_push, 0, 0), I(borrow_pose, 0, 0),
    I(pose_step, 0, 0), I(stocks, TEST_SKILL, TEST_SKILL), I(stock_cancel_timer, 0, 0),
    I(air_action_flag, 0, 0), I(guard_cancel, 0, 0), F(model_pitch, 0, 0),
    F(model_yaw, -HALF_PI, HALF_PI), F(model_tilt, 0, 0), I(revive_timer, 0, 0), I(hit_immune, 0, 0),
    I(posed, 0, 0), I(hold_frames, 0, 0), I(end_state, 0, 0), F(combo_damage, 0, 0),
    F(combo_damage_shown, 0, 0), F(combo_damage_max, 0, 0), F(combo_hits_max, 0, 0),
    I(pass_through, 0, 0), I(jump_cancel_timer, 0, 0), I(arc_trace_bone, 0, 0), I(escape_lock, 0, 0),
    I(ko_floored, 0, 0), I(alt_form, 0, 0), F(draw_fade, 0, 0), I(blink_closed, 0, 0),
    I(stance_move, 0, 0), I(guard_active, 0, 0), I(lend_pose, 0, 0), I(react_frames, 0, 0),
    I(cancel_charges, 2, 2), I(cancel_refill_timer, 0, 0), I(req_action, -1, -1), I(req_state, -1, -1),
    I(special_lock, 0, 0), I(combo_escapable, 0, 0), I(super_backdrop, 0, 0), I(down_tap_timer, 0, 0),
    I(camera_mode, 0, 0), B(in_combo, 0, 0),
};

// Arrays that are cleared whole at round start.
const Field_Span ROUND_CLEARED_ARRAYS[] = {
    SPAN(chain_used), SPAN(spark_kind), SPAN(hit_particle_kind), SPAN(flash_kind),
    SPAN(swing_ref_now), SPAN(swing_ref_prev), SPAN(swing_angle),
};

// Builds the start values handed to every reset here. Without an argument the row counts as no
// team winner, so life and stocks are refilled.
Char_Round_Start Test_Start(int team_winner = 0)
{
    return {.life_max = TEST_LIFE_MAX, .walk_speed = TEST_WALK, .jump_power = TEST_JUMP,
            .skill_count = TEST_SKILL, .team_winner = team_winner};
}

// Scribbles over all rows, not just the two that get reset, because the refusal test later
// compares the remaining rows with the same pattern.
class ResetCharWorkForRound : public testing::Test {
protected:
    void SetUp() override
    {
        Set_Random_Seed(1);
        for (Char_Work &cw : g_Char_Work)
            Scribble_Row(cw);
        // Must follow the scribbling, which would otherwise overwrite it. The reset keeps char_id
        // and derives obj_id from it, so the row needs a real character here.
        g_Char_Work[0].char_id = TEST_CHAR;
        g_Char_Work[1].char_id = TEST_CHAR;
    }
};

TEST_F(ResetCharWorkForRound, SetsEveryRoundStartValue)
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        ASSERT_EQ(Reset_Char_Work_For_Round(row, Test_Start()), 1);
        for (const Round_Value &v : ROUND_VALUES) {
            double expected = row == 0 ? v.row_0 : v.row_1;
            EXPECT_EQ(Read_Field(g_Char_Work[row], v.field, v.kind), expected)
                << "row " << row << " field " << v.field.name;
        }
        for (const Field_Span &f : ROUND_CLEARED_ARRAYS) {
            const unsigned char *p = reinterpret_cast<const unsigned char *>(&g_Char_Work[row]) + f.offset;
            // The comparison is by bytes, so a float element must be positive zero; a negative
            // zero would fail.
            EXPECT_EQ(std::vector<unsigned char>(p, p + f.size), std::vector<unsigned char>(f.size, 0))
                << "row " << row << " array " << f.name;
        }
        // The limits come from (Random(200) + 200) * 10 / 16: a draw of 0 gives 2000 / 16 = 125,
        // and a draw of 199 gives 3990 / 16 = 249 after integer division.
        EXPECT_GE(g_Char_Work[row].blink_timer, 125);
        EXPECT_LE(g_Char_Work[row].blink_timer, 249);
    }
}

TEST_F(ResetCharWorkForRound, LeavesKeptFieldsAlone)
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Row_Bytes before = Take_Row_Bytes(g_Char_Work[row]);
        ASSERT_EQ(Reset_Char_Work_For_Round(row, Test_Start()), 1);

        // The permitted changes come from the same tables that check the values. A field newly
        // written by the reset therefore fails here until it is entered in one of them with its
        // expected value.
        std::vector<Field_Span> changed;
        for (const Round_Value &v : ROUND_VALUES)
            changed.push_back(v.field);
        for (const Field_Span &f : ROUND_CLEARED_ARRAYS)
            changed.push_back(f);
        // Added by hand because its value is random and has no fixed entry in ROUND_VALUES.
        changed.push_back(SPAN(blink_timer));
        // Kept here: char_id, costume, gauge, round_wins and round_wins_prev,
        // the select-screen words, the input history, the hit-effect slots
        // other than their kinds, and every other field marked kept.
        SCOPED_TRACE("row " + std::to_string(row));
        Expect_Unchanged_Outside(before, g_Char_Work[row], changed);
    }
}

TEST_F(ResetCharWorkForRound, BlinkTimerDrawsOneRandomNumber)
{
    for (uint32_t seed : {1u, 2u, 77u, 12345u}) {
        Set_Random_Seed(seed);
        // Repeats the timer's formula with the same seed, so the exact value is known and not only
        // its range.
        int expected = (Random(200) + 200) * 10 / 16;
        // Takes the number that follows the timer's draw. If the reset drew no number or two, the
        // sequence would stand elsewhere and the last comparison in this loop would show it.
        int next = Random(32768);
        // Rewinds the sequence, so the reset sees the same numbers the two lines above have used
        // up.
        Set_Random_Seed(seed);
        ASSERT_EQ(Reset_Char_Work_For_Round(0, Test_Start()), 1);
        EXPECT_EQ(g_Char_Work[0].blink_timer, expected);
        EXPECT_EQ(Random(32768), next);   // exactly one draw per row
    }
}

TEST_F(ResetCharWorkForRound, StartsInTheBaseFormWithItsShotStock)
{
    Char_Work &cw = g_Char_Work[1];
    // Puts the row in the state of a fighter that ended a round in its alternate form. The reset
    // must bring obj_id back to char_id, and give this character 12 shots where TEST_CHAR gets 6.
    cw.char_id = 4;
    cw.obj_id = OBJ_ALT_04;
    cw.alt_form = 1;
    ASSERT_EQ(Reset_Char_Work_For_Round(1, Test_Start()), 1);
    EXPECT_EQ(cw.obj_id, 4);
    EXPECT_EQ(cw.alt_form, 0);
    EXPECT_EQ(cw.shot_stock, 12);
}

// One outcome of a round for row 0: the stocks held before, and the stocks and life expected once
// the next round starts.
struct Team_Case {
    const char *name;
    int team_winner;
    int stocks_before;
    int stocks_after;
    float life_after;
};

// A winner gets one stock more, up to skill_count: 1 becomes 2, 3 stays 3, and -1 becomes 0. Its
// life of 350 carries over. With team_winner 0 both stocks and life return to their full start
// values.
const Team_Case TEAM_CASES[] = {
    {"OutsideTeamOrLoser", 0, 1, TEST_SKILL, TEST_LIFE_MAX},
    {"WinnerGainsAStock", 1, 1, 2, 350.0f},
    {"WinnerCappedAtSkillCount", 1, TEST_SKILL, TEST_SKILL, 350.0f},
    {"WinnerWhoSpentEveryStock", 1, -1, 0, 350.0f},
};

class ResetCharWorkForRoundTeam : public testing::TestWithParam<Team_Case> {
protected:
    void SetUp() override
    {
        Set_Random_Seed(1);
        Scribble_Row(g_Char_Work[0]);
        g_Char_Work[0].char_id = TEST_CHAR;
    }
};

TEST_P(ResetCharWorkForRoundTeam, LifeAndStocks)
{
    const Team_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[0];
    cw.stocks = c.stocks_before;
    // The maximum, the life and the trailing life all differ from each other and from
    // TEST_LIFE_MAX, so a value that was kept can be told from one that was reset or copied from a
    // neighbour.
    cw.life_max = 900.0f;
    cw.life = 350.0f;
    cw.trail_life = 360.0f;
    cw.trail_target = 350.0f;
    ASSERT_EQ(Reset_Char_Work_For_Round(0, Test_Start(c.team_winner)), 1);
    EXPECT_EQ(cw.stocks, c.stocks_after);
    EXPECT_EQ(cw.life, c.life_after);
    // A winner also keeps its own maximum of 900; the 1000 passed in the start values applies only
    // when team_winner is 0.
    EXPECT_EQ(cw.life_max, c.team_winner ? 900.0f : TEST_LIFE_MAX);
    EXPECT_EQ(cw.trail_life, c.team_winner ? 360.0f : TEST_LIFE_MAX);
    EXPECT_EQ(cw.trail_target, c.life_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetCharWorkForRoundTeam, testing::ValuesIn(TEAM_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ResetCharWorkForRound, RefusesRowsWithoutAFighter)
{
    // Rows from 2 upward hold no fighter even where the table has them. The extreme ints make sure
    // that the index is checked before it is used.
    for (int row : {2, 7, -1, 8, INT_MIN, INT_MAX}) {
        EXPECT_EQ(Reset_Char_Work_For_Round(row, Test_Start()), 0) << "row " << row;
    }
    // The pattern depends only on the byte's position, so a scribbled local record equals what
    // SetUp wrote into each row. Any write by a refused call shows up as a difference.
    Char_Work scribbled;
    Scribble_Row(scribbled);
    for (int row = 2; row < CHAR_WORK_ROWS; row++)
        EXPECT_EQ(std::memcmp(&g_Char_Work[row], &scribbled, sizeof(Char_Work)), 0) << "row " << row;
}

TEST(GetCharWork, GivesARowOnlyInsideTheTable)
{
    // Compares addresses, not contents: callers must get the row itself, so that writes through
    // the pointer reach the table.
    for (int row = 0; row < CHAR_WORK_ROWS; row++)
        EXPECT_EQ(Get_Char_Work(row), &g_Char_Work[row]);
    for (int row : {-1, CHAR_WORK_ROWS, INT_MIN, INT_MAX})
        EXPECT_EQ(Get_Char_Work(row), nullptr) << "row " << row;
}

// The other resets of the record's lifecycle: what each writes, and that
// nothing else moves.
struct Lifecycle_Case {
    const char *name;
    // Returns 1 when the row was reset and 0 when the row does not exist. The shared signature
    // lets one test body drive all the resets.
    int (*reset)(int row);
    std::vector<Field_Span> changed;
    // Checks the values written, while changed limits where writes may land. The lambdas in the
    // table capture nothing, which is what lets them convert to a plain function pointer.
    void (*check)(const Char_Work &cw);
};

const Lifecycle_Case LIFECYCLE_CASES[] = {
    {"BattleStart", Reset_Char_Work_For_Battle,
     {SPAN(round_wins), SPAN(round_wins_prev), SPAN(gauge), SPAN(combo_record), SPAN(cpu_flag)},
     [](const Char_Work &cw) {
         EXPECT_EQ(cw.round_wins, 0);
         EXPECT_EQ(cw.round_wins_prev, 0);
         EXPECT_EQ(cw.gauge, 0.0f);
         EXPECT_EQ(cw.combo_record, 0);
         EXPECT_EQ(cw.cpu_flag, 0);
     }},
    {"EveryBattleFrame", Clear_Char_Frame_Flags,
     {SPAN(extra_draw), SPAN(camera_mode), SPAN(invisible), SPAN(cpu_cue), SPAN(alt_texture),
      SPAN(face_attacker), SPAN(pin_on_hit), SPAN(force_launch), SPAN(arc_trace), SPAN(pose_step)},
     [](const Char_Work &cw) {
         EXPECT_EQ(cw.extra_draw, 0);
         EXPECT_EQ(cw.camera_mode, 0);
         EXPECT_EQ(cw.invisible, 0);
         EXPECT_EQ(cw.cpu_cue, 0);
         EXPECT_EQ(cw.alt_texture, 0);
         EXPECT_EQ(cw.face_attacker, 0);
         EXPECT_EQ(cw.pin_on_hit, 0);
         EXPECT_EQ(cw.force_launch, 0);
         EXPECT_EQ(cw.arc_trace, 0.0f);
         // The one field set to 1 instead of 0 here; the round-start reset leaves the same field
         // at 0.
         EXPECT_EQ(cw.pose_step, 1);
     }},
    {"MatchEnd", Save_Char_Team_Picks,
     {SPAN(prev_team_order), SPAN(prev_team_costume), SPAN(posed), SPAN(team_pick_state),
      SPAN(team_pick_flags)},
     [](const Char_Work &cw) {
         // These are the picks the test put into team_order and team_costume. The two sources are
         // not in the changed list, so they must survive being copied.
         EXPECT_EQ(cw.prev_team_order, (std::array<int, 3>{11, 12, 13}));
         EXPECT_EQ(cw.prev_team_costume, (std::array<int, 3>{1, 0, 2}));
         EXPECT_EQ(cw.posed, 0);
         EXPECT_EQ(cw.team_pick_state, 0);
         EXPECT_EQ(cw.team_pick_flags, (std::array<int, 3>{0, 0, 0}));
     }},
};

class CharWorkLifecycle : public testing::TestWithParam<Lifecycle_Case> {};

TEST_P(CharWorkLifecycle, WritesItsFieldsOnly)
{
    const Lifecycle_Case &c = GetParam();
    // Row 5 is included because these resets accept every row of the table, unlike the round
    // reset, which takes fighter rows only.
    for (int row : {0, 1, 5}) {
        SCOPED_TRACE("row " + std::to_string(row));
        Char_Work &cw = g_Char_Work[row];
        Scribble_Row(cw);
        cw.team_order = {11, 12, 13};
        cw.team_costume = {1, 0, 2};
        // The snapshot has to come after the team picks are written, or those writes would be
        // reported as changes made by the reset.
        const Row_Bytes before = Take_Row_Bytes(cw);
        ASSERT_EQ(c.reset(row), 1);
        c.check(cw);
        Expect_Unchanged_Outside(before, cw, c.changed);
    }
    EXPECT_EQ(c.reset(-1), 0);
    EXPECT_EQ(c.reset(CHAR_WORK_ROWS), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharWorkLifecycle, testing::ValuesIn(LIFECYCLE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
