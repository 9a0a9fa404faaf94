// pad_file_test.cpp -- "Pad Config.dat" as the pad tool reads and writes it, and the
// tool's file read back by the game
#include "padconfig/padconfig.h"
#include "platform/text.h"
#include "shell/settings_reset.h"
#include "shell/shell.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int KEEP = 77;   // set before reading: what a value the file lacks keeps

// The file's layout with the values as text.
std::string Pad_File(const char *const values[12])
{
    std::string text = Utf8_To_Sjis("パッドコンフィグ") + "\n";
    for (int i = 0; i < 10; i++)
        text += std::to_string(i / 5 + 1) + "P_Button_" + std::to_string(i % 5 + 1) + ":" + values[i] + "\n";
    return text + "2P_Index:" + values[10] + "\n2P_Index:" + values[11] + "\n";
}

const char *const ONE_DIGIT[12] = {"3", "1", "2", "4", "5", "1", "2", "3", "4", "5", "0", "1"};
const char *const WIDE[12] = {"10", "30", "31", "0", "99999999999", "29", "+3", "-2", "1x", "x1", "12", "-1"};

struct Read_Case {
    const char *name;
    std::string text;
    int buttons[2][5];   // 1-based, 0 none
    int positions[2];
};

const Read_Case READ_CASES[] = {
    {"OneDigitValues", Pad_File(ONE_DIGIT), {{3, 1, 2, 4, 5}, {1, 2, 3, 4, 5}}, {0, 1}},
    // Buttons 10-30 read whole; what the tool cannot assign is none; -1 is no controller.
    {"WideValues", Pad_File(WIDE), {{10, 30, 0, 0, 0}, {29, 3, 0, 1, 0}}, {12, -1}},
    {"ShortFileKeepsTheRest", "t\na:2\nb:13", {{2, 13, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
    {"ColonAtTheEnd", "a:2\nb:", {{2, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}}, {KEEP, KEEP}},
    {"ValuesAfterTwelfthDropped", Pad_File(ONE_DIGIT) + "x:9\ny:9\n", {{3, 1, 2, 4, 5}, {1, 2, 3, 4, 5}}, {0, 1}},
    // A character that starts no number is no button (a ':' as well); the
    // end-of-text byte ends a text-mode read.
    {"GarbageCharacters", "\x81\x40::\x1f:\xff" "7:-:A:5:\x1a:9", {{0, 0, 0, 0, 5}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
    // 258 characters are read, the digits of a number among them.
    {"ReadStopsAt258", std::string(257, '.') + ":3", {{KEEP, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
    {"NumberCutAt258", std::string(256, '.') + ":12", {{1, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
};

class ReadPadConfig : public testing::TestWithParam<Read_Case> {
protected:
    void SetUp() override
    {
        Reset_Pad_Tool();
        for (int &v : g_Tool_Pad_Slot)
            v = KEEP;
        g_Tool_Pad_Combo_Index[0] = g_Tool_Pad_Combo_Index[1] = KEEP;
    }
    void TearDown() override { Reset_Pad_Tool(); }
    Scoped_Work_Dir dir_;
};

TEST_P(ReadPadConfig, KeepsButtonsOneBased)
{
    const Read_Case &c = GetParam();
    dir_.write("Pad Config.dat", c.text);
    ASSERT_EQ(Read_Pad_Config(), 1);
    for (int p = 0; p < 2; p++) {
        for (int s = 0; s < 5; s++)
            EXPECT_EQ(g_Tool_Pad_Slot[p * 10 + s], c.buttons[p][s]) << "player " << p << " slot " << s;
        EXPECT_EQ(g_Tool_Pad_Combo_Index[p], c.positions[p]) << "player " << p;
    }
    // The waiting flags are never read from the file.
    for (int p = 0; p < 2; p++)
        for (int s = 0; s < 5; s++)
            EXPECT_EQ(g_Tool_Pad_Slot[TOOL_WAIT_BASE + p * 10 + s], KEEP);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadPadConfig, testing::ValuesIn(READ_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(ReadPadConfigMissing, ReturnsZeroAndChangesNothing)
{
    Scoped_Work_Dir dir;
    Reset_Pad_Tool();
    g_Tool_Pad_Slot[0] = 4;
    EXPECT_EQ(Read_Pad_Config(), 0);
    EXPECT_EQ(g_Tool_Pad_Slot[0], 4);
    Reset_Pad_Tool();
}

// ---------------------------------------------------------------------------

struct Trip_Case {
    const char *name;
    int buttons[2][5];
    int positions[2];
};

const Trip_Case TRIP_CASES[] = {
    {"OneDigit", {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}, {0, 1}},
    {"TwoDigit", {{10, 12, 19, 20, 30}, {11, 29, 1, 9, 25}}, {3, 0}},
    {"Unassigned", {{0, 0, 7, 0, 0}, {0, 0, 0, 0, 30}}, {1, 0}},
    {"NoControllers", {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}, {-1, -1}},
};

class PadConfigRoundTrip : public testing::TestWithParam<Trip_Case> {
protected:
    void SetUp() override { Reset_Pad_Tool(); }
    void TearDown() override { Reset_Pad_Tool(); }
    Scoped_Work_Dir dir_;
};

// What the tool writes, the tool reads back as it was and the game reads as
// 0-based buttons (-1 for none).
TEST_P(PadConfigRoundTrip, BothReadersGetWhatTheToolWrote)
{
    const Trip_Case &c = GetParam();
    int slots[TOOL_PAD_SLOT_SIZE] = {};
    for (int p = 0; p < 2; p++)
        for (int s = 0; s < 5; s++)
            slots[p * 10 + s] = c.buttons[p][s];
    dir_.write("Pad Config.dat", Format_Pad_Config_Text(slots, c.positions));

    ASSERT_EQ(Read_Pad_Config(), 1);
    Reset_Settings_Globals();
    ASSERT_EQ(Load_Pad_Config(), 1);
    for (int p = 0; p < 2; p++) {
        for (int s = 0; s < 5; s++) {
            EXPECT_EQ(g_Tool_Pad_Slot[p * 10 + s], c.buttons[p][s]) << "tool, player " << p << " slot " << s;
            EXPECT_EQ(g_Pad_Button[p][s], c.buttons[p][s] - 1) << "game, player " << p << " slot " << s;
        }
        EXPECT_EQ(g_Tool_Pad_Combo_Index[p], c.positions[p]) << "tool, player " << p;
        EXPECT_EQ(g_Pad_Index[p], c.positions[p]) << "game, player " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PadConfigRoundTrip, testing::ValuesIn(TRIP_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(FormatPadConfigText, WritesTheThirteenLinesInShiftJis)
{
    int slots[TOOL_PAD_SLOT_SIZE] = {};
    for (int s = 0; s < 5; s++) {
        slots[s] = s + 1;
        slots[10 + s] = 26 + s;
        slots[TOOL_WAIT_BASE + s] = 1;   // waiting flags are not written
    }
    const int positions[2] = {2, -1};
    EXPECT_EQ(Format_Pad_Config_Text(slots, positions),
              Utf8_To_Sjis("パッドコンフィグ\n") +
                  "1P_Button_1:1\n1P_Button_2:2\n1P_Button_3:3\n1P_Button_4:4\n1P_Button_5:5\n"
                  "2P_Button_1:26\n2P_Button_2:27\n2P_Button_3:28\n2P_Button_4:29\n2P_Button_5:30\n"
                  "2P_Index:2\n2P_Index:-1\n");
}

}  // namespace
