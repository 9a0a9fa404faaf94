// shell_settings_input.cpp -- "Pad Config.dat" and "Keyboard Config.dat": each
// player's pad buttons, controller and keys
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "platform/file.h"

namespace {

// Both files are read one character at a time up to this many characters.
constexpr int PAD_READ_MAX = 258;
constexpr int KEYBOARD_READ_MAX = 258;

constexpr int ATTACK_SLOTS = 5;     // light, medium, strong, special, H attack
constexpr int PAD_VALUES = 12;      // five slots per player, then the two controllers
constexpr int KEYS_PER_PLAYER = 9;

// A value with more digits than this is no button and no controller.
constexpr int PAD_VALUE_DIGITS_MAX = 9;

int *const KEY_TABLES[KEYS_PER_PLAYER] = {
    g_Key_Up, g_Key_Down, g_Key_Left, g_Key_Right,
    g_Key_Light, g_Key_Medium, g_Key_Strong, g_Key_Special, g_Key_H_Attack,
};

// What follows one ':' of "Pad Config.dat".
struct Pad_Value {
    int seen;     // 0: the file, or the characters allowed, ended right after the ':'
    int number;   // 1: a decimal number, sign allowed; 0: one character that is none
    int value;
};

int Is_Digit_Char(int c)
{
    return c >= '0' && c <= '9';
}

/*
Read_Pad_Value

The whole number after a ':', so buttons 10 to 30 read as written; a file of
one-digit values reads as it always did. A character that starts no number
is the whole value, and the next character is ordinary text again. Every
character taken counts in read; one looked at and left is put back.
*/
Pad_Value Read_Pad_Value(FILE *f, int max_chars, int &read)
{
    Pad_Value v{};
    int c = read < max_chars ? std::fgetc(f) : EOF;
    if (c == EOF)
        return v;
    read++;
    v.seen = 1;
    int negative = 0;
    if ((c == '-' || c == '+') && read < max_chars) {
        int next = std::fgetc(f);
        if (Is_Digit_Char(next)) {
            negative = c == '-';
            c = next;
            read++;
        } else if (next != EOF) {
            std::ungetc(next, f);
        }
    }
    if (!Is_Digit_Char(c))
        return v;
    int n = 0;
    int digits = 0;
    while (true) {
        if (digits < PAD_VALUE_DIGITS_MAX)
            n = n * 10 + (c - '0');
        digits++;
        c = read < max_chars ? std::fgetc(f) : EOF;
        if (!Is_Digit_Char(c)) {
            if (c != EOF)
                std::ungetc(c, f);
            break;
        }
        read++;
    }
    if (digits > PAD_VALUE_DIGITS_MAX)
        return v;
    v.number = 1;
    v.value = negative ? -n : n;
    return v;
}

// Every ':' starts the next value. Returns how many were seen; those past
// max_values are counted but not stored.
int Read_Pad_Values(FILE *f, int max_chars, Pad_Value *values, int max_values)
{
    int count = 0;
    int read = 0;
    while (read < max_chars) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        read++;
        if (c != ':')
            continue;
        Pad_Value v = Read_Pad_Value(f, max_chars, read);
        if (count < max_values)
            values[count] = v;
        count++;
    }
    return count;
}

// The file holds 1-based button numbers, the game 0-based ones; anything that
// is not a button the tool can assign is "no button" (-1), never pressed.
int Pad_Button_From_Value(const Pad_Value &v)
{
    return v.number && v.value >= 1 && v.value <= PAD_FILE_BUTTON_MAX ? v.value - 1 : -1;
}

// A controller position; -1 (no controller) for one that cannot be a position.
int Pad_Index_From_Value(const Pad_Value &v)
{
    return v.number && v.value >= 0 ? v.value : -1;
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
    Pad_Value values[PAD_VALUES] = {};
    int seen = Read_Pad_Values(f, PAD_READ_MAX, values, PAD_VALUES);
    Close_File(f);

    for (int k = 0; k < seen && k < PAD_VALUES; k++) {
        if (!values[k].seen)
            continue;
        if (k < 2 * ATTACK_SLOTS)
            g_Pad_Button[k / ATTACK_SLOTS][k % ATTACK_SLOTS] = Pad_Button_From_Value(values[k]);
        else
            g_Pad_Index[k - 2 * ATTACK_SLOTS] = Pad_Index_From_Value(values[k]);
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
