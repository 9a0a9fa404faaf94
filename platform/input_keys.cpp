// input_keys.cpp -- the keyboard scan codes: names, virtual keys and the desktop's key numbering
#include "platform/input.h"
#include "platform/window.h"

#include <array>
#include <cctype>

namespace {

// One key of the keyboard. scan: the game's scan code (extended keys 128 and
// up); vk: what its window messages carry; hid: the USB HID usage that the
// desktop numbers its keys by (0: none); name: as scripts write it.
struct Key_Info {
    // The scan code indexes the tables built from KEYS, so no two rows may share one; the later
    // row would replace the earlier.
    uint8_t scan;
    uint8_t vk;
    uint16_t hid;
    const char *name;
};

// The order matters for rows that share a virtual key, because Scan_Code_From_Virtual_Key stops at
// the first match. RETURN has to stand before NUMPADENTER, and LCONTROL before RCONTROL, for the
// main and left keys to win.
constexpr Key_Info KEYS[] = {
    {0x01, VK_ESCAPE, 41, "ESCAPE"},
    {0x02, '1', 30, "DIGIT1"},
    {0x03, '2', 31, "DIGIT2"},
    {0x04, '3', 32, "DIGIT3"},
    {0x05, '4', 33, "DIGIT4"},
    {0x06, '5', 34, "DIGIT5"},
    {0x07, '6', 35, "DIGIT6"},
    {0x08, '7', 36, "DIGIT7"},
    {0x09, '8', 37, "DIGIT8"},
    {0x0A, '9', 38, "DIGIT9"},
    {0x0B, '0', 39, "DIGIT0"},
    {0x0C, VK_OEM_MINUS, 45, "MINUS"},
    {0x0D, VK_OEM_PLUS, 46, "EQUALS"},
    {0x0E, VK_BACK, 42, "BACK"},
    {0x0F, VK_TAB, 43, "TAB"},
    {0x10, 'Q', 20, "Q"},
    {0x11, 'W', 26, "W"},
    {0x12, 'E', 8, "E"},
    {0x13, 'R', 21, "R"},
    {0x14, 'T', 23, "T"},
    {0x15, 'Y', 28, "Y"},
    {0x16, 'U', 24, "U"},
    {0x17, 'I', 12, "I"},
    {0x18, 'O', 18, "O"},
    {0x19, 'P', 19, "P"},
    {0x1A, VK_OEM_4, 47, "LBRACKET"},
    {0x1B, VK_OEM_6, 48, "RBRACKET"},
    {0x1C, VK_RETURN, 40, "RETURN"},
    {0x1D, VK_CONTROL, 224, "LCONTROL"},
    {0x1E, 'A', 4, "A"},
    {0x1F, 'S', 22, "S"},
    {0x20, 'D', 7, "D"},
    {0x21, 'F', 9, "F"},
    {0x22, 'G', 10, "G"},
    {0x23, 'H', 11, "H"},
    {0x24, 'J', 13, "J"},
    {0x25, 'K', 14, "K"},
    {0x26, 'L', 15, "L"},
    {0x27, VK_OEM_1, 51, "SEMICOLON"},
    {0x28, VK_OEM_7, 52, "APOSTROPHE"},
    {0x29, VK_OEM_3, 53, "GRAVE"},
    {0x2A, VK_SHIFT, 225, "LSHIFT"},
    {0x2B, VK_OEM_5, 49, "BACKSLASH"},
    {0x2C, 'Z', 29, "Z"},
    {0x2D, 'X', 27, "X"},
    {0x2E, 'C', 6, "C"},
    {0x2F, 'V', 25, "V"},
    {0x30, 'B', 5, "B"},
    {0x31, 'N', 17, "N"},
    {0x32, 'M', 16, "M"},
    {0x33, VK_OEM_COMMA, 54, "COMMA"},
    {0x34, VK_OEM_PERIOD, 55, "PERIOD"},
    {0x35, VK_OEM_2, 56, "SLASH"},
    {0x36, VK_SHIFT, 229, "RSHIFT"},
    {0x37, VK_MULTIPLY, 85, "MULTIPLY"},
    {0x38, VK_MENU, 226, "LMENU"},
    {0x39, VK_SPACE, 44, "SPACE"},
    {0x3A, VK_CAPITAL, 57, "CAPITAL"},
    {0x3B, VK_F1, 58, "F1"},
    {0x3C, VK_F2, 59, "F2"},
    {0x3D, VK_F3, 60, "F3"},
    {0x3E, VK_F4, 61, "F4"},
    {0x3F, VK_F5, 62, "F5"},
    {0x40, VK_F6, 63, "F6"},
    {0x41, VK_F7, 64, "F7"},
    {0x42, VK_F8, 65, "F8"},
    {0x43, VK_F9, 66, "F9"},
    {0x44, VK_F10, 67, "F10"},
    {0x45, VK_NUMLOCK, 83, "NUMLOCK"},
    {0x46, VK_SCROLL, 71, "SCROLL"},
    {0x47, VK_NUMPAD7, 95, "NUMPAD7"},
    {0x48, VK_NUMPAD8, 96, "NUMPAD8"},
    {0x49, VK_NUMPAD9, 97, "NUMPAD9"},
    {0x4A, VK_SUBTRACT, 86, "SUBTRACT"},
    {0x4B, VK_NUMPAD4, 92, "NUMPAD4"},
    {0x4C, VK_NUMPAD5, 93, "NUMPAD5"},
    {0x4D, VK_NUMPAD6, 94, "NUMPAD6"},
    {0x4E, VK_ADD, 87, "ADD"},
    {0x4F, VK_NUMPAD1, 89, "NUMPAD1"},
    {0x50, VK_NUMPAD2, 90, "NUMPAD2"},
    {0x51, VK_NUMPAD3, 91, "NUMPAD3"},
    {0x52, VK_NUMPAD0, 98, "NUMPAD0"},
    {0x53, VK_DECIMAL, 99, "DECIMAL"},
    {0x56, VK_OEM_102, 100, "OEM_102"},
    {0x57, VK_F11, 68, "F11"},
    {0x58, VK_F12, 69, "F12"},
    {0x64, VK_F13, 104, "F13"},
    {0x65, VK_F14, 105, "F14"},
    {0x66, VK_F15, 106, "F15"},
    {0x70, VK_KANA, 136, "KANA"},
    {0x73, VK_OEM_102, 135, "ABNT_C1"},     // the ro key of Japanese keyboards
    {0x79, VK_CONVERT, 138, "CONVERT"},
    {0x7B, VK_NONCONVERT, 139, "NOCONVERT"},
    {0x7D, VK_OEM_5, 137, "YEN"},
    {0x8D, VK_OEM_NEC_EQUAL, 103, "NUMPADEQUALS"},
    {0x94, VK_KANJI, 0, "KANJI"},
    {0x9C, VK_RETURN, 88, "NUMPADENTER"},
    {0x9D, VK_CONTROL, 228, "RCONTROL"},
    {0xA0, VK_VOLUME_MUTE, 127, "MUTE"},
    {0xAE, VK_VOLUME_DOWN, 129, "VOLUMEDOWN"},
    {0xB0, VK_VOLUME_UP, 128, "VOLUMEUP"},
    {0xB3, VK_SEPARATOR, 133, "NUMPADCOMMA"},
    {0xB5, VK_DIVIDE, 84, "DIVIDE"},
    {0xB7, VK_SNAPSHOT, 70, "SYSRQ"},
    {0xB8, VK_MENU, 230, "RMENU"},
    {0xC5, VK_PAUSE, 72, "PAUSE"},
    {0xC7, VK_HOME, 74, "HOME"},
    {0xC8, VK_UP, 82, "UP"},
    {0xC9, VK_PRIOR, 75, "PRIOR"},
    {0xCB, VK_LEFT, 80, "LEFT"},
    {0xCD, VK_RIGHT, 79, "RIGHT"},
    {0xCF, VK_END, 77, "END"},
    {0xD0, VK_DOWN, 81, "DOWN"},
    {0xD1, VK_NEXT, 78, "NEXT"},
    {0xD2, VK_INSERT, 73, "INSERT"},
    {0xD3, VK_DELETE, 76, "DELETE"},
    {0xDB, VK_LWIN, 227, "LWIN"},
    {0xDC, VK_RWIN, 231, "RWIN"},
    {0xDD, VK_APPS, 101, "APPS"},
    {0xDE, 0, 102, "POWER"},
};

// Other names scripts may use.
struct Key_Alias {
    const char *alias;
    // Must be a name from KEYS, since Scan_Code_From_Name looks it up again; an alias that led
    // back to itself would recurse without end.
    const char *name;
};
constexpr Key_Alias ALIASES[] = {
    {"ESC", "ESCAPE"},          {"ENTER", "RETURN"},        {"BACKSPACE", "BACK"},
    {"PGUP", "PRIOR"},          {"PAGEUP", "PRIOR"},        {"PGDN", "NEXT"},
    {"PAGEDOWN", "NEXT"},       {"LCTRL", "LCONTROL"},      {"RCTRL", "RCONTROL"},
    {"LALT", "LMENU"},          {"RALT", "RMENU"},          {"CAPSLOCK", "CAPITAL"},
    {"SCROLLLOCK", "SCROLL"},   {"PRINTSCREEN", "SYSRQ"},   {"NONUSHASH", "BACKSLASH"},
};

// The desktop's other key for the position of an ISO keyboard's # key.
constexpr int HID_NON_US_HASH = 50;
constexpr int HID_USAGE_MAX = 256;

// Direct lookups built from KEYS, so that converting a code needs no search. In the first two maps
// 0 marks an empty slot; info_by_scan needs -1 for that, because 0 is the index of ESCAPE's row.
struct Key_Maps {
    std::array<uint8_t, HID_USAGE_MAX> scan_by_hid{};
    std::array<uint8_t, KEYBOARD_STATE_SIZE> vk_by_scan{};
    std::array<int16_t, KEYBOARD_STATE_SIZE> info_by_scan{};
};

// Runs while compiling, as MAPS is constexpr. A row whose scan or hid lay outside its array would
// therefore stop the build instead of writing past the end.
constexpr Key_Maps Build_Key_Maps()
{
    Key_Maps m{};
    for (auto &i : m.info_by_scan)
        i = -1;
    for (int i = 0; i < static_cast<int>(std::size(KEYS)); i++) {
        const Key_Info &k = KEYS[i];
        // Keys without a usage, such as KANJI, must not write slot 0, or usage 0 would be tied to
        // a key.
        if (k.hid)
            m.scan_by_hid[k.hid] = k.scan;
        m.vk_by_scan[k.scan] = k.vk;
        m.info_by_scan[k.scan] = static_cast<int16_t>(i);
    }
    // A second usage for a key that already has one: 49 and 50 both lead to 0x2B, BACKSLASH. A row
    // of KEYS holds only one hid, so the extra entry is set by hand.
    m.scan_by_hid[HID_NON_US_HASH] = 0x2B;
    return m;
}

constexpr Key_Maps MAPS = Build_Key_Maps();

// Only a is raised to capitals, so b must be written in capitals already. a need not end in a zero
// and is bounded by its size, while b ends at its zero.
bool Same_Name(std::string_view a, const char *b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; i++)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    // Both must end together, so that "F1" does not match "F12", nor the other way round.
    return i == a.size() && !b[i];
}

}  // namespace

