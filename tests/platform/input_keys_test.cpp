// input_keys_test.cpp -- the scan-code table: desktop keys, virtual keys and names
#include "platform/input.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keys the game, its settings files and its scripts use: the desktop's
// number (USB HID usage), the scan code "Keyboard Config.dat" stores and
// the virtual key of its window messages.
struct Key_Case {
    // Serves both as the name to look up and as the suffix of the test's name, so it must be
    // unique and hold only letters, digits or underscores.
    const char *name;
    int hid;
    int scan;
    // Several keys may share one: RETURN (28) and NUMPADENTER (156) both give VK_RETURN. The rows
    // therefore check only the way from scan code to virtual key.
    int vk;
};

// A row reads name, desktop number, scan code, virtual key: the up arrow arrives as 82, is stored
// as 200 and is sent to the window as VK_UP.
const Key_Case KEY_CASES[] = {
    {"ESCAPE", 41, 1, VK_ESCAPE},       {"DIGIT1", 30, 2, '1'},          {"DIGIT0", 39, 11, '0'},
    {"Q", 20, 16, 'Q'},                 {"W", 26, 17, 'W'},              {"A", 4, 30, 'A'},
    {"S", 22, 31, 'S'},                 {"D", 7, 32, 'D'},               {"L", 15, 38, 'L'},
    {"Z", 29, 44, 'Z'},                 {"X", 27, 45, 'X'},              {"C", 6, 46, 'C'},
    {"SPACE", 44, 57, VK_SPACE},        {"RETURN", 40, 28, VK_RETURN},   {"F1", 58, 59, VK_F1},
    {"F4", 61, 62, VK_F4},              {"F10", 67, 68, VK_F10},         {"F11", 68, 87, VK_F11},
    {"F12", 69, 88, VK_F12},            {"UP", 82, 200, VK_UP},          {"DOWN", 81, 208, VK_DOWN},
    {"LEFT", 80, 203, VK_LEFT},         {"RIGHT", 79, 205, VK_RIGHT},    {"PRIOR", 75, 201, VK_PRIOR},
    {"NEXT", 78, 209, VK_NEXT},         {"HOME", 74, 199, VK_HOME},      {"END", 77, 207, VK_END},
    {"INSERT", 73, 210, VK_INSERT},     {"DELETE", 76, 211, VK_DELETE},  {"NUMPAD0", 98, 82, VK_NUMPAD0},
    {"NUMPAD1", 89, 79, VK_NUMPAD1},    {"NUMPAD2", 90, 80, VK_NUMPAD2}, {"NUMPAD4", 92, 75, VK_NUMPAD4},
    {"NUMPAD5", 93, 76, VK_NUMPAD5},    {"NUMPAD6", 94, 77, VK_NUMPAD6}, {"NUMPAD8", 96, 72, VK_NUMPAD8},
    {"NUMPADENTER", 88, 156, VK_RETURN}, {"LSHIFT", 225, 42, VK_SHIFT},  {"RSHIFT", 229, 54, VK_SHIFT},
    {"LCONTROL", 224, 29, VK_CONTROL},  {"RCONTROL", 228, 157, VK_CONTROL}, {"LMENU", 226, 56, VK_MENU},
    {"RMENU", 230, 184, VK_MENU},       {"DIVIDE", 84, 181, VK_DIVIDE},  {"YEN", 137, 125, VK_OEM_5},
};

class ScanCodeTable : public testing::TestWithParam<Key_Case> {};

// The scan code is the hub: the desktop number and the name must both lead to it, and it must lead
// back to the virtual key and to the name exactly as the table spells it. An alias is not enough:
// 28 has to answer "RETURN", not "ENTER".
TEST_P(ScanCodeTable, DesktopKeyNameAndVirtualKeyAgree)
{
    const Key_Case &c = GetParam();
    EXPECT_EQ(Scan_Code_From_Hid_Usage(c.hid), c.scan);
    EXPECT_EQ(Virtual_Key_From_Scan_Code(c.scan), c.vk);
    EXPECT_EQ(Scan_Code_From_Name(c.name), c.scan);
    ASSERT_NE(Get_Scan_Code_Name(c.scan), nullptr);
    EXPECT_STREQ(Get_Scan_Code_Name(c.scan), c.name);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScanCodeTable, testing::ValuesIn(KEY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Zero means no key in both directions, so callers can test the result as a truth value. Names
// have to match whole: "ESCAPEX" finds nothing although it begins with a known name.
TEST(ScanCodeLookup, UnknownKeysAreCodeZero)
{
    for (int hid : {0, 1, 2, 3, 255, 256, -4, 300, 1000})   // error codes, out of range, media keys
        EXPECT_EQ(Scan_Code_From_Hid_Usage(hid), 0) << hid;
    EXPECT_EQ(Virtual_Key_From_Scan_Code(0), 0);
    EXPECT_EQ(Virtual_Key_From_Scan_Code(256), 0);
    EXPECT_EQ(Get_Scan_Code_Name(0), nullptr);
    EXPECT_EQ(Get_Scan_Code_Name(0x54), nullptr);   // a hole in the numbering
    EXPECT_EQ(Scan_Code_From_Name(""), 0);
    EXPECT_EQ(Scan_Code_From_Name("NOSUCHKEY"), 0);
    EXPECT_EQ(Scan_Code_From_Name("ESCAPEX"), 0);
    EXPECT_EQ(Scan_Code_From_Virtual_Key(0), 0);
}

// An alias leads to the same code as the main name: "pgdn" gives 209 like NEXT, and "PageUp" gives
// 201 like PRIOR.
TEST(ScanCodeLookup, NamesIgnoreCaseAndTakeAliases)
{
    EXPECT_EQ(Scan_Code_From_Name("escape"), 1);
    EXPECT_EQ(Scan_Code_From_Name("Esc"), 1);
    EXPECT_EQ(Scan_Code_From_Name("pgdn"), 209);
    EXPECT_EQ(Scan_Code_From_Name("PageUp"), 201);
    EXPECT_EQ(Scan_Code_From_Name("enter"), 28);
    EXPECT_EQ(Scan_Code_From_Virtual_Key(VK_F5), 63);
    EXPECT_EQ(Scan_Code_From_Virtual_Key('W'), 17);
}

TEST(ScanCodeLookup, EveryNamedCodeRoundTripsAndEveryDesktopKeyIsNamed)
{
    int named = 0;
    for (int code = 1; code < KEYBOARD_STATE_SIZE; code++) {
        const char *name = Get_Scan_Code_Name(code);
        if (!name)
            continue;
        named++;
        // Two codes sharing one name would fail here, since the name can lead back to only one of
        // them.
        EXPECT_EQ(Scan_Code_From_Name(name), code) << name;
    }
    // Guards against an almost empty table, with which the loop above would pass without checking
    // much.
    EXPECT_GT(named, 100);
    for (int hid = 0; hid < 256; hid++) {
        int code = Scan_Code_From_Hid_Usage(hid);
        // Numbers without a key give 0 and are skipped; a number that does give a code must give
        // one that has a name.
        if (code) {
            EXPECT_NE(Get_Scan_Code_Name(code), nullptr) << hid;
        }
    }
    // The whole letter and digit rows and the function keys come from the desktop.
    for (int hid = 4; hid <= 69; hid++)
        EXPECT_NE(Scan_Code_From_Hid_Usage(hid), 0) << hid;
}

}  // namespace
