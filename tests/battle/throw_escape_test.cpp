// throw_escape_test.cpp -- breaking a throw in the input step: buttons, timing, stances, the computer's odds
#include "battle_input_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a player holds in a frame.
enum Press : unsigned {
    P_LIGHT = 1u << 0,
    P_MEDIUM = 1u << 1,
    P_STRONG = 1u << 2,
    P_SPECIAL = 1u << 3,
    P_H_ATTACK = 1u << 4,
    P_FORWARD = 1u << 5,
    P_BACK = 1u << 6,
};
constexpr unsigned P_ESCAPE = P_STRONG | P_FORWARD;

/*
ThrowEscape

No keyboard device: the input step skips the devices and reads the key
state the test writes. Both rows free of any action, row 0 facing +x.
*/
class ThrowEscape : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(g_Keyboard_Device, nullptr);
        Reset_Battle_Input();
        for (Char_Work &cw : g_Char_Work)
            cw.free_timer = 10;
        Set_Random_Seed(1);
    }
    void TearDown() override { Reset_Battle_Input(); }

    static void Set_Key(int code, bool held) { g_Key_State[code] = held ? KEY_HELD_BIT : 0; }

    static void Hold(int row, unsigned press)
    {
        Set_Key(g_Key_Light[row], press & P_LIGHT);
        Set_Key(g_Key_Medium[row], press & P_MEDIUM);
        Set_Key(g_Key_Strong[row], press & P_STRONG);
        Set_Key(g_Key_Special[row], press & P_SPECIAL);
        Set_Key(g_Key_H_Attack[row], press & P_H_ATTACK);
        bool right_is_forward = g_Char_Work[row].facing > 0;
        Set_Key(g_Key_Right[row], press & (right_is_forward ? P_FORWARD : P_BACK));
        Set_Key(g_Key_Left[row], press & (right_is_forward ? P_BACK : P_FORWARD));
    }

    // The frame in which `thrower` caught the other row, as the throw leaves them.
    static void Catch(int thrower)
    {
        Char_Work &cw = g_Char_Work[thrower];
        cw.state = Throw;
        cw.throw_escape_window = 7;
        cw.escape_latch = 1;
        g_Char_Work[1 - thrower].state = STAND;
    }

    static bool Escaped() { return g_Char_Work[0].state == DAM && g_Char_Work[1].state == DAM; }
};

// ---------------------------------------------------------------------------
// A human victim

struct Escape_Case {
    const char *name;
    int thrower;
    int first_press;     // frame after the catch from which the victim holds `press`
    unsigned press;
    int victim_state;
    int guard_active;
    int free_timer;
    int game_mode;
    int escape_frame;    // 0: never
};

const Escape_Case ESCAPE_CASES[] = {
    {"AtOnce", 0, 1, P_ESCAPE, STAND, 0, 10, GAME_MODE_VERSUS, 1},
    // The window runs down before row 1 reads it when row 0 throws, after when row 1 throws.
    {"LastFrameRowZeroThrows", 0, 6, P_ESCAPE, STAND, 0, 10, GAME_MODE_VERSUS, 6},
    {"TooLateRowZeroThrows", 0, 7, P_ESCAPE, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"LastFrameRowOneThrows", 1, 7, P_ESCAPE, STAND, 0, 10, GAME_MODE_VERSUS, 7},
    {"TooLateRowOneThrows", 1, 8, P_ESCAPE, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"MediumAlsoPressed", 0, 1, P_ESCAPE | P_MEDIUM, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"LightAlsoPressed", 1, 1, P_ESCAPE | P_LIGHT, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"SpecialAlsoPressed", 0, 1, P_ESCAPE | P_SPECIAL, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"HAttackAlsoPressed", 0, 1, P_ESCAPE | P_H_ATTACK, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"StrongAlone", 0, 1, P_STRONG, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"StrongAndBack", 0, 1, P_STRONG | P_BACK, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"ForwardAlone", 0, 1, P_FORWARD, STAND, 0, 10, GAME_MODE_VERSUS, 0},
    {"StanceWithoutGuard", 0, 1, P_ESCAPE, ST_BG, 0, 10, GAME_MODE_VERSUS, 0},
    {"AirStanceWithoutGuard", 1, 1, P_ESCAPE, J_BG, 0, 10, GAME_MODE_VERSUS, 0},
    {"StanceGuarding", 0, 1, P_ESCAPE, D_BG, 1, 10, GAME_MODE_VERSUS, 1},
    {"NotFreeOfAnAction", 0, 1, P_ESCAPE, STAND, 0, 0, GAME_MODE_VERSUS, 0},
    {"Arcade", 1, 2, P_ESCAPE, STAND, 0, 10, GAME_MODE_ARCADE, 2},
    {"TrainingHasNoEscape", 0, 1, P_ESCAPE, STAND, 0, 10, GAME_MODE_TRAINING, 0},
};