// A usage out of range or without a key gives 0, which no key has as its scan code. Usage 4 gives
// 0x1E, the A key.
int Scan_Code_From_Hid_Usage(int usage)
{
    if (usage <= 0 || usage >= HID_USAGE_MAX)
        return 0;
    return MAPS.scan_by_hid[usage];
}

// Several codes can give the same value, so going back through Scan_Code_From_Virtual_Key may end
// at another key: 0x9D gives VK_CONTROL, and that gives 0x1D.
int Virtual_Key_From_Scan_Code(int scan_code)
{
    if (scan_code <= 0 || scan_code >= KEYBOARD_STATE_SIZE)
        return 0;
    return MAPS.vk_by_scan[scan_code];
}

int Scan_Code_From_Virtual_Key(int vk)
{
    // POWER's row has vk 0, so without this test a vk of 0 would find that key.
    if (vk <= 0)
        return 0;
    for (const Key_Info &k : KEYS)
        if (k.vk == vk)
            return k.scan;
    return 0;
}

int Scan_Code_From_Name(std::string_view name)
{
    // Aliases are resolved by one more call with the KEYS name: "esc" matches ESC, is looked up as
    // ESCAPE and gives 0x01. An unknown or empty name passes both loops and gives 0.
    for (const Key_Alias &a : ALIASES)
        if (Same_Name(name, a.alias))
            return Scan_Code_From_Name(a.name);
    for (const Key_Info &k : KEYS)
        if (Same_Name(name, k.name))
            return k.scan;
    return 0;
}

const char *Get_Scan_Code_Name(int scan_code)
{
    // The range is tested first because the code then indexes the map, where -1 means no row in
    // KEYS. The name returned is a string literal, so the caller must not free it.
    if (scan_code <= 0 || scan_code >= KEYBOARD_STATE_SIZE || MAPS.info_by_scan[scan_code] < 0)
        return nullptr;
    return KEYS[MAPS.info_by_scan[scan_code]].name;
}
