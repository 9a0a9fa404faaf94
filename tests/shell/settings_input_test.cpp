// settings_input_test.cpp -- "Pad Config.dat" and "Keyboard Config.dat": buttons,
// controllers and keys of both players, and the missing files
#include "shell/settings_reset.h"

#include "platform/text.h"
#include "shell/shell.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

// The layout the pad configuration tool writes, with the values as text.
std::string Pad_File(const char *const values[12], const char *line_end = "\n")
{
    std::string text = Utf8_To_Sjis("パッドコンフィグ") + line_end;
    for (int i = 0; i < 10; i++)
        text += std::to_string(i / 5 + 1) + "P_Button_" + std::to_string(i % 5 + 1) + ":" + values[i] + line_end;
    text += std::string("2P_Index:") + values[10] + line_end;
    text += std::string("2P_Index:") + values[11] + line_end;
    return text;
}

const char *const PAD_TOOL_VALUES[12] = {"3", "1", "2", "4", "5", "1", "2", "3", "4", "5", "0", "1"};
const char *const PAD_ODD_VALUES[12] = {"0", "12", "9", "\xff", "A", "1", "1", "1", "1", "1", "-1", "7"};
// Buttons the tool can assign (1-30) read whole; the rest are no button.
const char *const PAD_WIDE_VALUES[12] = {"10", "30", "31", "05", "99999999999", "29", "+3", "-2", "1x", "x1", "12", "-5"};

constexpr int KEEP = 77;   // value set before reading: what a missing entry keeps

struct Pad_Case {
    const char *name;
    std::string text;
    int buttons[2][5];
    int index[2];
};