class ThrowEscapeHuman : public ThrowEscape, public testing::WithParamInterface<Escape_Case> {};

TEST_P(ThrowEscapeHuman, BreaksTheThrowOnlyInItsWindow)
{
    const Escape_Case &c = GetParam();
    g_Game_Mode = c.game_mode;
    int victim = 1 - c.thrower;
    Catch(c.thrower);
    Char_Work &v = g_Char_Work[victim];
    v.state = c.victim_state;
    v.guard_active = c.guard_active;
    v.free_timer = c.free_timer;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        cw.invulnerable = 1;
        cw.in_combo = 1;
        cw.clock = 3.0f;
        cw.clock_speed = 0.5f;
        cw.phase = 2;
    }

    int escaped_at = 0;
    for (int frame = 1; frame <= 12 && !escaped_at; frame++) {
        Hold(victim, frame >= c.first_press ? c.press : 0);
        EXPECT_EQ(Update_Input(), 1);
        if (Escaped())
            escaped_at = frame;
    }
    EXPECT_EQ(escaped_at, c.escape_frame);
    if (!escaped_at)
        return;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Char_Work &cw = g_Char_Work[row];
        EXPECT_FLOAT_EQ(cw.launch, 1.4f);
        EXPECT_EQ(cw.busy_a, 1);
        EXPECT_EQ(cw.busy_b, 1);
        EXPECT_EQ(cw.attack_armed, 1);
        EXPECT_EQ(cw.clock, 0.0f);
        EXPECT_EQ(cw.clock_speed, 0.0f);
        EXPECT_EQ(cw.phase, 0);
        EXPECT_EQ(cw.invulnerable, 0);
        EXPECT_EQ(cw.in_combo, 0);
    }
    EXPECT_EQ(v.escape_latch, 1);
    EXPECT_EQ(v.escape_lock, 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, ThrowEscapeHuman, testing::ValuesIn(ESCAPE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Held from before the throw, strong and forward attempt on every other
// frame, so the escape comes one or two frames after the catch.
class ThrowEscapeHeld : public ThrowEscape, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ThrowEscapeHeld, AttemptsOnEveryOtherFrame)
{
    auto [catch_after, escape_frame] = GetParam();
    Char_Work &v = g_Char_Work[1];
    Hold(1, P_ESCAPE);
    for (int frame = 1; frame <= catch_after; frame++) {
        Update_Input();
        EXPECT_EQ(v.escape_latch, frame % 2) << "frame " << frame;
        if (frame % 2) {
            EXPECT_EQ(v.escape_lock, 3) << "frame " << frame;
        }
    }
    Catch(0);
    int frame = catch_after;
    while (!Escaped() && frame < catch_after + 5) {
        frame++;
        Update_Input();
    }
    EXPECT_TRUE(Escaped());
    EXPECT_EQ(frame, escape_frame);
}

INSTANTIATE_TEST_SUITE_P(Catches, ThrowEscapeHeld,
                         testing::Values(std::pair{3, 5}, std::pair{4, 5}, std::pair{5, 7}));

TEST_F(ThrowEscape, ReleasingStrongClearsTheLatch)
{
    Char_Work &v = g_Char_Work[1];
    Hold(1, P_ESCAPE);
    Update_Input();
    ASSERT_EQ(v.escape_latch, 1);
    Hold(1, P_FORWARD);
    Update_Input();
    EXPECT_EQ(v.escape_latch, 0);
    EXPECT_EQ(v.escape_lock, 2);
    // So a fresh press attempts at once.
    Catch(0);
    Hold(1, P_ESCAPE);
    Update_Input();
    EXPECT_TRUE(Escaped());
}

// ---------------------------------------------------------------------------
// A computer victim: its buttons do not matter, a roll decides

// A seed whose first Random(100) falls in [lo, hi].
uint32_t Find_Seed(int lo, int hi)
{
    for (uint32_t seed = 1; seed < 100000; seed++) {
        Set_Random_Seed(seed);
        int roll = Random(100);
        if (roll >= lo && roll <= hi)
            return seed;
    }
    return 0;
}

struct Cpu_Case {
    const char *name;
    int difficulty;
    int roll_lo, roll_hi;   // the first roll of the step
    bool escapes;           // in the first frame after the catch
};

const Cpu_Case CPU_CASES[] = {
    {"HardHighRoll", 3, 71, 99, true},
    {"HardMiddleRoll", 3, 31, 70, true},
    {"HardLowRoll", 3, 0, 30, false},
    {"NormalHighRoll", 2, 71, 99, true},
    {"NormalMiddleRoll", 2, 31, 70, false},
    {"EasyHighRoll", 1, 71, 99, false},
    {"EasiestHighRoll", 0, 71, 99, false},
};

class ThrowEscapeCpu : public ThrowEscape, public testing::WithParamInterface<Cpu_Case> {};

TEST_P(ThrowEscapeCpu, RollsAgainstTheDifficulty)
{
    const Cpu_Case &c = GetParam();
    uint32_t seed = Find_Seed(c.roll_lo, c.roll_hi);
    ASSERT_NE(seed, 0u);
    g_Difficulty = c.difficulty;
    g_Cpu_Control[1] = 1;
    Hold(1, P_MEDIUM | P_BACK);   // a computer row's keys do not count
    Catch(0);
    Set_Random_Seed(seed);
    Update_Input();
    EXPECT_EQ(Escaped(), c.escapes);
}

INSTANTIATE_TEST_SUITE_P(Rows, ThrowEscapeCpu, testing::ValuesIn(CPU_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ThrowEscape, ComputerRollsEveryFrameFromDifficultyTwo)
{
    g_Cpu_Control[1] = 1;
    for (int difficulty : {0, 1, 2, 3}) {
        g_Difficulty = difficulty;
        Set_Random_Seed(7);
        for (int frame = 0; frame < 4; frame++)
            Update_Input();   // no throw: every step still decides
        int next = Random(32768);
        Set_Random_Seed(7);
        int rolls = difficulty >= 2 ? 4 : 0;
        for (int i = 0; i < rolls; i++)
            Random(100);
        EXPECT_EQ(next, Random(32768)) << "difficulty " << difficulty;
    }
}

// ---------------------------------------------------------------------------
// Network play reads the buttons from the message

struct Net_Escape_Case {
    const char *name;
    int slot;
    const char *text;
    bool escapes;
};

// Row 1 faces -x: forward is its left key (slot 8).
const Net_Escape_Case NET_ESCAPE_CASES[] = {
    {"NothingElse", 0, "0", true},
    {"MediumKey", 11, "128", false},
    {"LightPad", 2, "128", false},
    {"SpecialPad", 5, "384", false},
    {"HAttackSlot", 14, "128", false},
    // The up key's slot is not read as the H-attack button.
    {"UpKey", 6, "128", true},
    {"OverlongMedium", 11, "12812812812812", true},
    {"MediumOutOfRange", 3, "2147483776", true},
};

class ThrowEscapeNet : public ThrowEscape, public testing::WithParamInterface<Net_Escape_Case> {};

TEST_P(ThrowEscapeNet, ReadsTheVictimsSlots)
{
    const Net_Escape_Case &c = GetParam();
    g_Net_Mode = NET_MODE_WINSOCK;
    Set_Net_Slot(1, 12, "128");   // strong key
    Set_Net_Slot(1, NET_SLOT_KEY_LEFT, "128");
    Set_Net_Slot(1, c.slot, c.text);
    Catch(0);
    Update_Input();
    EXPECT_EQ(Escaped(), c.escapes);
}

INSTANTIATE_TEST_SUITE_P(Slots, ThrowEscapeNet, testing::ValuesIn(NET_ESCAPE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The back-press detector

struct Back_Case {
    const char *name;
    int row;
    int cpu;
    const char *frames;   // per frame: L left key, R right key, S stick left, . nothing
    const char *states;   // guard_state after each frame
};

const Back_Case BACK_CASES[] = {
    {"HeldLong", 0, 0, "LLLLLLLLLLLLLLLL", "1111111122222000"},
    {"PressesDuringTheCycle", 0, 0, "L.L.L.L.L.L.L.L.", "1111111122222011"},
    {"ForwardIsNotBack", 0, 0, "RRRR", "0000"},
    {"FacingLeftBackIsRight", 1, 0, "RRRRRRRRR", "111111112"},
    {"FacingLeftLeftIsForward", 1, 0, "LLLL", "0000"},
    {"StickCounts", 0, 0, "SSS...S", "1111111"},
    {"ComputerRowToo", 1, 1, "R.........", "1111111122"},
};

class BackPressDetector : public ThrowEscape, public testing::WithParamInterface<Back_Case> {};

TEST_P(BackPressDetector, GivesEightFramesThenFive)
{
    const Back_Case &c = GetParam();
    g_Cpu_Control[c.row] = c.cpu;
    std::string states;
    for (const char *f = c.frames; *f; f++) {
        Set_Key(g_Key_Left[c.row], *f == 'L');
        Set_Key(g_Key_Right[c.row], *f == 'R');
        g_Stick_Dir[c.row][STICK_LEFT] = *f == 'S';
        Update_Input();
        states += static_cast<char>('0' + g_Char_Work[c.row].guard_state);
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(g_Char_Work[1 - c.row].guard_state, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, BackPressDetector, testing::ValuesIn(BACK_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
