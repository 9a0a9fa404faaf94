// core_settings_input.cpp -- "Pad Config.dat" and "Keyboard Config.dat": each
// player's pad buttons, controller and keys
#include "core/core.h"
#include "core/core_local.h"

#include "platform/file.h"
#include "platform/pad_file.h"

namespace {

// The file is read one character at a time up to this many characters.
constexpr int KEYBOARD_READ_MAX = 258;

constexpr int ATTACK_SLOTS = 5;     // light, medium, strong, special, H attack
constexpr int KEYS_PER_PLAYER = 9;

int *const KEY_TABLES[KEYS_PER_PLAYER] = {
    g_Key_Up, g_Key_Down, g_Key_Left, g_Key_Right,
    g_Key_Light, g_Key_Medium, g_Key_Strong, g_Key_Special, g_Key_H_Attack,
};

// The file holds 1-based button numbers, the game 0-based ones; anything that
// is not a button the tool can assign is "no button" (-1), never pressed.
int Pad_Button_From_Value(const Pad_Value &v)
{
    return v.number && v.value >= 1 && v.value <= PAD_FILE_BUTTON_MAX ? v.value - 1 : -1;
}

}  // namespace

/*
Load_Pad_Config

Values the file does not hold keep what they were.
*/
int Load_Pad_Config()
{
    FILE *f = Open_File("Pad Config.dat", "r");
    if (!f)
        Exit_Process(0);
    Pad_Value values[PAD_FILE_VALUES] = {};
    int seen = Read_Pad_Values(f, PAD_FILE_READ_MAX, values, PAD_FILE_VALUES);
    Close_File(f);

    for (int k = 0; k < seen && k < PAD_FILE_VALUES; k++) {
        if (!values[k].seen)
            continue;
        if (k < 2 * ATTACK_SLOTS)
            g_Pad_Button[k / ATTACK_SLOTS][k % ATTACK_SLOTS] = Pad_Button_From_Value(values[k]);
        else
            g_Pad_Index[k - 2 * ATTACK_SLOTS] = Pad_Position_From_Value(values[k]);
    }
    return 1;
}

/*
Load_Keyboard_Config

After each ':' one decimal number. A number that cannot be read, or that is
no key code (1-255), gives 0, which no key reports. The characters that the
number reads do not count toward the limit.
*/
int Load_Keyboard_Config()
{
    FILE *f = Open_File("Keyboard Config.dat", "r");
    if (!f)
        Exit_Process(0);
    int codes[2 * KEYS_PER_PLAYER] = {};
    int count = 0;
    for (int read = 0; read < KEYBOARD_READ_MAX; read++) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        if (c != ':')
            continue;
        int code = 0;
        if (!Read_Settings_Int(f, code) || code < 1 || code >= KEYBOARD_STATE_SIZE)
            code = 0;
        if (count < 2 * KEYS_PER_PLAYER)
            codes[count] = code;
        count++;
    }
    Close_File(f);

    for (int player = 0; player < 2; player++)
        for (int key = 0; key < KEYS_PER_PLAYER; key++)
            KEY_TABLES[key][player] = codes[player * KEYS_PER_PLAYER + key];
    return 1;
}