const Pad_Case PAD_CASES[] = {
    {"ToolLayout", Pad_File(PAD_TOOL_VALUES), {{2, 0, 1, 3, 4}, {0, 1, 2, 3, 4}}, {0, 1}},
    {"WindowsLineEnds", Pad_File(PAD_TOOL_VALUES, "\r\n"), {{2, 0, 1, 3, 4}, {0, 1, 2, 3, 4}}, {0, 1}},
    // 0 and characters that start no number are "no button"; 12 reads whole
    // (button 11); a controller of -1 is no controller.
    {"OddValues", Pad_File(PAD_ODD_VALUES), {{-1, 11, 8, -1, -1}, {0, 0, 0, 0, 0}}, {-1, 7}},
    {"WideValues", Pad_File(PAD_WIDE_VALUES), {{9, 29, -1, 4, -1}, {28, 2, -1, 0, -1}}, {12, -1}},
    // A sign with no digit is one character of no number; what follows it is
    // ordinary text again, a ':' included.
    {"SignWithoutDigits", ":-x:3:-:5", {{-1, 2, -1, 4, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}}, {KEEP, KEEP}},
    {"GarbageBetweenValues", "\x81\x40::\x1f:\xff" "7:::8", {{-1, -1, -1, 7, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
    {"LineBreakAfterColonIsNoButton", ":\n:2", {{-1, 1, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}}, {KEEP, KEEP}},
    {"FewerValuesKeepTheRest", "t\na:2\nb:3\n", {{1, 2, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}}, {KEEP, KEEP}},
    {"ColonAtTheEnd", "a:2\nb:", {{1, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}}, {KEEP, KEEP}},
    {"ValuesAfterTwelfthDropped", Pad_File(PAD_TOOL_VALUES) + "x:5\ny:6\n", {{2, 0, 1, 3, 4}, {0, 1, 2, 3, 4}},
     {0, 1}},
    // 258 characters are read: the pair that starts at 258 is not.
    {"ReadStopsAt258", std::string(257, '.') + ":3", {{KEEP, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
    {"PairEndingAt258Read", std::string(256, '.') + ":3", {{2, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
    // The digits of a number count toward the 258 characters: a number cut
    // there reads as the digits before the cut.
    {"NumberEndingAt258Read", std::string(255, '.') + ":12", {{11, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
    {"NumberCutAt258", std::string(256, '.') + ":12", {{0, KEEP, KEEP, KEEP, KEEP}, {KEEP, KEEP, KEEP, KEEP, KEEP}},
     {KEEP, KEEP}},
};

class LoadPadConfig : public testing::TestWithParam<Pad_Case> {
protected:
    void SetUp() override
    {
        Reset_Settings_Globals();
        for (auto &player : g_Pad_Button)
            for (int &b : player)
                b = KEEP;
        g_Pad_Index[0] = g_Pad_Index[1] = KEEP;
    }
    Scoped_Work_Dir dir_;
};

TEST_P(LoadPadConfig, SetsButtonsAndControllers)
{
    const Pad_Case &c = GetParam();
    dir_.write("Pad Config.dat", c.text);
    ASSERT_EQ(Load_Pad_Config(), 1);
    for (int p = 0; p < 2; p++) {
        for (int s = 0; s < 5; s++)
            EXPECT_EQ(g_Pad_Button[p][s], c.buttons[p][s]) << "player " << p << " slot " << s;
        EXPECT_EQ(g_Pad_Index[p], c.index[p]) << "player " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadPadConfig, testing::ValuesIn(PAD_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------

// "label:code" lines for the given codes as text.
std::string Keyboard_File(std::initializer_list<const char *> codes)
{
    std::string text = "keys\n";
    int n = 0;
    for (const char *c : codes)
        text += "k" + std::to_string(n++) + ":" + c + "\n";
    return text;
}

struct Keyboard_Case {
    const char *name;
    std::string text;
    int keys[2][9];   // up, down, left, right, light, medium, strong, special, H attack
};

const Keyboard_Case KEYBOARD_CASES[] = {
    {"TwoPlayers",
     Keyboard_File({"19", "33", "32", "34", "36", "37", "38", "22", "23",
                    "200", "208", "203", "205", "79", "80", "81", "75", "76"}),
     {{19, 33, 32, 34, 36, 37, 38, 22, 23}, {200, 208, 203, 205, 79, 80, 81, 75, 76}}},
    // Codes that name no key read as 0; 1 and 255 are the edges of the keyboard state.
    {"CodesOutsideOneTo255", Keyboard_File({"0", "256", "-5", "300", "255", "1", "99999999999", "+7", "0x10"}),
     {{0, 0, 0, 0, 255, 1, 0, 7, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    // A value that is no number reads as 0 and the next ':' is still found.
    {"NotANumber", "a:abc\nb:5\nc:\nd:6\n", {{0, 5, 0, 6, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {"ColonsBackToBack", "a::9", {{0, 9, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {"MissingEntriesAreNoKey", Keyboard_File({"17", "31"}), {{17, 31, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {"ExtraValuesDropped",
     Keyboard_File({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17",
                    "18", "19", "20"}),
     {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}}},
    // The digits of the numbers do not count toward the 258 characters.
    {"NumberDigitsDoNotCount", [] {
         std::string t;
         for (int i = 0; i < 18; i++)
             t += ":" + std::string(30, '0') + "42\n";
         return t;
     }(),
     {{42, 42, 42, 42, 42, 42, 42, 42, 42}, {42, 42, 42, 42, 42, 42, 42, 42, 42}}},
    {"ReadStopsAt258", std::string(258, '.') + ":5", {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {"ShiftJisLabels", Utf8_To_Sjis("1P_上:200\n1P_下:208\n"), {{200, 208, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
};

class LoadKeyboardConfig : public testing::TestWithParam<Keyboard_Case> {
protected:
    void SetUp() override
    {
        Reset_Settings_Globals();
        for (int *keys : KEY_TABLES)
            keys[0] = keys[1] = KEEP;
    }
    int *const KEY_TABLES[9] = {g_Key_Up, g_Key_Down, g_Key_Left, g_Key_Right, g_Key_Light,
                                g_Key_Medium, g_Key_Strong, g_Key_Special, g_Key_H_Attack};
    Scoped_Work_Dir dir_;
};

TEST_P(LoadKeyboardConfig, SetsKeysOfBothPlayers)
{
    const Keyboard_Case &c = GetParam();
    dir_.write("Keyboard Config.dat", c.text);
    ASSERT_EQ(Load_Keyboard_Config(), 1);
    for (int p = 0; p < 2; p++)
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(KEY_TABLES[k][p], c.keys[p][k]) << "player " << p << " key " << k;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadKeyboardConfig, testing::ValuesIn(KEYBOARD_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------

struct Required_File {
    const char *name;
    const char *file;
    int (*load)();
};

const Required_File REQUIRED_FILES[] = {
    {"Custom", "Custom.dat", Load_Custom},
    {"PadConfig", "Pad Config.dat", Load_Pad_Config},
    {"KeyboardConfig", "Keyboard Config.dat", Load_Keyboard_Config},
};

class RequiredSettingsFileDeathTest : public testing::TestWithParam<Required_File> {};

// The process ends with code 0, prints nothing and writes nothing.
TEST_P(RequiredSettingsFileDeathTest, MissingFileEndsTheProcessQuietly)
{
    Reset_Settings_Globals();
    Scoped_Work_Dir dir;
    // The other required files are there: only the one under test is missing.
    dir.write("Custom.dat", "a:2\n");
    dir.write("Pad Config.dat", "a:1\n");
    dir.write("Keyboard Config.dat", "a:1\n");
    std::filesystem::remove(dir.path() + "/" + GetParam().file);
    EXPECT_EXIT(GetParam().load(), testing::ExitedWithCode(0), "^$");
    int files = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path()))
        files++;
    EXPECT_EQ(files, 2);
}

INSTANTIATE_TEST_SUITE_P(Files, RequiredSettingsFileDeathTest, testing::ValuesIn(REQUIRED_FILES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
